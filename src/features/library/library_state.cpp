/*
 * Holds the library's query, filters, sort and scroll offset and signals their changes. A setter
 * first drops values it can't use, then writes the state, then emits, so a listener reads the new
 * state. Scrolling has a signal of its own and leaves the listeners of changed() alone.
 */
#include "features/library/library_state.h"

namespace kivelle {

LibraryState::LibraryState(QObject* parent)
    : QObject(parent)
{ }

void LibraryState::setQuery(const QString& query)
{
    if (m_filter.query == query)
        return;
    m_filter.query = query;
    Q_EMIT changed();
}

void LibraryState::setScrollOffset(qreal offset)
{
    // qFuzzyCompare compares relatively and fails to match near 0, the usual offset at the top, so
    // both sides are shifted by 1.
    if (qFuzzyCompare(m_scrollOffset + 1, offset + 1))
        return;
    m_scrollOffset = offset;
    Q_EMIT scrollOffsetChanged();
}

void LibraryState::chooseMine(int mine)
{
    if (mine < 0 || mine >= kMineCount || Mine(mine) == m_filter.mine)
        return;
    m_filter.mine = Mine(mine);
    Q_EMIT changed();
}

void LibraryState::chooseRelease(int release)
{
    if (release <= int(ReleaseFilter::all) || release > int(ReleaseFilter::completed))
        return;
    m_filter.release
        = ReleaseFilter(release) == m_filter.release ? ReleaseFilter::all : ReleaseFilter(release);
    Q_EMIT changed();
}

void LibraryState::chooseSort(int sort)
{
    if (sort < 0 || sort >= kSortCount || Sort(sort) == m_filter.sort)
        return;
    m_filter.sort = Sort(sort);
    Q_EMIT changed();
}

void LibraryState::resetFilters()
{
    if (!m_filter.active())
        return;
    m_filter.query.clear();
    m_filter.mine = Mine::all;
    m_filter.release = ReleaseFilter::all;
    Q_EMIT changed();
}

} // namespace kivelle
