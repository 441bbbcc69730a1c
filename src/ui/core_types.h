#pragma once

#include "app/settings_store.h"
#include "catalog/catalog_repository.h"
#include "progress/progress_store.h"
#include "updates/update_service.h"

#include <QtQml/qqml.h>

namespace kivelle {

// The core's objects that QML reaches through AppScope: described to QML (and
// its tools) as types of their own, which QML names but never makes.
struct CatalogRepositoryForeign {
    Q_GADGET
    QML_FOREIGN(kivelle::CatalogRepository)
    QML_NAMED_ELEMENT(CatalogRepository)
    QML_UNCREATABLE("made at start")
};

struct ProgressStoreForeign {
    Q_GADGET
    QML_FOREIGN(kivelle::ProgressStore)
    QML_NAMED_ELEMENT(ProgressStore)
    QML_UNCREATABLE("made at start")
};

struct SettingsStoreForeign {
    Q_GADGET
    QML_FOREIGN(kivelle::SettingsStore)
    QML_NAMED_ELEMENT(SettingsStore)
    QML_UNCREATABLE("made at start")
};

struct UpdateServiceForeign {
    Q_GADGET
    QML_FOREIGN(kivelle::UpdateService)
    QML_NAMED_ELEMENT(UpdateService)
    QML_UNCREATABLE("made at start")
};

} // namespace kivelle
