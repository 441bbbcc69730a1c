/*
 * Turns changes of the two inputs into recomputations of a screen. Store signals, new stores and
 * new source functions all reach inputChanged(), which refreshes at once or, while the page is
 * inactive, only sets m_waiting. setActive(true) then refreshes once, however many changes came
 * meanwhile.
 */
#include "ui/screen_model.h"

#include "catalog/catalog_repository.h"
#include "progress/progress_store.h"
#include "ui/rewatch.h"

namespace kivelle {

ScreenModel::ScreenModel(QObject* parent)
    : QObject(parent)
{ }

ScreenModel::~ScreenModel() = default;

void ScreenModel::setRepo(CatalogRepository* repo)
{
    if (!rewatch(m_repo, repo, this, &CatalogRepository::changed, &ScreenModel::inputChanged))
        return;
    Q_EMIT inputsChanged();
    inputChanged();
}

void ScreenModel::setProgress(ProgressStore* progress)
{
    if (!rewatch(m_progress, progress, this, &ProgressStore::changed, &ScreenModel::inputChanged))
        return;
    Q_EMIT inputsChanged();
    inputChanged();
}

void ScreenModel::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    Q_EMIT inputsChanged();
    if (m_active && m_waiting)
        refresh();
}

void ScreenModel::setSources(
    std::function<std::shared_ptr<const Catalog>()> catalog, std::function<const Progress*()> progress)
{
    m_catalogSource = std::move(catalog);
    m_progressSource = std::move(progress);
    inputChanged();
}

bool ScreenModel::hasSources() const
{
    return (m_catalogSource || m_repo) && (m_progressSource || m_progress);
}

std::shared_ptr<const Catalog> ScreenModel::currentCatalog() const
{
    // A function that is set has the last word: when it returns null, the store is not asked
    // instead.
    if (m_catalogSource)
        return m_catalogSource();
    return m_repo ? m_repo->catalog() : nullptr;
}

const Progress* ScreenModel::currentProgress() const
{
    if (m_progressSource)
        return m_progressSource();
    return m_progress ? &m_progress->progress() : nullptr;
}

void ScreenModel::inputChanged()
{
    if (m_active)
        refresh();
    else
        m_waiting = true;
}

void ScreenModel::refresh()
{
    // Cleared before recompute(), so that a change reported during it on an inactive page stays
    // pending.
    m_waiting = false;
    recompute();
    // Raised after recompute(), so listeners find the new results.
    ++m_revision;
    Q_EMIT revisionChanged();
}

} // namespace kivelle
