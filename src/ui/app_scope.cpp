#include "ui/app_scope.h"

#include "app/settings_store.h"
#include "app/version.h"
#include "catalog/catalog_repository.h"
#include "progress/progress_store.h"
#include "updates/update_service.h"

#include <QJSEngine>

namespace kivelle {

namespace {
// The scope of the run, for create() alone: the engine asks for the singleton
// when a view first names it.
QPointer<AppScope> s_instance;
} // namespace

AppScope::AppScope(CatalogRepository* repo, ProgressStore* progress, SettingsStore* settings,
    UpdateService* updates, QString dataDir, QObject* parent)
    : QObject(parent)
    , m_repo(repo)
    , m_progress(progress)
    , m_settings(settings)
    , m_updates(updates)
    , m_dataDir(std::move(dataDir))
{
    Q_ASSERT(!s_instance);
    s_instance = this;
    connect(m_repo, &CatalogRepository::changed, this, &AppScope::bump);
    connect(m_progress, &ProgressStore::changed, this, &AppScope::bump);
}

AppScope::~AppScope() = default;

AppScope* AppScope::create(QQmlEngine*, QJSEngine* engine)
{
    Q_ASSERT_X(s_instance, "AppScope", "the scope is made by main before any view");
    Q_ASSERT(engine->thread() == s_instance->thread());
    // The engine would otherwise delete the object it was given.
    QJSEngine::setObjectOwnership(s_instance, QJSEngine::CppOwnership);
    return s_instance;
}

QString AppScope::version() const
{
    return QString::fromLatin1(kProgramVersion);
}

std::shared_ptr<const Catalog> AppScope::catalog() const
{
    return m_repo->catalog();
}

void AppScope::bump()
{
    ++m_revision;
    Q_EMIT revisionChanged();
}

} // namespace kivelle
