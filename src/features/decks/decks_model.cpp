/*
 * Builds the decks page: a tile row for each deck that passes the filters, and totals that ignore
 * them. recompute() makes one pass over the catalog, computing each deck's statistics once for
 * both uses, and rowOf() turns them into display values. The grid measures stay apart from this:
 * they are worked out on request from the stored width, so resizing rebuilds no rows.
 */
#include "features/decks/decks_model.h"

#include "features/decks/deck_texts.h"
#include "ui/rewatch.h"

#include <numbers>

namespace kivelle {

namespace {

DeckRow rowOf(const DeckStats& stats)
{
    const Deck& deck = *stats.deck;
    QStringList images;
    for (const DeckCard& card : deck.cards) {
        // Cards without a picture do not use up one of the three places: if cards 1 and 3 of five
        // have none, the fan shows 2, 4 and 5.
        if (card.image && !card.image->isEmpty())
            images << *card.image;
        if (images.size() == 3)
            break;
    }
    // Stopping at three pictures above keeps the count within the 0 to 3 that fanLayout() handles.
    const QList<decks::FanSlot> slots = decks::fanLayout(int(images.size()));
    QVariantList fan;
    for (qsizetype i = 0; i < images.size(); ++i) {
        // The layout's radians become degrees here. The last of three pictures is turned by 0.16
        // radians, so it gets a rotation of about 9.17, x 46 and y 4.
        fan << QVariant::fromValue(FanCard { .image = images.at(i),
            .rotation = slots.at(i).angle * 180 / std::numbers::pi,
            .x = slots.at(i).dx,
            .y = slots.at(i).dy });
    }
    const QString title = decks::deckTitle(deck);
    const QString kind = decks::kindLine(deck);
    const QString cards = QString::number(deck.cards.size());
    // An incomplete deck may lack only cards without a price. The cost text would then be empty
    // and leave the "осталось: " prefix standing alone, so the whole text is dropped.
    const bool nothingLeft = stats.complete() || (stats.teaMissing <= 0 && stats.diamondMissing <= 0);
    return {
        .deckId = deck.id,
        .title = title,
        .kindLine = kind,
        .complete = stats.complete(),
        .ratio = stats.ratio(),
        .countText = QString::number(stats.owned) + u'/' + cards,
        .leftText = nothingLeft
            ? QString()
            : QStringLiteral("осталось: ") + decks::cost(stats.teaMissing, stats.diamondMissing),
        .fan = fan,
        .label = title + (kind.isEmpty() ? QString() : QStringLiteral(", ") + kind)
            + QStringLiteral(", карт собрано: ") + QString::number(stats.owned) + QStringLiteral(" из ")
            + cards,
    };
}

} // namespace

DecksModel::DecksModel(QObject* parent)
    : ScreenModel(parent)
    , m_decks(KeyedListModel::of<DeckRow>(this))
{ }

DecksModel::~DecksModel() = default;

void DecksModel::setFilters(DecksState* filters)
{
    if (!rewatch(m_filters, filters, this, &DecksState::changed, &DecksModel::inputChanged))
        return;
    Q_EMIT inputsChanged();
    inputChanged();
}

void DecksModel::setGridWidth(qreal width)
{
    // The comparison is relative, so any nonzero width gets past the initial 0.
    if (qFuzzyCompare(m_gridWidth, width))
        return;
    m_gridWidth = width;
    Q_EMIT gridChanged();
}

int DecksModel::columns() const
{
    return decks::deckGrid(m_gridWidth).columns;
}

qreal DecksModel::tileWidth() const
{
    return decks::deckGrid(m_gridWidth).tileWidth;
}

qreal DecksModel::tileHeight() const
{
    return decks::deckGrid(m_gridWidth).tileHeight;
}

qreal DecksModel::gap() const
{
    return decks::kGridGap;
}

void DecksModel::recompute()
{
    std::shared_ptr<const Catalog> catalog = currentCatalog();
    const Progress* progress = currentProgress();
    QList<DeckRow> rows;
    int owned = 0;
    int total = 0;
    int complete = 0;
    int decks = 0;
    if (catalog && progress) {
        decks = int(catalog->decks().size());
        for (const Deck& deck : catalog->decks()) {
            DeckStats stats(deck, progress->cards);
            owned += stats.owned;
            total += int(deck.cards.size());
            complete += stats.complete();
            // The totals are already updated at this point, so a filtered-out deck still counts.
            // Without a filters object every deck is listed.
            if (!m_filters || m_filters->passes(stats))
                rows.append(rowOf(stats));
        }
    }
    // The same decks of the same catalog: only their figures change. Other
    // decks (a filter) or another catalog (a picture replaced under the same
    // name is looked up again) make the grid anew.
    bool sameDecks = catalog == m_catalog && rows.size() == m_decks->count();
    // Equal counts are not enough: A, B, C against A, C, D differs at the second row and forces a
    // reset. Order matters too. The check relies on value(0) of a stored row being its deckId.
    for (qsizetype i = 0; sameDecks && i < rows.size(); ++i)
        sameDecks = m_decks->rows().at(i).value(0) == rows.at(i).deckId;
    // Replaced only after the comparison above. Holding the earlier catalog until then means its
    // address cannot be reused, so equal pointers really mean the same catalog.
    m_catalog = catalog;
    if (sameDecks)
        m_decks->setRecords(rows);
    else
        m_decks->resetRecords(rows);

    m_cardsOwned = owned;
    m_cardsTotal = total;
    m_decksComplete = complete;
    m_cardsText
        = QString::number(owned) + QStringLiteral(" из ") + QString::number(total) + QStringLiteral(" карт");
    m_decksText = QStringLiteral("колод собрано: ") + QString::number(complete) + QStringLiteral(" из ")
        + QString::number(decks);
    // Emitted last, so that bindings read totals and texts from the same pass.
    Q_EMIT figuresChanged();
}

qreal DecksModel::cardAspect()
{
    return decks::kCardAspect;
}

} // namespace kivelle
