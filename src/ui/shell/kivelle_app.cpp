#include "ui/shell/kivelle_app.h"

#include "app/errors.h"
#include "app/log.h"
#include "app/settings_store.h"
#include "app/startup_log.h"
#include "progress/progress_store.h"
#include "ui/app_scope.h"
#include "ui/shell/frame_log.h"
#include "ui/shell/shell_controller.h"
#include "ui/theme.h"
#include "ui/ui_setup.h"

#include <QCloseEvent>
#include <QCoroSignal>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>

#include <memory>

namespace kivelle {

QRect initialWindowBounds(const std::optional<QRect>& saved, const QRect& screen)
{
    if (saved)
        return *saved;
    QRect bounds(QPoint(), KivelleApp::kDefaultSize);
    bounds.moveCenter(screen.center());
    return bounds;
}

namespace {

const QUrl& mainWindowUrl()
{
    static const QUrl url(QStringLiteral("qrc:/qt/qml/Kivelle/Shell/MainWindow.qml"));
    return url;
}

// For the start-up log: the first frame, then the moment when no picture
// of the window is still loading (the covers on the first screen decoded or
// found missing). Pictures are looked for only while the log is kept.
void logCoversDecoded(QQuickWindow* window);

void logFirstFrames(QQuickWindow* window)
{
    // Direct connections: the window may swap on its render thread.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [window] {
            startup_log::step("first frame");
            QMetaObject::invokeMethod(
                window, [window] { logCoversDecoded(window); }, Qt::QueuedConnection);
        },
        static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::SingleShotConnection));
}

void logCoversDecoded(QQuickWindow* window)
{
    auto* poll = new QTimer(window);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, window, [window, poll] {
        QList<QQuickItem*> items { window->contentItem() };
        bool loading = false;
        while (!items.isEmpty() && !loading) {
            QQuickItem* item = items.takeLast();
            loading = item->inherits("QQuickImageBase") && item->property("status").toInt() == 2; // Loading
            items += item->childItems();
        }
        if (!loading) {
            poll->stop();
            poll->deleteLater();
            // The frame that shows them.
            QObject::connect(
                window, &QQuickWindow::frameSwapped, window, [] { startup_log::step("covers decoded"); },
                static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::SingleShotConnection));
            window->update();
        }
    });
    poll->start();
}

const QUrl& shellUrl()
{
    static const QUrl url(QStringLiteral("qrc:/qt/qml/Kivelle/Shell/Shell.qml"));
    return url;
}

// Loading the OpenGL driver is the largest single step of a window's start
// where the driver rasterises in software: its libraries are big and linked
// at load. The first window does it on this thread, inside its constructor,
// when it asks the platform whether OpenGL may run off this thread (the
// platform answers by making a trial context, once per process). Asked first
// on a worker, the question loads the driver there while this thread goes
// on, and the window later finds the answer made. Until the worker is joined
// nothing on this thread touches OpenGL. Other graphics APIs are left to the
// window.
std::jthread loadGraphicsDriver()
{
    if (QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL)
        return {};
    return std::jthread([] { QOpenGLContext::supportsThreadedOpenGL(); });
}

} // namespace

KivelleApp::KivelleApp(FrameLog* frameLog, QObject* parent)
    : QObject(parent)
    , m_frameLog(frameLog)
    , m_driverLoad(loadGraphicsDriver())
{ }

KivelleApp::~KivelleApp()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

void KivelleApp::prepare()
{
    if (m_windowComponent || m_window)
        return;
    setUpEngine(m_engine);
    startup_log::step("engine");
    // Compiled on the engine's loader thread while this thread goes on with
    // the stores. The engine keeps the compiled types while the components
    // hold them, so that show() only makes the objects.
    m_shellComponent = std::make_unique<QQmlComponent>(&m_engine, shellUrl(), QQmlComponent::Asynchronous);
    m_windowComponent
        = std::make_unique<QQmlComponent>(&m_engine, mainWindowUrl(), QQmlComponent::Asynchronous);
}

QCoro::Task<> KivelleApp::compiled()
{
    for (QQmlComponent* component : { m_shellComponent.get(), m_windowComponent.get() }) {
        if (component && component->isLoading()) {
            auto changed = qCoro(component, &QQmlComponent::statusChanged);
            co_await std::move(changed);
        }
    }
}

QObject* KivelleApp::make(std::unique_ptr<QQmlComponent>& component)
{
    // One still compiling is asked for again synchronously: the engine then
    // waits for the compile under way.
    if (component->isLoading())
        component = std::make_unique<QQmlComponent>(&m_engine, component->url());
    QObject* object = component->create();
    if (!object)
        qCWarning(lcKivelle).noquote() << component->url().toString() << component->errorString();
    component.reset();
    return object;
}

