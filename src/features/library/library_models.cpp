/*
 * Turns the catalog, the progress and the library's filter state into two story lists and the
 * figures around them. A new repository, progress store, state, revision or source runs rebuild(),
 * which makes one constant Built and hands it to both list models as the owner of the rows they
 * point to. In setRows() each list compares old and new rows and signals an update, removals and
 * insertions, or a reset. The getters for figures read the last Built, or give zeros before the
 * first one. Width and text scale affect only the grid.
 */
#include "features/library/library_models.h"

#include "catalog/catalog_repository.h"
#include "progress/progress_store.h"
#include "ui/rewatch.h"

#include <QSet>
#include <QVariantMap>

#include <utility>

namespace kivelle {

// ---- LibraryStoryModel -----------------------------------------------------

LibraryStoryModel::LibraryStoryModel(QObject* parent)
    : QAbstractListModel(parent)
{ }

int LibraryStoryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant LibraryStoryModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const StoryStats& stats = *m_rows.at(index.row());
    const Story& story = *stats.story;
    switch (role) {
    case StoryIdRole:
        return story.id;
    case NumberRole:
        return story.number;
    case Qt::DisplayRole:
    case TitleRole:
        return story.title;
    case LogoRole:
        return story.logo.value_or(QString());
    case OngoingRole:
        return story.status == StoryStatus::ongoing;
    case FavoriteRole:
        return stats.favorite;
    case SubtitleRole:
        return subtitle(stats);
    case RatioRole:
        return stats.ratio();
    case FigureRole:
        return figure(stats);
    case FinishedRole:
        return stats.status() == MyStatus::done;
    case PercentRole:
        return percentText(stats.ratio());
    default:
        return {};
    }
}

QHash<int, QByteArray> LibraryStoryModel::roleNames() const
{
    return {
        { StoryIdRole, "storyId" },
        { NumberRole, "number" },
        { TitleRole, "title" },
        { LogoRole, "logo" },
        { OngoingRole, "ongoing" },
        { FavoriteRole, "favorite" },
        { SubtitleRole, "subtitle" },
        { RatioRole, "ratio" },
        { FigureRole, "figure" },
        { FinishedRole, "finished" },
        { PercentRole, "percent" },
    };
}

