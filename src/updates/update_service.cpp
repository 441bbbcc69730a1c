/*
 * Checks the program and catalog channels, on timers or on request, and turns the outcome into a
 * state and failure kind that changed() announces. checkNow lets one double check run at a time,
 * and checkAll runs both channels side by side. A newer program is downloaded and then waits for
 * launchInstaller, while a newer catalog is unpacked, validated and swapped in by installCatalog
 * straight away and compared with the old one. The progress is backed up before either kind of
 * installation.
 */
#include "updates/update_service.h"

#include "app/async.h"
#include "app/errors.h"
#include "app/files.h"
#include "app/log.h"
#include "app/paths.h"
#include "app/version.h"
#include "catalog/catalog.h"
#include "catalog/catalog_repository.h"
#include "progress/progress_store.h"
#include "updates/catalog_package.h"
#include "updates/release_names.h"
#include "updates/release_signature.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>

#include <QCoroSignal>

namespace kivelle {

const QStringList UpdateService::kInstallerArguments { QStringLiteral("/VERYSILENT"),
    QStringLiteral("/SUPPRESSMSGBOXES"), QStringLiteral("/NORESTART"), QStringLiteral("/SP-") };

namespace {

// Names the backup made before a catalog swap as well as the one before the setup program starts.
const QString kBackupReason = QStringLiteral("before-update");

void removeTree(const QString& path)
{
    // A symbolic link is removed as a link and its target is left alone, so isDir by itself does
    // not decide. exists() follows links and is false for a dangling one, hence the second
    // isSymLink test. A path with nothing there passes without an error.
    QFileInfo info(path);
    if (info.isDir() && !info.isSymLink()) {
        if (!QDir(path).removeRecursively())
            throw IoError(QStringLiteral("не удалось удалить ") + path);
    } else if (info.exists() || info.isSymLink()) {
        if (!QFile::remove(path))
            throw IoError(QStringLiteral("не удалось удалить ") + path);
    }
}

// A catalog folder may hold any number of images: deleting one is left to a
// worker, like the rest of the installation's file work.
QCoro::Task<> removeTreeOffThread(QString path)
{
    auto removing = runOffThread([path] { removeTree(path); });
    co_await std::move(removing);
}

} // namespace

UpdateService::UpdateService(CatalogRepository* repo, UpdateClient* client, ProgressStore* progress,
    UpdateConfig config, QObject* parent)
    : QObject(parent)
    , m_repo(repo)
    , m_client(client)
    , m_progress(progress)
    , m_config(std::move(config))
    , m_currentVersion(QString::fromLatin1(kProgramVersion))
    , m_updateDir(joinPath(QDir::tempPath(), QStringLiteral("kivelle-update")))
#ifdef Q_OS_WIN
    , m_programChannel(true)
#else
    // Elsewhere the system's package manager updates the program.
    , m_programChannel(false)
#endif
    , m_launcher(&UpdateService::startDetached)
    , m_rename([](const QString& from, const QString& to) { return renameFolder(from, to); })
{
    // A zero interval fires once control is back in the event loop, so start() returns before a
    // request is made. The repeating timer first fires a full interval later.
    m_firstCheck.setSingleShot(true);
    m_firstCheck.setInterval(0);
    m_periodicCheck.setInterval(kCheckInterval);
    connect(&m_firstCheck, &QTimer::timeout, this, [this] { checkNow(); });
    connect(&m_periodicCheck, &QTimer::timeout, this, [this] { checkNow(); });
}

void UpdateService::setCheckInterval(std::chrono::milliseconds interval)
{
    m_periodicCheck.setInterval(interval);
}

void UpdateService::start()
{
    // Without keys no timer runs, but a direct checkNow still works and leaves both channels
    // failed with the kind disabled.
    if (!enabled())
        return;
    m_firstCheck.start();
    m_periodicCheck.start();
}

QVariant UpdateService::lastCatalogDiffValue() const
{
    return m_lastCatalogDiff ? QVariant::fromValue(*m_lastCatalogDiff) : QVariant();
}

UpdateFailure UpdateService::failureKind(std::exception_ptr failure)
{
    // Rethrowing gives access to the type behind the exception_ptr. HTTP failures are split by
    // status: 403 gives unauthorized, 404 notFound and 500 server. An exception that fits no
    // handler also counts as server.
    try {
        std::rethrow_exception(failure);
    } catch (const UpdateHttpException& e) {
        if (e.status() == 401 || e.status() == 403)
            return UpdateFailure::unauthorized;
        if (e.status() == 404)
            return UpdateFailure::notFound;
        return UpdateFailure::server;
    } catch (const ChecksumException&) {
        return UpdateFailure::checksum;
    } catch (const ReleaseSignatureException&) {
        return UpdateFailure::signature;
    } catch (const NetworkException&) {
        return UpdateFailure::network;
    } catch (const IoError&) {
        return UpdateFailure::io;
    } catch (...) {
        return UpdateFailure::server;
    }
}

QCoro::Task<> UpdateService::checkNow()
{
    if (m_running) {
        // A caller that arrives during a check waits for its end signal instead of sending the
        // same requests twice, and then reads the outcome from the states.
        auto joined = qCoro(this, &UpdateService::checkFinished);
        co_await std::move(joined);
        co_return;
    }
    m_running = true;
    auto checking = checkAll();
    co_await std::move(checking);
    // Cleared before the signal: a joined caller resumed by it may call checkNow again, and with
    // the flag still set it would wait for a signal that has already gone out.
    m_running = false;
    Q_EMIT checkFinished();
}

QCoro::Task<> UpdateService::checkAll()
{
    // QCoro tasks start running when called, so both channels are under way before the first
    // co_await. Waiting for the catalog first does not hold up the program.
    auto catalog = checkCatalog();
    auto program = checkProgram();
    co_await std::move(catalog);
    co_await std::move(program);
    Q_EMIT changed();
}

void UpdateService::setProgram(UpdateState state, UpdateFailure failure)
{
    // State and failure are both stored before the signal, so a listener does not read a new state
    // next to an old failure.
    m_programState = state;
    m_programFailure = failure;
    Q_EMIT changed();
}

void UpdateService::setCatalog(UpdateState state, UpdateFailure failure)
{
    m_catalogState = state;
    m_catalogFailure = failure;
    Q_EMIT changed();
}

void UpdateService::progress(qint64 received, qint64 total)
{
    // A total of 0 leaves the progress unknown, which downloadProgressValue shows as -1. Otherwise
    // 50 of 200 bytes gives 0.25; the casts keep the division from being cut to whole numbers.
    m_downloadProgress = total == 0 ? std::nullopt : std::optional<double>(double(received) / double(total));
    Q_EMIT changed();
}

QCoro::Task<> UpdateService::checkProgram()
{
    if (!programChannelUsable()) {
        setProgram(UpdateState::failed, UpdateFailure::disabled);
        co_return;
    }
    // A running download is not started twice, and a finished one is kept as long as its file
    // exists. If the file has been deleted, the check goes on and fetches it again.
    if (m_programState == UpdateState::downloading
        || (m_programState == UpdateState::ready && m_installer && QFileInfo::exists(*m_installer)))
        co_return;
    setProgram(UpdateState::checking, UpdateFailure::none);

    QPointer<UpdateService> self(this);
    std::exception_ptr failure;
    try {
        // GCC 12 may destroy temporaries of a co_await operand twice: every
        // awaited call is started in a statement of its own.
        auto asking = m_client->latest(QLatin1String(kProgramApp), m_config.programToken);
        const Release release = co_await std::move(asking);
        // An equal or older version counts as up to date, so a channel that falls back does not
        // cause a downgrade.
        if (compareVersions(release.version, m_currentVersion) <= 0) {
            setProgram(UpdateState::upToDate, UpdateFailure::none);
            co_return;
        }
        // Stored before the download so that version and notes can be shown while it runs; they
        // stay set if it fails.
        m_programRelease = release;
        m_downloadProgress = 0.0;
        setProgram(UpdateState::downloading, UpdateFailure::none);
        const std::optional<ReleaseFile> setup = release.file(isSetupProgramName);
        if (!setup)
            throw FormatError(QStringLiteral("в релизе нет установщика"));
        const QString target = joinPath(m_updateDir, setup->name);
        // The callback holds the guarded pointer, so a report that comes after the service is
        // deleted is dropped.
        const UpdateClient::ProgressCallback onProgress = [self](qint64 received, qint64 total) {
            if (self)
                self->progress(received, total);
        };
        const ReleaseFile setupFile = *setup;
        auto downloading = m_client->download(setupFile, target, m_config.programToken, onProgress);
        const QString path = co_await std::move(downloading);
        m_installer = path;
        setProgram(UpdateState::ready, UpdateFailure::none);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && self) {
        qCWarning(lcKivelle).noquote() << QStringLiteral("программа: ") + describe(failure);
        setProgram(UpdateState::failed, failureKind(failure));
    }
}

QCoro::Task<> UpdateService::checkCatalog()
{
    if (!enabled()) {
        setCatalog(UpdateState::failed, UpdateFailure::disabled);
        co_return;
    }
    setCatalog(UpdateState::checking, UpdateFailure::none);
    QPointer<UpdateService> self(this);
    std::exception_ptr failure;
    try {
        auto asking = m_client->latest(QLatin1String(kCatalogApp), m_config.catalogToken);
        const Release release = co_await std::move(asking);
        // This shared pointer keeps the old catalog alive through the reload, as the comparison
        // below needs both.
        const std::shared_ptr<const Catalog> old = m_repo->catalog();
        if (!old)
            throw Error(QStringLiteral("каталог ещё не загружен"));
        if (compareVersions(release.version, old->version()) > 0) {
            setCatalog(UpdateState::downloading, UpdateFailure::none);
            auto installing = installCatalog(release);
            co_await std::move(installing);
            const std::shared_ptr<const Catalog> current = m_repo->catalog();
            // Both catalogs are immutable: pooling all their ids is a worker's job.
            auto diffing = runOffThread([old, current] { return CatalogDiff::between(*old, *current); });
            CatalogDiff diff = co_await std::move(diffing);
            if (!self)
                co_return;
            // The finished stories are added before the diff is stored, so whoever reacts to
            // lastCatalogDiffChanged reads the complete value.
            diff.finishedStories = resetBadgesOfFinishedStories(*old, *current, *m_progress);
            m_lastCatalogDiff = diff;
            Q_EMIT lastCatalogDiffChanged();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        qCWarning(lcKivelle).noquote() << QStringLiteral("каталог: ") + describe(failure);
        setCatalog(UpdateState::failed, failureKind(failure));
    } else {
        // Reached both when nothing newer was offered and after an installation.
        setCatalog(UpdateState::upToDate, UpdateFailure::none);
    }
}

QCoro::Task<> UpdateService::installCatalog(Release release)
{
    const QString root = m_repo->catalogRoot();
    makeFolder(root);
    // The folders share one root, so the swap is done with renames: current is in use, staging is
    // being built and previous is the one replaced last.
    const QString staging = joinPath(root, QStringLiteral("staging"));
    const QString current = joinPath(root, QStringLiteral("current"));
    const QString previous = joinPath(root, QStringLiteral("previous"));
    const QString download = joinPath(root, QStringLiteral("download.zip"));

    const QString packageName = catalogPackageName(release.version);
    const std::optional<ReleaseFile> package
        = release.file([&packageName](const QString& name) { return name == packageName; });
    if (!package)
        throw FormatError(QStringLiteral("в релизе каталога нет архива"));

    // co_await is not allowed inside a catch handler, so the failure is kept here, the staging
    // folder is cleaned up on a worker, and then the failure is rethrown.
    std::exception_ptr failure;
    try {
        // An installation that was cut short can leave files in staging, which would otherwise mix
        // with the new package.
        auto clearing = removeTreeOffThread(staging);
        co_await std::move(clearing);
        makeFolder(staging);
        const ReleaseFile packageFile = *package;
        auto downloading = m_client->download(packageFile, download, m_config.catalogToken);
        co_await std::move(downloading);

        auto extract = runOffThread([download, staging] { extractCatalogZip(download, staging); });
        co_await std::move(extract);
        QFile::remove(download);
        // The parsed tree is only a proof: it is dropped on the worker, not here.
        auto validate = runOffThread([staging] { validateCatalogDir(staging); });
        co_await std::move(validate);

        // Comes before the first change to the other folders: if the backup fails, current and
        // previous are still as they were.
        auto backingUp = m_progress->backup(kBackupReason);
        co_await std::move(backingUp);

        // previous has to be gone before current can take its name.
        auto dropping = removeTreeOffThread(previous);
        co_await std::move(dropping);
        const bool hadCurrent = QFileInfo::exists(current);
        if (hadCurrent && !m_rename(current, previous))
            throw IoError(QStringLiteral("не удалось переименовать ") + current);
        if (!m_rename(staging, current)) {
            // current has already moved away here, so the old catalog is moved back before the
            // error is reported, provided that nothing stands at current and previous is there.
            if (hadCurrent && !QFileInfo::exists(current) && QFileInfo::exists(previous))
                m_rename(previous, current);
            throw IoError(QStringLiteral("не удалось переименовать ") + staging);
        }
        auto reloading = m_repo->reloadDownloaded();
        co_await std::move(reloading);
    } catch (...) {
        failure = std::current_exception();
    }
    // After a successful swap staging no longer exists and this does nothing. The result of the
    // removal is ignored, so it cannot mask the failure above.
    auto cleaning = runOffThread([staging] {
        if (QFileInfo::exists(staging))
            QDir(staging).removeRecursively();
    });
    co_await std::move(cleaning);
    if (failure)
        std::rethrow_exception(failure);
}

bool UpdateService::startDetached(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

QCoro::Task<UpdateService::LaunchResult> UpdateService::launchInstaller()
{
    if (!m_installer || !QFileInfo::exists(*m_installer))
        co_return LaunchResult::missing;
    const QString installer = *m_installer;
    QPointer<UpdateService> self(this);
    // The store is guarded apart from the service, since either can go first during a wait.
    QPointer<ProgressStore> progress(m_progress);
    std::exception_ptr failure;
    try {
        auto flushing = m_progress->flush();
        co_await std::move(flushing);
        if (!progress)
            throw Error(QStringLiteral("прогресс закрыт"));
        // The program closes once the setup program runs: every edit must be
        // on disk first, or it is lost.
        if (progress->hasSaveError())
            throw IoError(QStringLiteral("прогресс не сохранён: ") + progress->saveError());
        auto backingUp = m_progress->backup(kBackupReason);
        co_await std::move(backingUp);
        if (!progress)
            throw Error(QStringLiteral("прогресс закрыт"));
        // Asked again because an edit made during the backup may have failed to save.
        if (progress->hasSaveError())
            throw IoError(QStringLiteral("прогресс не сохранён: ") + progress->saveError());
    } catch (...) {
        failure = std::current_exception();
    }
    // The launcher is gone with the service; nothing has been started, so notSaved is the answer.
    if (!self)
        co_return LaunchResult::notSaved;
    if (failure) {
        qCWarning(lcKivelle).noquote()
            << QStringLiteral("программа: установщик не запущен: ") + describe(failure);
        co_return LaunchResult::notSaved;
    }
    if (!m_launcher(installer, kInstallerArguments)) {
        qCWarning(lcKivelle).noquote() << QStringLiteral("программа: установщик не запустился");
        co_return LaunchResult::notStarted;
    }
    co_return LaunchResult::started;
}

} // namespace kivelle