bool KivelleApp::show(AppScope* scope)
{
    if (m_scope || !scope)
        return false;
    m_scope = scope;
    prepare();

    // The saved theme is in place before anything is made: the change
    // animation is for the user's changes, not for the start.
    const int themeType = qmlTypeId("Kivelle.Ui", 1, 0, "Theme");
    Theme* theme = themeType >= 0 ? m_engine.singletonInstance<Theme*>(themeType) : nullptr;
    if (theme) {
        theme->setModeAtOnce(m_scope->settings()->theme());
        theme->setIconFamily(m_iconFamily);
    }

    std::unique_ptr<QObject> made(make(m_shellComponent));
    auto* shell = qobject_cast<QQuickItem*>(made.get());
    startup_log::step("pages created");
    if (m_driverLoad.joinable())
        m_driverLoad.join();
    startup_log::step("graphics driver");
    if (!shell) {
        m_windowComponent.reset();
        return false;
    }
    QObject* window = make(m_windowComponent);
    m_window.reset(qobject_cast<QQuickWindow*>(window));
    if (!m_window) {
        delete window;
        return false;
    }
    // As QML parents a window's items: the window owns the shell.
    made.release()->setParent(m_window.get());
    shell->setParentItem(m_window->contentItem());
    if (m_frameLog)
        m_frameLog->attach(m_window.get());
    startup_log::step("window created");
    if (startup_log::enabled())
        logFirstFrames(m_window.get());
    m_window->installEventFilter(this);
    if (auto* controller = shell->property("controller").value<ShellController*>())
        connectCommands(controller);

    // Qt's own file dialogs (where the platform has no native ones) are light
    // in both themes, as a system dialog would be, with readable chosen rows.
    // They cache their colours when first made, so they do not follow a
    // theme change.
    QGuiApplication::setPalette(controlsPalette(Palette::light()));
    m_window->setFlags(m_window->flags() | Qt::Window | Qt::FramelessWindowHint);
    m_window->setMinimumSize(kMinimumSize);
    // The page colour, shown where the shell has not drawn yet.
    if (theme) {
        m_window->setColor(theme->pal().bg());
        connect(theme, &Theme::palChanged, m_window.get(),
            [window = m_window.get(), theme] { window->setColor(theme->pal().bg()); });
    }
    m_window->setTitle(QStringLiteral("Kivelle"));
    const QScreen* screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
    const std::optional<QRectF> saved = m_scope->settings()->window();
    const QRect bounds = initialWindowBounds(
        saved ? std::optional<QRect>(saved->toRect()) : std::nullopt, screen->availableGeometry());
    m_window->setGeometry(bounds);
    m_window->show();
    m_window->requestActivate();
    return true;
}

void KivelleApp::connectCommands(ShellController* controller)
{
    connect(controller, &ShellController::closeRequested, this, [this] { close(); });
    connect(controller, &ShellController::minimizeRequested, this, [this] {
        if (m_window)
            m_window->showMinimized();
    });
    connect(controller, &ShellController::maximizeToggleRequested, this, [this] {
        if (!m_window)
            return;
        if (m_window->windowStates() & Qt::WindowMaximized)
            m_window->showNormal();
        else
            m_window->showMaximized();
    });
    connect(controller, &ShellController::quitRequested, this, &KivelleApp::destroyWindow);
}

bool KivelleApp::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window.get() && event->type() == QEvent::Close) {
        event->ignore();
        if (!m_closing)
            close();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

QCoro::Task<> KivelleApp::close()
{
    if (m_closing || !m_window)
        co_return;
    m_closing = true;
    QPointer<KivelleApp> self = this;
    std::exception_ptr failure;
    try {
        co_await m_scope->progress()->flush();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    try {
        if (m_window) {
            const Qt::WindowStates states = m_window->windowStates();
            if (!(states & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
                m_scope->settings()->setWindow(QRectF(m_window->geometry()));
        }
        co_await m_scope->settings()->save();
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (!self)
        co_return;
    destroyWindow();
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            qCWarning(lcKivelle).noquote() << QStringLiteral("программа: ") + describe(error);
        }
    }
}

void KivelleApp::destroyWindow()
{
    if (m_window) {
        m_window->removeEventFilter(this);
        m_window->hide();
        m_window->destroy();
    }
    Q_EMIT finished();
}

} // namespace kivelle
