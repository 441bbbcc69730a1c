/*
 * Checks how monthlyProgress sorts dated marks into a 24-month series ending with the month of a
 * given day. A table-driven test builds a small catalog and a matching progress record from lists
 * of times, then compares monthly counts, undated counts and running totals. A second test does
 * the same with 40,000 marks. The day is passed in as a fixed date, so the results don't depend on
 * when the tests run. The local time zone does matter, and it is set before the first data row is
 * built.
 */
#include "catalog/catalog.h"
#include "progress/monthly_progress.h"
#include "progress/progress.h"

#include <QTest>

using namespace kivelle;

namespace {

// One story "s" with special goals g0…, and one deck of cards c0….
Catalog catalogOf(int goals, int cards)
{
    Story story;
    story.id = QStringLiteral("s");
    for (int i = 0; i < goals; ++i)
        story.goals.append({ QStringLiteral("g%1").arg(i), QStringLiteral("mirror"), QString() });
    Deck deck;
    deck.id = QStringLiteral("d");
    for (int i = 0; i < cards; ++i) {
        DeckCard card;
        card.id = QStringLiteral("c%1").arg(i);
        deck.cards.append(card);
    }
    return Catalog(QStringLiteral("1"), {}, { story }, { deck });
}

// A time that does not parse is a mistake in the test data, so it ends the whole process instead
// of failing one row.
Timestamp at(const QString& text)
{
    const std::optional<Timestamp> time = parseTime(text);
    if (!time)
        qFatal("bad time in the test: %s", qPrintable(text));
    return *time;
}

// "index:count" for every month with something in it.
QStringList nonEmpty(const MonthlyProgress& series, int MonthCounts::*field)
{
    // Taking the field as a member pointer lets goals and cards share this code. Zero months are
    // left out, so a row lists only the months it expects: goals in months 11 and 12 give "11:1",
    // "12:1".
    QStringList out;
    for (qsizetype i = 0; i < series.months.size(); ++i) {
        if (series.months.at(i).*field)
            out << QStringLiteral("%1:%2").arg(i).arg(series.months.at(i).*field);
    }
    return out;
}

} // namespace

