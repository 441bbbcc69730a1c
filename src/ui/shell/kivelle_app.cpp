#include "ui/shell/kivelle_app.h"

#include "app/log.h"
#include "app/settings_store.h"
#include "progress/progress_store.h"
#include "ui/shell/app_scope.h"
#include "ui/shell/frame_log.h"
#include "ui/theme.h"
#include "ui/ui_setup.h"

#include <QCloseEvent>
#include <QCoroSignal>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QScreen>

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
    static const QUrl url(QStringLiteral("qrc:/qt/qml/Kivelle/Ui/shell/MainWindow.qml"));
    return url;
}

} // namespace

KivelleApp::KivelleApp(FrameLog* frameLog, QObject* parent)
    : QObject(parent)
    , m_frameLog(frameLog)
{ }

KivelleApp::~KivelleApp()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

void KivelleApp::prepare()
{
    if (m_component || m_window)
        return;
    setUpEngine(m_engine);
    // Compiled on the engine's loader thread while this thread goes on with
    // the stores. The engine keeps the compiled type while the component
    // holds it, so that show() only makes the objects.
    m_component = std::make_unique<QQmlComponent>(&m_engine, mainWindowUrl(), QQmlComponent::Asynchronous);
}

QCoro::Task<> KivelleApp::compiled()
{
    if (m_component && m_component->isLoading()) {
        auto changed = qCoro(m_component.get(), &QQmlComponent::statusChanged);
        co_await std::move(changed);
    }
}

bool KivelleApp::show(AppScope* scope)
{
    if (m_scope || !scope)
        return false;
    m_scope = scope;
    connect(m_scope, &AppScope::destroyWindowRequested, this, &KivelleApp::destroyWindow);
    prepare();

    // The saved theme is in place before anything is made: the change
    // animation is for the user's changes, not for the start.
    const int themeType = qmlTypeId("Kivelle.Ui", 1, 0, "Theme");
    if (auto* theme = themeType >= 0 ? m_engine.singletonInstance<Theme*>(themeType) : nullptr) {
        static_assert(int(SettingsStore::ThemeMode::system) == Theme::System
            && int(SettingsStore::ThemeMode::light) == Theme::Light
            && int(SettingsStore::ThemeMode::dark) == Theme::Dark);
        theme->setModeAtOnce(Theme::Mode(int(m_scope->settings()->theme())));
    }

    m_engine.load(mainWindowUrl());
    m_component.reset();
    const auto roots = m_engine.rootObjects();
    m_window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
    if (!m_window)
        return false;
    if (m_frameLog)
        m_frameLog->attach(m_window);
    m_window->installEventFilter(this);

    m_window->setFlags(m_window->flags() | Qt::Window | Qt::FramelessWindowHint);
    m_window->setMinimumSize(kMinimumSize);
    m_window->setColor(QColor::fromRgba(0xFF170B1D));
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

bool KivelleApp::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Close) {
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
            qCWarning(lcKivelle).noquote() << QStringLiteral("программа: ") + QString::fromUtf8(error.what());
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
