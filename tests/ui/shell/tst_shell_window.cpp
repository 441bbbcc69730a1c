#include "loopback_server.h"
#include "publishing/release_publishing.h"
#include "support/find_item.h"
#include "support/temp_stores.h"
#include "ui/shell/kivelle_app.h"
#include "ui/shell/shell_controller.h"
#include "ui/ui_setup.h"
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

using test::findItem;

QPoint centreOf(QQuickItem* item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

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

    // A click on a notice reaches that notice only: "Отменить" undoes its
    // edit and the notice after it stays on screen; a click elsewhere on a
    // notice that waits for the user dismisses it.
    void a_click_reaches_only_its_notice()
    {
        Run run;
        QVERIFY(run.ok);
        NoticeQueue* notices = run.controller()->notices();
        QStringList acted;
        notices->show("долгое", 60000);
        notices->show({ "«Слот 1» удалено", 0, "Отменить", [&] { acted << "1"; } });
        notices->show({ "«Слот 2» удалено", 0, "Отменить", [&] { acted << "2"; } });
        notices->dismiss();
        QCOMPARE(notices->text(), QStringLiteral("«Слот 1» удалено"));
        QQuickItem* action = nullptr;
        QTRY_VERIFY((action = findItem(run.window()->contentItem(), "noticeAction")));
        QQuickItem* card = findItem(run.window()->contentItem(), "notice");
        QTRY_COMPARE(findItem(run.window()->contentItem(), "noticeBar")->opacity(), 1.0);

        QTest::mouseClick(run.window(), Qt::LeftButton, Qt::NoModifier, centreOf(action));
        QCOMPARE(acted, QStringList { "1" });
        QVERIFY(notices->showing());
        QCOMPARE(notices->text(), QStringLiteral("«Слот 2» удалено"));

        QTest::mouseClick(run.window(), Qt::LeftButton, Qt::NoModifier,
            card->mapToScene(QPointF(24, card->height() / 2)).toPoint());
        QVERIFY(!notices->showing());
        QCOMPARE(acted, QStringList { "1" });
    }

    // Any notice can be closed: its close button is reachable with Tab and
    // acts on Enter, Space or a click.
    void any_notice_closes_from_the_keyboard_data()
    {
        QTest::addColumn<QString>("actionText");
        QTest::addColumn<int>("key"); // 0: a click
        QTest::newRow("timed, Enter") << "" << int(Qt::Key_Return);
        QTest::newRow("timed, click") << "" << 0;
        QTest::newRow("with an action, Space") << "Отменить" << int(Qt::Key_Space);
    }
    void any_notice_closes_from_the_keyboard()
    {
        QFETCH(QString, actionText);
        QFETCH(int, key);
        Run run;
        QVERIFY(run.ok);
        NoticeQueue* notices = run.controller()->notices();
        int acted = 0;
        notices->show({ "Резервная копия создана", 60000, actionText, [&] { ++acted; } });
        QQuickItem* close = nullptr;
        QTRY_VERIFY((close = findItem(run.window()->contentItem(), "noticeClose")));
        QVERIFY(close->activeFocusOnTab());
        QCOMPARE(close->property("label").toString(), QStringLiteral("Закрыть уведомление"));
        if (key) {
            close->forceActiveFocus(Qt::TabFocusReason);
            QTRY_VERIFY(close->hasActiveFocus());
            QTest::keyClick(run.window(), Qt::Key(key));
        } else {
            QTRY_COMPARE(findItem(run.window()->contentItem(), "noticeBar")->opacity(), 1.0);
            QTest::mouseClick(run.window(), Qt::LeftButton, Qt::NoModifier, centreOf(close));
        }
        QVERIFY(!notices->showing());
        QCOMPARE(acted, 0);
    }

    // Restart and update: with the setup program in place it starts and the
    // window goes; without it the notice says so and the program downloads
    // it again; when the system does not start it (here a file that is no
    // program) the notice says that, and nothing is downloaded; while the
    // progress cannot be saved nothing starts, the save-failure notice shows
    // and nothing is downloaded.
    void restart_and_update_data()
    {
        QTest::addColumn<UpdateService::LaunchResult>("outcome");
        QTest::newRow("setup program started") << UpdateService::LaunchResult::started;
        QTest::newRow("setup program missing") << UpdateService::LaunchResult::missing;
        QTest::newRow("setup program does not start") << UpdateService::LaunchResult::notStarted;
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
        if (outcome == UpdateService::LaunchResult::notStarted) {
            run.updates->setLauncher([&run](const QString& program, const QStringList& arguments) {
                run.launched << program;
                return UpdateService::startDetached(program, arguments);
            });
        }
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
        case UpdateService::LaunchResult::notStarted:
            QTRY_COMPARE(notices->text(), ShellController::kInstallerNotStarted);
            QCOMPARE(notices->text(), QStringLiteral("Не удалось запустить установщик — попробуйте ещё раз"));
            QCOMPARE(run.launched, QStringList { installer });
            run.launched.clear();
            QTest::qWait(200);
            QCOMPARE(run.releaseQueries(), queries);
            QVERIFY(QFileInfo::exists(installer));
            QVERIFY(run.controller()->programReady()); // the restart stays on offer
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
