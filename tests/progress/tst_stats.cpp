/*
 * Checks the progress figures derived from a catalog and recorded marks: per story, per deck, over
 * the whole catalog, per goal kind, and as percent text. The helpers build small stories and cards
 * from plain counts and mark chosen ids as done in a progress record. The tests then construct the
 * statistics from both and compare them with expected numbers. The counter test differs: it keeps
 * one OverviewCounter through a series of edits and compares it after each step with an Overview
 * built from scratch. Fixtures are local to each test, so the tests do not depend on each other's
 * order.
 */
#include "catalog/catalog.h"
#include "progress/progress.h"
#include "progress/stats.h"

#include <QTest>

#include <memory>

using namespace kivelle;

namespace {

// A story "s" with `goals` special goals (kinds cycling mirror, wardrobe,
// badge1), `achievements` achievements and `romances` romance lines.
Story makeStory(const QString& id, int goals, int achievements, int romances)
{
    static const QStringList kinds { QStringLiteral("mirror"), QStringLiteral("wardrobe"),
        QStringLiteral("badge1") };
    Story s;
    s.id = id;
    // The story id prefixes each goal id, so goals of different stories cannot collide. Kinds wrap
    // around by the modulo: five goals get mirror, wardrobe, badge1, mirror, wardrobe.
    for (int i = 0; i < goals; ++i)
        s.goals.append({ id + QStringLiteral(":g%1").arg(i), kinds[i % kinds.size()], QString() });
    for (int i = 0; i < achievements; ++i)
        s.achievements.append({ id + QStringLiteral(":a%1").arg(i), i + 1, QString(), QString() });
    for (int i = 0; i < romances; ++i) {
        Romance r;
        r.id = id + QStringLiteral(":ll:%1").arg(i);
        s.romances.append(r);
    }
    return s;
}

// Goals, achievements and romance lines are all marked in the one goals map, told apart by id
// alone (":g0", ":a0", ":ll:0"). The ids are not checked against a story, which lets a test insert
// foreign ones.
void mark(StoryProgress& p, const QStringList& ids)
{
    for (const QString& id : ids)
        p.goals.insert(id, GoalMark { Timestamp::now(), std::nullopt });
}

// Collects the ids to mark, taken from the front of each list. Each count must not exceed the size
// of its list in the story, since the indexing has no check of its own.
QStringList firstIds(const Story& s, int goals, int achievements, int romances)
{
    QStringList ids;
    for (int i = 0; i < goals; ++i)
        ids << s.goals[i].id;
    for (int i = 0; i < achievements; ++i)
        ids << s.achievements[i].id;
    for (int i = 0; i < romances; ++i)
        ids << s.romances[i].id;
    return ids;
}

// Cost and currency are optional so that a test can build a card that lacks either one.
DeckCard card(const QString& id, std::optional<qint64> cost, std::optional<Currency> currency)
{
    DeckCard c;
    c.id = id;
    c.cost = cost;
    c.currency = currency;
    return c;
}

} // namespace

