/*
 * Checks the deck list and the single-deck page without any view, along with the cost, fan and
 * grid calculations behind them. Small JSON catalogs are loaded through CatalogStores, whose repo
 * and progress are handed to a DecksModel or DeckDetailModel. The tests then change the progress
 * store, the DecksState filters or the model itself, and read rows and texts back. Changes travel
 * from the store to the models, and marking on the deck page travels the other way, with a notice
 * that offers to undo it.
 */
#include "features/decks/deck_detail_model.h"
#include "features/decks/deck_texts.h"
#include "features/decks/decks_model.h"
#include "features/decks/decks_state.h"
#include "support/catalog_stores.h"
#include "ui/notice_queue.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <numbers>

using namespace kivelle;
using kivelle::test::CatalogStores;

namespace {

// d1 roulette, priced, four cards, three of them priced, all with pictures;
// d2 shop, a sale note over two lines, one card without a picture; d3 of a
// kind the program does not know, its missing cards without a cost; d4 a
// roulette deck without cards.
const QByteArray kCatalog = R"({
 "version": "1",
 "stories": [],
 "decks": [
  {"id": "d1", "number": 3, "kind": "roulette", "price": 450, "fortune_week": "12–18 февраля",
   "cards": [
    {"id": "d1:c1", "index": 1, "image": "a.webp", "cost": 30, "currency": "tea"},
    {"id": "d1:c2", "index": 2, "image": "b.webp", "cost": 45, "currency": "tea"},
    {"id": "d1:c3", "index": 3, "image": "c.webp", "cost": 5, "currency": "diamond"},
    {"id": "d1:c4", "index": 4, "image": "d.webp"}]},
  {"id": "d2", "number": 7, "kind": "shop", "sale": "до пятницы\nсо скидкой",
   "cards": [
    {"id": "d2:c1", "index": 1, "cost": 10, "currency": "diamond"},
    {"id": "d2:c2", "index": 2, "image": "e.webp", "cost": 3}]},
  {"id": "d3", "number": 15, "kind": "season", "kind_label": "Событийная", "price": 100,
   "cards": [
    {"id": "d3:c1", "index": 1, "image": "f.webp", "currency": "tea"},
    {"id": "d3:c2", "index": 2}]},
  {"id": "d4", "number": 21, "kind": "roulette", "cards": []}
 ]
})";

// One deck has a kind that is neither roulette nor shop, the other has no kind at all.
const QByteArray kUnknownKindsOnly = R"({
 "version": "1", "stories": [],
 "decks": [
  {"id": "x1", "number": 1, "kind": "season", "cards": [{"id": "x1:c1", "index": 1}]},
  {"id": "x2", "number": 2, "cards": [{"id": "x2:c1", "index": 1}]}
 ]
})";

// Lists the ids in row order, so comparing the result checks the order of the decks as well as
// which ones are shown.
QStringList shownIds(const DecksModel& model)
{
    QStringList ids;
    for (int row = 0; row < model.decks()->count(); ++row)
        ids << model.decks()->value(row, "deckId").toString();
    return ids;
}

// Gives -1 for a deck that is not listed; callers check this before they use the row.
int rowOf(const DecksModel& model, const QString& id)
{
    return int(shownIds(model).indexOf(id));
}

} // namespace

