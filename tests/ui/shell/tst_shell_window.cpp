#include "loopback_server.h"
#include "support/temp_stores.h"
#include "ui/shell/kivelle_app.h"
#include "ui/shell/shell_controller.h"
#include "ui/ui_setup.h"
#include "publishing/release_publishing.h"
#include "updates/update_client.h"
#include "updates/update_service.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

using namespace kivelle;

namespace {

// The real window over stores on a temporary data directory; with a release
// server and an update service when asked.
struct Run : test::TempStores {
    explicit Run(bool withUpdates = false)
    {
        if (withUpdates)
            makeUpdates();
        ok = ok && app.show(scope.get()) && QTest::qWaitForWindowExposed(app.window());
    }

    QQuickWindow* window() const { return app.window(); }
    QQuickItem* shell() const { return window()->contentItem()->childItems().value(0); }
    ShellController* controller() const { return shell()->property("controller").value<ShellController*>(); }

    // A release server that offers program 0.2.0, and the update service over it.
    void makeUpdates()
    {
        QVERIFY(server.listen());
        server.serveTree(dir.filePath("tree"));
        const ReleaseKeyPair key = generateReleaseKeyPair();
        const UpdateConfig config = UpdateConfig::fromTexts(
            server.baseUrl(), "kvp_program", "kvc_catalog", QString::fromLatin1(key.publicKey.toHex()), {});
        QDir().mkpath(dir.filePath("pkg"));
        QFile setup(dir.filePath("pkg/kivelle-setup.exe"));
        QVERIFY(setup.open(QIODevice::WriteOnly));
        setup.write("setup program");
        setup.close();
        publishReleaseTree({ "kivelle", "0.2.0", key.secretKey, server.baseUrl(), "## 0.2.0",
            { setup.fileName() }, dir.filePath("tree") });

        client = std::make_unique<UpdateClient>(
            "kivelle/0.1.8+1", QString(32, '1'), config.servers, config.trustedKeys);
        updates = std::make_unique<UpdateService>(&repo, client.get(), &progress, config);
        updates->setProgramChannelEnabled(true);
        updates->setUpdateDir(dir.filePath("update"));
        updates->setLauncher([this](const QString& program, const QStringList&) {
            launched << program;
            return true;
        });
        scope.reset();
        scope = std::make_unique<AppScope>(&repo, &progress, &settings, updates.get(), dir.path());
    }

    int releaseQueries() const { return int(server.requestsFor("/v1/apps/kivelle/latest").size()); }

    LoopbackServer server;
    std::unique_ptr<UpdateClient> client;
    std::unique_ptr<UpdateService> updates;
    QStringList launched;
    // Members of the derived type go first: the window before the stores it shows.
    KivelleApp app { nullptr };
};

// Makes writes to `path` fail: a directory (not empty) stands where the file
// would be opened, which no permission check lets through.
bool blockFile(const QString& path)
{
    return QDir().mkpath(path + QStringLiteral("/blocked"));
}

} // namespace

class TestShellWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUpUi(*qGuiApp); }

    void title_bar_commands_reach_the_window()
    {
        Run run;
        QVERIFY(run.ok);
        Q_EMIT run.controller()->maximizeToggleRequested();
        QTRY_VERIFY(run.window()->windowStates() & Qt::WindowMaximized);
        Q_EMIT run.controller()->maximizeToggleRequested();
        QTRY_VERIFY(!(run.window()->windowStates() & Qt::WindowMaximized));

        QSignalSpy finished(&run.app, &KivelleApp::finished);
        Q_EMIT run.controller()->closeRequested();
        QTRY_COMPARE(finished.count(), 1);
        QVERIFY(!run.window()->isVisible());
    }

    void closes_whatever_fails_data()
    {
        QTest::addColumn<bool>("progressFails");
        QTest::addColumn<bool>("settingsFail");
        QTest::newRow("nothing fails") << false << false;
        QTest::newRow("progress write fails") << true << false;
        QTest::newRow("settings save fails") << false << true;
        QTest::newRow("both fail") << true << true;
    }

    // The close sequence ends with the window gone, whichever step failed.
    void closes_whatever_fails()
    {
        QFETCH(bool, progressFails);
        QFETCH(bool, settingsFail);
        Run run;
        QVERIFY(run.ok);
        if (progressFails)
            QVERIFY(blockFile(run.progress.file() + QStringLiteral(".tmp")));
        if (settingsFail)
            QVERIFY(blockFile(run.settings.file()));
        run.progress.toggleGoal("s003", "s003:mirror"); // a pending write the close flushes

        QSignalSpy finished(&run.app, &KivelleApp::finished);
        run.window()->close();
        QTRY_COMPARE(finished.count(), 1);
        QVERIFY(!run.window()->isVisible());
        QCOMPARE(run.progress.hasSaveError(), progressFails);
    }

    // Restart and update: with the setup program in place it starts and the
    // window goes; without it the notice says so and the program downloads
    // it again; while the progress cannot be saved nothing starts, the
    // save-failure notice shows and nothing is downloaded.
    void restart_and_update_data()
    {
        QTest::addColumn<UpdateService::LaunchResult>("outcome");
        QTest::newRow("setup program started") << UpdateService::LaunchResult::started;
        QTest::newRow("setup program missing") << UpdateService::LaunchResult::missing;
        QTest::newRow("progress not saved") << UpdateService::LaunchResult::notSaved;
    }

    void restart_and_update()
    {
        QFETCH(UpdateService::LaunchResult, outcome);
        Run run(true);
        QVERIFY(run.ok);
        QVERIFY(test::finish(run.updates->checkProgram()));
        QCOMPARE(run.updates->programState(), UpdateService::UpdateState::ready);
        QVERIFY(run.controller()->programReady());
        const QString installer = run.updates->installer().value_or(QString());
        if (outcome == UpdateService::LaunchResult::missing)
            QVERIFY(QFile::remove(installer));
        if (outcome == UpdateService::LaunchResult::notSaved) {
            QVERIFY(blockFile(run.progress.file() + QStringLiteral(".tmp")));
            run.progress.toggleGoal("s003", "s003:mirror"); // an edit that cannot be written
        }
        const int queries = run.releaseQueries();

        QSignalSpy finished(&run.app, &KivelleApp::finished);
        NoticeQueue* notices = run.controller()->notices();
        run.controller()->restartAndUpdate();
        switch (outcome) {
        case UpdateService::LaunchResult::started:
            QTRY_COMPARE(finished.count(), 1);
            QVERIFY(!run.window()->isVisible());
            QCOMPARE(run.launched, QStringList { installer });
            return;
        case UpdateService::LaunchResult::missing:
            QTRY_COMPARE(notices->text(), QStringLiteral("Установщик не найден — скачаем заново"));
            QTRY_VERIFY(QFileInfo::exists(installer));
            QCOMPARE(run.releaseQueries(), queries + 1);
            break;
        case UpdateService::LaunchResult::notSaved:
            QTRY_VERIFY(notices->text().startsWith(QStringLiteral("Не удаётся сохранить прогресс.")));
            QTest::qWait(200);
            QCOMPARE(run.releaseQueries(), queries);
            QVERIFY(QFileInfo::exists(installer));
            break;
        }
        QVERIFY(run.launched.isEmpty());
        QCOMPARE(finished.count(), 0);
        QVERIFY(run.window()->isVisible());
    }
};

QTEST_MAIN(TestShellWindow)
#include "tst_shell_window.moc"
