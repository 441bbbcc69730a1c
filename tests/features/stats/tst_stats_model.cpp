/*
 * Builds small catalogs as JSON, marks goals in a progress store and checks the figures, tiles,
 * started list and almost-done chips that the stats model derives from them. The catalog cases
 * create the stores, connect the model to the repo and then to the progress, and compare texts and
 * row values by role. Some set marks before connecting, which tests the first computation; others
 * set them afterwards, which tests that the model follows the store. The tile layout is checked on
 * a model without any data.
 */
#include "features/stats/stats_model.h"
#include "support/catalog_stores.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace kivelle;
using kivelle::test::CatalogStores;

namespace {

// A story with goals of the given kinds, `achievements` achievements and
// `lines` romance lines; ids are "<id>:g<i>", "<id>:a<i>", "<id>:r<i>".
QJsonObject story(const QString& id, int number, const QStringList& goalKinds, int achievements, int lines)
{
    QJsonArray goals;
    for (int i = 0; i < goalKinds.size(); ++i)
        goals.append(QJsonObject { { "id", id + ":g" + QString::number(i) }, { "kind", goalKinds.at(i) },
            { "name", goalKinds.at(i) } });
    QJsonArray ach;
    // Ids count from 0 but "index" counts from 1: the first achievement of s1 is s1:a0 with index
    // 1.
    for (int i = 0; i < achievements; ++i)
        ach.append(QJsonObject {
            { "id", id + ":a" + QString::number(i) }, { "index", i + 1 }, { "icon", "a.webp" } });
    QJsonArray romance;
    for (int i = 0; i < lines; ++i)
        romance.append(QJsonObject { { "id", id + ":r" + QString::number(i) }, { "name", "ЛЛ" },
            { "variants", QJsonArray {} }, { "portraits", QJsonArray {} } });
    return { { "id", id }, { "number", number }, { "title", "История " + id }, { "writers", QJsonArray {} },
        { "goals", goals }, { "achievements", ach }, { "romance", romance } };
}

// Decks are optional, so cases about stories alone can leave them out.
QByteArray catalog(const QJsonArray& stories, const QJsonArray& decks = {})
{
    return QJsonDocument(QJsonObject { { "version", "1" }, { "stories", stories }, { "decks", decks } })
        .toJson();
}

// s1: mirror and badge1, 4 achievements, 1 line (total 7); s2: 5 lines, 2
// achievements (total 5); s3: wardrobe only; s4: nothing to mark. One deck of
// two cards.
QByteArray smallCatalog()
{
    // At most three romance lines count toward a story's total, so s2 has 2 + 3 = 5 and s1 has 2 +
    // 4 + 1 = 7. With 1 for s3 and 0 for s4 the catalog holds 13 goals, the number the texts below
    // rely on.
    return catalog(
        QJsonArray {
            story("s1", 1, { "mirror", "badge1" }, 4, 1),
            story("s2", 2, {}, 2, 5),
            story("s3", 3, { "wardrobe" }, 0, 0),
            story("s4", 4, {}, 0, 0),
        },
        QJsonArray { QJsonObject { { "id", "d1" }, { "number", 1 },
            { "cards",
                QJsonArray { QJsonObject { { "id", "c1" }, { "index", 1 } },
                    QJsonObject { { "id", "c2" }, { "index", 2 } } } } } });
}

QVariant tileValue(const StatsModel& model, int row, const QString& role)
{
    return model.tiles()->value(row, role);
}

// Collects one role down the rows as strings, so that a single comparison checks both the content
// and the order of a list.
QStringList column(const KeyedListModel* model, const QString& role)
{
    QStringList values;
    for (int row = 0; row < model->count(); ++row)
        values << model->value(row, role).toString();
    return values;
}

// Takes ids without their story: "s1" with "g0" toggles s1:g0. Because it toggles, naming a goal
// that is already marked would clear it.
void mark(ProgressStore& progress, const QString& storyId, const QStringList& goals)
{
    for (const QString& goal : goals)
        progress.toggleGoal(storyId, storyId + ":" + goal);
}

} // namespace

class TestStatsModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void no_progress()
    {
        CatalogStores stores(smallCatalog());
        QVERIFY(stores.ok);
        StatsModel model;
        model.setRepo(&stores.repo);
        model.setProgress(&stores.progress);
        QCOMPARE(model.percent(), "0%");
        QCOMPARE(model.goalsText(), "0 из 13 целей");
        QCOMPARE(model.storiesText(), "Историй начато: 0 из 4 · закрыто на 100%: 0");
        QCOMPARE(model.tiles()->rowCount(), 8);
        // The eight tiles are there even without progress, each at zero, while the two lists below
        // stay empty.
        for (int row = 0; row < 8; ++row)
            QCOMPARE(tileValue(model, row, "value").toInt(), 0);
        QCOMPARE(model.almostDone()->rowCount(), 0);
        QCOMPARE(model.started()->rowCount(), 0);
    }

    void tiles()
    {
        CatalogStores stores(smallCatalog());
        QVERIFY(stores.ok);
        mark(stores.progress, "s1", { "g0", "a0", "a1", "r0" });
        mark(stores.progress, "s2", { "r0", "r1", "r2", "r3", "r4" });
        mark(stores.progress, "s3", { "g0" });
        stores.progress.setCards({ "c2", "unknown-card" }, true);
        StatsModel model;
        // Attached before the model gets its sources, so the tester also watches the tiles being
        // filled.
        QAbstractItemModelTester tester(
            model.tiles(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRepo(&stores.repo);
        model.setProgress(&stores.progress);
        QCOMPARE(column(model.tiles(), "label"),
            (QStringList { "Сюжетные ачивки", "ЛЛ на 100%", "Чёрные зеркала", "Полный гардероб",
                "Бейдж «Ключ»", "Бейдж «Два ключа»", "Бейдж «Связка ключей»", "Карты" }));
        QCOMPARE(column(model.tiles(), "goalKind"),
            (QStringList { "", "", "mirror", "wardrobe", "badge1", "badge2", "badge3", "" }));
        // Value and total for each tile, in label order. Achievements are a0 and a1 of s1 out of 4
        // + 2; romance is the one line of s1 plus the five of s2, all marked.
        const QList<QPair<int, int>> expected {
            { 2, 6 }, // achievements
            { 6, 6 }, // romance lines, not capped at three
            { 1, 4 }, { 1, 4 }, { 0, 4 }, { 0, 4 }, { 0, 4 }, // goal kinds over the story count
            { 1, 2 }, // cards: the unknown id counts nowhere
        };
        for (int row = 0; row < 8; ++row) {
            QCOMPARE(tileValue(model, row, "value").toInt(), expected.at(row).first);
            QCOMPARE(tileValue(model, row, "total").toInt(), expected.at(row).second);
        }
        QCOMPARE(tileValue(model, 7, "ratio").toDouble(), 0.5);
        QCOMPARE(tileValue(model, 0, "accent").toString(), "gold");
        // s2's bar counts only three of its five lines.
        const int s2 = int(column(model.started(), "storyId").indexOf("s2"));
        // The cap applies to the bar and not to the tooltip: three counted lines and none of two
        // achievements make 3/5, while the tooltip still says 5/5.
        QCOMPARE(model.started()->value(s2, "countText").toString(), "3/5");
        QCOMPARE(model.started()->value(s2, "tooltip").toString(), "ачивки 0/2 · ЛЛ 5/5 · особые цели 0/0");
    }

    void started_list()
    {
        CatalogStores stores(smallCatalog());
        QVERIFY(stores.ok);
        StatsModel model;
        QAbstractItemModelTester tester(
            model.started(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRepo(&stores.repo);
        model.setProgress(&stores.progress);
        stores.progress.addSlot("s4"); // started, but nothing marked: no bar
        mark(stores.progress, "s1", { "a0" }); // 1/7
        mark(stores.progress, "s3", { "g0" }); // 1/1, finished
        mark(stores.progress, "s2", { "a0" }); // 1/5
        // s4 is the fourth started story through its slot alone. Having nothing to mark does not
        // make it closed, so s3 is the one at 100%.
        QCOMPARE(model.storiesText(), "Историй начато: 4 из 4 · закрыто на 100%: 1");
        // The highest ratio comes first: s3 with 1/1, s2 with 1/5 = 0.2, s1 with 1/7, about 0.14.
        QCOMPARE(column(model.started(), "storyId"), (QStringList { "s3", "s2", "s1" }));
        QCOMPARE(column(model.started(), "title"),
            (QStringList { "3. История s3", "2. История s2", "1. История s1" }));
        QCOMPARE(model.started()->value(0, "finished").toBool(), true);
        QCOMPARE(model.started()->value(0, "label").toString(), "3. История s3, 1/1");
        QCOMPARE(model.started()->value(1, "finished").toBool(), false);
        QCOMPARE(model.started()->value(2, "tooltip").toString(), "ачивки 1/4 · ЛЛ 0/1 · особые цели 0/2");
        // 3 / 13 is 23.076…%, and the text is not rounded up to 23.1%.
        QCOMPARE(model.percent(), "23.0%"); // 3 of 13
        // Equal ratios keep catalog order.
        mark(stores.progress, "s1", { "a1", "a2", "a3", "g0", "g1", "r0" }); // 7/7
        // s1 now ties with s3 at a ratio of 1 and goes in front because it comes earlier in the
        // catalog, although its total is 7 against 1.
        QCOMPARE(column(model.started(), "storyId"), (QStringList { "s1", "s3", "s2" }));
    }

    void out_of_sight_recomputes_when_shown()
    {
        CatalogStores stores(smallCatalog());
        QVERIFY(stores.ok);
        StatsModel model;
        model.setRepo(&stores.repo);
        model.setProgress(&stores.progress);
        model.setActive(false);
        QSignalSpy figures(&model, &StatsModel::figuresChanged);
        mark(stores.progress, "s3", { "g0" });
        // A change made out of sight is remembered but not signalled; showing the model again then
        // signals once.
        QCOMPARE(figures.count(), 0);
        model.setActive(true);
        QCOMPARE(figures.count(), 1);
        QCOMPARE(model.storiesText(), "Историй начато: 1 из 4 · закрыто на 100%: 1");
    }

    void almost_done_chips()
    {
        QJsonArray stories;
        for (int i = 1; i <= 10; ++i)
            stories.append(story("s" + QString::number(i), i, {}, 3, 0));
        CatalogStores stores(catalog(stories));
        QVERIFY(stores.ok);
        // s1 to s9 with two of three done (one left); s10 with one done.
        for (int i = 1; i <= 9; ++i)
            mark(stores.progress, "s" + QString::number(i), { "a0", "a1" });
        mark(stores.progress, "s10", { "a0" });
        StatsModel model;
        QAbstractItemModelTester tester(
            model.almostDone(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRepo(&stores.repo);
        model.setProgress(&stores.progress);
        // Nine stories have one goal left, but the list stops at eight: rows 0 to 7 hold s1 to s8
        // in catalog order, and s9 does not fit.
        QCOMPARE(model.almostDone()->rowCount(), 8);
        QCOMPARE(model.almostDone()->value(0, "title").toString(), "История s1 · осталось 1");
        QCOMPARE(model.almostDone()->value(7, "storyId").toString(), "s8");
        QCOMPARE(model.almostDone()->value(0, "label").toString(), "История s1 · осталось 1");
    }

    void tile_columns_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("tileWidth");
        // Two columns become four just above 1000. The widths leave gaps of 16 between tiles:
        // (1000 - 16) / 2 = 492, (1001 - 3 * 16) / 4 = 238.25 and (600 - 16) / 2 = 292.
        QTest::newRow("1000: two") << 1000.0 << 2 << 492.0;
        QTest::newRow("1001: four") << 1001.0 << 4 << 238.25;
        QTest::newRow("narrow") << 600.0 << 2 << 292.0;
    }
    void tile_columns()
    {
        QFETCH(double, width);
        QFETCH(int, columns);
        QFETCH(double, tileWidth);
        StatsModel model;
        QSignalSpy changed(&model, &StatsModel::tilesWidthChanged);
        model.setTilesWidth(width);
        // The column count and the tile width both follow from the total width, so one new width
        // gives one signal for the two.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(model.tileColumns(), columns);
        QCOMPARE(model.tileWidth(), tileWidth);
    }

    void forty_stories_on_goal_tiles()
    {
        QJsonArray stories;
        for (int i = 1; i <= 40; ++i)
            stories.append(story("s" + QString::number(i), i,
                i == 1 ? QStringList { "mirror", "mirror" } : QStringList {}, 0, 0));
        CatalogStores stores(catalog(stories));
        QVERIFY(stores.ok);
        mark(stores.progress, "s1", { "g0", "g1" });
        StatsModel model;
        model.setRepo(&stores.repo);
        model.setProgress(&stores.progress);
        // Rows 2 to 6 are the five goal kinds. Their total is the number of stories, 40, even
        // though s1 is the only story that has any goals.
        for (int row = 2; row <= 6; ++row)
            QCOMPARE(tileValue(model, row, "total").toInt(), 40);
        // Two mirrors in one story both count. The percentage goes by the goals that exist, so 2
        // of 2 is 100% and not 2 of 40.
        QCOMPARE(tileValue(model, 2, "value").toInt(), 2);
        QCOMPARE(model.percent(), "100%");
    }
};

QTEST_GUILESS_MAIN(TestStatsModel)
#include "tst_stats_model.moc"
