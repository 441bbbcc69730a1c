/*
 * Builds the stats page's totals, tiles and two story lists, and computes the tile grid from the
 * available width. recompute() counts once through m_counter, then fills the texts, tiles, chips
 * and bars from that one result and signals figuresChanged last. Story rows are cached with the
 * figures they were made from and reused while these match; a different catalog object empties the
 * caches. The grid's width is independent of all this and has its own signal.
 */
#include "features/stats/stats_model.h"

#include <algorithm>
#include <numeric>

namespace kivelle {

namespace {

QString fraction(qsizetype done, qsizetype total)
{
    return QString::number(done) + u'/' + QString::number(total);
}

// Compares the story by address, not content. The sizes of its goal lists need no check, because
// an equal address means the same story object.
bool sameFigures(const StoryStats& a, const StoryStats& b)
{
    return a.story == b.story && a.goalsDone == b.goalsDone && a.achievementsDone == b.achievementsDone
        && a.romanceDone == b.romanceDone && a.slotCount == b.slotCount;
}

StatTile tile(const QString& label, const QString& glyph, const QString& accent, const QString& goalKind,
    int value, int total)
{
    // The cast keeps the division from being done in integers: 3 of 8 gives 0.375, not 0.
    return { label, glyph, accent, goalKind, value, total, total > 0 ? double(value) / total : 0.0 };
}

} // namespace

StoryRow StoryRow::of(const StoryStats& stats, Form form)
{
    // The story pointer is followed unchecked, so the stats must refer to a story that is still
    // alive.
    const Story& story = *stats.story;
    StoryRow row;
    row.storyId = story.id;
    row.ratio = stats.ratio();
    row.countText = fraction(stats.done(), stats.total());
    row.finished = stats.status() == MyStatus::done;
    row.tooltip = QStringLiteral("ачивки ") + fraction(stats.achievementsDone, story.achievements.size())
        + QStringLiteral(" · ЛЛ ") + fraction(stats.romanceDone, story.romances.size())
        + QStringLiteral(" · особые цели ") + fraction(stats.goalsDone, story.goals.size());
    if (form == Form::Chip) {
        // A chip shows what is left instead of the count: 18 done of 20 ends in "осталось 2". Its
        // label therefore needs nothing added, while a bar's label appends "18/20".
        row.title
            = story.title + QStringLiteral(" · осталось ") + QString::number(stats.total() - stats.done());
        row.label = row.title;
    } else {
        row.title = QString::number(story.number) + QStringLiteral(". ") + story.title;
        row.label = row.title + QStringLiteral(", ") + row.countText;
    }
    return row;
}

// StatsModel

StatsModel::StatsModel(QObject* parent)
    : ScreenModel(parent)
    , m_tiles(KeyedListModel::of<StatTile>(this))
    , m_almostDone(KeyedListModel::of<StoryRow>(this))
    , m_started(KeyedListModel::of<StoryRow>(this))
{
    // Runs after the three list models are created, since recompute() fills them.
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
    // The gaps are taken off before dividing: 1200 gives four columns with 48 of gaps, so 288
    // each; 1000 still gives two, 492 each. The lower bound matters for widths under one gap, such
    // as the initial 0, which would otherwise give -8.
    return std::max(0.0, (width - kTileGap * (n - 1)) / n);
}

void StatsModel::recompute()
{
    std::shared_ptr<const Catalog> catalog = currentCatalog();
    const Catalog empty;
    const Progress none;
    // Both references may point at the locals above or at shared data; the local shared pointer
    // keeps the catalog alive until the end of the call.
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

    // A kind tile is measured against the number of stories in the catalog, so 10 counted in 40
    // stories gives a ratio of 0.25.
    const auto kindTile = [&](const QString& label, const char* kind) {
        const QString key = QLatin1String(kind);
        return tile(label, {}, {}, key, kinds.value(key), stories);
    };
    m_tiles->setRecords(QList<StatTile> {
        tile(QStringLiteral("Сюжетные ачивки"), QStringLiteral("hexagon"), QStringLiteral("gold"), {},
            overview.achievementsDone(), overview.achievementsTotal()),
        tile(QStringLiteral("ЛЛ на 100%"), QStringLiteral("favorite"), QStringLiteral("rose"), {},
            overview.romanceDone(), overview.romanceTotal()),
        kindTile(QStringLiteral("Чёрные зеркала"), "mirror"),
        kindTile(QStringLiteral("Полный гардероб"), "wardrobe"),
        kindTile(QStringLiteral("Бейдж «Ключ»"), "badge1"),
        kindTile(QStringLiteral("Бейдж «Два ключа»"), "badge2"),
        kindTile(QStringLiteral("Бейдж «Связка ключей»"), "badge3"),
        tile(QStringLiteral("Карты"), QStringLiteral("style"), QStringLiteral("violet"), {},
            overview.cardsOwned(), overview.cardsTotal()),
    });

    QList<StoryStats> almost = overview.almostDone();
    // Without this check, a list shorter than the limit would put the erase's start past its end.
    if (almost.size() > kAlmostDoneShown)
        almost.erase(almost.begin() + kAlmostDoneShown, almost.end());

    // Highest ratio first; equal ratios keep catalog order.
    QList<std::pair<double, qsizetype>> order;
    for (qsizetype i = 0; i < overview.stories.size(); ++i) {
        const StoryStats& story = overview.stories.at(i);
        // The ratio is negated so that a plain ascending sort puts the highest first, and the
        // index settles ties. Ratios 0.5, 0.9, 0.5 sort as (-0.9, 1), (-0.5, 0), (-0.5, 2).
        if (story.done() > 0)
            order.append({ -story.ratio(), i });
    }
    std::sort(order.begin(), order.end());
    QList<StoryStats> started;
    started.reserve(order.size());
    for (const auto& [key, i] : order)
        started.append(overview.stories.at(i));

    // Cached figures point into the catalog they were made from. Holding that catalog in m_catalog
    // keeps those stories alive, so a new story can't reuse an old address and pass for it; the
    // caches must be emptied before it is let go.
    if (catalog != m_catalog) {
        m_madeChips.clear();
        m_madeBars.clear();
        m_catalog = catalog;
    }
    // Chips and bars keep separate caches, because one story can be in both lists with different
    // texts.
    m_almostDone->setRows(rowsOf(almost, StoryRow::Form::Chip, m_madeChips));
    m_started->setRows(rowsOf(started, StoryRow::Form::Bar, m_madeBars));
    Q_EMIT figuresChanged();
}

QList<KeyedListModel::Row> StatsModel::rowsOf(
    const QList<StoryStats>& stories, StoryRow::Form form, MadeRows& made)
{
    QList<KeyedListModel::Row> rows;
    rows.reserve(stories.size());
    // Collects only the stories listed now, so rows of stories that left the list drop out of the
    // cache.
    MadeRows next;
    next.reserve(stories.size());
    for (const StoryStats& story : stories) {
        const auto old = made.constFind(story.story->id);
        if (old != made.cend() && sameFigures(old->figures, story)) {
            rows.append(old->row);
            next.insert(old.key(), *old);
            continue;
        }
        const StoryRow record = StoryRow::of(story, form);
        rows.append(KeyedListModel::rowOf(StoryRow::staticMetaObject, &record));
        next.insert(story.story->id, { story, rows.constLast() });
    }
    // Replaced only after the loop, since the iterators used there point into the old map.
    made = std::move(next);
    return rows;
}

} // namespace kivelle
