#include "app/settings_store.h"
#include "catalog/catalog_repository.h"
#include "progress/progress_store.h"
#include "ui/nav/nav_controller.h"
#include "ui/shell/app_scope.h"
#include "ui/shell/kivelle_app.h"
#include "ui/ui_setup.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <QCoroTask>

#include <memory>

using namespace kivelle;

namespace {

bool finish(QCoro::Task<> task)
{
    auto wrap = [](QCoro::Task<> t) -> QCoro::Task<bool> {
        try {
            co_await t;
            co_return true;
        } catch (...) {
            co_return false;
        }
    };
    return QCoro::waitFor(wrap(std::move(task)));
}

// The real window over stores on a temporary data directory.
struct Run {
    Run()
        : settings(dir.path())
        , repo(dir.path())
        , progress(dir.path())
    {
        settings.setLastSeenVersion(QStringLiteral("0.1.8+1"));
        ok = finish(repo.load()) && finish(progress.load());
        scope = std::make_unique<AppScope>(&repo, &progress, &settings, nullptr, dir.path());
        ok = ok && app.show(scope.get()) && QTest::qWaitForWindowActive(app.window());
    }

    QQuickWindow* window() const { return app.window(); }
    QObject* palette() const { return window()->findChild<QObject*>(QStringLiteral("searchPalette")); }
    bool paletteShown() const
    {
        const QObject* popup = palette();
        return popup && popup->property("visible").toBool();
    }
    QQuickItem* shell() const { return window()->contentItem()->childItems().value(0); }
    NavController* nav() const { return shell() ? shell()->property("nav").value<NavController*>() : nullptr; }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window(), key, modifiers);
    }

    QTemporaryDir dir;
    SettingsStore settings;
    CatalogRepository repo;
    ProgressStore progress;
    std::unique_ptr<AppScope> scope;
    // Declared last: the window goes before the stores it shows.
    KivelleApp app { nullptr };
    bool ok = false;
};

} // namespace

class TestShellKeys : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUpUi(*qGuiApp); }

    // The shell has the focus from the start: the shortcuts work without a click. While the palette
    // is open its keys are its own: Escape closes it and the shell's
    // shortcuts do not act. One window per process: as in the program, the
    // controls the palette is made of load only when it first opens, after
    // the shell's shortcuts are in place.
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