// Every test builds its own stores and models, so the order in which they run does not matter.
class TestDecksModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A currency with a zero sum is left out together with the separator, and two zeros give an
    // empty text.
    void cost_data()
    {
        QTest::addColumn<qint64>("tea");
        QTest::addColumn<qint64>("diamonds");
        QTest::addColumn<QString>("text");
        QTest::newRow("both") << qint64(75) << qint64(5) << "75 ☕ · 5 💎";
        QTest::newRow("tea only") << qint64(30) << qint64(0) << "30 ☕";
        QTest::newRow("diamonds only") << qint64(0) << qint64(8) << "8 💎";
        QTest::newRow("nothing") << qint64(0) << qint64(0) << "";
    }
    void cost()
    {
        QFETCH(qint64, tea);
        QFETCH(qint64, diamonds);
        QFETCH(QString, text);
        QCOMPARE(decks::cost(tea, diamonds), text);
    }

    // Each slot is angle in radians, dx and dy. The expected values step by 0.16 and 46 around the
    // middle: with two cards the offsets are -0.5 and 0.5, giving -0.08 and -23, then 0.08 and 23.
    // A card exactly in the middle is raised by 6, the others are lowered by 4.
    void fan_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<decks::FanSlot>>("slots");
        QTest::newRow("none") << 0 << QList<decks::FanSlot> {};
        QTest::newRow("one: upright, raised") << 1 << QList<decks::FanSlot> { { 0, 0, -6 } };
        QTest::newRow("two: turned apart, lowered")
            << 2 << QList<decks::FanSlot> { { -0.08, -23, 4 }, { 0.08, 23, 4 } };
        QTest::newRow("three") << 3
                               << QList<decks::FanSlot> { { -0.16, -46, 4 }, { 0, 0, -6 }, { 0.16, 46, 4 } };
    }
    void fan()
    {
        QFETCH(int, count);
        QFETCH(QList<decks::FanSlot>, slots);
        const QList<decks::FanSlot> got = decks::fanLayout(count);
        // Checked first, since the loop indexes both lists by the size of one.
        QCOMPARE(got.size(), slots.size());
        for (qsizetype i = 0; i < got.size(); ++i) {
            // The tolerance is absolute because the middle angle is 0, where a relative comparison
            // would accept nothing but an exact 0.
            QVERIFY(qAbs(got.at(i).angle - slots.at(i).angle) < 1e-12);
            QCOMPARE(got.at(i).dx, slots.at(i).dx);
            QCOMPARE(got.at(i).dy, slots.at(i).dy);
        }
    }

    // The expected values fit a gap of 20 between tiles and the fewest columns that keep a tile at
    // 300 or less. At 301 one tile would be too wide, so there are two of (301 - 20) / 2 = 140.5.
    void grid_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("tileWidth");
        QTest::newRow("narrow: one column") << 250.0 << 1 << 250.0;
        QTest::newRow("exactly one tile") << 300.0 << 1 << 300.0;
        QTest::newRow("just over one tile") << 301.0 << 2 << 140.5;
        QTest::newRow("two full tiles") << 620.0 << 2 << 300.0;
        // Three columns leave two gaps: (936 - 40) / 3 = 298.67.
        QTest::newRow("1000 px window") << 936.0 << 3 << 298.66666666666669;
        // Six columns leave five gaps: (1836 - 100) / 6 = 289.33. Five columns would give 351.2,
        // over the limit.
        QTest::newRow("wide") << 1836.0 << 6 << 289.33333333333331;
    }
    void grid()
    {
        QFETCH(double, width);
        QFETCH(int, columns);
        QFETCH(double, tileWidth);
        const decks::DeckGrid grid = decks::deckGrid(width);
        QCOMPARE(grid.columns, columns);
        QCOMPARE(grid.tileWidth, tileWidth);
        QVERIFY(grid.tileWidth <= 300);
        // The height follows from the width by a fixed ratio: a tile 300 wide is about 326.1 high.
        QCOMPARE(grid.tileHeight, tileWidth / 0.92);
        // The card's aspect is static and does not depend on the width of the row under test.
        QCOMPARE(DecksModel::cardAspect(), 109.0 / 143.0);
    }

    // The enum values travel through the data table as int and are cast back in filters().
    void filters_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("own");
        QTest::addColumn<QStringList>("shown");
        const int all = int(DecksState::Kind::All);
        const int roulette = int(DecksState::Kind::Roulette);
        const int shop = int(DecksState::Kind::Shop);
        // d2 is complete.
        QTest::newRow("all") << all << int(DecksState::Own::All) << QStringList { "d1", "d2", "d3", "d4" };
        QTest::newRow("roulette") << roulette << int(DecksState::Own::All) << QStringList { "d1", "d4" };
        QTest::newRow("shop") << shop << int(DecksState::Own::All) << QStringList { "d2" };
        QTest::newRow("complete") << all << int(DecksState::Own::Complete) << QStringList { "d2" };
        QTest::newRow("incomplete, empty deck included")
            << all << int(DecksState::Own::Incomplete) << QStringList { "d1", "d3", "d4" };
        // Both filters have to match at once: d2 is the only complete deck, and it is a shop deck.
        QTest::newRow("nothing matches") << roulette << int(DecksState::Own::Complete) << QStringList {};
    }
    void filters()
    {
        QFETCH(int, kind);
        QFETCH(int, own);
        QFETCH(QStringList, shown);
        CatalogStores stores(kCatalog);
        QVERIFY(stores.ok);
        // These are all the cards of d2, which makes it the one complete deck.
        stores.progress.setCards({ "d2:c1", "d2:c2" }, true);
        DecksState state;
        DecksModel model;
        // Watches the list from before the stores are set, so a wrong signal or row count during
        // any later change fails the test.
        QAbstractItemModelTester tester(
            model.decks(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRepo(&stores.repo);
        model.setProgress(&stores.progress);
        model.setFilters(&state);
        state.pickKind(DecksState::Kind(kind));
        // Picking the same value twice switches back to All, as pills_toggle shows, so pickOwn is
        // called only for a real choice.
        if (own != int(DecksState::Own::All))
            state.pickOwn(DecksState::Own(own));
        QCOMPARE(shownIds(model), shown);
        state.reset();
        // The same model has to grow back to the full list in catalog order, also from an empty
        // one.
        QCOMPARE(shownIds(model), (QStringList { "d1", "d2", "d3", "d4" }));
    }

    // The two groups differ: an ownership pill can be switched off by picking it again, while one
    // kind is selected at all times.
    void pills_toggle()
    {
        DecksState state;
        QSignalSpy changed(&state, &DecksState::changed);
        state.pickOwn(DecksState::Own::Complete);
        QCOMPARE(state.own(), DecksState::Own::Complete);
        state.pickOwn(DecksState::Own::Complete); // again: back to all decks
        QCOMPARE(state.own(), DecksState::Own::All);
        state.pickOwn(DecksState::Own::Incomplete);
        state.pickOwn(DecksState::Own::Complete); // the other pill switches over
        QCOMPARE(state.own(), DecksState::Own::Complete);
        state.pickKind(DecksState::Kind::Roulette);
        state.pickKind(DecksState::Kind::Roulette); // a kind pill stays selected
        QCOMPARE(state.kind(), DecksState::Kind::Roulette);
        // Four changes of ownership and one of kind. Picking the roulette kind a second time
        // changes nothing and must not signal.
        QCOMPARE(changed.count(), 5);
        // Three kinds including All, which has its own pill here. The ownership group has no pill
        // for All at its first place.
        QCOMPARE(state.kindPills().size(), 3);
        // The pills come as a list of variants, so each has to be unpacked. The positions checked
        // here fix their order on screen.
        QCOMPARE(state.kindPills().at(1).value<DeckFilterPill>().text, "Рулеточные");
        QCOMPARE(state.ownPills().at(0).value<DeckFilterPill>().text, "Не собраны");
    }

    // A deck of an unknown or missing kind must stay reachable under All, but must not be taken
    // for a roulette or shop deck.
    void unknown_kinds_listed_under_all()
    {
        CatalogStores stores(kUnknownKindsOnly);
        QVERIFY(stores.ok);
        DecksState state;
        DecksModel model;
        model.setRepo(&stores.repo);
        model.setProgress(&stores.progress);
        model.setFilters(&state);
        QCOMPARE(shownIds(model), (QStringList { "x1", "x2" }));
        state.pickKind(DecksState::Kind::Roulette);
        QCOMPARE(model.decks()->count(), 0);
        state.pickKind(DecksState::Kind::Shop);
        QCOMPARE(model.decks()->count(), 0);
    }

    void totals_count_all_decks_and_only_known_cards()
    {
        CatalogStores stores(kCatalog);
        QVERIFY(stores.ok);
        // Five ids are marked, but the last two belong to no deck in the catalog, so three count.
        stores.progress.setCards({ "d2:c1", "d2:c2", "d1:c1", "gone:c9", "d9:c1" }, true);
        DecksState state;
        DecksModel model;
        model.setRepo(&stores.repo);
        model.setProgress(&stores.progress);
        model.setFilters(&state);
        state.pickKind(DecksState::Kind::Roulette); // totals ignore the filters
        // The catalog has 4 + 2 + 2 + 0 = 8 cards. The roulette filter shows only d1 and d4, which
        // would make 4.
        QCOMPARE(model.cardsText(), "3 из 8 карт");
        // Only d2 is complete. d4 has no cards, counts among the four decks and is not taken as
        // complete.
        QCOMPARE(model.decksText(), "колод собрано: 1 из 4");
        QVERIFY(stores.progress.progress().cards.contains("gone:c9")); // kept, counted nowhere
    }

    // The expected texts cover what a row leaves out: the price when a deck has none, and the line
    // of remaining cost when nothing priced is missing.
    void deck_rows_data()
    {
        QTest::addColumn<QString>("deck");
        QTest::addColumn<QString>("kindLine");
        QTest::addColumn<QString>("countText");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<QString>("leftText");
        QTest::addColumn<QStringList>("pictures");
        // Owned: d1:c1, d2:c1, d2:c2.
        QTest::newRow("roulette, priced") << "d1"
                                          << "Рулеточная · 450 сердец"
                                          << "1/4" << 0.25 << false << "осталось: 45 ☕ · 5 💎"
                                          << QStringList { "a.webp", "b.webp", "c.webp" };
        // The fan has one picture although the deck has two cards, because d2:c1 has no image.
        QTest::newRow("shop, complete") << "d2"
                                        << "Покупная"
                                        << "2/2" << 1.0 << true << "" << QStringList { "e.webp" };
        // d3:c1 names a currency but no cost, and d3:c2 has neither, so cards are missing but
        // there is no sum to show.
        QTest::newRow("unknown kind, nothing priced missing")
            << "d3"
            << "Событийная · 100 сердец"
            << "0/2" << 0.0 << false << "" << QStringList { "f.webp" };
        // The share of an empty deck is given as 0, not as the result of dividing by zero.
        QTest::newRow("no cards") << "d4"
                                  << "Рулеточная"
                                  << "0/0" << 0.0 << false << "" << QStringList {};
    }
    // For d1, with c1 owned, the missing cards cost 45 tea and 5 diamonds, and c4 has no cost. The
    // fan takes the first three pictures, so d.webp is not in it.
    void deck_rows()
    {
        QFETCH(QString, deck);
        QFETCH(QString, kindLine);
        QFETCH(QString, countText);
        QFETCH(double, ratio);
        QFETCH(bool, complete);
        QFETCH(QString, leftText);
        QFETCH(QStringList, pictures);
        CatalogStores stores(kCatalog);
        QVERIFY(stores.ok);
        stores.progress.setCards({ "d1:c1", "d2:c1", "d2:c2" }, true);
        // No filter state is set here; the model then lists all the decks.
        DecksModel model;
        model.setRepo(&stores.repo);
        model.setProgress(&stores.progress);
        const int index = rowOf(model, deck);
        // Stops here for an unlisted deck, as -1 is no row to read a record from.
        QVERIFY(index >= 0);
        const DeckRow row = model.decks()->record<DeckRow>(index);
        QCOMPARE(row.kindLine, kindLine);
        QCOMPARE(row.countText, countText);
        QCOMPARE(row.ratio, ratio);
        QCOMPARE(row.complete, complete);
        QCOMPARE(row.leftText, leftText);
        const QVariantList fan = row.fan;
        QStringList images;
        for (const QVariant& picture : fan)
            images << picture.value<FanCard>().image;
        QCOMPARE(images, pictures);
        // Only d1 fills a fan of three. This ties the row to the slots checked in fan().
        if (fan.size() == 3) {
            // The layout's angle is in radians and the row's in degrees: -0.16 becomes about
            // -9.17.
            QCOMPARE(fan.at(0).value<FanCard>().rotation, -0.16 * 180 / std::numbers::pi);
            QCOMPARE(fan.at(1).value<FanCard>().y, -6.0);
        }
    }

    // A change in the store must reach the list as an update of the one row it concerns. A reset
    // would make a view rebuild all its rows.
    void store_change_updates_rows_in_place()
    {
        CatalogStores stores(kCatalog);
        QVERIFY(stores.ok);
        DecksModel model;
        QAbstractItemModelTester tester(
            model.decks(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRepo(&stores.repo);
        model.setProgress(&stores.progress);
        // Created after the stores are set, so the signals of the first filling are not counted.
        QSignalSpy reset(model.decks(), &QAbstractItemModel::modelReset);
        QSignalSpy changed(model.decks(), &QAbstractItemModel::dataChanged);
        stores.progress.toggleCard("d1:c2");
        QCOMPARE(reset.count(), 0);
        QCOMPARE(changed.count(), 1);
        // d1:c2 belongs to the first deck, and the other three rows are left alone.
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 0);
        // Marking the card takes its 45 off the 75 tea: 30 remain, and the diamonds stay at 5.
        QCOMPARE(model.decks()->value(0, "leftText").toString(), "осталось: 30 ☕ · 5 💎");
        QCOMPARE(model.cardsText(), "1 из 8 карт");
    }

    // A page may be open for an id that the catalog does not have. It then shows no cards, and its
    // actions must leave progress and notices untouched.
    void detail_missing_deck_writes_nothing()
    {
        CatalogStores stores(kCatalog);
        QVERIFY(stores.ok);
        NoticeQueue notices;
        DeckDetailModel detail;
        QAbstractItemModelTester tester(
            detail.cards(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        detail.setRepo(&stores.repo);
        detail.setProgress(&stores.progress);
        detail.setNotices(&notices);
        detail.setDeckId("removed");
        QVERIFY(!detail.found());
        QCOMPARE(detail.cards()->count(), 0);
        // Both actions are called although there is no deck and no row 0; they have to return
        // without effect.
        detail.markWholeDeck();
        detail.toggle(0);
        // Still at 0, so not even an empty undo step was recorded.
        QCOMPARE(stores.progress.undoMark(), 0);
        QVERIFY(stores.progress.progress().cards.isEmpty());
        QVERIFY(!notices.showing());
        // Setting another id is enough to recover; the stores do not have to be set again.
        detail.setDeckId("d1"); // the same page for a deck that exists
        QVERIFY(detail.found());
        QCOMPARE(detail.cards()->count(), 4);
    }

    // Nothing is owned here, so the remaining cost covers the whole deck: 30 + 45 = 75 tea and 5
    // diamonds for d1.
    void detail_header_data()
    {
        QTest::addColumn<QString>("deck");
        QTest::addColumn<QString>("kindText");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("priceText");
        QTest::addColumn<QString>("fortuneText");
        QTest::addColumn<QString>("saleText");
        QTest::addColumn<QString>("leftText");
        QTest::newRow("roulette") << "d1"
                                  << "рулеточная"
                                  << "Колода 3"
                                  << "Цена: 450 сердец"
                                  << "Неделя Фортуны: 12–18 февраля"
                                  << ""
                                  << "Осталось собрать: 75 ☕ · 5 💎";
        // The line break in the sale note becomes a space. The remaining cost is 10 and not 13,
        // because the cost of d2:c2 has no currency and is left out of the sum.
        QTest::newRow("shop with a sale over two lines") << "d2"
                                                         << "покупная"
                                                         << "Колода 7"
                                                         << ""
                                                         << ""
                                                         << "Распродажа: до пятницы со скидкой"
                                                         << "Осталось собрать: 10 💎";
        // The label of the remaining cost stays even with nothing after it, unlike in the deck
        // list, where the whole text is empty.
        QTest::newRow("unknown kind, missing cards without cost") << "d3"
                                                                  << "событийная"
                                                                  << "Колода 15"
                                                                  << "Цена: 100 сердец"
                                                                  << ""
                                                                  << ""
                                                                  << "Осталось собрать: ";
        QTest::newRow("no cards") << "d4"
                                  << "рулеточная"
                                  << "Колода 21"
                                  << ""
                                  << ""
                                  << ""
                                  << "Осталось собрать: ";
    }
    void detail_header()
    {
        // Only the deck is fetched by hand; QTEST looks up the expected column of the current row
        // itself.
        QFETCH(QString, deck);
        CatalogStores stores(kCatalog);
        QVERIFY(stores.ok);
        DeckDetailModel detail;
        detail.setRepo(&stores.repo);
        detail.setProgress(&stores.progress);
        detail.setDeckId(deck);
        QVERIFY(detail.found());
        QTEST(detail.kindText(), "kindText");
        QTEST(detail.title(), "title");
        QTEST(detail.priceText(), "priceText");
        QTEST(detail.fortuneText(), "fortuneText");
        QTEST(detail.saleText(), "saleText");
        QTEST(detail.leftText(), "leftText");
        // Holds for d4 too, where no card is missing.
        QVERIFY(!detail.complete());
        QCOMPARE(detail.wholeDeckText(), "Отметить всю колоду");
    }

    // A deck without cards has nothing to mark, so marking it must not end in a complete deck, an
    // undo step or a notice.
    void detail_empty_deck()
    {
        CatalogStores stores(kCatalog);
        QVERIFY(stores.ok);
        DeckDetailModel detail;
        detail.setRepo(&stores.repo);
        detail.setProgress(&stores.progress);
        NoticeQueue notices;
        detail.setNotices(&notices);
        detail.setDeckId("d4");
        QCOMPARE(detail.countText(), "0/0");
        // With no cards the ratio is 0, as in the deck list.
        QCOMPARE(detail.ratio(), 0.0);
        detail.markWholeDeck();
        QVERIFY(!detail.complete()); // never complete, however often it is marked
        QCOMPARE(detail.wholeDeckText(), "Отметить всю колоду");
        // Nothing was changed: no step to undo, nothing to announce.
        QVERIFY(!stores.progress.canUndo());
        QVERIFY(!notices.showing());
    }

    // Follows one card from the page to the store and back: toggle() writes to progress, and the
    // row, its texts and the count are then read from the model again.
    void detail_cards()
    {
        CatalogStores stores(kCatalog);
        QVERIFY(stores.ok);
        DeckDetailModel detail;
        QAbstractItemModelTester tester(
            detail.cards(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        detail.setRepo(&stores.repo);
        detail.setProgress(&stores.progress);
        detail.setDeckId("d2");
        QCOMPARE(detail.cards()->value(0, "caption").toString(), "Карта 1 · 10 💎");
        // A cost without a known currency is shown with diamonds.
        QCOMPARE(detail.cards()->value(1, "caption").toString(), "Карта 2 · 3 💎");
        // A card without a picture gives an empty text here.
        QCOMPARE(detail.cards()->value(0, "image").toString(), "");
        QCOMPARE(detail.cards()->value(0, "label").toString(), "Нажмите, когда карта получена");
        // Created after the deck is chosen, so only the toggle below is counted.
        QSignalSpy changed(detail.cards(), &QAbstractItemModel::dataChanged);
        // Takes the row number, counted from 0, and not the card's index in the catalog: row 1 is
        // d2:c2.
        detail.toggle(1);
        QCOMPARE(stores.progress.progress().cards.keys(), QStringList { "d2:c2" });
        QCOMPARE(changed.count(), 1);
        QCOMPARE(detail.cards()->value(1, "owned").toBool(), true);
        QCOMPARE(detail.cards()->value(1, "label").toString(), "Карта собрана");
        // Joins the caption and the label, so that a screen reader gets the card and its state
        // together.
        QCOMPARE(detail.cards()->value(1, "accessibleName").toString(), "Карта 2 · 3 💎: Карта собрана");
        QCOMPARE(detail.countText(), "1/2");
        // The same model is filled anew with the cards of another deck.
        detail.setDeckId("d1");
        QCOMPARE(detail.cards()->value(0, "caption").toString(), "Карта 1 · 30 ☕");
        // With no cost the caption ends after the number, without the separator.
        QCOMPARE(detail.cards()->value(3, "caption").toString(), "Карта 4");
    }

    // Takes a deck through marking, undoing, an undo offer that has lapsed and clearing. Each step
    // starts from the progress left by the one before, so their order matters.
    void whole_deck_and_its_undo_notice()
    {
        CatalogStores stores(kCatalog);
        QVERIFY(stores.ok);
        NoticeQueue notices;
        // Lasts a minute, so it is still showing when the next notice comes; that one must replace
        // it and not wait behind it.
        notices.show(QStringLiteral("раньше"), 60000);
        DeckDetailModel detail;
        detail.setRepo(&stores.repo);
        detail.setProgress(&stores.progress);
        detail.setNotices(&notices);
        detail.setDeckId("d1");
        // One card is owned beforehand, so the undo has to bring back this card alone and not an
        // empty deck.
        stores.progress.toggleCard("d1:c2");

        detail.markWholeDeck();
        QVERIFY(detail.complete());
        QCOMPARE(stores.progress.progress().cards.size(), 4);
        QCOMPARE(notices.text(), "Колода отмечена целиком"); // replaced the one on screen
        QCOMPARE(notices.actionText(), "Отменить");
        QCOMPARE(detail.wholeDeckText(), "Снять все карты");
        // The button's text and icon follow the deck's state, so they change along with it.
        QCOMPARE(detail.wholeDeckIcon(), "remove_done");
        notices.act();
        // One undo takes back all the cards marked together, and leaves the one ticked before.
        QCOMPARE(stores.progress.progress().cards.keys(), QStringList { "d1:c2" });

        // Marked whole, then one card ticked: the offer no longer undoes anything.
        detail.markWholeDeck();
        // Takes d1:c1 off again, which leaves three of the four cards and puts a newer step after
        // the marking.
        stores.progress.toggleCard("d1:c1");
        // Taken after the toggle, so a later difference could only come from the notice's action.
        const int mark = stores.progress.undoMark();
        notices.act();
        // An undo here would have taken back the newer toggle instead of the marking the notice
        // speaks of.
        QCOMPARE(stores.progress.undoMark(), mark);
        QCOMPARE(stores.progress.progress().cards.size(), 3);

        // A complete deck is cleared whole.
        stores.progress.toggleCard("d1:c1");
        // With the fourth card ticked again the deck is complete, without markWholeDeck having
        // been called for it.
        QVERIFY(detail.complete());
        detail.markWholeDeck();
        QCOMPARE(notices.text(), "Все карты колоды сняты");
        // The same call that marks an incomplete deck clears a complete one, with its own notice
        // text.
        QVERIFY(stores.progress.progress().cards.isEmpty());
    }
};

// The models need no window, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestDecksModel)
#include "tst_decks_model.moc"