// QtTest finds the private slots through the meta-object and runs them as tests. A slot whose name
// ends in _data is not a test itself: it fills the table for the slot it is named after, which
// then runs once per row.
class TestStats : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void storyStats_data()
    {
        // The values of a row fill the columns by position, so the order here must match the order
        // of the << chains below. QFETCH and QTEST look the columns up by name and need the same
        // type.
        QTest::addColumn<int>("goals");
        QTest::addColumn<int>("achievements");
        QTest::addColumn<int>("romances");
        QTest::addColumn<int>("markGoals");
        QTest::addColumn<int>("markAchievements");
        QTest::addColumn<int>("markRomances");
        QTest::addColumn<int>("slots");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("status");

        // The status travels through the table as an int, which is why the test casts s.status()
        // before comparing it.
        const int notStarted = int(MyStatus::notStarted), inProgress = int(MyStatus::inProgress),
                  done = int(MyStatus::done);
        // Of five romance lines three are enough: 2 goals + 10 achievements + 3 lines give a total
        // of 15. Four lines are marked, and the fourth adds nothing, so done is also 15 and does
        // not exceed the total.
        QTest::newRow("five lines count as three") << 2 << 10 << 5 << 2 << 10 << 4 << 0 << 15 << 15 << done;
        QTest::newRow("one line needs only that line") << 0 << 0 << 1 << 0 << 0 << 1 << 0 << 1 << 1 << done;
        // A total of zero with zero done must not read as done, although nothing is left to do.
        // Without a slot the story is not started; the next row adds one and it is in progress.
        QTest::newRow("empty story, no slot") << 0 << 0 << 0 << 0 << 0 << 0 << 0 << 0 << 0 << notStarted;
        QTest::newRow("empty story with a slot") << 0 << 0 << 0 << 0 << 0 << 0 << 1 << 0 << 0 << inProgress;
        QTest::newRow("slot without marks") << 2 << 2 << 2 << 0 << 0 << 0 << 1 << 6 << 0 << inProgress;
        QTest::newRow("nothing") << 2 << 2 << 2 << 0 << 0 << 0 << 0 << 6 << 0 << notStarted;
        QTest::newRow("part done") << 2 << 2 << 2 << 1 << 0 << 0 << 0 << 6 << 1 << inProgress;
    }

    void storyStats()
    {
        QFETCH(int, goals);
        QFETCH(int, achievements);
        QFETCH(int, romances);
        QFETCH(int, markGoals);
        QFETCH(int, markAchievements);
        QFETCH(int, markRomances);
        QFETCH(int, slots);

        const Story story = makeStory(QStringLiteral("s1"), goals, achievements, romances);
        StoryProgress p;
        mark(p, firstIds(story, markGoals, markAchievements, markRomances));
        for (int i = 0; i < slots; ++i)
            p.slots.append(Slot(QStringLiteral("slot%1").arg(i)));

        const StoryStats s(story, &p);
        QTEST(s.total(), "total");
        QTEST(s.done(), "done");
        QTEST(int(s.status()), "status");
        // romanceDone is the raw number of marked lines, while pairsDone is capped at what the
        // story needs. In the first row these are 4 and 3.
        QCOMPARE(s.romanceDone, markRomances);
        QCOMPARE(s.pairsDone(), std::min(markRomances, pairsNeeded(story)));
        // A story with nothing to do has ratio 0, which also keeps the expected value clear of a
        // division by zero.
        QCOMPARE(s.ratio(), s.total() == 0 ? 0.0 : double(s.done()) / s.total());
    }

    void withoutProgressAndWithForeignMarks()
    {
        const Story story = makeStory(QStringLiteral("s1"), 1, 1, 1);
        // A null progress pointer is valid input and stands for a story with nothing recorded: no
        // marks, no slots, not a favorite, not opened.
        const StoryStats none(story, nullptr);
        QCOMPARE(none.done(), 0);
        QCOMPARE(none.slotCount, 0);
        QVERIFY(!none.favorite);
        QVERIFY(!none.lastOpened);
        QCOMPARE(none.status(), MyStatus::notStarted);

        StoryProgress p;
        // One id has the form of another story's goal and one matches nothing. Neither may count
        // for s1, so done stays 0 even though the map has two entries, while the favorite flag of
        // the same record is still read.
        mark(p, { QStringLiteral("s2:g0"), QStringLiteral("unknown") });
        p.favorite = true;
        const StoryStats foreign(story, &p);
        QCOMPARE(foreign.done(), 0);
        QVERIFY(foreign.favorite);
    }

    void deckStats()
    {
        Deck deck;
        deck.id = QStringLiteral("d1");
        // Only c1 and c3 can add to the missing sums. c2 is owned, c4 has a currency but no cost,
        // and c5 has a cost but no currency, so tea is 10 and diamond is 7. All five cards still
        // count for the ratio: 1 / 5 = 0.2.
        deck.cards = { card(QStringLiteral("c1"), 10, Currency::tea),
            card(QStringLiteral("c2"), 5, Currency::tea), card(QStringLiteral("c3"), 7, Currency::diamond),
            card(QStringLiteral("c4"), std::nullopt, Currency::diamond),
            card(QStringLiteral("c5"), 99, std::nullopt) };
        OrderedMap<Timestamp> owned;
        owned.insert(QStringLiteral("c2"), Timestamp::now());

        const DeckStats s(deck, owned);
        QCOMPARE(s.owned, 1);
        QCOMPARE(s.teaMissing, 10);
        QCOMPARE(s.diamondMissing, 7);
        QCOMPARE(s.ratio(), 0.2);
        QVERIFY(!s.complete());

        for (const DeckCard& c : deck.cards)
            owned.insert(c.id, Timestamp::now());
        const DeckStats full(deck, owned);
        QVERIFY(full.complete());
        QCOMPARE(full.teaMissing + full.diamondMissing, 0);

        // An empty deck is not complete even though no card is missing from it, and its ratio is
        // 0.
        const Deck empty;
        const DeckStats none(empty, owned);
        QCOMPARE(none.ratio(), 0.0);
        QVERIFY(!none.complete());
    }

    void overview()
    {
        QList<Story> stories {
            makeStory(QStringLiteral("done"), 1, 1, 4), // total 5
            makeStory(QStringLiteral("three-left"), 2, 3, 0), // total 5, 2 done
            makeStory(QStringLiteral("one-left"), 2, 0, 0), // total 2, 1 done
            makeStory(QStringLiteral("four-left"), 5, 0, 0), // total 5, 1 done
            makeStory(QStringLiteral("slot-only"), 3, 0, 0), // total 3, a slot
            makeStory(QStringLiteral("untouched"), 1, 0, 0),
        };
        Deck deck;
        deck.id = QStringLiteral("d1");
        deck.cards
            = { card(QStringLiteral("c1"), 1, Currency::tea), card(QStringLiteral("c2"), 1, Currency::tea) };
        const Catalog catalog(QStringLiteral("1"), {}, stories, { deck });

        Progress progress;
        mark(progress.story(QStringLiteral("done")), firstIds(stories[0], 1, 1, 4));
        mark(progress.story(QStringLiteral("three-left")), firstIds(stories[1], 2, 0, 0));
        mark(progress.story(QStringLiteral("one-left")), firstIds(stories[2], 1, 0, 0));
        mark(progress.story(QStringLiteral("four-left")), firstIds(stories[3], 1, 0, 0));
        progress.story(QStringLiteral("slot-only")).slots.append(Slot(QStringLiteral("x")));
        progress.cards.insert(QStringLiteral("c1"), Timestamp::now());
        progress.cards.insert(QStringLiteral("elsewhere"), Timestamp::now());

        const Overview o(catalog, progress);
        QCOMPARE(o.stories.size(), 6);
        QCOMPARE(o.total(), 5 + 5 + 2 + 5 + 3 + 1);
        // Per story this is 5 for "done" (1 goal + 1 achievement + 3 of its 4 marked lines), 2 for
        // "three-left", and 1 each for "one-left" and "four-left".
        QCOMPARE(o.done(), 5 + 2 + 1 + 1);
        QCOMPARE(o.ratio(), 9.0 / 21);
        QCOMPARE(o.storiesDone(), 1);
        // A finished story counts as started too, and so does "slot-only", which has a slot but no
        // mark. Only "untouched" is left out.
        QCOMPARE(o.storiesStarted(), 5);
        QCOMPARE(o.achievementsTotal(), 4);
        QCOMPARE(o.achievementsDone(), 1);
        // The romance sums are not capped: all four lines of "done" count here, while its total
        // above includes three.
        QCOMPARE(o.romanceTotal(), 4);
        QCOMPARE(o.romanceDone(), 4);
        QCOMPARE(o.cardsTotal(), 2);
        // The owned card "elsewhere" is in no deck of the catalog, so it does not count.
        QCOMPARE(o.cardsOwned(), 1);

        // The list has the story with the fewest items left first. "four-left" is too far off and
        // "done" has nothing left. "slot-only" also has three items left, and "untouched" just
        // one, but neither has a mark, so both stay out.
        QStringList almost;
        for (const StoryStats& s : o.almostDone())
            almost << s.story->id;
        QCOMPARE(almost, (QStringList { QStringLiteral("one-left"), QStringLiteral("three-left") }));
    }

    void goalKinds()
    {
        const Story a = makeStory(QStringLiteral("a"), 3, 1, 1); // mirror, wardrobe, badge1
        const Story b = makeStory(QStringLiteral("b"), 2, 0, 0); // mirror, wardrobe
        const Catalog catalog(QStringLiteral("1"), {}, { a, b }, {});
        Progress progress;
        // The achievement and the romance line are marked as well, to show that goalKindCounts
        // looks at special goals alone.
        mark(progress.story(QStringLiteral("a")), { a.goals[1].id, a.achievements[0].id, a.romances[0].id });
        mark(progress.story(QStringLiteral("b")), { b.goals[0].id, b.goals[1].id });

        const OrderedMap<int> counts = goalKindCounts(catalog, progress);
        // Comparing the keys as a list fixes their order too. wardrobe is marked in both stories
        // and mirror in b alone; badge1 exists in a but is unmarked, so it has no entry rather
        // than a zero.
        QCOMPARE(counts.keys(), (QStringList { QStringLiteral("wardrobe"), QStringLiteral("mirror") }));
        QCOMPARE(counts.value(QStringLiteral("wardrobe")), 2);
        QCOMPARE(counts.value(QStringLiteral("mirror")), 1);
        QVERIFY(!counts.contains(QStringLiteral("badge1")));
    }

    // The counter keeps each story's counts between two counts; after every
    // kind of edit its results equal a count from scratch.
    void counterFollowsEdits()
    {
        const Story a = makeStory(QStringLiteral("a"), 3, 2, 2);
        const Story b = makeStory(QStringLiteral("b"), 2, 1, 0);
        Deck deck;
        deck.id = QStringLiteral("d1");
        deck.cards = { card(QStringLiteral("c1"), 5, Currency::tea),
            card(QStringLiteral("c2"), 7, Currency::diamond) };
        auto catalog = std::make_shared<const Catalog>(
            QStringLiteral("1"), CatalogSource {}, QList<Story> { a, b }, QList<Deck> { deck });
        // The same stories in reverse order: index 0 is b here and a in the first catalog. Counts
        // kept by the counter must end up with the right story after a switch between the two.
        auto other = std::make_shared<const Catalog>(
            QStringLiteral("2"), CatalogSource {}, QList<Story> { b, a }, QList<Deck> { deck });

        // Counts with the long-lived counter and from scratch, then compares both. A failing
        // QVERIFY2 returns from this lambda, not from the test, so later steps still run; the step
        // text tells which one failed.
        const auto expectSame = [](OverviewCounter& counter, const std::shared_ptr<const Catalog>& cat,
                                    const Progress& progress, const char* step) {
            const OverviewCounter::Result got = counter.count(cat, progress);
            const Overview want(*cat, progress);
            // Packs the counts of a story into one list so that a single comparison covers them.
            // For lastOpened just its presence is compared, not the time.
            const auto row = [](const StoryStats& s) {
                return QList<qint64> { s.goalsDone, s.achievementsDone, s.romanceDone, s.slotCount,
                    s.favorite, s.lastOpened ? 1 : 0 };
            };
            // The sizes must agree before the loop below indexes both lists.
            QVERIFY2(got.overview.stories.size() == want.stories.size(), step);
            for (qsizetype i = 0; i < want.stories.size(); ++i) {
                // This compares which Story object is referred to, not its contents, so a result
                // that still pointed into a previous catalog would fail.
                QVERIFY2(got.overview.stories[i].story == want.stories[i].story, step);
                QVERIFY2(row(got.overview.stories[i]) == row(want.stories[i]), step);
            }
            QVERIFY2(got.overview.done() == want.done() && got.overview.total() == want.total(), step);
            QVERIFY2(got.overview.storiesStarted() == want.storiesStarted(), step);
            QVERIFY2(got.overview.cardsOwned() == want.cardsOwned(), step);
            QVERIFY2(got.overview.decks.first().teaMissing == want.decks.first().teaMissing, step);
            QVERIFY2(got.overview.decks.first().diamondMissing == want.decks.first().diamondMissing, step);
            const OrderedMap<int> kinds = goalKindCounts(*cat, progress);
            QVERIFY2(got.kinds == kinds, step);
        };

        // One counter has to serve all the steps. A new one for each step would have no earlier
        // counts to carry over, and nothing of that would be tested.
        OverviewCounter counter;
        Progress progress;
        expectSame(counter, catalog, progress, "empty");
        mark(progress.story(QStringLiteral("a")), { a.goals[0].id, a.achievements[1].id });
        expectSame(counter, catalog, progress, "marks added");
        Progress before = progress; // shares its marks, as an undo step does
        mark(progress.story(QStringLiteral("b")), { b.goals[1].id, b.goals[0].id });
        expectSame(counter, catalog, progress, "another story marked");
        // Leaves one mirror and one wardrobe mark, both in b. Story a keeps its marked
        // achievement, so it still counts as started.
        progress.story(QStringLiteral("a")).goals.remove(a.goals[0].id);
        expectSame(counter, catalog, progress, "mark removed");
        progress.story(QStringLiteral("a")).slots.append(Slot(QStringLiteral("x")));
        progress.story(QStringLiteral("b")).favorite = true;
        progress.story(QStringLiteral("b")).lastOpened = Timestamp::now();
        expectSame(counter, catalog, progress, "slot, favourite, opened");
        progress.cards.insert(QStringLiteral("c2"), Timestamp::now());
        expectSame(counter, catalog, progress, "card owned");
        // This copy was taken before b was marked, so the counter must drop b's marks, the slot,
        // the favorite and the owned card, and bring back the removed mark of a.
        expectSame(counter, catalog, before, "back to an earlier document");
        // The round trip gives an equal document in a separate object, so the results must be
        // right although nothing was edited.
        const Progress decoded = Progress::decode(progress.encode());
        expectSame(counter, catalog, decoded, "the same marks decoded anew");
        expectSame(counter, other, decoded, "another catalog");
        expectSame(counter, catalog, Progress(), "everything cleared");
    }

    void percent_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<bool>("tenths");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << false << QStringLiteral("0%");
        QTest::newRow("negative") << -0.5 << true << QStringLiteral("0%");
        QTest::newRow("one") << 1.0 << true << QStringLiteral("100%");
        // Any progress above zero shows at least the smallest step, 1% or 0.1%, and anything short
        // of 1 stays below 100%, so the two ends are kept for exactly nothing and exactly
        // everything.
        QTest::newRow("tiny is 1%") << 0.004 << false << QStringLiteral("1%");
        QTest::newRow("almost is 99%") << 0.999 << false << QStringLiteral("99%");
        QTest::newRow("half with tenths") << 0.5 << true << QStringLiteral("50.0%");
        QTest::newRow("tiny with tenths") << 0.0004 << true << QStringLiteral("0.1%");
        QTest::newRow("almost with tenths") << 0.99999 << true << QStringLiteral("99.9%");
        // 29.0 / 100 has no exact double, and multiplied by 100 it gives 28.999999999999996, which
        // floors to 28. 57.0 / 100 falls just below 57 in the same way. These rows pin that result
        // down.
        QTest::newRow("29/100 floors to 28") << 29.0 / 100 << false << QStringLiteral("28%");
        QTest::newRow("57/100 floors to 56") << 57.0 / 100 << false << QStringLiteral("56%");
        QTest::newRow("2/3 with tenths") << 2.0 / 3 << true << QStringLiteral("66.6%");
    }

    void percent()
    {
        QFETCH(double, ratio);
        QFETCH(bool, tenths);
        QTEST(percentText(ratio, tenths), "text");
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestStats)
#include "tst_stats.moc"
