#include "features/stats/stats_model.h"

#include <algorithm>
#include <numeric>

namespace kivelle {

namespace {

QString fraction(qsizetype done, qsizetype total)
{
    return QString::number(done) + u'/' + QString::number(total);
}

bool sameFigures(const StoryStats& a, const StoryStats& b)
{
    return a.story == b.story && a.goalsDone == b.goalsDone && a.achievementsDone == b.achievementsDone
        && a.romanceDone == b.romanceDone && a.slotCount == b.slotCount;
}

} // namespace

// StatTilesModel

int StatTilesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_tiles.size());
}

QVariant StatTilesModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Tile& tile = m_tiles.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case LabelRole:
        return tile.label;
    case GlyphRole:
        return tile.glyph;
    case AccentRole:
        return tile.accent;
    case GoalKindRole:
        return tile.goalKind;
    case ValueRole:
        return tile.value;
    case TotalRole:
        return tile.total;
    case RatioRole:
        return tile.total > 0 ? double(tile.value) / tile.total : 0.0;
    default:
        return {};
    }
}

QHash<int, QByteArray> StatTilesModel::roleNames() const
{
    return {
        { LabelRole, "label" },
        { GlyphRole, "glyph" },
        { AccentRole, "accent" },
        { GoalKindRole, "goalKind" },
        { ValueRole, "value" },
        { TotalRole, "total" },
        { RatioRole, "ratio" },
    };
}

void StatTilesModel::setTiles(QList<Tile> tiles)
{
    if (tiles.size() != m_tiles.size()) {
        beginResetModel();
        m_tiles = std::move(tiles);
        endResetModel();
        return;
    }
    for (qsizetype i = 0; i < tiles.size(); ++i) {
        const bool changed
            = tiles.at(i).value != m_tiles.at(i).value || tiles.at(i).total != m_tiles.at(i).total;
        m_tiles[i] = tiles.at(i);
        if (changed)
            Q_EMIT dataChanged(index(int(i)), index(int(i)));
    }
}

// StoryRowsModel

StoryRowsModel::StoryRowsModel(Form form, QObject* parent)
    : QAbstractListModel(parent)
    , m_form(form)
{ }

int StoryRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant StoryRowsModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const StoryStats& row = m_rows.at(index.row());
    const Story& story = *row.story;
    switch (role) {
    case StoryIdRole:
        return story.id;
    case Qt::DisplayRole:
    case TitleRole:
        if (m_form == Form::Chip)
            return story.title + QStringLiteral(" · осталось ") + QString::number(row.total() - row.done());
        return QString::number(story.number) + QStringLiteral(". ") + story.title;
    case LabelRole:
        if (m_form == Form::Chip)
            return data(index, TitleRole);
        return data(index, TitleRole).toString() + QStringLiteral(", ") + fraction(row.done(), row.total());
    case RatioRole:
        return row.ratio();
    case CountTextRole:
        return fraction(row.done(), row.total());
    case FinishedRole:
        return row.status() == MyStatus::done;
    case TooltipRole:
        return QStringLiteral("ачивки ") + fraction(row.achievementsDone, story.achievements.size())
            + QStringLiteral(" · ЛЛ ") + fraction(row.romanceDone, story.romances.size())
            + QStringLiteral(" · особые цели ") + fraction(row.goalsDone, story.goals.size());
    default:
        return {};
    }
}

QHash<int, QByteArray> StoryRowsModel::roleNames() const
{
    return {
        { StoryIdRole, "storyId" },
        { TitleRole, "title" },
        { RatioRole, "ratio" },
        { CountTextRole, "countText" },
        { FinishedRole, "finished" },
        { TooltipRole, "tooltip" },
        { LabelRole, "label" },
    };
}

void StoryRowsModel::setRows(QList<StoryStats> rows)
{
    bool sameStories = rows.size() == m_rows.size();
    for (qsizetype i = 0; sameStories && i < rows.size(); ++i)
        sameStories = rows.at(i).story == m_rows.at(i).story;
    if (!sameStories) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        return;
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const bool changed = !sameFigures(rows.at(i), m_rows.at(i));
        m_rows[i] = rows.at(i);
        if (changed)
            Q_EMIT dataChanged(index(int(i)), index(int(i)));
    }
}

