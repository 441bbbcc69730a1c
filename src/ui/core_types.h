#pragma once

#include "app/settings_store.h"
#include "catalog/catalog_repository.h"
#include "progress/progress_store.h"
#include "updates/update_service.h"

#include <QtQml/qqml.h>

namespace kivelle {

// The core's objects that QML reaches through AppScope: described to QML (and
// its tools) as types of their own, which QML never makes.
struct CatalogRepositoryForeign {
    Q_GADGET
    QML_FOREIGN(kivelle::CatalogRepository)
    QML_ANONYMOUS
};

struct ProgressStoreForeign {
    Q_GADGET
    QML_FOREIGN(kivelle::ProgressStore)
    QML_ANONYMOUS
};

struct SettingsStoreForeign {
    Q_GADGET
    QML_FOREIGN(kivelle::SettingsStore)
    QML_ANONYMOUS
};

struct UpdateServiceForeign {
    Q_GADGET
    QML_FOREIGN(kivelle::UpdateService)
    QML_ANONYMOUS
};

} // namespace kivelle
