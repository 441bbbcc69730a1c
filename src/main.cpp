// Kivelle's entry point: makes the long-lived objects in their fixed order and
// opens the window.
#include "app/async.h"
#include "app/data_directory.h"
#include "app/errors.h"
#include "app/log.h"
#include "app/settings_store.h"
#include "app/startup_log.h"
#include "app/version.h"
#include "catalog/catalog_repository.h"
#include "progress/progress_store.h"
#include "ui/app_scope.h"
#include "ui/fonts.h"
#include "ui/shell/frame_log.h"
#include "ui/shell/kivelle_app.h"
#include "ui/shell/startup_failure.h"
#include "ui/ui_setup.h"
#include "updates/update_client.h"
#include "updates/update_config.h"
#include "updates/update_service.h"

#include <QDir>
#include <QGuiApplication>
#include <QSocketNotifier>

#include <QCoroTask>

#include <memory>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

using namespace kivelle;

namespace {

// Everything made at start; it lives until the process ends.
struct Program {
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<CatalogRepository> repo;
    std::unique_ptr<ProgressStore> progress;
    std::unique_ptr<UpdateClient> client;
    std::unique_ptr<UpdateService> updates;
    std::unique_ptr<AppScope> scope;
    std::unique_ptr<KivelleApp> app;
};

// The stores, in their fixed order, each loaded before the next is made.
QCoro::Task<> loadStores(Program& program, QString dataDir)
{
    program.settings = std::make_unique<SettingsStore>(dataDir);
    co_await program.settings->load();
    startup_log::step("settings");
    program.repo = std::make_unique<CatalogRepository>(dataDir);
    co_await program.repo->load();
    startup_log::step("catalog");
    program.progress = std::make_unique<ProgressStore>(dataDir);
    co_await program.progress->load();
    startup_log::step("progress");
}

QCoro::Task<> startUp(Program& program, FrameLog* frameLog)
{
    bool fontsRegistered = false;
    try {
        const QString dataDir = dataDirectory();
        if (!QDir().mkpath(dataDir))
            throw IoError(
                QStringLiteral("Не удалось создать папку данных ") + QDir::toNativeSeparators(dataDir));

        // While the fonts are registered on a worker and the stores load,
        // the engine's loader thread compiles the window's QML; no view is
        // made before all three are done. The application object comes first:
        // it starts loading the graphics driver, the longest of these.
        program.app = std::make_unique<KivelleApp>(frameLog);
        QCoro::Task<FontRegistration> fonts = runOffThread([] {
            FontRegistration registration = registerFontFiles();
            startup_log::step("fonts");
            return registration;
        });
        QCoro::Task<> stores = loadStores(program, dataDir);
        program.app->prepare();
        const FontRegistration registered = co_await fonts;
        fontsRegistered = true;
        program.app->setIconFamily(registered.iconFamily);
        co_await stores;
        const QString installId = co_await ensureInstallId(dataDir);
        const UpdateConfig config = UpdateConfig::fromBuild();
        program.client
            = std::make_unique<UpdateClient>(QStringLiteral("kivelle/") + QLatin1String(kProgramVersion),
                installId, config.servers, config.trustedKeys);
        program.updates = std::make_unique<UpdateService>(
            program.repo.get(), program.client.get(), program.progress.get(), config);
        program.updates->start();
        UpdateService* updates = program.updates.get();
        program.scope = std::make_unique<AppScope>(
            program.repo.get(), program.progress.get(), program.settings.get(), updates, dataDir);
        QObject::connect(
            program.app.get(), &KivelleApp::finished, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        co_await program.app->compiled();
        startup_log::step("qml types");
        if (!program.app->show(program.scope.get()))
            throw Error(QStringLiteral("окно не создано"));
    } catch (const std::exception& error) {
        const QString message = describe(error);
        qCCritical(lcKivelle).noquote() << QStringLiteral("программа: ") + message;
        if (!fontsRegistered)
            registerFontFiles();
        showStartupFailure(message);
    }
}

#ifdef Q_OS_UNIX
// A termination request from the system (logout, kill) closes the window the
// orderly way, as its close button would.
int s_signalPipe[2] = { -1, -1 };

void onTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] auto written = ::write(s_signalPipe[0], &byte, 1);
}

void closeOnTerminationSignals(Program& program)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, s_signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(s_signalPipe[1], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [&program, notifier] {
        char byte;
        [[maybe_unused]] auto got = ::read(s_signalPipe[1], &byte, 1);
        if (program.app && program.app->window())
            program.app->close();
        else
            QCoreApplication::exit(1);
        notifier->setEnabled(true);
    });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}
#endif

} // namespace

// QtQml.WorkerScript, which every QtQuick import brings in, is linked rather
// than loaded as a plugin while the window's QML compiles: a plugin load would
// wait for the graphics driver's load on the worker (the dynamic loader runs
// one load at a time), and the compile with it. Referring to the module's
// registration keeps the library linked.
void qml_register_types_QtQml_WorkerScript();

int main(int argc, char* argv[])
{
    startup_log::begin();
    installLog();
    volatile auto keepWorkerScript = &qml_register_types_QtQml_WorkerScript;
    Q_UNUSED(keepWorkerScript);
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Kivelle"));
    QGuiApplication::setApplicationVersion(QString::fromLatin1(kProgramVersion));
    // The desktop entry the Linux package installs; Wayland desktops find the
    // window's icon and name through it.
    QGuiApplication::setDesktopFileName(QStringLiteral("app.kivelle.Kivelle"));
    setUpUi(app, FontFiles::Later);
    startup_log::step("application");

    FrameLog* frameLog = FrameLog::fromEnvironment(&app);

    Program program;
#ifdef Q_OS_UNIX
    closeOnTerminationSignals(program);
#endif
    startUp(program, frameLog);
    return app.exec();
}
