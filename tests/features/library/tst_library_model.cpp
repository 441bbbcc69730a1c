/*
 * Checks how a story catalog and the reader's progress become the library page, from the plain
 * rules up to the list models. The first tests call the matching, counting, sorting, text and grid
 * functions directly or through a LibraryView, which is computed from a catalog, progress and a
 * filter. The later ones drive LibraryState and LibraryPageModel: a choice on the state rebuilds
 * the model by itself, while changed progress or a new catalog is followed by refresh(). The
 * helpers give goals predictable ids such as s:g0, so progress can be marked by id.
 */
#include "catalog/catalog.h"
#include "features/library/library_models.h"
#include "features/library/library_rules.h"
#include "features/library/library_state.h"
#include "progress/progress.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace kivelle;

namespace {

// A story with `goals` special goals, `achievements` achievements and
// `romances` romance lines; ids are prefixed with the story's id.
Story makeStory(const QString& id, qint64 number, const QString& title = {}, int goals = 0,
    int achievements = 0, int romances = 0)
{
    Story s;
    s.id = id;
    s.number = number;
    s.title = title.isEmpty() ? id : title;
    for (int i = 0; i < goals; ++i)
        s.goals.append({ id + QStringLiteral(":g%1").arg(i), QStringLiteral("mirror"), QString() });
    for (int i = 0; i < achievements; ++i)
        s.achievements.append({ id + QStringLiteral(":a%1").arg(i), i + 1, QString(), QString() });
    for (int i = 0; i < romances; ++i) {
        Romance r;
        r.id = id + QStringLiteral(":ll%1").arg(i);
        r.name = QStringLiteral("ЛЛ%1").arg(i);
        s.romances.append(r);
    }
    return s;
}

Catalog makeCatalog(QList<Story> stories)
{
    return Catalog(QStringLiteral("1"), CatalogSource {}, std::move(stories), {});
}

// Goals, achievements and romance lines share this one map: a mark under s:a0 or s:ll0 counts as
// done just as one under s:g0 does.
void mark(StoryProgress& p, const QString& goalId)
{
    p.goals.insert(goalId, GoalMark { Timestamp::now(), std::nullopt });
}

// A larger day is a later time, so at(5) is more recent than at(2). The day has to exist in March,
// from 1 to 31, for the date to be valid.
Timestamp at(int day, int hour = 12)
{
    return Timestamp { QDate(2025, 3, day), QTime(hour, 0), 0, false };
}

QStringList ids(const QList<const StoryStats*>& list)
{
    QStringList out;
    for (const StoryStats* s : list)
        out << s->story->id;
    return out;
}

QStringList modelIds(const KeyedListModel& model)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out << model.value(row, "storyId").toString();
    return out;
}

} // namespace

