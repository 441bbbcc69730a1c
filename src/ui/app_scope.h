#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QQmlEngine;
class QJSEngine;

namespace kivelle {

class Catalog;
class CatalogRepository;
class ProgressStore;
class SettingsStore;
class UpdateService;

// The long-lived objects made at start, handed to every view. They are set
// once and never replaced. `revision` grows whenever the progress or the
// catalog changes: views that compute from both bind to it alone.
//
// main makes the one scope of the run and keeps it; QML receives that object
// from create(), as a C++-owned singleton. C++ code never looks the scope up:
// it is handed the scope, or the stores it needs.
class AppScope : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_MOC_INCLUDE("catalog/catalog_repository.h")
    Q_MOC_INCLUDE("progress/progress_store.h")
    Q_MOC_INCLUDE("app/settings_store.h")
    Q_MOC_INCLUDE("updates/update_service.h")
    Q_PROPERTY(kivelle::CatalogRepository* repo READ repo CONSTANT)
    Q_PROPERTY(kivelle::ProgressStore* progress READ progress CONSTANT)
    Q_PROPERTY(kivelle::SettingsStore* settings READ settings CONSTANT)
    Q_PROPERTY(kivelle::UpdateService* updates READ updates CONSTANT)
    Q_PROPERTY(QString dataDir READ dataDir CONSTANT)
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    AppScope(CatalogRepository* repo, ProgressStore* progress, SettingsStore* settings,
        UpdateService* updates, QString dataDir, QObject* parent = nullptr);
    ~AppScope() override;

    // The singleton's factory, called by the QML engine: the scope main made,
    // kept owned by C++.
    static AppScope* create(QQmlEngine*, QJSEngine* engine);

    CatalogRepository* repo() const { return m_repo; }
    ProgressStore* progress() const { return m_progress; }
    SettingsStore* settings() const { return m_settings; }
    UpdateService* updates() const { return m_updates; }
    QString dataDir() const { return m_dataDir; }
    QString version() const;
    int revision() const { return m_revision; }

    // The catalog the repository holds now.
    std::shared_ptr<const Catalog> catalog() const;

Q_SIGNALS:
    void revisionChanged();

private:
    void bump();

    CatalogRepository* m_repo;
    ProgressStore* m_progress;
    SettingsStore* m_settings;
    UpdateService* m_updates;
    QString m_dataDir;
    int m_revision = 0;
};

} // namespace kivelle
