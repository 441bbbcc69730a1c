/*
 * Checks the notices raised by undo and the what's-new request made after the first frame, without
 * a window. Each test builds its own stores and attaches a controller to them, then drives the
 * controller directly. Results are read from the notice queue, the settings and a signal spy.
 */
#include "support/temp_stores.h"
#include "ui/shell/shell_controller.h"

#include <QSignalSpy>
#include <QTest>

using namespace kivelle;

namespace {

// The stores of a run and the shell's state over them.
struct Fixture : test::TempStores {
    explicit Fixture(const std::optional<QString>& lastSeen = QStringLiteral("0.1.8+1"))
        : TempStores(lastSeen)
    {
        controller.attach(scope.get());
    }

    // Destroyed before the stores in the base, which it is attached to.
    ShellController controller;
};

} // namespace

class TestShellNotices : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void undo_tells_what_was_undone()
    {
        Fixture run;
        QVERIFY(run.ok);
        NoticeQueue& notices = *run.controller.notices();
        run.controller.undo(); // nothing to undo: no notice
        QVERIFY(!notices.showing());

        notices.show("долгое уведомление", 15000);
        notices.show("ещё одно", 15000);
        // The only edit of this run, so one undo empties the history.
        run.progress.toggleGoal("s003", "s003:mirror");
        run.controller.undo();
        // The one before is hidden at once, and the undo notice does not
        // wait behind the other.
        QCOMPARE(notices.text(), QStringLiteral("Отменено: Отмечено"));
        QVERIFY(!run.progress.canUndo());
        // Dismissing the undo notice brings up the one still queued; the long one does not return.
        notices.dismiss();
        QCOMPARE(notices.text(), QStringLiteral("ещё одно"));
    }

    void whats_new_once_per_version_data()
    {
        QTest::addColumn<QString>("lastSeen"); // empty: never set
        QTest::addColumn<bool>("shown");
        QTest::newRow("first start records the version") << "" << false;
        QTest::newRow("same version") << "0.1.8+1" << false;
        QTest::newRow("after an update") << "0.1.7" << true;
    }

    void whats_new_once_per_version()
    {
        QFETCH(QString, lastSeen);
        QFETCH(bool, shown);
        // An empty column becomes nullopt, which also overrides the fixture's default version.
        Fixture run(lastSeen.isEmpty() ? std::nullopt : std::optional<QString>(lastSeen));
        QVERIFY(run.ok);
        // The spy has to exist before firstFrame(), or an early request would go uncounted.
        QSignalSpy requests(&run.controller, &ShellController::whatsNewRequested);
        run.controller.firstFrame();
        QTRY_COMPARE(run.settings.lastSeenVersion().value_or(QString()), QStringLiteral("0.1.8+1"));
        if (shown) {
            QTRY_COMPARE(requests.count(), 1);
            QCOMPARE(requests.at(0).at(1).toString(), QStringLiteral("Что нового в Kivelle 0.1.8+1"));
            QVERIFY(!requests.at(0).at(0).toList().isEmpty());
        } else {
            // With "same version" the stored value matches from the start, so the check above
            // passes at once; this pause gives a late request time to appear.
            QTest::qWait(50);
            QCOMPARE(requests.count(), 0);
        }
    }
};

QTEST_GUILESS_MAIN(TestShellNotices)
#include "tst_shell_notices.moc"
