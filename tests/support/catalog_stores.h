#pragma once

#include "catalog/catalog_repository.h"
#include "progress/progress_store.h"
#include "support/temp_stores.h"

#include <QFile>
#include <QTemporaryDir>

#include <chrono>

namespace kivelle::test {

// A catalog repository that holds the given catalog.json as its built-in
// catalog, and an empty progress store, both on a temporary data directory.
// The store writes nothing while a test runs.
struct CatalogStores {
    explicit CatalogStores(const QByteArray& catalogJson)
        : repo(dir.path(), dir.filePath(QStringLiteral("builtin.json")))
        , progress(dir.path())
    {
        QFile file(dir.filePath(QStringLiteral("builtin.json")));
        ok = file.open(QIODevice::WriteOnly) && file.write(catalogJson) == catalogJson.size();
        file.close();
        progress.setWriteDelay(std::chrono::hours(1));
        ok = ok && finish(repo.load()) && finish(progress.load());
    }

    QTemporaryDir dir;
    CatalogRepository repo;
    ProgressStore progress;
    bool ok = false;
};

} // namespace kivelle::test
