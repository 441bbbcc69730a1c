/*
 * Drives the story page model over the fixture catalog and a progress store on disk, checking that
 * rows, texts and menus follow the progress and that edits reach the store with the right undo
 * steps. A Page loads the store, then gives the model its catalog source, the store and a story
 * id. Cases edit through the model or directly through the store, then read the result from the
 * model's lists, hero and panels or from the stored progress. The list models match rows by key,
 * so several cases require that rows survive and no reset happens. Static text and layout helpers
 * are checked from tables without a Page.
 */
#include "catalog/catalog.h"
#include "features/story/story_page_model.h"
#include "progress/progress_store.h"
#include "support/temp_stores.h"
#include "ui/keyed_list_model.h"
#include "ui/notice_queue.h"

#include "story_fixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace kivelle;

namespace {

// A page model over the fixture catalog and a progress store on a
// temporary directory.
struct Page {
    // The store is loaded to the end before the model sees it, and `ok` keeps the outcome for a
    // case to check. An unknown story id is accepted and gives a page whose found() is false.
    explicit Page(const QString& storyId = QStringLiteral("s1"))
        : store(dir.path())
    {
        ok = test::finish(store.load());
        std::shared_ptr<const Catalog> catalog = Catalog::parse(QByteArray(kStoryFixture));
        // The shared pointer is captured by value, so the parsed catalog lives as long as this
        // callable, and every call returns the same one.
        model.setSources([catalog] { return catalog; });
        model.setProgress(&store);
        model.setStoryId(storyId);
    }

    // Null while the progress has no entry for the story, so a case makes an edit before it
    // follows the pointer. The cases ask again after each edit instead of keeping the pointer.
    const StoryProgress* sp() const { return store.progress().peek(model.storyId()); }
    QVariant at(KeyedListModel* list, int row, const char* role) const
    {
        return list->value(row, QString::fromLatin1(role));
    }
    QString slotId(int row) const { return model.slots()->value(row, QStringLiteral("slotId")).toString(); }

    // The order matters: the store is constructed from the directory's path, and destruction runs
    // backwards, so the model goes before the store it points to and the store before its
    // directory.
    QTemporaryDir dir;
    ProgressStore store;
    StoryPageModel model;
    bool ok = false;
};

// Makes one row per character, with the character as its key: "abc" gives the rows a, b and c, all
// with the same value.
QList<KeyedListModel::Row> rowsOf(const QString& keys, int value = 0)
{
    QList<KeyedListModel::Row> rows;
    for (const QChar c : keys)
        rows.append({ QString(c), value });
    return rows;
}

// Joins the first value of each row, its key, without a separator. Longer ids run together, so two
// lines read "s1:ll:as1:ll:c".
QString keysOf(const KeyedListModel& model)
{
    QString keys;
    for (const auto& row : model.rows())
        keys += row.value(0).toString();
    return keys;
}

} // namespace

class TestStoryPageModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Rows keep their identity through removals, insertions and moves; the
    // model never resets.
    void keyedRows_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("insert in the middle") << "abc"
                                              << "abxc";
        QTest::newRow("remove first") << "abc"
                                      << "bc";
        QTest::newRow("remove all") << "abc"
                                    << "";
        QTest::newRow("from empty") << ""
                                    << "ab";
        QTest::newRow("move") << "abc"
                              << "cab";
        // Needs moves and an insertion in one update: all four old rows stay, and x goes in
        // between d and c.
        QTest::newRow("reverse and new") << "abcd"
                                         << "dxcba";
        // Keys may repeat. One of the two a rows has to go and the other stay, which a lookup by
        // key alone could not tell apart.
        QTest::newRow("repeated keys") << "aab"
                                       << "ab";
        QTest::newRow("repeated keys grow") << "ab"
                                            << "aabb";
    }
    void keyedRows()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        KeyedListModel model({ "key", "value" });
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRows(rowsOf(from));
        QList<QPersistentModelIndex> kept;
        for (int i = 0; i < from.size(); ++i) {
            // Only a key that occurs once before and still exists after can be tied to a definite
            // row. From "aab" to "ab" that is b alone, since either a may be the one that goes.
            if (to.contains(from.at(i)) && from.count(from.at(i)) == 1)
                kept.append(model.index(i));
        }
        // Created after the first fill, so it counts resets in the update under test alone.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        model.setRows(rowsOf(to));
        QCOMPARE(keysOf(model), to);
        QCOMPARE(resets.count(), 0);
        // A persistent index stays valid when its row moves but not when the row is removed, so
        // replacing a move by a removal and an insertion would fail here.
        for (const QPersistentModelIndex& index : kept)
            QVERIFY(index.isValid());
    }

    void keyedRowsReportOnlyChangedRoles()
    {
        KeyedListModel model({ "key", "a", "b" });
        model.setRows({ { "x", 1, 2 }, { "y", 1, 2 } });
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.setRows({ { "x", 1, 3 }, { "y", 1, 2 } });
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 0);
        // Role numbers start at Qt::UserRole in the order of the names given: key is +0, a is +1
        // and b is +2. Row 0 changed in b alone, and row 1 is not reported.
        QCOMPARE(changed.at(0).at(2).value<QList<int>>(), QList<int>({ Qt::UserRole + 2 }));
    }

    // Recomputing what has not changed signals nothing: the views keep
    // their bindings and their pills.
    void unchangedSignalsNothing()
    {
        Page page;
        // Gives the slot list a row, without which it could not report a change in any case.
        page.model.addSlot();
        QSignalSpy hero(&page.model, &StoryPageModel::heroChanged);
        QSignalSpy panels(&page.model, &StoryPageModel::panelsChanged);
        QSignalSpy slots(page.model.slots(), &QAbstractItemModel::dataChanged);
        page.model.refresh();
        QCOMPARE(hero.count(), 0);
        QCOMPARE(panels.count(), 0);
        QCOMPARE(slots.count(), 0);
    }

    void texts_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("letter") << "letter"
                                << "адриан"
                                << "А";
        QTest::newRow("letter empty") << "letter"
                                      << ""
                                      << "?";
        // The first letter is a whole visible character in upper case: the accent stays on its e,
        // and a joined emoji or a surrogate pair is not cut apart.
        QTest::newRow("letter combining mark")
            << "letter" << QStringLiteral("e\u0301va") << QStringLiteral("E\u0301");
        QTest::newRow("letter emoji sequence") << "letter" << QStringLiteral("👩‍❤️‍👨 пара")
                                               << QStringLiteral("👩‍❤️‍👨");
        QTest::newRow("letter surrogate pair") << "letter" << QStringLiteral("𝒜x") << QStringLiteral("𝒜");
        QTest::newRow("domain www") << "domain"
                                    << "https://www.example.ru/path?q=1"
                                    << "example.ru";
        QTest::newRow("domain plain") << "domain"
                                      << "http://club.example.com"
                                      << "club.example.com";
        QTest::newRow("domain empty") << "domain"
                                      << ""
                                      << "";
        QTest::newRow("domain no host") << "domain"
                                        << "not a link"
                                        << "";
        QTest::newRow("writers none") << "writers"
                                      << ""
                                      << "";
        QTest::newRow("writers one") << "writers"
                                     << "Анна"
                                     << "Сценарист: Анна";
        QTest::newRow("writers two") << "writers"
                                     << "Анна|Борис"
                                     << "Сценаристы: Анна, Борис";
        // The limit lies between these two rows: a text of 28 characters gets no tooltip, one of
        // 29 gets its full text.
        QTest::newRow("pill 28") << "pill" << QString(28, QLatin1Char('x')) << "";
        QTest::newRow("pill 29") << "pill" << QString(29, QLatin1Char('x')) << QString(29, QLatin1Char('x'));
        // The panel is chosen from the id alone, without a catalog: a romance id leads to
        // "romance", an achievement id to "goals".
        QTest::newRow("focus romance") << "focus"
                                       << "s1:ll:a"
                                       << "romance";
        QTest::newRow("focus goal") << "focus"
                                    << "s1:a1"
                                    << "goals";
    }
    void texts()
    {
        QFETCH(QString, kind);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QString actual;
        // A kind not named here falls through to focusAnchor, so a new kind needs a branch of its
        // own. Splitting an empty string would give one empty name, which is why no writers is
        // passed as an empty list.
        if (kind == QStringLiteral("letter"))
            actual = StoryPageModel::firstLetter(input);
        else if (kind == QStringLiteral("domain"))
            actual = websiteDomain(input);
        else if (kind == QStringLiteral("writers"))
            actual = StoryPageModel::writersText(
                input.isEmpty() ? QStringList() : input.split(QLatin1Char('|')));
        else if (kind == QStringLiteral("pill"))
            actual = StoryPageModel::pillTooltip(input);
        else
            actual = StoryPageModel::focusAnchor(input);
        QCOMPARE(actual, expected);
    }

    void dateText()
    {
        // One minute before midnight UTC catches a conversion to local time: in a zone ahead of
        // UTC it would show 06.03.2025.
        Timestamp t = Timestamp::fromDateTime(QDateTime(QDate(2025, 3, 5), QTime(23, 59), Qt::UTC));
        QCOMPARE(StoryPageModel::dateText(t), QStringLiteral("05.03.2025"));
    }

    void guides_data()
    {
        QTest::addColumn<QString>("vk");
        QTest::addColumn<QString>("community");
        QTest::addColumn<QString>("expected");
        // The catalog's own link wins over the community's, and with neither the result is empty.
        QTest::newRow("vk") << "https://vk/x"
                            << "https://c"
                            << "https://vk/x";
        QTest::newRow("community") << ""
                                   << "https://c"
                                   << "https://c";
        QTest::newRow("neither: disabled") << ""
                                           << ""
                                           << "";
    }
    void guides()
    {
        QFETCH(QString, vk);
        QFETCH(QString, community);
        QFETCH(QString, expected);
        CatalogSource source;
        source.vk = vk;
        QCOMPARE(StoryPageModel::guidesUrl(source, community), expected);
    }

    void columns_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<qreal>("card");
        // A width equal to a limit still belongs to the smaller layout: 700 has one column, 701
        // two, 1100 two and 1101 three. Gaps of 16 come off before dividing, so three cards at
        // 1101 share 1101 - 32 = 1069, about 356.3 each.
        QTest::newRow("700") << 700.0 << 1 << 700.0;
        QTest::newRow("701") << 701.0 << 2 << (701.0 - 16) / 2;
        QTest::newRow("1100") << 1100.0 << 2 << (1100.0 - 16) / 2;
        QTest::newRow("1101") << 1101.0 << 3 << (1101.0 - 32) / 3;
        // A width of zero still gives one column, and its card is 0 wide, not negative.
        QTest::newRow("0") << 0.0 << 1 << 0.0;
    }
    void columns()
    {
        QFETCH(qreal, width);
        QFETCH(int, columns);
        QFETCH(qreal, card);
        QCOMPARE(StoryPageModel::columns(width), columns);
        QCOMPARE(StoryPageModel::cardWidth(width), card);
    }

    void scrolling()
    {
        // The arguments are the wanted position, the content height and the view height. The
        // furthest position is 3000 - 800 = 2200.
        QCOMPARE(StoryPageModel::clampScroll(100000, 3000, 800), 2200.0);
        QCOMPARE(StoryPageModel::clampScroll(-5, 3000, 800), 0.0);
        // Here the furthest position would be 500 - 800 = -300; it must not serve as the upper
        // limit, so the result is 0.
        QCOMPARE(StoryPageModel::clampScroll(50, 500, 800), 0.0); // nothing to scroll
        // The target ends up 80 below the top edge: 1000 - 80 = 920. For a target at 40 that would
        // be -40, which is held at 0.
        QCOMPARE(StoryPageModel::focusScroll(1000, 3000, 800), 920.0);
        QCOMPARE(StoryPageModel::focusScroll(40, 3000, 800), 0.0);
    }

    void debugScroll_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("number") << QByteArray("100000") << QVariant(100000.0);
        // Text that is not a number gives an invalid QVariant, as an empty value does, so neither
        // can be mistaken for position 0.
        QTest::newRow("not a number") << QByteArray("end") << QVariant();
        QTest::newRow("empty") << QByteArray() << QVariant();
    }
    void debugScroll()
    {
        QFETCH(QByteArray, value);
        QFETCH(QVariant, expected);
        qputenv("KIVELLE_DEBUG_SCROLL", value);
        QCOMPARE(StoryPageModel::debugScroll(), expected);
        // The environment belongs to the whole process, so a value left in it would reach the
        // cases that follow.
        qunsetenv("KIVELLE_DEBUG_SCROLL");
    }

    // The header of a story: chips, note, writers, ring.
    void hero()
    {
        Page page;
        QVERIFY(page.ok);
        QVERIFY(page.model.found());
        // A copy of the header as it is before the favourite is toggled; the new tooltip below is
        // therefore read from the model again.
        const StoryHero hero = page.model.hero();
        QCOMPARE(hero.title, QStringLiteral("Зеркала"));
        const QVariantList chips = hero.chips;
        QCOMPARE(chips.size(), 2);
        QCOMPARE(chips.at(0).value<StoryChip>().text, QStringLiteral("История №27"));
        QCOMPARE(chips.at(1).value<StoryChip>().text, QStringLiteral("Выходит"));
        QCOMPARE(chips.at(1).value<StoryChip>().tone, QStringLiteral("rose"));
        QCOMPARE(hero.websiteNote,
            QStringLiteral("Часть картинок — с example-game.ru: в таблице ardvene их пока нет"));
        QCOMPARE(hero.writers, QStringLiteral("Сценарист: Анна"));
        // Two goals, two achievements and three of the five romance lines make 7.
        QCOMPARE(hero.doneText, QStringLiteral("0 из 7"));
        QCOMPARE(hero.favoriteTooltip, QStringLiteral("В избранное"));
        page.model.toggleFavorite();
        QCOMPARE(page.model.hero().favoriteTooltip, QStringLiteral("Убрать из избранного"));

        // s3 lists no images at all, so it has no note about them.
        Page done(QStringLiteral("s3"));
        QCOMPARE(done.model.hero().websiteNote, QString());
        QCOMPARE(done.model.hero().chips.size(), 2); // nothing to close: total 0
        QCOMPARE(done.model.hero().chips.at(1).value<StoryChip>().text, QStringLiteral("Завершена"));
    }

    void closedChip()
    {
        Page page(QStringLiteral("s2"));
        // s2 has one goal and two romance lines. Marking all three closes it, which adds a third
        // chip after the number and the status.
        page.model.markAll(nullptr);
        const QVariantList chips = page.model.hero().chips;
        QCOMPARE(chips.size(), 3);
        QCOMPARE(chips.at(2).value<StoryChip>().text, QStringLiteral("Закрыта на 100%"));
        QCOMPARE(chips.at(2).value<StoryChip>().tone, QStringLiteral("gold"));
        QCOMPARE(page.model.hero().percent, QStringLiteral("100%"));
    }

    void achievementsPanel_data()
    {
        QTest::addColumn<QString>("story");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("empty");
        QTest::newRow("with achievements") << "s1"
                                           << "0 из 2"
                                           << "";
        // Without achievements the count is blank and a sentence takes its place. It depends on
        // the status: an ongoing story may still get some, a completed one is simply said to have
        // none.
        QTest::newRow("ongoing without")
            << "s2"
            << ""
            << "Ачивок этой истории пока нет в каталоге — они появятся после обновления.";
        QTest::newRow("completed without") << "s3"
                                           << ""
                                           << "Для этой истории в каталоге нет ачивок.";
    }
    void achievementsPanel()
    {
        QFETCH(QString, story);
        QFETCH(QString, count);
        QFETCH(QString, empty);
        Page page(story);
        QCOMPARE(page.model.panels().achievementsCount, count);
        QCOMPARE(page.model.panels().achievementsEmpty, empty);
    }

    void achievementLabels()
    {
        Page page;
        QCOMPARE(page.at(page.model.achievements(), 0, "label").toString(), QStringLiteral("Трещина"));
        // s1:a2 has no name in the fixture, so its label is built from its index, 2.
        QCOMPARE(page.at(page.model.achievements(), 1, "label").toString(), QStringLiteral("Ачивка 2"));
    }

    // Tooltips name the date and the slot that still exists.
    void goalTooltips()
    {
        Page page;
        // With no slots yet the hint leaves out the right click, and it appears once there are
        // slots to choose from.
        QCOMPARE(page.model.panels().goalsHint, QStringLiteral("нажмите — отметить"));
        page.store.addSlot("s1");
        page.store.addSlot("s1");
        const QString first = page.slotId(0);
        const QString second = page.slotId(1);
        // Leaves a slot that exists but has no title, which differs from a slot that is gone.
        page.store.updateSlot(
            "s1", second, "Текст", [](Slot& s) { s.title.clear(); }, false);
        QCOMPARE(page.model.panels().goalsHint,
            QStringLiteral("нажмите — отметить · правый клик — в каком прохождении получено"));
        // The marks are written straight into the progress to fix their date and to let one of
        // them name a slot that does not exist.
        page.store.mutate("test", [&](Progress& p) {
            auto& goals = p.story("s1").goals;
            const Timestamp at = Timestamp::fromDateTime(QDateTime(QDate(2025, 3, 5), QTime(10, 0)));
            goals.insert("s1:mirror", GoalMark { at, first });
            goals.insert("s1:badge1", GoalMark { at, second });
            goals.insert("s1:a1", GoalMark { at, QStringLiteral("gone") });
        });
        // The line ends in three ways: with the title of a titled slot, with the plain word "слот"
        // for an untitled one, and after the date when the slot is gone. An unmarked goal shows
        // its label alone.
        QCOMPARE(page.at(page.model.goals(), 0, "tooltip").toString(),
            QStringLiteral("Чёрные зеркала\nПолучено 05.03.2025 · Слот 1"));
        QCOMPARE(page.at(page.model.goals(), 1, "tooltip").toString(),
            QStringLiteral("Ключ\nПолучено 05.03.2025 · слот"));
        QCOMPARE(page.at(page.model.achievements(), 0, "tooltip").toString(),
            QStringLiteral("Трещина\nПолучено 05.03.2025"));
        QCOMPARE(page.at(page.model.achievements(), 1, "tooltip").toString(), QStringLiteral("Ачивка 2"));
        QCOMPARE(page.at(page.model.goals(), 0, "marked").toBool(), true);
    }

    void romanceGroups()
    {
        Page page;
        KeyedListModel* groups = page.model.romanceGroups();
        // Groups come in the order of their first line in the catalog: "Север" from ll:a, the
        // lines without a group from ll:b, "Юг" from ll:d. ll:c joins the first group although
        // ll:b stands between them.
        QCOMPARE(groups->count(), 3);
        QCOMPARE(page.at(groups, 0, "caption").toString(), QStringLiteral("Линия: Север"));
        QCOMPARE(page.at(groups, 1, "caption").toString(), QString());
        QCOMPARE(page.at(groups, 2, "caption").toString(), QStringLiteral("Линия: Юг"));
        // Each group row carries a list model of its own for its lines, handed over as a QObject
        // pointer.
        auto* north = qobject_cast<KeyedListModel*>(page.at(groups, 0, "lines").value<QObject*>());
        auto* none = qobject_cast<KeyedListModel*>(page.at(groups, 1, "lines").value<QObject*>());
        QVERIFY(north && none);
        QCOMPARE(keysOf(*north), QStringLiteral("s1:ll:as1:ll:c"));
        QCOMPARE(keysOf(*none), QStringLiteral("s1:ll:bs1:ll:e"));
        QCOMPARE(page.at(north, 0, "letter").toString(), QStringLiteral("А"));
        // The badge counts portraits, not variants: ll:a has three portraits and two variants. The
        // single portrait of ll:b gets no badge.
        QCOMPARE(page.at(north, 0, "badge").toString(), QStringLiteral("×3"));
        QCOMPARE(page.at(none, 0, "badge").toString(), QString());
        QCOMPARE(page.at(north, 0, "tooltip").toString(),
            QStringLiteral("адриан\nВарианты: Адриан, Тень\nНажмите, когда ЛЛ на 100%"));
        // The only variant of ll:b repeats its name, so the tooltip has no line of variants.
        QCOMPARE(page.at(none, 0, "tooltip").toString(), QStringLiteral("Виола\nНажмите, когда ЛЛ на 100%"));
        // The number needed is the smaller of three and the lines there are: 3 of five here, 2 of
        // two in s2.
        QCOMPARE(
            page.model.panels().romanceHeading, QStringLiteral("0 из 5 · для 100% истории нужны любые 3"));

        // Marking keeps the line models; counts are not capped.
        page.model.markAll(nullptr);
        // The same object as before: the nested model is updated in place, so a view bound to it
        // keeps its rows.
        QCOMPARE(page.at(groups, 0, "lines").value<QObject*>(), north);
        QCOMPARE(page.at(north, 0, "tooltip").toString(),
            QStringLiteral("адриан\nВарианты: Адриан, Тень\nНа 100% ✓"));
        QCOMPARE(
            page.model.panels().romanceHeading, QStringLiteral("5 из 5 · для 100% истории нужны любые 3"));

        Page two(QStringLiteral("s2"));
        QCOMPARE(
            two.model.panels().romanceHeading, QStringLiteral("0 из 2 · для 100% истории нужны любые 2"));
        Page none3(QStringLiteral("s3"));
        QCOMPARE(none3.model.panels().hasRomance, false);
        QCOMPARE(none3.model.romanceGroups()->count(), 0);
    }

    void slotMenu_data()
    {
        QTest::addColumn<int>("slots");
        QTest::addColumn<bool>("marked");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("no slots, unmarked") << 0 << false
                                            << QStringList { "Получено в прохождении",
                                                   "Создать прохождение и отметить в нём", "", "Отметить" }
                                            << QStringList { "", "new", "", "on" };
        // "slot:0" and "slot:1" stand for rows, as the real ids exist only once the slots are
        // made. With slots to choose from, the row that creates one is no longer offered.
        QTest::newRow("two slots, marked")
            << 2 << true
            << QStringList { "Получено в прохождении", "Слот 1", "Без названия", "", "Снять отметку" }
            << QStringList { "", "slot:0", "slot:1", "", "off" };
    }
    void slotMenu()
    {
        QFETCH(int, slots);
        QFETCH(bool, marked);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, values);
        Page page;
        for (int i = 0; i < slots; ++i)
            page.store.addSlot("s1");
        // Emptying the title of the second slot produces the "Без названия" row.
        if (slots > 1)
            page.model.typeTitle(page.slotId(1), QString());
        if (marked)
            page.model.toggleGoal("s1:a1");
        const QVariantList rows = page.model.slotMenu("s1:a1");
        QCOMPARE(rows.size(), texts.size());
        for (int i = 0; i < rows.size(); ++i) {
            const SlotMenuRow row = rows.at(i).value<SlotMenuRow>();
            QCOMPARE(row.text, texts.at(i));
            QString value = values.at(i);
            // Turns the row number into the real id: "slot:1" becomes "slot:" and the id of the
            // slot in row 1.
            if (value.startsWith("slot:"))
                value = "slot:" + page.slotId(value.mid(5).toInt());
            QCOMPARE(row.value, value);
        }
        QCOMPARE(rows.first().value<SlotMenuRow>().kind, QStringLiteral("header"));
        // In both layouts the divider is the last row but one, just before the row that sets or
        // removes the mark.
        QCOMPARE(rows.at(rows.size() - 2).value<SlotMenuRow>().kind, QStringLiteral("divider"));
    }

    // "new" makes the slot and marks the goal in it: two undo steps.
    void createSlotFromMenu()
    {
        Page page;
        page.model.chooseSlot("s1:a2", "new");
        QVERIFY(page.sp());
        QCOMPARE(page.sp()->slots.size(), 1);
        QCOMPARE(page.sp()->slots.first().title, QStringLiteral("Слот 1"));
        QCOMPARE(page.sp()->goals.find("s1:a2")->slot, page.sp()->slots.first().id);
        // Undo runs backwards: the goal's slot goes first, then the slot itself.
        QCOMPARE(page.store.undo(), QStringLiteral("Слот цели"));
        QCOMPARE(page.store.undo(), QStringLiteral("Новое прохождение"));
        QVERIFY(!page.store.canUndo());
        // Undoing may drop the story's entry or leave it empty, and either counts as nothing left.
        QVERIFY(!page.sp() || page.sp()->isEmpty());
    }

    void slotMenuChoicesAreWhatTheyShow()
    {
        Page page;
        // "on" and "off" name the state to reach; they do not toggle it as toggleGoal does.
        page.model.chooseSlot("s1:a1", "on");
        QVERIFY(page.sp()->goals.contains("s1:a1"));
        page.model.chooseSlot("s1:a1", "on"); // a stale row never unmarks
        QVERIFY(page.sp()->goals.contains("s1:a1"));
        page.model.chooseSlot("s1:a1", "off");
        QVERIFY(!page.sp()->goals.contains("s1:a1"));
    }

    // Marking all keeps earlier marks; clearing removes romance marks too; the
    // notices' undo works only while nothing came after.
    void storyMenu()
    {
        Page page;
        NoticeQueue notices;
        page.store.addSlot("s1");
        const QString slot = page.slotId(0);
        // Marks the goal together with its slot, so the mark carries something that marking all
        // could lose by writing it again.
        page.store.setGoalSlot("s1", "s1:a1", slot);
        const GoalMark earlier = *page.sp()->goals.find("s1:a1");
        // A full copy by value, compared below to show that undoing restores everything and not
        // just the marks.
        const Progress before = page.store.progress();

        page.model.markAll(&notices);
        QCOMPARE(notices.text(), QStringLiteral("Все цели отмечены"));
        QCOMPARE(notices.actionText(), QStringLiteral("Отменить"));
        // Two goals, two achievements and all five romance lines: the limit of three applies to
        // the total, not to what gets marked.
        QCOMPARE(page.sp()->goals.size(), 9);
        QCOMPARE(*page.sp()->goals.find("s1:a1"), earlier);
        notices.act();
        QCOMPARE(page.store.progress(), before);

        page.model.markAll(nullptr);
        page.model.clearAll(&notices);
        QTRY_COMPARE(notices.text(), QStringLiteral("Отметки сняты"));
        QCOMPARE(page.sp()->goals.size(), 0);
        // Clearing takes off the marks but leaves the slot in place.
        QCOMPARE(page.sp()->slots.size(), 1);
        page.model.toggleFavorite(); // a later edit
        // The favourite is now the newest step, so a plain undo would take that back and keep the
        // marks cleared. The notice has to notice the later edit and do nothing.
        notices.act();
        QCOMPARE(page.sp()->goals.size(), 0);
        QVERIFY(page.sp()->favorite);
    }

    // The story menu's rows with nothing left to do make no edit and offer
    // nothing to undo.
    void storyMenuWithNothingToChange()
    {
        Page page;
        NoticeQueue notices;
        page.model.clearAll(&notices); // no marks yet
        QVERIFY(!page.store.canUndo());
        QVERIFY(!notices.showing());
        page.model.markAll(&notices);
        // The undo position and the notice number are kept after the first marking; the second one
        // must leave both as they are.
        const int mark = page.store.undoMark();
        const int serial = notices.serial();
        page.model.markAll(&notices); // all marked already
        QCOMPARE(page.store.undoMark(), mark);
        QCOMPARE(notices.serial(), serial);
    }

    void missingStoryWritesNothing()
    {
        Page page(QStringLiteral("nope"));
        NoticeQueue notices;
        QVERIFY(!page.model.found());
        QCOMPARE(page.model.hero(), StoryHero {});
        QCOMPARE(page.model.panels(), StoryPanels {});
        // These calls cover opening, marking, clearing and making slots. None of them may leave an
        // entry for the unknown id, an undo step or a notice.
        page.model.touch();
        page.model.toggleGoal("x");
        page.model.toggleFavorite();
        page.model.markAll(&notices);
        page.model.clearAll(&notices);
        page.model.addSlot();
        page.model.chooseSlot("x", "new");
        QVERIFY(page.store.progress().stories.isEmpty());
        QVERIFY(!page.store.canUndo());
        QVERIFY(!notices.showing());
    }

    void touchLeavesNoUndo()
    {
        Page page;
        page.model.toggleFavorite();
        page.model.touch();
        QVERIFY(page.sp()->lastOpened.has_value());
        // The newest step is still the favourite, so touch stored the time of opening without a
        // step of its own.
        QCOMPARE(page.store.undo(), QStringLiteral("Избранное"));
    }

    void newSlot()
    {
        Page page;
        QAbstractItemModelTester tester(
            page.model.slots(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        page.model.addSlot();
        KeyedListModel* slots = page.model.slots();
        QCOMPARE(slots->count(), 1);
        QCOMPARE(page.at(slots, 0, "title").toString(), QStringLiteral("Слот 1"));
        QCOMPARE(page.at(slots, 0, "statusIndex").toInt(), 1);
        // While no episode is set, the text is a dash and decreasing is off; an episode of 1
        // changes both.
        QCOMPARE(page.at(slots, 0, "episodeText").toString(), QStringLiteral("—"));
        QCOMPARE(page.at(slots, 0, "canDecrease").toBool(), false);
        const QString id = page.slotId(0);
        page.model.setSlotEpisode(id, 1);
        QCOMPARE(page.at(slots, 0, "episodeText").toString(), QStringLiteral("1"));
        QCOMPARE(page.at(slots, 0, "canDecrease").toBool(), true);
        // Index 2 stands for finished, while a new slot starts at index 1.
        page.model.setSlotStatus(id, 2);
        QCOMPARE(page.sp()->slots.first().status, SlotStatus::finished);
        QCOMPARE(page.store.undo(), QStringLiteral("Статус прохождения"));
        QCOMPARE(page.store.undo(), QStringLiteral("Серия"));
    }

    void paths_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("chosen"); // empty: no choice
        QTest::newRow("choose") << QStringList { "Свет" } << "Свет";
        // A click on the option already chosen takes the choice back, so two equal clicks end with
        // none.
        QTest::newRow("clear by clicking the chosen") << QStringList { "Свет", "Свет" } << "";
        QTest::newRow("replace") << QStringList { "Свет", "Тень" } << "Тень";
    }
    void paths()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QString, chosen);
        Page page;
        page.model.addSlot();
        const QString id = page.slotId(0);
        for (const QString& option : clicks)
            page.model.togglePath(id, "s1:path:x", option);
        // The pointer is null when the path has no choice, and the next line turns that into the
        // empty string used by the table.
        const QString* value = page.sp()->slots.first().paths.find("s1:path:x");
        QCOMPARE(value ? *value : QString(), chosen);
        // pathRows holds one list of pills per path. The first belongs to s1:path:x, which has two
        // options.
        const QVariantList pills = page.at(page.model.slots(), 0, "pathRows").toList().at(0).toList();
        QCOMPARE(pills.size(), 2);
        for (const QVariant& value : pills) {
            const PathPill pill = value.value<PathPill>();
            // Checks the pills that are off as well, so choosing another option cannot leave two
            // of them selected.
            QCOMPARE(pill.selected, pill.option == chosen);
        }
        QCOMPARE(page.store.undo(), QStringLiteral("Путь"));
    }

    void slotRomance()
    {
        Page page;
        page.model.addSlot();
        const QString id = page.slotId(0);
        page.model.toggleSlotRomance(id, "s1:ll:a");
        const QVariantList pills = page.at(page.model.slots(), 0, "romancePills").toList();
        // One pill for each of the story's five romance lines, in catalog order, with the group
        // after the name where the line has one.
        QCOMPARE(pills.size(), 5);
        QCOMPARE(pills.at(0).value<RomancePill>().label, QStringLiteral("адриан · Север"));
        QCOMPARE(pills.at(0).value<RomancePill>().selected, true);
        QCOMPARE(pills.at(1).value<RomancePill>().label, QStringLiteral("Виола"));
        QVERIFY(!page.sp()->goals.contains("s1:ll:a")); // separate from the story's marks
        page.model.toggleSlotRomance(id, "s1:ll:a");
        QVERIFY(page.sp()->slots.first().romance.isEmpty());
        QCOMPARE(page.store.undo(), QStringLiteral("ЛЛ слота"));
    }

    // A card keeps its row while other slots come and go.
    void slotRowsAreStable()
    {
        Page page;
        QAbstractItemModelTester tester(
            page.model.slots(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        page.model.addSlot();
        page.model.addSlot();
        page.model.addSlot();
        QSignalSpy resets(page.model.slots(), &QAbstractItemModel::modelReset);
        // Follows its row and not a position, so it shows whether the card itself was kept: it
        // moves from row 1 to 0 when the slot before it goes, and back to 1 when that slot
        // returns.
        const QPersistentModelIndex second = page.model.slots()->index(1);
        const QString secondId = page.slotId(1);
        page.model.removeSlot(page.slotId(0), nullptr);
        QVERIFY(second.isValid());
        QCOMPARE(second.row(), 0);
        page.model.addSlot();
        // The first undo takes away the slot just added, the second brings back the removed one.
        page.store.undo();
        page.store.undo(); // the first slot is back, in front
        QVERIFY(second.isValid());
        QCOMPARE(second.row(), 1);
        QCOMPARE(page.slotId(1), secondId);
        QCOMPARE(resets.count(), 0);
    }

    // Typing leaves no undo entry and changes only its row's text.
    void typing()
    {
        Page page;
        page.model.addSlot();
        page.model.setSlotEpisode(page.slotId(0), 4);
        QSignalSpy changed(page.model.slots(), &QAbstractItemModel::dataChanged);
        page.model.typeTitle(page.slotId(0), QStringLiteral("Новое"));
        QCOMPARE(changed.count(), 1);
        // Qt::UserRole + 1 is the title role; the episode and the other roles of the row are not
        // reported.
        QCOMPARE(changed.at(0).at(2).value<QList<int>>(), QList<int>({ Qt::UserRole + 1 }));
        // Typing has no step of its own, so undo goes to the episode step made before it and
        // brings back the title from that time.
        QCOMPARE(page.store.undo(), QStringLiteral("Серия")); // restores the title held then
        QCOMPARE(page.sp()->slots.first().title, QStringLiteral("Слот 1"));
        page.model.typeNote(QStringLiteral("gone"), QStringLiteral("x")); // no such slot: nothing
        QCOMPARE(page.sp()->slots.first().note, QString());
    }

    void deleteNotice_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("titled") << "Мой путь"
                                << "«Мой путь» удалено";
        // Without a title the notice uses a general word instead of showing empty quotes.
        QTest::newRow("untitled") << ""
                                  << "«Прохождение» удалено";
    }
    void deleteNotice()
    {
        QFETCH(QString, title);
        QFETCH(QString, text);
        Page page;
        NoticeQueue notices;
        page.model.addSlot();
        const QString id = page.slotId(0);
        page.model.typeTitle(id, title);
        page.store.setGoalSlot("s1", "s1:a1", id);
        page.model.removeSlot(id, &notices);
        QCOMPARE(notices.text(), text);
        // Removing the slot empties the link to it but keeps the goal marked.
        QVERIFY(!page.sp()->goals.find("s1:a1")->slot);
        notices.act();
        QCOMPARE(page.sp()->slots.size(), 1);
        // Undoing restores the link from the goal along with the slot, under the same id.
        QCOMPARE(page.sp()->goals.find("s1:a1")->slot, id);
    }

    // Long, emoji and right-to-left texts round-trip exactly.
    void textsRoundTrip()
    {
        Page page;
        page.model.addSlot();
        const QString id = page.slotId(0);
        QString title;
        while (title.size() < 10000)
            title += QStringLiteral("Глава 👩‍❤️‍👨 שלום עולם e\u0301 ");
        // Cutting at 10000 keeps the units 0 to 9999. If the last of these is the first half of a
        // surrogate pair, the cut would split a character, and half a pair cannot be written as
        // UTF-8; then one unit less is kept.
        title.truncate(title.at(9999).isHighSurrogate() ? 9999 : 10000);
        const QString note = QStringLiteral("строка\nвторая\tמימין לשמאל 🎭");
        page.model.typeTitle(id, title);
        page.model.typeNote(id, note);
        // Encoded and decoded again, so the comparison covers the stored form and not just the
        // text held in memory.
        const Progress read = Progress::decode(page.store.progress().encode(1));
        QCOMPARE(read.peek("s1")->slots.first().title, title);
        QCOMPARE(read.peek("s1")->slots.first().note, note);
    }
};

QTEST_MAIN(TestStoryPageModel)
#include "tst_story_page_model.moc"
