#pragma once

#include <QObject>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QRect>

#include <QCoroTask>

#include <memory>
#include <optional>
#include <thread>

class QQmlComponent;
class QQuickWindow;

namespace kivelle {

class AppScope;
class FrameLog;
class ShellController;

// Where the window opens: exactly at the saved bounds, or 1360 × 860 centred
// on the screen's available area.
QRect initialWindowBounds(const std::optional<QRect>& saved, const QRect& screen);

// The application's root: loads the window with the shell, places it, carries
// out what the shell asks of the window (its controller's signals), and runs
// the orderly close. The window's close request (its close button, the
// system's close command) never closes it at once: the progress is flushed,
// the bounds stored unless maximised or minimised, the settings saved, and
// only then is the window destroyed, whichever step failed.
class KivelleApp : public QObject {
    Q_OBJECT

public:
    static constexpr QSize kDefaultSize { 1360, 860 };
    static constexpr QSize kMinimumSize { 1000, 660 };

    // Where Qt Quick draws with OpenGL, starts loading the graphics driver on
    // a worker at once; show() waits for it before it makes the window.
    explicit KivelleApp(FrameLog* frameLog, QObject* parent = nullptr);
    ~KivelleApp() override;

    // Sets up the QML engine and starts compiling the window's QML, making no
    // object: it needs neither the stores nor the fonts, so it runs while they
    // load.
    void prepare();
    // Finishes once the window's QML has compiled (or failed to); at once when
    // prepare() was not called. show() would wait for it all the same, but
    // blocking this thread.
    QCoro::Task<> compiled();
    // The family the icon font was registered under, for the theme; before
    // show().
    void setIconFamily(const QString& family) { m_iconFamily = family; }
    // Makes and shows the window over the loaded stores (prepares first when
    // prepare() was not called); false when it cannot be made. The shell is
    // made first and the window after it, so that the shell is made while the
    // graphics driver still loads.
    bool show(AppScope* scope);
    QQuickWindow* window() const { return m_window.get(); }

    // The close sequence; the window is gone when it finishes.
    QCoro::Task<> close();

Q_SIGNALS:
    // The window has been destroyed: the program ends.
    void finished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectCommands(ShellController* controller);
    void destroyWindow();
    QObject* make(std::unique_ptr<QQmlComponent>& component);

    AppScope* m_scope = nullptr;
    FrameLog* m_frameLog;
    QString m_iconFamily;
    // Started first, before the engine is set up.
    std::jthread m_driverLoad;
    QQmlApplicationEngine m_engine;
    // Hold the compiled window and shell between prepare() and show().
    std::unique_ptr<QQmlComponent> m_windowComponent;
    std::unique_ptr<QQmlComponent> m_shellComponent;
    // Declared after the engine: the window and the shell in it go first.
    std::unique_ptr<QQuickWindow> m_window;
    bool m_closing = false;
};

} // namespace kivelle
