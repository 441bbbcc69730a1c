#pragma once

#include "app/settings_store.h"
#include "catalog/catalog_repository.h"
#include "progress/progress_store.h"
#include "ui/app_scope.h"

#include <QTemporaryDir>

#include <QCoroTask>

#include <memory>
#include <optional>

namespace kivelle::test {

// Runs a task to its end; false when it threw (QCoro::waitFor never returns
// when a task throws).
inline bool finish(QCoro::Task<> task)
{
    auto wrap = [](QCoro::Task<> t) -> QCoro::Task<bool> {
        try {
            co_await t;
            co_return true;
        } catch (...) {
            co_return false;
        }
    };
    return QCoro::waitFor(wrap(std::move(task)));
}

// The stores of a run on a temporary data directory, loaded, and the
// application scope over them (no update service).
struct TempStores {
    explicit TempStores(const std::optional<QString>& lastSeen = QStringLiteral("0.1.8+1"))
        : settings(dir.path())
        , repo(dir.path())
        , progress(dir.path())
    {
        settings.setLastSeenVersion(lastSeen);
        ok = finish(repo.load()) && finish(progress.load());
        scope = std::make_unique<AppScope>(&repo, &progress, &settings, nullptr, dir.path());
    }

    QTemporaryDir dir;
    SettingsStore settings;
    CatalogRepository repo;
    ProgressStore progress;
    std::unique_ptr<AppScope> scope;
    bool ok = false;
};

} // namespace kivelle::test
