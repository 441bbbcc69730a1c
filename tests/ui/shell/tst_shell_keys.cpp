#include "support/temp_stores.h"
#include "ui/nav/nav_controller.h"
#include "ui/shell/kivelle_app.h"
#include "ui/ui_setup.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace kivelle;

namespace {

// The real window over stores on a temporary data directory.
struct Run : test::TempStores {
    Run() { ok = ok && app.show(scope.get()) && QTest::qWaitForWindowActive(app.window()); }

    QQuickWindow* window() const { return app.window(); }
    QObject* palette() const { return window()->findChild<QObject*>(QStringLiteral("searchPalette")); }
    bool paletteShown() const
    {
        const QObject* popup = palette();
        return popup && popup->property("visible").toBool();
    }
    QQuickItem* shell() const { return window()->contentItem()->childItems().value(0); }
    NavController* nav() const
    {
        return shell() ? shell()->property("nav").value<NavController*>() : nullptr;
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window(), key, modifiers);
    }

    // Members of the derived type go first: the window before the stores it shows.
    KivelleApp app { nullptr };
};

} // namespace

class TestShellKeys : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUpUi(*qGuiApp); }

    // The shell has the focus from the start: the shortcuts work without a
    // click. While the palette is open its keys are its own: Escape closes it
    // and the shell's shortcuts do not act. One window per process: as in the
    // program, the controls the palette is made of load only when it first
    // opens, after the shell's shortcuts are in place.
    void shortcutsAndThePalette()
    {
        Run run;
        QVERIFY(run.ok);
        QVERIFY(run.nav());
        QTRY_VERIFY(run.shell()->hasActiveFocus());
        run.key(Qt::Key_3, Qt::ControlModifier);
        QCOMPARE(run.nav()->section(), NavController::Section::Stats);

        run.key(Qt::Key_K, Qt::ControlModifier);
        QTRY_VERIFY(run.paletteShown());
        QTRY_VERIFY(run.window()->activeFocusItem() != run.window()->contentItem());
        run.key(Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(run.nav()->section(), NavController::Section::Stats);
        run.key(Qt::Key_Escape);
        QTRY_VERIFY(!run.paletteShown());

        // Closed, the shortcuts are back.
        run.key(Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(run.nav()->section(), NavController::Section::Decks);
        run.key(Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(run.paletteShown());
    }
};

QTEST_MAIN(TestShellKeys)
#include "tst_shell_keys.moc"