// Qt Test runs each private slot as a test. A slot with the _data suffix fills the table first,
// and its test then runs once per row. The class has no members, so each test builds all it needs
// and can run alone.
class TestLibraryModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A query is split at spaces, and each word has to be found somewhere in the title, number,
    // writers or romance names. The words may come from different fields: in "анна ред" the first
    // is in the title and the second begins the writer's name. A query of spaces has no words, so
    // nothing can reject the story.
    void matching_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("matches");
        // The story: «Елка и Анна» №112, writer "Редакция Север", line "Кай".
        QTest::newRow("empty query") << QString() << true;
        QTest::newRow("only spaces") << QStringLiteral("   ") << true;
        QTest::newRow("ё in the query") << QStringLiteral("ёлка") << true;
        QTest::newRow("capital Ё") << QStringLiteral("ЁЛКА") << true;
        QTest::newRow("12 inside 112") << QStringLiteral("12") << true;
        QTest::newRow("whole number") << QStringLiteral("112") << true;
        QTest::newRow("other number") << QStringLiteral("113") << false;
        QTest::newRow("two words, two fields") << QStringLiteral("анна ред") << true;
        QTest::newRow("any order") << QStringLiteral("  ред   анна ") << true;
        QTest::newRow("one word missing") << QStringLiteral("анна синяя") << false;
        QTest::newRow("romance name") << QStringLiteral("кай") << true;
        QTest::newRow("trailing text") << QStringLiteral("север кай") << true;
    }
    void matching()
    {
        QFETCH(QString, query);
        QFETCH(bool, matches);
        Story s = makeStory(QStringLiteral("s"), 112, QStringLiteral("Елка и Анна"));
        s.writers = { QStringLiteral("Редакция Север") };
        Romance r;
        r.id = QStringLiteral("r");
        r.name = QStringLiteral("Кай");
        s.romances = { r };
        QCOMPARE(QueryWords(query).matches(s), matches);
    }

    // 12 sits in the numbers 12 and 120, in the title "Палата 12" and inside the writer "Автор12";
    // 21 has the digits the other way round and stays out. The result goes by number, 5, 6, 12,
    // 120, and not by the field that matched.
    void queryFindsNumbersInAnyField()
    {
        Story in12 = makeStory(QStringLiteral("n12"), 12);
        Story in120 = makeStory(QStringLiteral("n120"), 120);
        Story title = makeStory(QStringLiteral("t"), 5, QStringLiteral("Палата 12"));
        Story writer = makeStory(QStringLiteral("w"), 6, QStringLiteral("Другое"));
        writer.writers = { QStringLiteral("Автор12") };
        Story none = makeStory(QStringLiteral("none"), 21, QStringLiteral("Ничего"));
        const Catalog catalog = makeCatalog({ in12, in120, title, writer, none });
        const LibraryView view(catalog, Progress {}, LibraryFilter { QStringLiteral("12") });
        QCOMPARE(ids(view.shown),
            (QStringList {
                QStringLiteral("t"), QStringLiteral("w"), QStringLiteral("n12"), QStringLiteral("n120") }));
    }

    void filterActive_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("mine");
        QTest::addColumn<int>("release");
        QTest::addColumn<bool>("active");
        QTest::newRow("nothing") << QString() << 0 << 0 << false;
        // Activity is judged on the raw text: one space counts as a filter although it holds no
        // word to search for, so the count line changes to "Найдено" while no story is dropped.
        QTest::newRow("spaces") << QStringLiteral(" ") << 0 << 0 << true;
        QTest::newRow("status") << QString() << int(Mine::favorite) << 0 << true;
        QTest::newRow("release") << QString() << 0 << int(ReleaseFilter::ongoing) << true;
    }
    void filterActive()
    {
        QFETCH(QString, query);
        QFETCH(int, mine);
        QFETCH(int, release);
        QFETCH(bool, active);
        const LibraryFilter filter { query, Mine(mine), ReleaseFilter(release) };
        QCOMPARE(filter.active(), active);
        QCOMPARE(countLine(filter.active(), 3),
            active ? QStringLiteral("Найдено: 3") : QStringLiteral("Все истории · 3"));
    }

    // By progress, b and a are level at 50 % and number 2 goes before 4, while d at 0 % comes
    // last. By recency only c and a have a time; d and b follow as numbers 1 and 2.
    void sorting_data()
    {
        QTest::addColumn<int>("sort");
        QTest::addColumn<QStringList>("order");
        // a №4 50 %, b №2 50 %, c №3 100 %, d №1 untouched; opened: a day 2, c day 5.
        QTest::newRow("number") << int(Sort::number)
                                << QStringList { QStringLiteral("d"), QStringLiteral("b"),
                                       QStringLiteral("c"), QStringLiteral("a") };
        QTest::newRow("progress, ties by number") << int(Sort::progress)
                                                  << QStringList { QStringLiteral("c"), QStringLiteral("b"),
                                                         QStringLiteral("a"), QStringLiteral("d") };
        QTest::newRow("recent, never opened last by number")
            << int(Sort::recent)
            << QStringList { QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("d"),
                   QStringLiteral("b") };
        // Folding decides the place of a: by plain code points the small "е" of "ель" comes after
        // the capital "Я" of "Яр", which would give c, b, d, a.
        QTest::newRow("title, normalised") << int(Sort::title)
                                           << QStringList { QStringLiteral("c"), QStringLiteral("b"),
                                                  QStringLiteral("a"), QStringLiteral("d") };
    }
    void sorting()
    {
        QFETCH(int, sort);
        QFETCH(QStringList, order);
        // Titles: "Ёж" and "ель" fold to "еж" < "ель"; "Ель" (b) and "ель" (a)
        // tie and go by number.
        const Catalog catalog = makeCatalog({
            makeStory(QStringLiteral("a"), 4, QStringLiteral("ель"), 2),
            makeStory(QStringLiteral("b"), 2, QStringLiteral("Ель"), 2),
            makeStory(QStringLiteral("c"), 3, QStringLiteral("Ёж"), 1),
            makeStory(QStringLiteral("d"), 1, QStringLiteral("Яр"), 1),
        });
        Progress p;
        // One of a's two goals makes 50 %, and b gets the same from its other goal. Story c has a
        // single goal, so one mark makes 100 %.
        mark(p.story(QStringLiteral("a")), QStringLiteral("a:g0"));
        p.story(QStringLiteral("a")).lastOpened = at(2);
        mark(p.story(QStringLiteral("b")), QStringLiteral("b:g1"));
        mark(p.story(QStringLiteral("c")), QStringLiteral("c:g0"));
        p.story(QStringLiteral("c")).lastOpened = at(5);
        const LibraryView view(catalog, p, LibraryFilter { {}, Mine::all, ReleaseFilter::all, Sort(sort) });
        QCOMPARE(ids(view.shown), order);
    }

    // Times are compared as instants: the same moment written in UTC is equal, and one second more
    // makes it later. A missing time ranks below a real one, so stories never opened end up last
    // when the newest go first.
    void openedTimesCompareAcrossZones()
    {
        const Timestamp local = at(5, 12);
        Timestamp utc = Timestamp::fromDateTime(local.toDateTime().toUTC());
        QVERIFY(utc.utc);
        QCOMPARE(compareOpened(local, utc), 0);
        utc = Timestamp::fromDateTime(local.toDateTime().addSecs(1).toUTC());
        QCOMPARE(compareOpened(local, utc), -1);
        QCOMPARE(compareOpened(std::nullopt, local), -1);
        QCOMPARE(compareOpened(std::nullopt, std::nullopt), 0);
    }

    // The counts on the Mine pills cover the whole catalog, whatever the query and the chosen
    // pills. Story c alone is favorite and fully done, s has one of two goals and o has none, so
    // the total is 3 and the other four counts are 1 each.
    void pillCountsIgnoreQueryAndRelease()
    {
        Story ongoing = makeStory(QStringLiteral("o"), 1, {}, 1);
        Story completed = makeStory(QStringLiteral("c"), 2, {}, 1);
        completed.status = StoryStatus::completed;
        Story started = makeStory(QStringLiteral("s"), 3, {}, 2);
        const Catalog catalog = makeCatalog({ ongoing, completed, started });
        Progress p;
        mark(p.story(QStringLiteral("c")), QStringLiteral("c:g0"));
        p.story(QStringLiteral("c")).favorite = true;
        mark(p.story(QStringLiteral("s")), QStringLiteral("s:g0"));
        // Progress of a story the catalog does not have changes nothing here.
        p.story(QStringLiteral("ghost")).favorite = true;
        p.story(QStringLiteral("ghost")).lastOpened = at(9);
        const LibraryView view(catalog, p,
            LibraryFilter { QStringLiteral("zzz"), Mine::done, ReleaseFilter::ongoing, Sort::number });
        QVERIFY(view.shown.isEmpty());
        QCOMPARE(view.mineCounts, (std::array<int, kMineCount> { 3, 1, 1, 1, 1 }));
        QVERIFY(view.recent.isEmpty());
        const LibraryView all(catalog, p, LibraryFilter {});
        QVERIFY(all.recent.isEmpty()); // ghost is not in the catalog
        const LibraryView done(catalog, p, LibraryFilter { {}, Mine::done, ReleaseFilter::completed });
        QCOMPARE(ids(done.shown), QStringList { QStringLiteral("c") });
    }

    // The strip shows six stories, newest first: s1 to s8 were opened on days 1 to 8, so it runs
    // from s8 to s3. A progress entry without a time, as for s10, does not qualify. Any active
    // filter hides the strip, even a lone space that leaves all ten stories listed.
    void recentStrip()
    {
        QList<Story> stories;
        Progress p;
        for (int i = 1; i <= 10; ++i) {
            const QString id = QStringLiteral("s%1").arg(i);
            stories << makeStory(id, i);
            if (i <= 8)
                p.story(id).lastOpened = at(i); // s8 newest; s9, s10 never opened
        }
        p.story(QStringLiteral("s10")).favorite = true; // progress but no time
        const Catalog catalog = makeCatalog(stories);
        const LibraryView view(catalog, p, LibraryFilter {});
        QCOMPARE(ids(view.recent),
            (QStringList { QStringLiteral("s8"), QStringLiteral("s7"), QStringLiteral("s6"),
                QStringLiteral("s5"), QStringLiteral("s4"), QStringLiteral("s3") }));
        const LibraryView filtered(catalog, p, LibraryFilter { QStringLiteral(" ") });
        QVERIFY(filtered.recent.isEmpty());
        QCOMPARE(filtered.shown.size(), 10);
    }

    // The last digit picks one of three Russian forms: 1 the first, 2 to 4 the second, the others
    // the third. Numbers ending in 11 to 14 take the third regardless, so 22 gives "прохождения"
    // but 112, which ends in 12, gives "прохождений".
    void plural_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1 << QStringLiteral("1 прохождение");
        QTest::newRow("3") << 3 << QStringLiteral("3 прохождения");
        QTest::newRow("5") << 5 << QStringLiteral("5 прохождений");
        QTest::newRow("11") << 11 << QStringLiteral("11 прохождений");
        QTest::newRow("14") << 14 << QStringLiteral("14 прохождений");
        QTest::newRow("21") << 21 << QStringLiteral("21 прохождение");
        QTest::newRow("22") << 22 << QStringLiteral("22 прохождения");
        QTest::newRow("112") << 112 << QStringLiteral("112 прохождений");
    }
    void plural()
    {
        QFETCH(int, n);
        QFETCH(QString, text);
        // The namespace is spelled out because the test slot of the same name hides the free
        // function inside the class.
        QCOMPARE(kivelle::plural(n), text);
    }

    // The two texts count romance lines differently: the subtitle takes them all, the figure at
    // most three. With 2 goals and 5 lines, one of each marked, the subtitle says 1/5 but the
    // figure is 2 of 2 + 3, so 2/5. With 2 achievements and 4 lines the total is 2 + 2 + 3 = 7.
    void subtitleAndFigure_data()
    {
        QTest::addColumn<int>("achievements");
        QTest::addColumn<int>("romances");
        QTest::addColumn<int>("slots");
        QTest::addColumn<bool>("markAll");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("figure");
        QTest::newRow("nothing") << 0 << 0 << 0 << false << QString() << QStringLiteral("1/2");
        QTest::newRow("achievements")
            << 3 << 0 << 0 << false << QStringLiteral("ачивки 1/3") << QStringLiteral("2/5");
        QTest::newRow("all lines count, not three")
            << 0 << 5 << 0 << false << QStringLiteral("ЛЛ 1/5") << QStringLiteral("2/5");
        QTest::newRow("21 slots") << 2 << 4 << 21 << false
                                  << QStringLiteral("ачивки 1/2 · ЛЛ 1/4 · 21 прохождение")
                                  << QStringLiteral("3/7");
        QTest::newRow("14 slots") << 0 << 0 << 14 << false << QStringLiteral("14 прохождений")
                                  << QStringLiteral("1/2");
        QTest::newRow("finished") << 1 << 1 << 1 << true
                                  << QStringLiteral("ачивки 1/1 · ЛЛ 1/1 · 1 прохождение")
                                  << QStringLiteral("100%");
    }
    void subtitleAndFigure()
    {
        QFETCH(int, achievements);
        QFETCH(int, romances);
        // Using slots as an ordinary name, here and for the field of StoryProgress, needs Qt's
        // lowercase keyword macros to be off; that is also why the class says Q_SLOTS.
        QFETCH(int, slots);
        QFETCH(bool, markAll);
        QFETCH(QString, subtitle);
        QFETCH(QString, figure);
        const Story s = makeStory(QStringLiteral("s"), 1, {}, 2, achievements, romances);
        StoryProgress p;
        const QStringList goals = s.allGoalIds();
        // allGoalIds() covers goals, achievements and lines, so marking them all finishes the
        // story and the figure turns from a fraction into 100%. Otherwise one item of each kind
        // present is marked, three at most.
        if (markAll) {
            for (const QString& id : goals)
                mark(p, id);
        } else {
            mark(p, s.goals.first().id);
            if (achievements > 0)
                mark(p, s.achievements.first().id);
            if (romances > 0)
                mark(p, s.romances.first().id);
        }
        for (int i = 0; i < slots; ++i)
            p.slots.append(Slot(QStringLiteral("slot%1").arg(i)));
        const StoryStats stats(s, &p);
        // Qualified because QFETCH has declared locals named subtitle and figure, which would be
        // found before the functions.
        QCOMPARE(kivelle::subtitle(stats), subtitle);
        QCOMPARE(kivelle::figure(stats), figure);
    }

    // Tiles are 20 apart. At 720 two columns get (720 - 20) / 2 = 350 each; at 721 there are
    // three, (721 - 40) / 3 = 227 each. The height is the width times 318/673 plus 100 times the
    // text scale, so larger text makes tiles taller but leaves the columns alone. A width of 0
    // still gives one column.
    void grid_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<qreal>("textScale");
        QTest::addColumn<int>("columns");
        QTest::addColumn<qreal>("tileWidth");
        QTest::addColumn<qreal>("tileHeight");
        QTest::newRow("700") << 700.0 << 1.0 << 2 << 340.0 << 340.0 * 318 / 673 + 100;
        QTest::newRow("720") << 720.0 << 1.0 << 2 << 350.0 << 350.0 * 318 / 673 + 100;
        QTest::newRow("721") << 721.0 << 1.0 << 3 << 227.0 << 227.0 * 318 / 673 + 100;
        QTest::newRow("larger text") << 720.0 << 1.5 << 2 << 350.0 << 350.0 * 318 / 673 + 150;
        QTest::newRow("narrow") << 200.0 << 1.0 << 1 << 200.0 << 200.0 * 318 / 673 + 100;
        QTest::newRow("no width yet") << 0.0 << 1.0 << 1 << 0.0 << 100.0;
    }
    void grid()
    {
        QFETCH(qreal, width);
        QFETCH(qreal, textScale);
        QFETCH(int, columns);
        QFETCH(qreal, tileWidth);
        QFETCH(qreal, tileHeight);
        const GridLayout g = gridLayout(width, textScale);
        QCOMPARE(g.columns, columns);
        QCOMPARE(g.tileWidth, tileWidth);
        QCOMPARE(g.tileHeight, tileHeight);
        // A cell is the tile plus one gap on each axis, the last cell included: at 720 two cells
        // of 370 take 740, which is 20 more than the width passed in.
        QCOMPARE(g.cellWidth, tileWidth + 20);
        QCOMPARE(g.cellHeight, tileHeight + 20);
    }

    // The two groups of pills differ: choosing the selected release pill again returns to all,
    // while choosing the selected Mine pill again changes nothing and emits nothing.
    void statePills()
    {
        LibraryState state;
        QSignalSpy changed(&state, &LibraryState::changed);
        state.chooseRelease(int(ReleaseFilter::ongoing));
        QCOMPARE(state.release(), ReleaseFilter::ongoing);
        state.chooseRelease(int(ReleaseFilter::ongoing)); // the selected pill again: back to all
        QCOMPARE(state.release(), ReleaseFilter::all);
        state.chooseRelease(int(ReleaseFilter::completed));
        state.chooseRelease(int(ReleaseFilter::ongoing)); // another pill switches over
        QCOMPARE(state.release(), ReleaseFilter::ongoing);
        state.chooseMine(int(Mine::notStarted));
        state.chooseMine(int(Mine::notStarted)); // stays selected
        QCOMPARE(state.mine(), Mine::notStarted);
        state.chooseSort(int(Sort::title));
        state.setQuery(QStringLiteral("кай"));
        // Four release choices, one effective Mine choice, the sort and the query make 7.
        QCOMPARE(changed.count(), 7); // the second "Не начаты" changes nothing
        state.resetFilters();
        QCOMPARE(state.query(), QString());
        QCOMPARE(state.mine(), Mine::all);
        QCOMPARE(state.release(), ReleaseFilter::all);
        QCOMPARE(state.sort(), Sort::title); // the sort is not a filter
        // Choices arrive as plain ints, so a value outside the enum can be passed; it has to leave
        // the state as it was, here at the Mine::all set by the reset.
        state.chooseMine(99); // out of range: ignored
        QCOMPARE(state.mine(), Mine::all);
    }

    // Takes the model through a first fill, a refresh in place, a filter, an empty result, a reset
    // and a sort. Story s1 has 2 goals, 1 achievement and 1 line, and s2 has 1 goal: one mark out
    // of 5 is 20%, while for s1 alone it is 1 of 4, or 25%.
    void pageModelRebuildsOnStateAndChanges()
    {
        Story s1 = makeStory(QStringLiteral("s1"), 1, QStringLiteral("Первая"), 2, 1, 1);
        s1.logo = QStringLiteral("s1.webp");
        Story s2 = makeStory(QStringLiteral("s2"), 2, QStringLiteral("Вторая"), 1);
        s2.status = StoryStatus::completed;
        auto catalog = std::make_shared<const Catalog>(makeCatalog({ s1, s2 }));
        Progress progress;
        mark(progress.story(QStringLiteral("s1")), QStringLiteral("s1:g0"));
        progress.story(QStringLiteral("s1")).lastOpened = at(3);

        // The state and the data above are declared before the model, so they are destroyed after
        // it; the model is given the state's address and lambdas that refer to the data.
        LibraryState state;
        LibraryPageModel model;
        // The testers are attached while the lists are still empty, so they watch the first fill
        // too and turn a broken item model rule into a test failure.
        QAbstractItemModelTester storiesTester(
            model.stories(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester recentTester(
            model.recent(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setState(&state);
        // The sources are functions that capture by reference, so the model sees later edits to
        // progress when it asks again. Setting them fills the lists at once, without a refresh().
        model.setSources([&] { return catalog; }, [&] { return &progress; });

        QCOMPARE(modelIds(*model.stories()), (QStringList { QStringLiteral("s1"), QStringLiteral("s2") }));
        QCOMPARE(modelIds(*model.recent()), QStringList { QStringLiteral("s1") });
        QVERIFY(model.showRecent());
        QCOMPARE(model.countLine(), QStringLiteral("Все истории · 2"));
        QCOMPARE(model.overallLine(), QStringLiteral("1 из 5 целей"));
        QCOMPARE(model.overallPercent(), QStringLiteral("20%"));
        QCOMPARE(model.stories()->value(0, "logo").toString(), QStringLiteral("s1.webp"));
        QCOMPARE(model.stories()->value(0, "numberTag").toString(), QStringLiteral("№1"));
        QCOMPARE(model.stories()->value(0, "ongoing").toBool(), true);
        QCOMPARE(model.stories()->value(0, "subtitle").toString(), QStringLiteral("ачивки 0/1 · ЛЛ 0/1"));
        QCOMPARE(model.stories()->value(0, "figure").toString(), QStringLiteral("1/4"));
        QCOMPARE(model.stories()->value(0, "percent").toString(), QStringLiteral("25%"));
        QCOMPARE(model.stories()->value(1, "storyId").toString(), QStringLiteral("s2"));
        QCOMPARE(model.stories()->value(2, "storyId").toString(), QString());

        // The same stories: values refresh in place.
        QSignalSpy reset(model.stories(), &QAbstractItemModel::modelReset);
        QSignalSpy changed(model.stories(), &QAbstractItemModel::dataChanged);
        // This is the only goal of s2, so the story becomes finished. The rows and their order
        // stay the same, hence one dataChanged and no reset.
        mark(progress.story(QStringLiteral("s2")), QStringLiteral("s2:g0"));
        model.refresh();
        QCOMPARE(reset.count(), 0);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(model.stories()->value(1, "finished").toBool(), true);
        QCOMPARE(model.stories()->value(1, "figure").toString(), QStringLiteral("100%"));

        // A filter: other rows, the recent strip hides.
        state.chooseRelease(int(ReleaseFilter::completed));
        QCOMPARE(modelIds(*model.stories()), QStringList { QStringLiteral("s2") });
        QVERIFY(!model.showRecent());
        QCOMPARE(model.countLine(), QStringLiteral("Найдено: 1"));
        QCOMPARE(model.releaseRows().at(1).value<FilterPill>().selected, true);
        // The list now shows one story, but the first Mine pill still counts both, since its count
        // ignores the release filter.
        QCOMPARE(model.mineRows().at(0).value<FilterPill>().count, 2);

        state.setQuery(QStringLiteral("нет такой"));
        QVERIFY(model.empty());
        state.resetFilters();
        QCOMPARE(model.stories()->count(), 2);

        state.chooseSort(int(Sort::recent));
        QCOMPARE(model.sortLabel(), QStringLiteral("Недавно открытые"));
        const QVariantList rows = model.sortRows();
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows.at(2).value<SortRow>().current, true);
        QCOMPARE(rows.at(0).value<SortRow>().label, QStringLiteral("По номеру"));
    }

    // Looks at how the list gets to its new rows. Rows shared by the old and new lists in the same
    // order stay, and the others are removed or inserted in runs around them. A reset comes when
    // nothing is shared or when the shared rows change order.
    void rowsStayWhileTheOrderHolds()
    {
        QList<Story> stories;
        for (int i = 1; i <= 6; ++i) {
            // Titles step back through the alphabet, from "ю" for s1 to "щ" for s6, so the order
            // by title is the exact reverse of the order by number.
            Story s = makeStory(QStringLiteral("s%1").arg(i), i, QString(QChar(u'я' - i)));
            s.status = i % 3 == 0 ? StoryStatus::completed : StoryStatus::ongoing;
            stories << s;
        }
        auto catalog = std::make_shared<const Catalog>(makeCatalog(stories));
        const Progress progress;
        LibraryState state;
        LibraryPageModel model;
        QAbstractItemModelTester tester(
            model.stories(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setState(&state);
        model.setSources([&] { return catalog; }, [&] { return &progress; });
        QSignalSpy reset(model.stories(), &QAbstractItemModel::modelReset);
        QSignalSpy removed(model.stories(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(model.stories(), &QAbstractItemModel::rowsInserted);
        QSignalSpy count(model.stories(), &KeyedListModel::countChanged);

        state.chooseRelease(int(ReleaseFilter::completed)); // s3, s6 stay
        QCOMPARE(modelIds(*model.stories()), (QStringList { QStringLiteral("s3"), QStringLiteral("s6") }));
        // The rows leave in two runs because s3 stays between them. Removing the later run first
        // keeps the row numbers of the earlier one valid. countChanged comes once for the whole
        // change, not once per run.
        QCOMPARE(removed.count(), 2); // s4-s5, then s1-s2
        QCOMPARE(count.count(), 1);
        state.chooseRelease(int(ReleaseFilter::completed)); // back to all: rows come back around them
        QCOMPARE(model.stories()->count(), 6);
        QCOMPARE(inserted.count(), 2); // s1-s2, then s4-s5
        QCOMPARE(reset.count(), 0);
        // This step only removes rows; the reset comes from the next one, as s3 and s6 share
        // nothing with the ongoing stories.
        state.chooseRelease(int(ReleaseFilter::completed));
        state.chooseRelease(int(ReleaseFilter::ongoing)); // nothing in common: replaced
        QCOMPARE(modelIds(*model.stories()),
            (QStringList {
                QStringLiteral("s1"), QStringLiteral("s2"), QStringLiteral("s4"), QStringLiteral("s5") }));
        QCOMPARE(reset.count(), 1);
        state.chooseRelease(int(ReleaseFilter::ongoing));

        state.chooseSort(int(Sort::title)); // titles run against the numbers
        QCOMPARE(reset.count(), 2);
        QCOMPARE(model.stories()->value(0, "storyId").toString(), QStringLiteral("s6"));
    }

    void newCatalogReplacesTheRows()
    {
        // A catalog update makes every card anew, so that a picture replaced
        // under the same name is looked up again.
        auto catalog = std::make_shared<const Catalog>(makeCatalog({ makeStory(QStringLiteral("s1"), 1) }));
        const Progress progress;
        LibraryState state;
        LibraryPageModel model;
        QAbstractItemModelTester tester(
            model.stories(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setState(&state);
        model.setSources([&] { return catalog; }, [&] { return &progress; });
        QSignalSpy reset(model.stories(), &QAbstractItemModel::modelReset);
        model.refresh(); // progress changed: values only
        QCOMPARE(reset.count(), 0);
        // The content is equal and only the object is new. The lambda reads the variable by
        // reference, so the next refresh() gets the new pointer, and that alone has to cause the
        // reset.
        catalog = std::make_shared<const Catalog>(makeCatalog({ makeStory(QStringLiteral("s1"), 1) }));
        model.refresh();
        QCOMPARE(reset.count(), 1);
        QCOMPARE(modelIds(*model.stories()), QStringList { QStringLiteral("s1") });
    }

    // Both sources may return null, and the page then acts as if there were no stories. No filter
    // is active, so the line keeps its "Все истории" form, and 0 of 0 goals reads 0%.
    void emptyCatalog()
    {
        LibraryState state;
        LibraryPageModel model;
        model.setState(&state);
        model.setSources([] { return std::shared_ptr<const Catalog>(); }, [] { return nullptr; });
        QVERIFY(model.empty());
        QCOMPARE(model.countLine(), QStringLiteral("Все истории · 0"));
        QCOMPARE(model.overallPercent(), QStringLiteral("0%"));
        QVERIFY(!model.showRecent());
    }

    // The grid needs neither a state nor sources. Each of the two setters emits gridChanged once,
    // and a text scale of 2 turns the 100 in the height into 200.
    void gridFollowsWidth()
    {
        LibraryPageModel model;
        QSignalSpy grid(&model, &LibraryPageModel::gridChanged);
        model.setAvailableWidth(721);
        QCOMPARE(model.columns(), 3);
        model.setTextScale(2);
        QCOMPARE(model.tileHeight(), 227.0 * 318 / 673 + 200);
        QCOMPARE(grid.count(), 2);
    }
};

// Runs on a QCoreApplication, so nothing tested here may need a GUI. The class is declared in a
// .cpp file, which is why its moc output is included below.
QTEST_GUILESS_MAIN(TestLibraryModel)

#include "tst_library_model.moc"
