/*
 * Joins the current catalog with the stored progress into one row per deck that passes the
 * filters, plus totals over all decks. The setters of repo, progress, filters and revision go
 * through inputChanged(), which either runs refresh() or leaves it for setActive(). Rows and
 * totals are written in refresh() alone; data() only formats the stored rows. The rows point into
 * the catalog, so m_catalog has to be held as long as they are. The grid measures are a separate
 * path that depends on the width alone.
 */
#include "features/decks/decks_model.h"

#include "features/decks/deck_texts.h"
#include "ui/rewatch.h"

#include <QVariantMap>

#include <numbers>

namespace kivelle {

DecksModel::DecksModel(QObject* parent)
    : QAbstractListModel(parent)
{ }

DecksModel::~DecksModel() = default;

int DecksModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant DecksModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    return value(m_rows.at(index.row()), role);
}

QVariant DecksModel::value(const DeckStats& row, int role) const
{
    const Deck& deck = *row.deck;
    switch (role) {
    case DeckIdRole:
        return deck.id;
    case Qt::DisplayRole:
    case TitleRole:
        return decks::deckTitle(deck);
    case KindLineRole:
        return decks::kindLine(deck);
    case CompleteRole:
        return row.complete();
    case RatioRole:
        return row.ratio();
    case CountTextRole:
        return QString::number(row.owned) + u'/' + QString::number(deck.cards.size());
    case LeftTextRole: {
        // Without the second test an incomplete deck with nothing priced missing would show the
        // prefix and no amount. With 120 tea and 0 diamonds missing the text is "осталось: 120 ☕".
        if (row.complete() || (row.teaMissing <= 0 && row.diamondMissing <= 0))
            return QString();
        return QStringLiteral("осталось: ") + decks::cost(row.teaMissing, row.diamondMissing);
    }
    case FanRole: {
        QStringList images;
        // Cards without a picture are passed over and take no slot, so the fan is laid out for the
        // number of pictures found, 0 to 3.
        for (const DeckCard& card : deck.cards) {
            if (card.image && !card.image->isEmpty())
                images << *card.image;
            if (images.size() == 3)
                break;
        }
        const QList<decks::FanSlot> slots = decks::fanLayout(int(images.size()));
        QVariantList fan;
        for (qsizetype i = 0; i < images.size(); ++i) {
            // fanLayout() gives radians and the role promises degrees: 0.16 becomes about 9.17.
            fan << QVariantMap {
                { QStringLiteral("image"), images.at(i) },
                { QStringLiteral("rotation"), slots.at(i).angle * 180 / std::numbers::pi },
                { QStringLiteral("x"), slots.at(i).dx },
                { QStringLiteral("y"), slots.at(i).dy },
            };
        }
        return fan;
    }
    case LabelRole: {
        QString label = decks::deckTitle(deck);
        const QString kind = decks::kindLine(deck);
        // An unknown kind with neither label nor price has an empty line; the test avoids two
        // commas in a row.
        if (!kind.isEmpty())
            label += QStringLiteral(", ") + kind;
        label += QStringLiteral(", карт собрано: ") + QString::number(row.owned) + QStringLiteral(" из ")
            + QString::number(deck.cards.size());
        return label;
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> DecksModel::roleNames() const
{
    return {
        { DeckIdRole, "deckId" },
        { TitleRole, "title" },
        { KindLineRole, "kindLine" },
        { CompleteRole, "complete" },
        { RatioRole, "ratio" },
        { CountTextRole, "countText" },
        { LeftTextRole, "leftText" },
        { FanRole, "fan" },
        { LabelRole, "label" },
    };
}

void DecksModel::setRepo(CatalogRepository* repo)
{
    if (m_repo == repo)
        return;
    m_repo = repo;
    Q_EMIT inputsChanged();
    inputChanged();
}

void DecksModel::setProgress(ProgressStore* progress)
{
    if (m_progress == progress)
        return;
    m_progress = progress;
    Q_EMIT inputsChanged();
    inputChanged();
}

void DecksModel::setFilters(DecksState* filters)
{
    if (!rewatch(m_filters, filters, this, &DecksState::changed, &DecksModel::inputChanged))
        return;
    Q_EMIT inputsChanged();
    inputChanged();
}

void DecksModel::setRevision(int revision)
{
    if (m_revision == revision)
        return;
    m_revision = revision;
    Q_EMIT inputsChanged();
    inputChanged();
}

void DecksModel::setGridWidth(qreal width)
{
    // The comparison is relative, so tiny layout jitter is ignored, while any nonzero width
    // differs from the initial 0. The rows do not depend on the width, so no refresh is needed.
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

void DecksModel::setActive(bool active)
{
    if (!m_shown.setActive(active))
        return;
    Q_EMIT inputsChanged();
    if (m_shown.takeWaiting())
        refresh();
}

void DecksModel::inputChanged()
{
    if (m_shown.changed())
        refresh();
}

void DecksModel::refresh()
{
    std::shared_ptr<const Catalog> catalog = m_repo ? m_repo->catalog() : nullptr;
    QList<DeckStats> rows;
    int owned = 0;
    int total = 0;
    int complete = 0;
    int decks = 0;
    // A missing catalog or store, including one already destroyed (QPointer then reads as null),
    // leaves no rows and totals of 0.
    if (catalog && m_progress) {
        const Progress& progress = m_progress->progress();
        decks = int(catalog->decks().size());
        for (const Deck& deck : catalog->decks()) {
            DeckStats stats(deck, progress.cards);
            // Totals are taken before the filter, so picking a pill changes the rows but not these
            // figures.
            owned += stats.owned;
            total += int(deck.cards.size());
            complete += stats.complete();
            if (!m_filters || m_filters->passes(stats))
                rows.append(stats);
        }
    }

    // The same decks in the same catalog: only their figures change.
    bool sameDecks = catalog == m_catalog && rows.size() == m_rows.size();
    for (qsizetype i = 0; sameDecks && i < rows.size(); ++i)
        sameDecks = rows.at(i).deck == m_rows.at(i).deck;
    // A reset would make views rebuild their delegates; here the rows stay and only those whose
    // figures differ are announced. Each new row is stored before its signal because views may
    // read it back at once.
    if (sameDecks) {
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const DeckStats& before = m_rows.at(i);
            const DeckStats& after = rows.at(i);
            const bool changed = before.owned != after.owned || before.teaMissing != after.teaMissing
                || before.diamondMissing != after.diamondMissing;
            m_rows[i] = after;
            if (changed)
                Q_EMIT dataChanged(index(int(i)), index(int(i)));
        }
    } else {
        // The old rows point into the old catalog, so both are swapped inside the reset, with
        // nothing reading a row in between.
        beginResetModel();
        m_catalog = catalog;
        m_rows = std::move(rows);
        endResetModel();
    }

    m_cardsOwned = owned;
    m_cardsTotal = total;
    m_decksComplete = complete;
    m_cardsText = QString::number(owned) + QStringLiteral(" из ") + QString::number(total) + QStringLiteral(" карт");
    m_decksText = QStringLiteral("колод собрано: ") + QString::number(complete) + QStringLiteral(" из ")
        + QString::number(decks);
    // Sent once rows and texts are in place, since count and both texts are read again on this
    // signal.
    Q_EMIT figuresChanged();
}

qreal DecksModel::cardAspect()
{
    return decks::kCardAspect;
}

} // namespace kivelle
