/*
 * Checks when a screen recomputes and how a keyed list model turns new records into model signals.
 * The screen half connects a counting subclass to real stores, edits a card and reads the counter
 * and the revision. The list half fills a model from small records, sets a second list and counts
 * the resets, removals and insertions that follow.
 */
#include "support/catalog_stores.h"
#include "ui/keyed_list_model.h"
#include "ui/screen_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace kivelle;

namespace {

// A screen that counts its recomputations.
class CountingScreen : public ScreenModel {
public:
    int recomputed = 0;

protected:
    void recompute() override { ++recomputed; }
};

struct Row {
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(int value MEMBER value)
public:
    // Q_GADGET leaves the access private, so the label above is needed for rows to be built from
    // braces and read by the checks.
    QString key;
    int value = 0;
};

// Makes one row per character, keyed by that character, so a list order can be written as a word
// such as "abcd". Rows made with the same value differ only by key.
QList<Row> rowsOf(const QString& keys, int value = 0)
{
    QList<Row> rows;
    for (const QChar c : keys)
        rows.append({ QString(c), value });
    return rows;
}

const QByteArray kCatalog = R"({ "version": "1", "stories": [],
 "decks": [ { "id": "d1", "number": 1, "kind": "shop", "cards": [ { "id": "d1:c1", "index": 1 } ] } ] })";

} // namespace

class TestScreenModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every change of a store recomputes the screen once, and the revision
    // grows with each recomputation.
    void recomputesOnEveryChange()
    {
        // Declared before the screen, so it is destroyed after the screen that was given pointers
        // into it.
        test::CatalogStores stores(kCatalog);
        QVERIFY(stores.ok);
        CountingScreen screen;
        screen.setRepo(&stores.repo);
        screen.setProgress(&stores.progress);
        QCOMPARE(screen.recomputed, 2);
        // The spy starts after the two stores are set, so it counts 1 for the toggle while the
        // revision, which counts from the beginning, is 3.
        QSignalSpy revision(&screen, &ScreenModel::revisionChanged);
        stores.progress.toggleCard(QStringLiteral("d1:c1"));
        QCOMPARE(screen.recomputed, 3);
        QCOMPARE(revision.count(), 1);
        QCOMPARE(screen.revision(), 3);
        screen.setProgress(&stores.progress); // the same store: nothing
        QCOMPARE(screen.recomputed, 3);
        screen.setProgress(nullptr);
        // The store still changes, but the screen has let go of it and must no longer hear it.
        stores.progress.toggleCard(QStringLiteral("d1:c1"));
        QCOMPARE(screen.recomputed, 4); // once for letting go, not for the edit
    }

    // Out of sight, changes wait; shown again, the screen recomputes once.
    void outOfSightRecomputesOnceWhenShown()
    {
        test::CatalogStores stores(kCatalog);
        QVERIFY(stores.ok);
        CountingScreen screen;
        screen.setRepo(&stores.repo);
        screen.setProgress(&stores.progress);
        screen.setActive(false);
        // Read after the screen goes out of sight, so a recomputation made by setActive itself
        // would not be mistaken for one made by the edits.
        const int before = screen.recomputed;
        stores.progress.toggleCard(QStringLiteral("d1:c1"));
        stores.progress.toggleCard(QStringLiteral("d1:c1"));
        QCOMPARE(screen.recomputed, before);
        screen.setActive(true);
        QCOMPARE(screen.recomputed, before + 1);
        screen.setActive(false);
        screen.setActive(true); // nothing changed meanwhile
        QCOMPARE(screen.recomputed, before + 1);
    }

    void sourcesStandInForTheStores()
    {
        test::CatalogStores stores(kCatalog);
        QVERIFY(stores.ok);
        CountingScreen screen;
        QVERIFY(!screen.hasSources());
        QVERIFY(!screen.currentCatalog());
        QVERIFY(!screen.currentProgress());
        screen.setProgress(&stores.progress);
        auto catalog = std::make_shared<const Catalog>();
        // Only a catalog source is given, so progress still comes from the store set before. Both
        // checks below compare pointers: the screen must hand on the same objects, not equal
        // copies.
        screen.setSources([catalog] { return catalog; });
        QVERIFY(screen.hasSources());
        QCOMPARE(screen.currentCatalog(), catalog);
        QCOMPARE(screen.currentProgress(), &stores.progress.progress());
    }

    // Records give the roles their names, in declaration order, and come
    // back as they went in.
    void keyedRecords()
    {
        // The model is a child of the test object, which frees it if a failed check returns before
        // the delete at the end.
        KeyedListModel* model = KeyedListModel::of<Row>(this);
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model->roleNames().value(Qt::UserRole), QByteArray("key"));
        QCOMPARE(model->roleNames().value(Qt::UserRole + 1), QByteArray("value"));
        model->setRecords(QList<Row> { { QStringLiteral("a"), 1 }, { QStringLiteral("b"), 2 } });
        QCOMPARE(model->record<Row>(1).key, QStringLiteral("b"));
        QCOMPARE(model->record<Row>(1).value, 2);
        // Row 2 is past the end and gives a default record, not an error.
        QCOMPARE(model->record<Row>(2).key, QString());
        QCOMPARE(model->value(0, QStringLiteral("value")).toInt(), 1);
        delete model;
    }

    // A new order: rows moved, or the list replaced, as the model was made;
    // with the order kept, rows come and go in runs and the rest stay.
    void keyedReorder_data()
    {
        QTest::addColumn<int>("reorder");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("resets");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("inserted");
        // The enum travels through the table as an int and is cast back when the model is made.
        const int move = int(KeyedListModel::Reorder::Move);
        const int reset = int(KeyedListModel::Reorder::Reset);
        QTest::newRow("move: new order") << move << "dcba" << 0 << 0 << 0;
        QTest::newRow("reset: new order") << reset << "dcba" << 1 << 0 << 0;
        // The counts are signals, not rows: from "abcd" to "axyd", b and c leave in one run and x
        // and y arrive in one run. As a and d keep their order, no reset is needed even in this
        // mode.
        QTest::newRow("reset: order kept") << reset << "axyd" << 0 << 1 << 1;
        QTest::newRow("reset: nothing kept") << reset << "xy" << 1 << 0 << 0;
        QTest::newRow("move: runs") << move << "axyd" << 0 << 1 << 1;
    }
    void keyedReorder()
    {
        QFETCH(int, reorder);
        QFETCH(QString, to);
        QFETCH(int, resets);
        QFETCH(int, removed);
        QFETCH(int, inserted);
        KeyedListModel* model = KeyedListModel::of<Row>(this, KeyedListModel::Reorder(reorder));
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model->setRecords(rowsOf(QStringLiteral("abcd")));
        // The spies are made after the first fill, so only the change to the new list is counted.
        QSignalSpy reset(model, &QAbstractItemModel::modelReset);
        QSignalSpy removals(model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy insertions(model, &QAbstractItemModel::rowsInserted);
        model->setRecords(rowsOf(to));
        QString keys;
        for (int i = 0; i < model->count(); ++i)
            keys += model->record<Row>(i).key;
        QCOMPARE(keys, to);
        QCOMPARE(reset.count(), resets);
        QCOMPARE(removals.count(), removed);
        QCOMPARE(insertions.count(), inserted);
        delete model;
    }
};

QTEST_GUILESS_MAIN(TestScreenModel)
#include "tst_screen_model.moc"
