/*
 * Checks the plural wording of goal and card counts, and the chart model's 24 months, keyboard
 * moves and series over a one-story catalog. The chart cases build the stores first, then hand the
 * model a clock, the catalog repo and the progress store, and read its labels, current month and
 * sums. The stores are declared before the model, so the model, which is given pointers to them,
 * is destroyed first.
 */
#include "features/stats/progress_chart_model.h"
#include "support/catalog_stores.h"

#include <QSignalSpy>
#include <QTest>

using namespace kivelle;
using kivelle::test::CatalogStores;

namespace {

// One story with two special goals.
const QByteArray kCatalog = R"({"version": "1", "decks": [], "stories": [{"id": "s1", "number": 1,
    "title": "Одна", "writers": [], "achievements": [], "romance": [],
    "goals": [{"id": "s1:g0", "kind": "mirror", "name": "a"}, {"id": "s1:g1", "kind": "wardrobe", "name": "b"}]}]})";

} // namespace

class TestProgressChartModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The numbers sit where Russian plural forms change: 1 and 21 take the singular, 3 and 1004
    // the form for a few, 0, 11 and 112 the form for many. The last two digits decide before the
    // last one, so 112 reads "целей" although it ends in 2.
    void counts_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("goals");
        QTest::addColumn<QString>("cards");
        QTest::newRow("0") << 0 << "0 целей"
                           << "0 карт";
        QTest::newRow("1") << 1 << "1 цель"
                           << "1 карта";
        QTest::newRow("3") << 3 << "3 цели"
                           << "3 карты";
        QTest::newRow("11") << 11 << "11 целей"
                            << "11 карт";
        QTest::newRow("21") << 21 << "21 цель"
                            << "21 карта";
        QTest::newRow("112") << 112 << "112 целей"
                             << "112 карт";
        QTest::newRow("1004") << 1004 << "1004 цели"
                              << "1004 карты";
    }

    void counts()
    {
        QFETCH(int, n);
        QTEST(goalsCount(n), "goals");
        QTEST(cardsCount(n), "cards");
    }

    void monthsAndKeys()
    {
        CatalogStores stores(kCatalog);
        QVERIFY(stores.ok);
        ProgressChartModel model;
        // A fixed day fixes the window: 24 months ending in January 2027 begin with February 2025.
        model.setToday([] { return QDate(2027, 1, 2); });
        model.setRepo(&stores.repo);
        model.setProgress(&stores.progress);
        QCOMPARE(model.count(), 24);
        QCOMPARE(model.monthLabels().first(), QStringLiteral("фев"));
        QCOMPARE(model.monthLabels().last(), QStringLiteral("янв"));
        // The year under the first month and under each January.
        QStringList years = model.yearLabels();
        // Months without a year below them hold an empty string; dropping those leaves February
        // 2025, January 2026 and January 2027.
        years.removeAll(QString());
        QCOMPARE(years, (QStringList { "2025", "2026", "2027" }));
        QCOMPARE(model.undatedText(), QString());
        QCOMPARE(model.accessibleName(), QStringLiteral("Прогресс по месяцам"));

        QSignalSpy current(&model, &ProgressChartModel::currentChanged);
        // From no month, the arrows start at the latest one.
        QVERIFY(model.key(Qt::Key_Left));
        QCOMPARE(model.current(), 23);
        QCOMPARE(model.currentTitle(), QStringLiteral("Январь 2027"));
        QCOMPARE(model.currentText(), QStringLiteral("0 целей · 0 карт · всего 0 целей"));
        QCOMPARE(model.accessibleName(),
            QStringLiteral("Прогресс по месяцам: Январь 2027, 0 целей · 0 карт · всего 0 целей"));
        QVERIFY(model.key(Qt::Key_Left));
        QCOMPARE(model.current(), 22);
        QVERIFY(model.key(Qt::Key_Home));
        QCOMPARE(model.current(), 0);
        QCOMPARE(model.currentTitle(), QStringLiteral("Февраль 2025"));
        QVERIFY(model.key(Qt::Key_Left));
        QCOMPARE(model.current(), 0);
        QVERIFY(model.key(Qt::Key_End));
        QVERIFY(model.key(Qt::Key_Right));
        QCOMPARE(model.current(), 23);
        QVERIFY(!model.key(Qt::Key_Up));
        // Four changes: to 23, 22, 0 and 23. Left at month 0 and Right at month 23 are accepted
        // but move nothing, and Up is refused.
        QCOMPARE(current.count(), 4);
        // Months run from 0 to 23, so 24 clears the choice instead of stopping at the last month.
        model.setCurrent(24);
        QCOMPARE(model.current(), -1);
        QCOMPARE(model.currentText(), QString());
    }

    void followsTheProgress()
    {
        CatalogStores stores(kCatalog);
        QVERIFY(stores.ok);
        ProgressChartModel model;
        // The window has to end in the present month, as the goal toggled below is expected in its
        // last one.
        model.setToday([] { return QDate::currentDate(); });
        model.setRepo(&stores.repo);
        model.setProgress(&stores.progress);
        const auto catalog = stores.repo.catalog();
        QVERIFY(catalog && !catalog->stories().isEmpty());
        const Story& story = catalog->stories().first();
        const QString first = story.allGoalIds().first();
        QSignalSpy series(&model, &ProgressChartModel::seriesChanged);
        stores.progress.toggleGoal(story.id, first);
        QCOMPARE(series.count(), 1);
        // A mark dated 2000 stays out of both the last month and the running total, which remain
        // 1, and shows up in the undated text alone. Even this silent edit signals the series once
        // more.
        stores.progress.silent([&](Progress& p) {
            p.story(story.id).goals.insert(
                story.allGoalIds().last(), { { QDate(2000, 1, 1), QTime(0, 0), 0, false }, {} });
        });
        QCOMPARE(series.count(), 2);
        QCOMPARE(model.goals().last(), 1);
        QCOMPARE(model.goalsSoFar().last(), 1);
        QCOMPARE(model.undatedText(), QStringLiteral("Без даты: 1 цель"));
        // Out of sight, a change waits until the page is shown again.
        model.setActive(false);
        // This second toggle takes the mark off, yet the inactive model still answers 1 until it
        // is shown.
        stores.progress.toggleGoal(story.id, first);
        QCOMPARE(model.goals().last(), 1);
        model.setActive(true);
        QCOMPARE(model.goals().last(), 0);
    }
};

QTEST_GUILESS_MAIN(TestProgressChartModel)
#include "tst_progress_chart_model.moc"