// StatsModel

StatsModel::StatsModel(QObject* parent)
    : ScreenModel(parent)
    , m_tiles(new StatTilesModel(this))
    , m_almostDone(new StoryRowsModel(StoryRowsModel::Form::Chip, this))
    , m_started(new StoryRowsModel(StoryRowsModel::Form::Bar, this))
{
    refresh();
}

StatsModel::~StatsModel() = default;

QString StatsModel::percent() const
{
    return percentText(m_ratio, true);
}

void StatsModel::setTilesWidth(qreal width)
{
    if (qFuzzyCompare(m_tilesWidth, width))
        return;
    m_tilesWidth = width;
    Q_EMIT tilesWidthChanged();
}

int StatsModel::columnsFor(qreal width)
{
    return width > 1000 ? 4 : 2;
}

qreal StatsModel::tileWidthFor(qreal width)
{
    const int n = columnsFor(width);
    return std::max(0.0, (width - kTileGap * (n - 1)) / n);
}

void StatsModel::recompute()
{
    std::shared_ptr<const Catalog> catalog = currentCatalog();
    const Catalog empty;
    const Progress none;
    const Catalog& cat = catalog ? *catalog : empty;
    const Progress& progress = currentProgress() ? *currentProgress() : none;

    const OverviewCounter::Result counted = m_counter.count(catalog, progress);
    const Overview& overview = counted.overview;
    const OrderedMap<int>& kinds = counted.kinds;
    const int stories = int(cat.stories().size());

    m_ratio = overview.ratio();
    m_goalsText = QString::number(overview.done()) + QStringLiteral(" из ")
        + QString::number(overview.total()) + QStringLiteral(" целей");
    m_storiesText = QStringLiteral("Историй начато: ") + QString::number(overview.storiesStarted())
        + QStringLiteral(" из ") + QString::number(stories) + QStringLiteral(" · закрыто на 100%: ")
        + QString::number(overview.storiesDone());

    const auto kindTile = [&](const QString& label, const char* kind) {
        const QString key = QLatin1String(kind);
        return StatTilesModel::Tile { label, {}, {}, key, kinds.value(key), stories };
    };
    m_tiles->setTiles({
        { QStringLiteral("Сюжетные ачивки"), QStringLiteral("hexagon"), QStringLiteral("gold"), {},
            overview.achievementsDone(), overview.achievementsTotal() },
        { QStringLiteral("ЛЛ на 100%"), QStringLiteral("favorite"), QStringLiteral("rose"), {},
            overview.romanceDone(), overview.romanceTotal() },
        kindTile(QStringLiteral("Чёрные зеркала"), "mirror"),
        kindTile(QStringLiteral("Полный гардероб"), "wardrobe"),
        kindTile(QStringLiteral("Бейдж «Ключ»"), "badge1"),
        kindTile(QStringLiteral("Бейдж «Два ключа»"), "badge2"),
        kindTile(QStringLiteral("Бейдж «Связка ключей»"), "badge3"),
        { QStringLiteral("Карты"), QStringLiteral("style"), QStringLiteral("violet"), {},
            overview.cardsOwned(), overview.cardsTotal() },
    });

    QList<StoryStats> almost = overview.almostDone();
    if (almost.size() > kAlmostDoneShown)
        almost.erase(almost.begin() + kAlmostDoneShown, almost.end());

    // Highest ratio first; equal ratios keep catalog order.
    QList<std::pair<double, qsizetype>> order;
    for (qsizetype i = 0; i < overview.stories.size(); ++i) {
        const StoryStats& story = overview.stories.at(i);
        if (story.done() > 0)
            order.append({ -story.ratio(), i });
    }
    std::sort(order.begin(), order.end());
    QList<StoryStats> started;
    started.reserve(order.size());
    for (const auto& [key, i] : order)
        started.append(overview.stories.at(i));

    // The new rows first, while the catalog of the old ones is still held.
    m_almostDone->setRows(catalog ? almost : QList<StoryStats>());
    m_started->setRows(catalog ? started : QList<StoryStats>());
    m_catalog = catalog;
    Q_EMIT figuresChanged();
}

} // namespace kivelle
