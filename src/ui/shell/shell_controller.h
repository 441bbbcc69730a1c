#pragma once

#include "ui/nav/nav_controller.h"
#include "ui/notice_queue.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

namespace kivelle {

class AppScope;

// What a KIVELLE_DEBUG_ROUTE value asks for: it is split at the first ":".
struct DebugRoute {
    QString head;
    QString rest; // may itself hold ":"; empty without one

    static DebugRoute parse(const QString& value);
    // Navigates as the route says; answers whether the search palette is
    // to be opened (after the first frame).
    bool apply(NavController& nav) const;
};

// The navigation step of the n-th firing of the debug cycle.
void debugCycleStep(NavController& nav, int firing);

// The save-failure notice is shown once when writes start failing, not again
// while they keep failing, and again after a success and a new failure.
class SaveFailureWatch {
public:
    // Answers whether to show the notice now.
    bool update(bool failing)
    {
        const bool show = failing && !m_shown;
        m_shown = failing;
        return show;
    }

private:
    bool m_shown = false;
};

// The text of the catalog-updated notice.
QString catalogUpdatedText(const QString& description, const QStringList& finishedTitles);

// The shell's state: where the user is, the notices, the listeners of the
// stores, the what's-new check and the debugging drivers. The shell view
// makes one, hands it the application scope and binds its pieces. What the
// shell asks of the window (close, minimise, maximise, end after the
// installer started) are signals; the application connects to them.
class ShellController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("ui/app_scope.h")
    // The stores it listens to; set once, later values are ignored.
    Q_PROPERTY(kivelle::AppScope* scope READ scope WRITE attach NOTIFY scopeChanged)
    Q_PROPERTY(kivelle::NavController* nav READ nav CONSTANT)
    Q_PROPERTY(kivelle::NoticeQueue* notices READ notices CONSTANT)
    // A downloaded program version waits to be installed.
    Q_PROPERTY(bool programReady READ programReady NOTIFY updatesChanged)
    // The version of the program release found, or empty.
    Q_PROPERTY(QString releaseVersion READ releaseVersion NOTIFY updatesChanged)

public:
    static constexpr int kStartupNoticeMs = 15000;
    static constexpr int kSaveFailureMs = 12000;
    static constexpr int kUndoMs = 2000;
    static constexpr int kCatalogUpdatedMs = 5000;
    static constexpr int kDebugCycleMs = 700;
    // The setup program is in place but the system did not start it.
    static inline const QString kInstallerNotStarted
        = QStringLiteral("Не удалось запустить установщик — попробуйте ещё раз");

    explicit ShellController(QObject* parent = nullptr);
    ~ShellController() override;

    NavController* nav() { return &m_nav; }
    NoticeQueue* notices() { return &m_notices; }
    bool programReady() const;
    QString releaseVersion() const;

    AppScope* scope() const;
    // Subscribes to the stores of the scope; later calls do nothing.
    void attach(AppScope* scope);

    // Whether the item is an editable text or lies inside one.
    Q_INVOKABLE static bool isInTextField(QQuickItem* item);

    // Starts the downloaded setup program and asks to end the program
    // (quitRequested); when the setup program is gone, says so and downloads
    // it again.
    Q_INVOKABLE void restartAndUpdate();

    // Ctrl+Z: undoes the newest edit and tells which.
    Q_INVOKABLE void undo();
    // Run once after the first frame: the start-up notice, what's-new and the
    // debug route's palette.
    Q_INVOKABLE void firstFrame();
    // Starts the debug drivers named by the environment.
    Q_INVOKABLE void startDebugDrivers();

Q_SIGNALS:
    void scopeChanged();
    // The shell opens the search palette.
    void searchRequested();
    void updatesChanged();
    // The shell shows the what's-new dialog with these entries (a list of
    // ChangelogEntry values) and this title.
    void whatsNewRequested(const QVariantList& entries, const QString& title);

    // Asked of the window by the title bar: the orderly close (as the
    // system's close command), minimise, and maximise or restore.
    void closeRequested();
    void minimizeRequested();
    void maximizeToggleRequested();
    // The setup program has started: the window goes at once, without the
    // close sequence (the progress is already flushed and backed up).
    void quitRequested();

private:
    void onSaveState();
    void showSaveFailure();
    void onCatalogUpdated();
    QCoro::Task<> showWhatsNewAfterUpdate();
    QCoro::Task<> runRestartAndUpdate();

    NavController m_nav;
    NoticeQueue m_notices;
    QPointer<AppScope> m_scope;
    SaveFailureWatch m_saveFailure;
    bool m_openSearchAfterFirstFrame = false;
    bool m_firstFrameDone = false;
    QTimer m_debugCycle;
    int m_debugFirings = 0;
};

} // namespace kivelle