// The rows are borrowed pointers and keeper is what owns them, so both must come from the same
// result. The old owner is held until return for a second reason too: while it keeps its catalog
// alive, no new story can take an old story's address, which would defeat the pointer comparison
// below.
void LibraryStoryModel::setRows(std::shared_ptr<const void> keeper, QList<const StoryStats*> rows)
{
    // Until the end, rows of the old list may still be read.
    const std::shared_ptr<const void> previous = std::exchange(m_keeper, std::move(keeper));
    const int before = count();

    // Stories are told apart by their records: the same catalog gives the
    // same ones, another catalog none in common.
    const auto sameStory = [](const StoryStats* a, const StoryStats* b) { return a->story == b->story; };
    // Both sets stay empty when the lists match; only the last branch below reads them, and it is
    // not reached then.
    QSet<const Story*> oldIds;
    QSet<const Story*> newIds;
    QList<const StoryStats*> keptOld;
    QList<const StoryStats*> keptNew;
    const bool unchanged = std::equal(m_rows.cbegin(), m_rows.cend(), rows.cbegin(), rows.cend(), sameStory);
    if (unchanged) {
        keptOld = m_rows;
        keptNew = rows;
    } else {
        oldIds.reserve(m_rows.size());
        newIds.reserve(rows.size());
        for (const StoryStats* s : std::as_const(m_rows))
            oldIds.insert(s->story);
        for (const StoryStats* s : std::as_const(rows))
            newIds.insert(s->story);
        for (const StoryStats* s : std::as_const(m_rows)) {
            if (newIds.contains(s->story))
                keptOld.append(s);
        }
        for (const StoryStats* s : std::as_const(rows)) {
            if (oldIds.contains(s->story))
                keptNew.append(s);
        }
    }
    // The stories in both lists must keep their order (a new query or filter
    // under the same sort); then the rows that go are removed and the rows
    // that come are inserted, and the delegates of the others stay. With no
    // story in common the list is replaced as a whole.
    const bool sameOrder
        = unchanged || std::equal(keptOld.cbegin(), keptOld.cend(), keptNew.cbegin(), keptNew.cend(), sameStory);
    // The stories match but their figures may not, so the new records are taken and the whole
    // range is announced. An empty list has no last row to name, hence the test.
    if (unchanged) {
        m_rows = std::move(rows);
        if (!m_rows.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
    } else if (!sameOrder || keptOld.isEmpty()) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    } else {
        // Goes from the end so that a removal does not shift rows still to be checked, and takes
        // neighbours as one run. From A B C D to B D E, C goes at row 2, then A at row 0, leaving
        // B D.
        for (qsizetype i = m_rows.size() - 1; i >= 0;) {
            if (newIds.contains(m_rows.at(i)->story)) {
                --i;
                continue;
            }
            const qsizetype last = i;
            while (i >= 0 && !newIds.contains(m_rows.at(i)->story))
                --i;
            beginRemoveRows({}, int(i + 1), int(last));
            m_rows.remove(i + 1, last - i);
            endRemoveRows();
        }
        // Everything before j already equals the new list, so a kept story sits at row j in both.
        // In the example B and D get their new records at rows 0 and 1, then E is inserted at row
        // 2.
        for (qsizetype j = 0; j < rows.size();) {
            if (oldIds.contains(rows.at(j)->story)) {
                m_rows[j] = rows.at(j);
                ++j;
                continue;
            }
            const qsizetype first = j;
            while (j < rows.size() && !oldIds.contains(rows.at(j)->story))
                ++j;
            beginInsertRows({}, int(first), int(j - 1));
            // The null placeholders are overwritten before endInsertRows(), so views are not told
            // of the rows until they are filled.
            m_rows.insert(first, j - first, nullptr);
            std::copy(rows.cbegin() + first, rows.cbegin() + j, m_rows.begin() + first);
            endInsertRows();
        }
        // Kept rows now point to new records whose figures may differ.
        if (!m_rows.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
    }
    if (count() != before)
        Q_EMIT countChanged();
}

QString LibraryStoryModel::storyIdAt(int row) const
{
    // A row outside the list, such as -1, gives an empty id.
    return row >= 0 && row < m_rows.size() ? m_rows.at(row)->story->id : QString();
}

// ---- LibraryPageModel ------------------------------------------------------

struct LibraryPageModel::Built {
    Built(std::shared_ptr<const Catalog> keep, const Progress& progress, const LibraryFilter& filter,
        const QStringList& searchTexts)
        : catalog(std::move(keep))
        , view(*catalog, progress, filter, &searchTexts)
    { }

    // Must stay declared before view: members are initialised in declaration order, and view is
    // built from *catalog.
    std::shared_ptr<const Catalog> catalog;
    LibraryView view;
};

LibraryPageModel::LibraryPageModel(QObject* parent)
    : QObject(parent)
{
    // Lays the grid out for the starting width and scale, since the setters do so only when a
    // value changes.
    m_grid = gridLayout(m_width, m_textScale);
}

LibraryPageModel::~LibraryPageModel() = default;


void LibraryPageModel::setRepo(CatalogRepository* repo)
{
    if (m_repo == repo)
        return;
    m_repo = repo;
    Q_EMIT inputsChanged();
    rebuild();
}

void LibraryPageModel::setProgress(ProgressStore* progress)
{
    if (m_progress == progress)
        return;
    m_progress = progress;
    Q_EMIT inputsChanged();
    rebuild();
}

void LibraryPageModel::setState(LibraryState* state)
{
    if (!rewatch(m_state, state, this, &LibraryState::changed, &LibraryPageModel::rebuild))
        return;
    Q_EMIT inputsChanged();
    rebuild();
}

void LibraryPageModel::setRevision(int revision)
{
    if (m_revision == revision)
        return;
    m_revision = revision;
    Q_EMIT inputsChanged();
    rebuild();
}

void LibraryPageModel::setAvailableWidth(qreal width)
{
    if (m_width == width)
        return;
    m_width = width;
    m_grid = gridLayout(m_width, m_textScale);
    Q_EMIT gridChanged();
}

void LibraryPageModel::setTextScale(qreal scale)
{
    // A scale of 0 or below is ignored and the last one stays in force.
    if (m_textScale == scale || scale <= 0)
        return;
    m_textScale = scale;
    m_grid = gridLayout(m_width, m_textScale);
    Q_EMIT gridChanged();
}

// A source, once set, takes precedence over the repository or the progress store in rebuild(); an
// empty one leaves that object in use. Functions cannot be compared for equality, so each call
// rebuilds.
void LibraryPageModel::setSources(
    std::function<std::shared_ptr<const Catalog>()> catalog, std::function<const Progress*()> progress)
{
    m_catalogSource = std::move(catalog);
    m_progressSource = std::move(progress);
    rebuild();
}

LibraryFilter LibraryPageModel::filter() const
{
    return m_state ? m_state->filter() : LibraryFilter {};
}

const LibraryView* LibraryPageModel::view() const
{
    return m_built ? &m_built->view : nullptr;
}

void LibraryPageModel::rebuild()
{
    // The inputs may be set in any order: until state, catalog and progress are all present
    // nothing is built, and the last one to arrive completes the set. If one goes missing later,
    // the previous result stays.
    if (!m_state || !(m_catalogSource || m_repo) || !(m_progressSource || m_progress))
        return;
    std::shared_ptr<const Catalog> catalog
        = m_catalogSource ? m_catalogSource() : (m_repo ? m_repo->catalog() : nullptr);
    const Progress* progress = m_progressSource ? m_progressSource() : (m_progress ? &m_progress->progress() : nullptr);
    // Having no catalog is treated as having an empty one, so the steps below need no separate
    // path.
    if (!catalog)
        catalog = std::make_shared<const Catalog>();
    const Progress none;
    // Search texts are made from the catalog alone, so a filter or progress change reuses them.
    // m_indexed shares ownership, so another catalog cannot appear at the same address and pass
    // for this one.
    if (catalog != m_indexed) {
        m_indexed = catalog;
        m_searchTexts = storySearchTexts(*catalog);
    }
    auto built = std::make_shared<const Built>(catalog, progress ? *progress : none, filter(), m_searchTexts);
    // Set before the lists, whose signals may lead a handler back to the getters here; these must
    // then already read the new view. The rebuilt() signal comes last, when both lists match it.
    m_built = built;
    m_stories.setRows(built, built->view.shown);
    m_recent.setRows(built, built->view.recent);
    Q_EMIT rebuilt();
}

bool LibraryPageModel::filterActive() const
{
    return m_built && m_built->view.filterActive;
}

QString LibraryPageModel::countLine() const
{
    // The qualifier is needed: inside the class the plain name finds this member, which takes no
    // arguments.
    return kivelle::countLine(filterActive(), m_stories.count());
}

qreal LibraryPageModel::overallRatio() const
{
    return m_built ? m_built->view.ratio() : 0.0;
}

QString LibraryPageModel::overallPercent() const
{
    return percentText(overallRatio());
}

QString LibraryPageModel::overallLine() const
{
    const int done = m_built ? m_built->view.done : 0;
    const int total = m_built ? m_built->view.total : 0;
    return QStringLiteral("%1 из %2 целей").arg(done).arg(total);
}

QString LibraryPageModel::mineLabel(Mine mine)
{
    switch (mine) {
    case Mine::all:
        return QStringLiteral("Все");
    case Mine::inProgress:
        return QStringLiteral("В процессе");
    case Mine::notStarted:
        return QStringLiteral("Не начаты");
    case Mine::done:
        return QStringLiteral("Закрыты на 100%");
    case Mine::favorite:
        return QStringLiteral("Избранное");
    }
    return {};
}

QString LibraryPageModel::mineIcon(Mine mine)
{
    switch (mine) {
    case Mine::all:
        return {};
    case Mine::inProgress:
        return QStringLiteral("play_circle_outline");
    case Mine::notStarted:
        return QStringLiteral("radio_button_unchecked");
    case Mine::done:
        return QStringLiteral("workspace_premium");
    case Mine::favorite:
        return QStringLiteral("favorite");
    }
    return {};
}

QString LibraryPageModel::releaseLabel(ReleaseFilter release)
{
    switch (release) {
    case ReleaseFilter::all:
        return {};
    case ReleaseFilter::ongoing:
        return QStringLiteral("Выходят");
    case ReleaseFilter::completed:
        return QStringLiteral("Завершены");
    }
    return {};
}

QString LibraryPageModel::sortName(Sort sort)
{
    switch (sort) {
    case Sort::number:
        return QStringLiteral("По номеру");
    case Sort::progress:
        return QStringLiteral("По прогрессу");
    case Sort::recent:
        return QStringLiteral("Недавно открытые");
    case Sort::title:
        return QStringLiteral("По названию");
    }
    return {};
}

QVariantList LibraryPageModel::mineRows() const
{
    const LibraryFilter f = filter();
    QVariantList rows;
    // The number m serves as the row's value, as a Mine and as the index into mineCounts, so the
    // three must agree. A value with no case in mineLabel() would show an empty label.
    for (int m = 0; m < kMineCount; ++m) {
        rows.append(QVariantMap {
            { QStringLiteral("value"), m },
            { QStringLiteral("label"), mineLabel(Mine(m)) },
            { QStringLiteral("icon"), mineIcon(Mine(m)) },
            { QStringLiteral("count"), m_built ? m_built->view.mineCounts[size_t(m)] : 0 },
            { QStringLiteral("selected"), f.mine == Mine(m) },
        });
    }
    return rows;
}

QVariantList LibraryPageModel::releaseRows() const
{
    const LibraryFilter f = filter();
    QVariantList rows;
    // ReleaseFilter::all gets no row; while it is chosen, neither row is selected.
    for (ReleaseFilter r : { ReleaseFilter::ongoing, ReleaseFilter::completed }) {
        rows.append(QVariantMap {
            { QStringLiteral("value"), int(r) },
            { QStringLiteral("label"), releaseLabel(r) },
            { QStringLiteral("selected"), f.release == r },
        });
    }
    return rows;
}

QVariantList LibraryPageModel::sortRows() const
{
    const LibraryFilter f = filter();
    QVariantList rows;
    // Rows follow the numeric order of Sort, so renumbering the enum would reorder them.
    for (int s = 0; s < kSortCount; ++s) {
        rows.append(QVariantMap {
            { QStringLiteral("value"), s },
            { QStringLiteral("label"), sortName(Sort(s)) },
            { QStringLiteral("current"), f.sort == Sort(s) },
        });
    }
    return rows;
}

QString LibraryPageModel::sortLabel() const
{
    return sortName(filter().sort);
}

} // namespace kivelle