class TestMonthlyProgress : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Month boundaries are those of local time: a zone three hours
        // ahead of UTC shows the difference.
        qputenv("TZ", "Europe/Moscow");
    }

    void months_data()
    {
        QTest::addColumn<QStringList>("goalTimes");
        QTest::addColumn<QStringList>("cardTimes");
        QTest::addColumn<QStringList>("goals"); // month index (0 = oldest) : count
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<int>("undatedGoals");
        QTest::addColumn<int>("undatedCards");
        // The running totals of goals at the end of month 0 and month 23. Undated goals are not in
        // them.
        QTest::addColumn<int>("soFarFirst");
        QTest::addColumn<int>("soFarLast");

        // Today is 2027-01-02: the months run from 2025-02 (0) to 2027-01 (23).
        QTest::newRow("empty document")
            << QStringList() << QStringList() << QStringList() << QStringList() << 0 << 0 << 0 << 0;
        QTest::newRow("23:59 on the last day stays in its month")
            << QStringList { "2026-01-31T23:59:59.999", "2026-02-01T00:00:00.000" } << QStringList()
            << QStringList { "11:1", "12:1" } << QStringList() << 0 << 0 << 0 << 2;
        QTest::newRow("first and last month")
            << QStringList { "2025-02-01T00:00:00.000", "2027-01-02T08:00:00.000" }
            << QStringList { "2027-01-01T00:00:01.000" } << QStringList { "0:1", "23:1" }
            << QStringList { "23:1" } << 0 << 0 << 1 << 2;
        // Three hours ahead, 20:59Z is 23:59 on 31 January (month 11) and 21:00Z is midnight on 1
        // February (month 12).
        QTest::newRow("UTC times fall into the local month")
            << QStringList { "2026-01-31T20:59:00Z", "2026-01-31T21:00:00Z" } << QStringList()
            << QStringList { "11:1", "12:1" } << QStringList() << 0 << 0 << 0 << 2;
        // Two goals precede February 2025, so the total starts at 2; the one from March 2025
        // (month 1) brings it to 3.
        QTest::newRow("earlier marks count in the running total only")
            << QStringList { "2024-05-05T10:00:00.000", "2025-01-31T23:59:00.000", "2025-03-01T09:00:00.000" }
            << QStringList { "2023-01-01T10:00:00.000" } << QStringList { "1:1" } << QStringList() << 0 << 0
            << 2 << 3;
        // Only the exact instant 2000-01-01T00:00:00.000 is undated. The card one second later is
        // an ordinary early mark, so undatedCards is 1, not 2.
        QTest::newRow("the time of an unreadable one is undated")
            << QStringList { "2000-01-01T00:00:00.000", "2026-06-10T12:00:00.000" }
            << QStringList { "2000-01-01T00:00:00.000", "2000-01-01T00:00:01.000" } << QStringList { "16:1" }
            << QStringList() << 1 << 1 << 0 << 1;
        QTest::newRow("after the current month counts nowhere")
            << QStringList { "2027-02-01T00:00:00.000" } << QStringList() << QStringList() << QStringList()
            << 0 << 0 << 0 << 0;
    }

    void months()
    {
        QFETCH(QStringList, goalTimes);
        QFETCH(QStringList, cardTimes);
        // Only this row depends on the offset, so only it is skipped; the other rows give their
        // times without a zone.
        if (QTest::currentDataTag() == QLatin1String("UTC times fall into the local month")
            && QDateTime(QDate(2026, 1, 15), QTime(12, 0)).offsetFromUtc() != 3 * 3600)
            QSKIP("the local time zone is not three hours ahead of UTC: a Windows process takes it from the "
                  "system, not from TZ");
        // One goal and one card more than there are times, so an unmarked one is present in each
        // row and must not be counted.
        const Catalog catalog = catalogOf(int(goalTimes.size()) + 1, int(cardTimes.size()) + 1);
        Progress progress;
        for (int i = 0; i < goalTimes.size(); ++i)
            progress.story(QStringLiteral("s"))
                .goals.insert(QStringLiteral("g%1").arg(i), { at(goalTimes[i]), {} });
        for (int i = 0; i < cardTimes.size(); ++i)
            progress.cards.insert(QStringLiteral("c%1").arg(i), at(cardTimes[i]));
        // Ids the catalog does not know are not counted.
        progress.story(QStringLiteral("s"))
            .goals.insert(QStringLiteral("gone"), { at("2026-06-01T10:00:00"), {} });
        // The id g0 exists in story "s" but the story "other" does not, so a match on the goal id
        // alone would show up as an extra count in month 16, June 2026.
        progress.story(QStringLiteral("other"))
            .goals.insert(QStringLiteral("g0"), { at("2026-06-01T10:00:00"), {} });
        progress.cards.insert(QStringLiteral("gone"), at("2026-06-01T10:00:00"));

        const MonthlyProgress series = monthlyProgress(catalog, progress, QDate(2027, 1, 2));
        QCOMPARE(series.months.size(), 24);
        QCOMPARE(series.months.first().month, QDate(2025, 2, 1));
        QCOMPARE(series.months.last().month, QDate(2027, 1, 1));
        QTEST(nonEmpty(series, &MonthCounts::goals), "goals");
        QTEST(nonEmpty(series, &MonthCounts::cards), "cards");
        QTEST(series.undatedGoals, "undatedGoals");
        QTEST(series.undatedCards, "undatedCards");
        QTEST(series.months.first().goalsSoFar, "soFarFirst");
        QTEST(series.months.last().goalsSoFar, "soFarLast");
    }

    // 1,000 stories of 40 goals each, all marked, spread over 30 months.
    void thousandStories()
    {
        QList<Story> stories;
        Progress progress;
        for (int s = 0; s < 1000; ++s) {
            Story story;
            story.id = QStringLiteral("s%1").arg(s);
            for (int g = 0; g < 40; ++g) {
                // These goals are achievements, not the special goals of the table test, yet their
                // marks go into the same goals map of the story.
                story.achievements.append({ story.id + QStringLiteral(":a%1").arg(g), g + 1, {}, {} });
                // The running number s * 40 + g, modulo 30, picks the month: 0 is August 2024, 6
                // is February 2025, where the chart starts, and 29 is January 2027, its last
                // month.
                progress.story(story.id).goals.insert(story.id + QStringLiteral(":a%1").arg(g),
                    { { QDate(2024, 8, 1).addMonths((s * 40 + g) % 30), QTime(12, 0), 0, false }, {} });
            }
            stories.append(story);
        }
        const MonthlyProgress series
            = monthlyProgress(Catalog(QStringLiteral("1"), {}, stories, {}), progress, QDate(2027, 1, 15));
        // 40,000 marks over 30 months, 1,333 or 1,334 a month; the first six
        // months lie before the chart.
        int plotted = 0;
        for (const MonthCounts& month : series.months) {
            QVERIFY(month.goals == 1333 || month.goals == 1334);
            plotted += month.goals;
        }
        QCOMPARE(series.months.last().goalsSoFar, 40000);
        // The first total holds the marks before the chart plus its first month. 40,000 is 30 *
        // 1,333 + 10, so the first ten months get 1,334: 8,004 lie before the chart, 31,996 are
        // plotted, and the first total is 9,338.
        QCOMPARE(series.months.first().goalsSoFar, 40000 - plotted + series.months.first().goals);
    }
};

QTEST_GUILESS_MAIN(TestMonthlyProgress)
#include "tst_monthly_progress.moc"
