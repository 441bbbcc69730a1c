#include "features/decks/deck_detail_model.h"

#include "features/decks/deck_texts.h"

#include <QStringList>

namespace kivelle {

DeckDetailModel::DeckDetailModel(QObject* parent)
    : QAbstractListModel(parent)
{ }

DeckDetailModel::~DeckDetailModel() = default;

int DeckDetailModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_deck ? 0 : int(m_deck->cards.size());
}

QVariant DeckDetailModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const DeckCard& card = m_deck->cards.at(index.row());
    const bool isOwned = m_owned.at(index.row());
    const auto label = [&] {
        return isOwned ? QStringLiteral("Карта собрана") : QStringLiteral("Нажмите, когда карта получена");
    };
    const auto caption = [&] {
        QString text = QStringLiteral("Карта ") + QString::number(card.index);
        if (card.cost) {
            text += QStringLiteral(" · ") + QString::number(*card.cost) + u' '
                + (card.currency == Currency::tea ? QStringLiteral("☕") : QStringLiteral("💎"));
        }
        return text;
    };
    switch (role) {
    case CardIdRole:
        return card.id;
    case ImageRole:
        return card.image.value_or(QString());
    case OwnedRole:
        return isOwned;
    case LabelRole:
        return label();
    case Qt::DisplayRole:
    case CaptionRole:
        return caption();
    case AccessibleNameRole:
        return caption() + QStringLiteral(": ") + label();
    default:
        return {};
    }
}

QHash<int, QByteArray> DeckDetailModel::roleNames() const
{
    return {
        { CardIdRole, "cardId" },
        { ImageRole, "image" },
        { OwnedRole, "owned" },
        { LabelRole, "label" },
        { CaptionRole, "caption" },
        { AccessibleNameRole, "accessibleName" },
    };
}

void DeckDetailModel::setRepo(CatalogRepository* repo)
{
    if (m_repo == repo)
        return;
    m_repo = repo;
    Q_EMIT inputsChanged();
    refresh();
}

void DeckDetailModel::setProgress(ProgressStore* progress)
{
    if (m_progress == progress)
        return;
    m_progress = progress;
    Q_EMIT inputsChanged();
    refresh();
}

void DeckDetailModel::setNotices(NoticeQueue* notices)
{
    if (m_notices == notices)
        return;
    m_notices = notices;
    Q_EMIT inputsChanged();
}

void DeckDetailModel::setDeckId(const QString& id)
{
    if (m_deckId == id)
        return;
    m_deckId = id;
    Q_EMIT inputsChanged();
    refresh();
}

void DeckDetailModel::setRevision(int revision)
{
    if (m_revision == revision)
        return;
    m_revision = revision;
    Q_EMIT inputsChanged();
    refresh();
}

bool DeckDetailModel::owned(const DeckCard& card) const
{
    return m_progress && m_progress->progress().cards.contains(card.id);
}

void DeckDetailModel::refresh()
{
    std::shared_ptr<const Catalog> catalog = m_repo ? m_repo->catalog() : nullptr;
    const Deck* deck = catalog && m_progress ? catalog->deckById(m_deckId) : nullptr;
    QList<bool> ownedNow;
    if (deck) {
        ownedNow.reserve(deck->cards.size());
        for (const DeckCard& card : deck->cards)
            ownedNow.append(owned(card));
    }

    if (deck && deck == m_deck && catalog == m_catalog) {
        // The same cards: only their ticks change.
        for (qsizetype i = 0; i < ownedNow.size(); ++i) {
            if (ownedNow.at(i) == m_owned.at(i))
                continue;
            m_owned[i] = ownedNow.at(i);
            Q_EMIT dataChanged(index(int(i)), index(int(i)));
        }
    } else {
        beginResetModel();
        m_catalog = catalog;
        m_deck = deck;
        m_owned = std::move(ownedNow);
        endResetModel();
    }
    if (m_deck)
        m_stats.emplace(*m_deck, m_progress->progress().cards);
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
    if (!m_deck || !m_progress || row < 0 || row >= m_deck->cards.size())
        return;
    m_progress->toggleCard(m_deck->cards.at(row).id);
}

void DeckDetailModel::markWholeDeck()
{
    if (!m_deck || !m_progress)
        return;
    const bool target = !complete();
    QStringList ids;
    ids.reserve(m_deck->cards.size());
    for (const DeckCard& card : m_deck->cards)
        ids << card.id;
    QPointer<ProgressStore> store = m_progress;
    // A deck without cards (or nothing left to change) makes no edit to offer back.
    if (!store->setCards(ids, target) || !m_notices)
        return;
    const int mark = store->undoMark();
    m_notices->replace({
        target ? QStringLiteral("Колода отмечена целиком") : QStringLiteral("Все карты колоды сняты"),
        0,
        QStringLiteral("Отменить"),
        [store, mark] {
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
