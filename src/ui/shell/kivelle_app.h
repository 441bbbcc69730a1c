#pragma once

#include <QObject>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QRect>

#include <QCoroTask>

#include <memory>
#include <optional>

class QQmlComponent;
class QQuickItem;
class QQuickWindow;

namespace kivelle {

class AppScope;
class FrameLog;

// Where the window opens: exactly at the saved bounds, or 1360 × 860 centred
// on the screen's available area.
QRect initialWindowBounds(const std::optional<QRect>& saved, const QRect& screen);

// The application's root: loads the window with the shell, places it, and
// runs the orderly close. The window's close request (its close button, the
// system's close command) never closes it at once: the progress is flushed,
// the bounds stored unless maximised or minimised, the settings saved, and
// only then is the window destroyed, whichever step failed.
class KivelleApp : public QObject {
    Q_OBJECT

public:
    static constexpr QSize kDefaultSize { 1360, 860 };
    static constexpr QSize kMinimumSize { 1000, 660 };

    explicit KivelleApp(FrameLog* frameLog, QObject* parent = nullptr);
    ~KivelleApp() override;

    // Sets up the QML engine and compiles the shell's QML, making no object:
    // it needs neither the stores nor the fonts, so it may run while they load.
    void prepare();
    // Makes the shell over the loaded stores, before the window exists (so
    // that this may run while the graphics stack comes up), with the saved
    // theme already in place; false when it cannot be made.
    bool makeShell(AppScope* scope);
    // Makes the window around the shell, places and shows it; false when
    // there is no shell.
    bool show();
    QQuickWindow* window() const { return m_window.get(); }

    // The close sequence; the window is gone when it finishes.
    QCoro::Task<> close();

Q_SIGNALS:
    // The window has been destroyed: the program ends.
    void finished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void destroyWindow();
    QRect windowBounds() const;

    AppScope* m_scope = nullptr;
    FrameLog* m_frameLog;
    QQmlApplicationEngine m_engine;
    // Hold the compiled shell and window until they are made.
    std::unique_ptr<QQmlComponent> m_component;
    std::unique_ptr<QQmlComponent> m_windowComponent;
    // The shell goes before the window, both before the engine.
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QQuickItem> m_shell;
    bool m_closing = false;
};

} // namespace kivelle
