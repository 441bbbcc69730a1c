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
// makes one and binds its pieces.
class ShellController : public QObject {
    Q_OBJECT
    QML_ELEMENT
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

    explicit ShellController(QObject* parent = nullptr);
    ~ShellController() override;

    NavController* nav() { return &m_nav; }
    NoticeQueue* notices() { return &m_notices; }
    bool programReady() const;
    QString releaseVersion() const;

    // Subscribes to the stores of the scope; later calls do nothing.
    void attach(AppScope* scope);
    Q_INVOKABLE void attach();

    // Whether the item is an editable text or lies inside one.
    Q_INVOKABLE static bool isInTextField(QQuickItem* item);

    // Starts the downloaded setup program and ends the program; when the
    // setup program is gone, says so and downloads it again.
    Q_INVOKABLE void restartAndUpdate();

    // Ctrl+Z: undoes the newest edit and tells which.
    Q_INVOKABLE void undo();
    // Run once after the first frame: the start-up notice, what's-new and the
    // debug route's palette.
    Q_INVOKABLE void firstFrame();
    // Starts the debug drivers named by the environment.
    Q_INVOKABLE void startDebugDrivers();

Q_SIGNALS:
    // The shell opens the search palette.
    void searchRequested();
    void updatesChanged();
    // The shell shows the what's-new dialog with these entries (a list of
    // ChangelogEntry values) and this title.
    void whatsNewRequested(const QVariantList& entries, const QString& title);

private:
    void onSaveState();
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
