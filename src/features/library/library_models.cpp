/*
 * Turns the filter state, the catalog and the progress into the rows, counts and texts that the
 * library page binds to. recompute() builds a new Built, refills both row lists and only then
 * emits rebuilt(), so a getter called on that signal finds lists and figures of the same build.
 * Before the first build the getters fall back to zeros and empty lists. The grid is separate: it
 * depends on the width and the text scale alone and is announced by gridChanged().
 */
#include "features/library/library_models.h"

#include "ui/rewatch.h"

#include <utility>

namespace kivelle {

namespace {

// The rows hold values and no pointers into the view, so they stay usable after the next rebuild
// frees the statistics they were made from. The pointers in the list must not be null.
QList<LibraryStoryRow> rowsOf(const QList<const StoryStats*>& list)
{
    QList<LibraryStoryRow> rows;
    rows.reserve(list.size());
    for (const StoryStats* stats : list) {
        const Story& story = *stats->story;
        rows.append({ .storyId = story.id,
            .numberTag = QStringLiteral("№") + QString::number(story.number),
            .title = story.title,
            .logo = story.logo.value_or(QString()),
            .ongoing = story.status == StoryStatus::ongoing,
            .favorite = stats->favorite,
            .subtitle = subtitle(*stats),
            .ratio = stats->ratio(),
            .figure = figure(*stats),
            .finished = stats->status() == MyStatus::done,
            .percent = percentText(stats->ratio()) });
    }
    return rows;
}

} // namespace

// ---- LibraryPageModel ------------------------------------------------------

struct LibraryPageModel::Built {
    // The view reads *catalog, the member, because keep has been moved from by then. This works
    // only while catalog is declared before view, as members are initialised in the order of their
    // declaration.
    Built(std::shared_ptr<const Catalog> keep, const Progress& progress, const LibraryFilter& filter,
        const QStringList& searchTexts)
        : catalog(std::move(keep))
        , view(*catalog, progress, filter, &searchTexts)
    { }

    // Keeps the stories alive for the statistics in view, which refer to them. Declared first, it
    // is destroyed last.
    std::shared_ptr<const Catalog> catalog;
    LibraryView view;
};

LibraryPageModel::LibraryPageModel(QObject* parent)
    : ScreenModel(parent)
    , m_stories(KeyedListModel::of<LibraryStoryRow>(this, KeyedListModel::Reorder::Reset))
    , m_recent(KeyedListModel::of<LibraryStoryRow>(this, KeyedListModel::Reorder::Reset))
{
    // Gives the grid usable values before a width is set: for width 0 and scale 1 that is one
    // column with a cell of 20 by 120, where a default GridLayout has 0 by 0.
    m_grid = gridLayout(m_width, m_textScale);
}

LibraryPageModel::~LibraryPageModel() = default;

void LibraryPageModel::setState(LibraryState* state)
{
    if (!rewatch(m_state, state, this, &LibraryState::changed, &LibraryPageModel::inputChanged))
        return;
    Q_EMIT inputsChanged();
    inputChanged();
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
    // A scale of zero or less is ignored and the last one kept, since it would leave no room for
    // the text under the cover.
    if (m_textScale == scale || scale <= 0)
        return;
    m_textScale = scale;
    m_grid = gridLayout(m_width, m_textScale);
    Q_EMIT gridChanged();
}

LibraryFilter LibraryPageModel::filter() const
{
    // m_state is a QPointer, so it also reads as null after the state object was destroyed; the
    // default filter then applies.
    return m_state ? m_state->filter() : LibraryFilter {};
}

const LibraryView* LibraryPageModel::view() const
{
    // The pointer holds only until the next rebuild, which replaces m_built and frees the old
    // view.
    return m_built ? &m_built->view : nullptr;
}

void LibraryPageModel::recompute()
{
    // An early return keeps the previous result and emits nothing.
    if (!m_state || !hasSources())
        return;
    std::shared_ptr<const Catalog> catalog = currentCatalog();
    const Progress* progress = currentProgress();
    if (!catalog)
        catalog = std::make_shared<const Catalog>();
    const Progress none;
    // Compares pointers, not contents. Because m_indexed owns its catalog, a later one cannot
    // reuse the address. A changed query or progress therefore keeps the search texts already
    // made.
    if (catalog != m_indexed) {
        m_indexed = catalog;
        m_searchTexts = storySearchTexts(*catalog);
    }
    // A catalog update makes every card anew, so that a picture replaced
    // under the same name is looked up again.
    const bool sameCatalog = m_built && m_built->catalog == catalog;
    // Frees the previous Built, which is why sameCatalog is worked out before this line.
    m_built = std::make_shared<const Built>(catalog, progress ? *progress : none, filter(), m_searchTexts);
    if (sameCatalog) {
        m_stories->setRecords(rowsOf(m_built->view.shown));
        m_recent->setRecords(rowsOf(m_built->view.recent));
    } else {
        m_stories->resetRecords(rowsOf(m_built->view.shown));
        m_recent->resetRecords(rowsOf(m_built->view.recent));
    }
    Q_EMIT rebuilt();
}

bool LibraryPageModel::filterActive() const
{
    // Read from the last build and not from the live state, so that it describes the lists as they
    // were filtered.
    return m_built && m_built->view.filterActive;
}

QString LibraryPageModel::countLine() const
{
    // Inside the class the member countLine() hides the free function of the same name, so the
    // namespace has to be spelled out.
    return kivelle::countLine(filterActive(), m_stories->count());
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
    // Both figures cover the whole catalog, so filtering does not change them.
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
    // The selection follows the live state, while the counts come from the last build and are 0
    // before it.
    const LibraryFilter f = filter();
    QVariantList rows;
    // The index serves as pill value, enum value and position in mineCounts, so kMineCount must
    // match the number of Mine values.
    for (int m = 0; m < kMineCount; ++m) {
        rows.append(QVariant::fromValue(FilterPill { m, mineLabel(Mine(m)), mineIcon(Mine(m)),
            m_built ? m_built->view.mineCounts[size_t(m)] : 0, f.mine == Mine(m) }));
    }
    return rows;
}

QVariantList LibraryPageModel::releaseRows() const
{
    const LibraryFilter f = filter();
    QVariantList rows;
    // `all` gets no row: while it is set, neither pill is selected.
    for (ReleaseFilter r : { ReleaseFilter::ongoing, ReleaseFilter::completed }) {
        rows.append(QVariant::fromValue(FilterPill { int(r), releaseLabel(r), {}, 0, f.release == r }));
    }
    return rows;
}

QVariantList LibraryPageModel::sortRows() const
{
    const LibraryFilter f = filter();
    QVariantList rows;
    // Walks Sort by number, so a new sort order shows up here only once kSortCount is raised.
    for (int s = 0; s < kSortCount; ++s) {
        rows.append(QVariant::fromValue(SortRow { s, sortName(Sort(s)), f.sort == Sort(s) }));
    }
    return rows;
}

QString LibraryPageModel::sortLabel() const
{
    return sortName(filter().sort);
}

} // namespace kivelle
