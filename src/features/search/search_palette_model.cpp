/*
 * Runs the search palette: each edit of the text fetches the current catalog, renews the index if
 * the catalog is another one, searches and replaces the rows. The rows shown and m_hits stay in
 * the same order, so a row number from the page picks the hit to open. Selection and scrolling are
 * worked out here from the fixed row height.
 */
#include "features/search/search_palette_model.h"

#include "app/log.h"
#include "catalog/catalog.h"
#include "catalog/catalog_repository.h"
#include "ui/nav/nav_controller.h"

#include <algorithm>

namespace kivelle {

SearchRow SearchRow::of(const SearchHit& hit)
{
    const QString target
        = hit.target == SearchHit::Target::Story ? QStringLiteral("story:") : QStringLiteral("deck:");
    return { target + hit.targetId + u'#' + hit.focus, int(hit.kind), searchKindText(hit.kind), hit.title,
        hit.subtitle, hit.image, hit.rank };
}

SearchPaletteModel::SearchPaletteModel(QObject* parent)
    : KeyedListModel(rolesOf(SearchRow::staticMetaObject), parent)
{ }

void SearchPaletteModel::showHits(QList<SearchHit> hits)
{
    QList<SearchRow> rows;
    rows.reserve(hits.size());
    for (const SearchHit& hit : hits)
        rows.append(SearchRow::of(hit));
    // The rows are built before the move empties hits, and m_hits is replaced before the reset, so
    // a listener of the reset already finds the new hits.
    m_hits = std::move(hits);
    resetRecords(rows);
}

void SearchPaletteModel::setRepo(CatalogRepository* repo)
{
    if (m_repo == repo)
        return;
    // Doesn't search again; the new repository is read at the next setQuery().
    m_repo = repo;
    Q_EMIT repoChanged();
}

void SearchPaletteModel::setCatalogSource(std::function<std::shared_ptr<const Catalog>()> source)
{
    m_source = std::move(source);
}

std::shared_ptr<const Catalog> SearchPaletteModel::currentCatalog() const
{
    if (m_source)
        return m_source();
    if (m_repo)
        return m_repo->catalog();
    return nullptr;
}

void SearchPaletteModel::setQuery(const QString& query)
{
    // Runs on every edit, even one that leaves the text as it was.
    const bool textChanged = query != m_query;
    // Stored before the search, so listeners of queryChanged see the text together with its hits.
    m_query = query;
    const auto catalog = currentCatalog();
    if (!catalog)
        m_index.reset();
    else if (!m_index || m_index->keeper() != catalog)
        m_index = std::make_unique<SearchIndex>(catalog);
    showHits(m_index ? m_index->search(query) : QList<SearchHit> {});
    if (textChanged)
        Q_EMIT queryChanged();
    // No row is -1, so setSelected(0) emits even when the first row was selected before: the row
    // is the same, but its hit may not be.
    m_selected = -1;
    setSelected(0);
}

void SearchPaletteModel::start()
{
    showHits({});
    if (!m_query.isEmpty()) {
        m_query.clear();
        Q_EMIT queryChanged();
    }
    setSelected(0);
    qCDebug(lcKivelle) << "search palette opened";
}

void SearchPaletteModel::setSelected(int row)
{
    if (row == m_selected)
        return;
    m_selected = row;
    Q_EMIT selectedChanged();
}

qreal SearchPaletteModel::keepVisible(qreal rowTop, qreal rowHeight, qreal contentY, qreal viewHeight)
{
    if (rowTop < contentY)
        return rowTop;
    if (rowTop + rowHeight > contentY + viewHeight)
        return rowTop + rowHeight - viewHeight;
    return contentY;
}

qreal SearchPaletteModel::move(int delta, qreal contentY, qreal viewHeight)
{
    // std::clamp needs an upper bound not below the lower one, and an empty list would give -1.
    if (m_hits.isEmpty())
        return contentY;
    setSelected(std::clamp(m_selected + delta, 0, int(m_hits.size()) - 1));
    // With 10 hits, row 8 selected and delta 5, the selection stops at 9. Its top is 468 and its
    // bottom 520, so a view of 260 at position 0 scrolls to 260.
    return keepVisible(qreal(m_selected) * kRowHeight, kRowHeight, contentY, viewHeight);
}

void SearchPaletteModel::open(int row, NavController* nav) const
{
    if (!nav || row < 0 || row >= m_hits.size())
        return;
    m_hits.at(row).open(*nav);
}

} // namespace kivelle
