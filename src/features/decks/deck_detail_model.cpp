/*
 * Shows one deck's page by joining the current catalog with the player's progress. recompute()
 * looks the deck up by id, builds a row per card and stores the deck, the catalog that owns it and
 * its statistics; the text and figure getters derive their values from that stored state. The
 * edits go the other way: toggle() and markWholeDeck() write to the progress store and leave the
 * rows alone, so what is shown changes only through recompute().
 */
#include "features/decks/deck_detail_model.h"

#include "features/decks/deck_texts.h"

#include <QStringList>

namespace kivelle {

DeckDetailModel::DeckDetailModel(QObject* parent)
    : ScreenModel(parent)
    , m_cards(KeyedListModel::of<DeckCardRow>(this))
{ }

DeckDetailModel::~DeckDetailModel() = default;

void DeckDetailModel::setNotices(NoticeQueue* notices)
{
    if (m_notices == notices)
        return;
    m_notices = notices;
    // Nothing recompute() builds depends on the notice queue, so unlike setDeckId() this does not
    // call inputChanged().
    Q_EMIT inputsChanged();
}

void DeckDetailModel::setDeckId(const QString& id)
{
    if (m_deckId == id)
        return;
    m_deckId = id;
    Q_EMIT inputsChanged();
    inputChanged();
}

void DeckDetailModel::recompute()
{
    std::shared_ptr<const Catalog> catalog = currentCatalog();
    const Progress* progress = currentProgress();
    // Null stands for no catalog, no progress or an unknown id alike. A non-null deck therefore
    // implies that progress is non-null too, which the code below relies on when it dereferences
    // it.
    const Deck* deck = catalog && progress ? catalog->deckById(m_deckId) : nullptr;
    QList<DeckCardRow> rows;
    if (deck) {
        for (const DeckCard& card : deck->cards) {
            const bool owned = progress->cards.contains(card.id);
            QString caption = QStringLiteral("Карта ") + QString::number(card.index);
            if (card.cost) {
                // An empty optional never equals tea, so a cost without a currency gets the
                // diamond sign. Index 3 with a cost of 20 in tea gives "Карта 3 · 20 ☕".
                caption += QStringLiteral(" · ") + QString::number(*card.cost) + u' '
                    + (card.currency == Currency::tea ? QStringLiteral("☕") : QStringLiteral("💎"));
            }
            const QString label
                = owned ? QStringLiteral("Карта собрана") : QStringLiteral("Нажмите, когда карта получена");
            rows.append({ .cardId = card.id,
                .image = card.image.value_or(QString()),
                .owned = owned,
                .label = label,
                .caption = caption,
                .accessibleName = caption + QStringLiteral(": ") + label });
        }
    }
    // Another deck or another catalog makes every card anew (a picture
    // replaced under the same name is looked up again); the same cards only
    // change their ticks.
    const bool sameCards = deck && deck == m_deck && catalog == m_catalog;
    // Must follow the sameCards test, which needs the old m_catalog. Holding the old catalog until
    // the function returns keeps the deck that m_deck and m_stats still refer to alive while both
    // are replaced.
    const std::shared_ptr<const Catalog> previous = std::exchange(m_catalog, catalog);
    m_deck = deck;
    if (sameCards)
        m_cards->setRecords(rows);
    else
        m_cards->resetRecords(rows);
    // Statistics exist exactly when a deck does, so a getter that has checked m_stats may
    // dereference m_deck. They are rebuilt even for the same deck, since the owned cards may have
    // changed.
    if (m_deck)
        m_stats.emplace(*m_deck, progress->cards);
    else
        m_stats.reset();
    Q_EMIT figuresChanged();
}

QString DeckDetailModel::kindText() const
{
    return m_deck ? decks::kindText(*m_deck).toLower() : QString();
}

QString DeckDetailModel::title() const
{
    return m_deck ? decks::deckTitle(*m_deck) : QString();
}

QString DeckDetailModel::priceText() const
{
    if (!m_deck || !m_deck->price)
        return {};
    return QStringLiteral("Цена: ") + QString::number(*m_deck->price) + QStringLiteral(" сердец");
}

QString DeckDetailModel::fortuneText() const
{
    if (!m_deck || !m_deck->fortuneWeek)
        return {};
    return QStringLiteral("Неделя Фортуны: ") + *m_deck->fortuneWeek;
}

QString DeckDetailModel::saleText() const
{
    if (!m_deck || !m_deck->sale)
        return {};
    // Works on a copy, because the catalog is shared and const.
    QString note = *m_deck->sale;
    note.replace(u'\n', u' ');
    return QStringLiteral("Распродажа: ") + note;
}

qreal DeckDetailModel::ratio() const
{
    return m_stats ? m_stats->ratio() : 0.0;
}

QString DeckDetailModel::countText() const
{
    if (!m_stats)
        return {};
    return QString::number(m_stats->owned) + u'/' + QString::number(m_deck->cards.size());
}

bool DeckDetailModel::complete() const
{
    return m_stats && m_stats->complete();
}

QString DeckDetailModel::leftText() const
{
    if (!m_stats || m_stats->complete())
        return {};
    return QStringLiteral("Осталось собрать: ") + decks::cost(m_stats->teaMissing, m_stats->diamondMissing);
}

QString DeckDetailModel::wholeDeckText() const
{
    return complete() ? QStringLiteral("Снять все карты") : QStringLiteral("Отметить всю колоду");
}

QString DeckDetailModel::wholeDeckIcon() const
{
    return complete() ? QStringLiteral("remove_done") : QStringLiteral("done_all");
}

void DeckDetailModel::toggle(int row)
{
    // A row number doubles as an index into the deck's cards, because recompute() adds one row per
    // card in deck order and skips none.
    if (!m_deck || !progress() || row < 0 || row >= m_deck->cards.size())
        return;
    progress()->toggleCard(m_deck->cards.at(row).id);
}

void DeckDetailModel::markWholeDeck()
{
    if (!m_deck || !progress())
        return;
    // Fixed before the edit, since the notice text below must name the direction chosen here. With
    // 3 of 5 cards owned it is true and marks all; with 5 of 5 it is false and clears all.
    const bool target = !complete();
    QStringList ids;
    ids.reserve(m_deck->cards.size());
    for (const DeckCard& card : m_deck->cards)
        ids << card.id;
    QPointer<ProgressStore> store = progress();
    // A deck without cards (or nothing left to change) makes no edit to offer back.
    if (!store->setCards(ids, target) || !m_notices)
        return;
    const int mark = store->undoMark();
    m_notices->replace({
        target ? QStringLiteral("Колода отмечена целиком") : QStringLiteral("Все карты колоды сняты"),
        0,
        QStringLiteral("Отменить"),
        [store, mark] {
            // The action can run long after this call, so it captures a QPointer, which turns null
            // if the store is destroyed, and nothing of this model.
            if (store)
                store->undo(mark);
        },
    });
}

qreal DeckDetailModel::cardAspect()
{
    return decks::kCardAspect;
}

} // namespace kivelle
