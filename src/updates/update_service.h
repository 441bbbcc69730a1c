#pragma once

#include "updates/catalog_diff.h"
#include "updates/update_client.h"
#include "updates/update_config.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariant>

#include <QCoroTask>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>

namespace kivelle {

class CatalogRepository;
class ProgressStore;

// Keeps the program and its catalog current: checks both release channels at
// start and every 6 hours, downloads a newer program's setup program and
// starts it on request, installs a newer catalog at once. One state machine
// per channel; every failure becomes one of the failure kinds.
class UpdateService : public QObject {
    Q_OBJECT
    Q_PROPERTY(UpdateState programState READ programState NOTIFY changed)
    Q_PROPERTY(UpdateFailure programFailure READ programFailure NOTIFY changed)
    Q_PROPERTY(bool hasProgramRelease READ hasProgramRelease NOTIFY changed)
    Q_PROPERTY(QString programVersion READ programVersion NOTIFY changed)
    Q_PROPERTY(QString programNotes READ programNotes NOTIFY changed)
    // 0..1 during the program download; -1 when unknown.
    Q_PROPERTY(double downloadProgress READ downloadProgressValue NOTIFY changed)
    Q_PROPERTY(UpdateState catalogState READ catalogState NOTIFY changed)
    Q_PROPERTY(UpdateFailure catalogFailure READ catalogFailure NOTIFY changed)
    // A CatalogDiff once a catalog was installed; invalid before.
    Q_PROPERTY(QVariant lastCatalogDiff READ lastCatalogDiffValue NOTIFY lastCatalogDiffChanged)
    Q_PROPERTY(bool enabled READ enabled CONSTANT)

public:
    enum class UpdateState { idle, checking, upToDate, downloading, ready, failed };
    Q_ENUM(UpdateState)
    enum class UpdateFailure {
        none,
        disabled,
        network,
        unauthorized,
        notFound,
        server,
        signature,
        checksum,
        io
    };
    Q_ENUM(UpdateFailure)
    enum class LaunchResult { started, notSaved, missing, notStarted };
    Q_ENUM(LaunchResult)

    static constexpr std::chrono::milliseconds kCheckInterval { 6 * 60 * 60 * 1000 };
    static const QStringList kInstallerArguments; // "/VERYSILENT", "/SUPPRESSMSGBOXES", "/NORESTART", "/SP-"

    using Launcher = std::function<bool(const QString& program, const QStringList& arguments)>;
    using Renamer = std::function<bool(const QString& from, const QString& to)>;

    // Reads no file and makes no request.
    UpdateService(CatalogRepository* repo, UpdateClient* client, ProgressStore* progress,
        UpdateConfig config = UpdateConfig::fromBuild(), QObject* parent = nullptr);

    // Schedules a check at once (from the event loop) and every checkInterval,
    // when the build carries its update keys; otherwise nothing.
    void start();

    // Checks both channels, or joins the check already under way.
    QCoro::Task<> checkNow();
    // One channel each; they never fail: every failure becomes a state.
    QCoro::Task<> checkProgram();
    QCoro::Task<> checkCatalog();

    // Flushes the progress, backs it up ("before-update") and starts the
    // verified setup program detached and silent: `started`. `notSaved` when
    // the progress still has a save error after the flush or the backup
    // failed (nothing is started); `missing` when there is no installer file;
    // `notStarted` when the file is there but the system did not start it.
    QCoro::Task<LaunchResult> launchInstaller();

    // Downloads, unpacks, validates and swaps in the catalog package of
    // `release`; the catalog in use stays as it was on any failure.
    QCoro::Task<> installCatalog(Release release);

    UpdateState programState() const { return m_programState; }
    UpdateFailure programFailure() const { return m_programFailure; }
    const std::optional<Release>& programRelease() const { return m_programRelease; }
    bool hasProgramRelease() const { return m_programRelease.has_value(); }
    QString programVersion() const { return m_programRelease ? m_programRelease->version : QString(); }
    QString programNotes() const { return m_programRelease ? m_programRelease->notes : QString(); }
    const std::optional<QString>& installer() const { return m_installer; }
    std::optional<double> downloadProgress() const { return m_downloadProgress; }
    double downloadProgressValue() const { return m_downloadProgress.value_or(-1.0); }
    UpdateState catalogState() const { return m_catalogState; }
    UpdateFailure catalogFailure() const { return m_catalogFailure; }
    const std::optional<CatalogDiff>& lastCatalogDiff() const { return m_lastCatalogDiff; }
    QVariant lastCatalogDiffValue() const;
    bool enabled() const { return m_config.carriesUpdateKeys(); }
    bool isChecking() const { return m_running; }

    // The failure kind of an exception thrown by a check.
    static UpdateFailure failureKind(std::exception_ptr failure);

    // Adjustments for tests and for systems without a setup program.
    void setCurrentVersion(const QString& version) { m_currentVersion = version; }
    void setCheckInterval(std::chrono::milliseconds interval);
    void setUpdateDir(const QString& dir) { m_updateDir = dir; }
    QString updateDir() const { return m_updateDir; }
    // The program channel works only where a setup program can run (Windows).
    void setProgramChannelEnabled(bool enabled) { m_programChannel = enabled; }
    void setLauncher(Launcher launcher) { m_launcher = std::move(launcher); }
    // The launcher a service starts with: a detached process of the system;
    // false when the system did not start it.
    static bool startDetached(const QString& program, const QStringList& arguments);
    void setRenamer(Renamer renamer) { m_rename = std::move(renamer); }

Q_SIGNALS:
    void changed();
    void lastCatalogDiffChanged();
    // A check of both channels ended (joined callers of checkNow wait for it).
    void checkFinished();

private:
    QCoro::Task<> checkAll();
    void progress(qint64 received, qint64 total);
    void setProgram(UpdateState state, UpdateFailure failure);
    void setCatalog(UpdateState state, UpdateFailure failure);
    bool programChannelUsable() const { return enabled() && m_programChannel; }

    CatalogRepository* m_repo;
    UpdateClient* m_client;
    ProgressStore* m_progress;
    UpdateConfig m_config;
    QString m_currentVersion;
    QString m_updateDir;
    bool m_programChannel;

    UpdateState m_programState = UpdateState::idle;
    UpdateFailure m_programFailure = UpdateFailure::none;
    std::optional<Release> m_programRelease;
    std::optional<QString> m_installer;
    std::optional<double> m_downloadProgress;
    UpdateState m_catalogState = UpdateState::idle;
    UpdateFailure m_catalogFailure = UpdateFailure::none;
    std::optional<CatalogDiff> m_lastCatalogDiff;

    bool m_running = false;
    QTimer m_firstCheck;
    QTimer m_periodicCheck;
    Launcher m_launcher;
    Renamer m_rename;
};

using UpdateState = UpdateService::UpdateState;
using UpdateFailure = UpdateService::UpdateFailure;
using LaunchResult = UpdateService::LaunchResult;

} // namespace kivelle
