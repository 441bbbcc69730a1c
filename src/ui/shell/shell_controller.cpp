/*
 * Turns what the stores report into notices, and the user's requests into calls on the stores or
 * signals for the window and the view. attach() stores the scope and subscribes to its update
 * service and progress store, whose signals then drive the slots here. The two coroutines run
 * without being awaited, so each keeps a guarded pointer to the controller and tests it before
 * touching members after a wait. A debug route asking for search only sets a flag that
 * firstFrame() reads, so startDebugDrivers() has to run before it.
 */
#include "ui/shell/shell_controller.h"

#include "app/errors.h"
#include "app/log.h"
#include "app/settings_store.h"
#include "app/version.h"
#include "progress/progress_store.h"
#include "ui/app_scope.h"
#include "ui/changelog_model.h"
#include "updates/changelog.h"
#include "updates/update_service.h"

namespace kivelle {

DebugRoute DebugRoute::parse(const QString& value)
{
    // Cuts at the first colon only: "deck:a:b" gives head "deck" and rest "a:b", while "stats"
    // gives head "stats" and an empty rest.
    const qsizetype colon = value.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return { value, {} };
    return { value.left(colon), value.mid(colon + 1) };
}

bool DebugRoute::apply(NavController& nav) const
{
    using Section = NavController::Section;
    // Only "search" answers true, and it navigates nowhere; an unknown head leaves the navigation
    // alone and answers false.
    if (head == QLatin1String("story"))
        nav.openStory(rest);
    else if (head == QLatin1String("deck"))
        nav.openDeck(rest);
    else if (head == QLatin1String("decks"))
        nav.go(Section::Decks);
    else if (head == QLatin1String("stats"))
        nav.go(Section::Stats);
    else if (head == QLatin1String("settings"))
        nav.go(Section::Settings);
    else if (head == QLatin1String("search"))
        return true;
    return false;
}

void debugCycleStep(NavController& nav, int firing)
{
    using Section = NavController::Section;
    // The order matters: step 2 goes back from the story that step 1 opened. Firing 8 leaves
    // remainder 2 and is such a step back.
    switch (firing % 6) {
    case 0:
        nav.go(Section::Stories);
        break;
    case 1:
        nav.openStory(QStringLiteral("s027"));
        break;
    case 2:
        nav.back();
        break;
    case 3:
        nav.go(Section::Decks);
        break;
    case 4:
        nav.go(Section::Stats);
        break;
    case 5:
        nav.go(Section::Settings);
        break;
    }
}

QString catalogUpdatedText(const QString& description, const QStringList& finishedTitles)
{
    QString text = QStringLiteral("Каталог обновлён: ") + description;
    if (!finishedTitles.isEmpty()) {
        text += QLatin1Char('\n')
            + QStringLiteral("Истории завершились — бейджи сняты, их нужно получить заново: ")
            + finishedTitles.join(QStringLiteral(", "));
    }
    return text;
}

ShellController::ShellController(QObject* parent)
    : QObject(parent)
{
    m_debugCycle.setInterval(kDebugCycleMs);
    // The counter is read before it grows, so the first firing is step 0; the timer stays idle
    // until startDebugDrivers() starts it.
    connect(&m_debugCycle, &QTimer::timeout, this, [this] { debugCycleStep(m_nav, m_debugFirings++); });
}

ShellController::~ShellController() = default;

AppScope* ShellController::scope() const
{
    return m_scope;
}

void ShellController::attach(AppScope* scope)
{
    // A second scope would connect the slots twice or mix two sets of stores; a null one is
    // ignored and leaves room for a real one later.
    if (m_scope || !scope)
        return;
    m_scope = scope;
    if (scope->updates()) {
        connect(scope->updates(), &UpdateService::lastCatalogDiffChanged, this,
            &ShellController::onCatalogUpdated);
        connect(scope->updates(), &UpdateService::changed, this, &ShellController::updatesChanged);
    }
    connect(scope->progress(), &ProgressStore::changed, this, &ShellController::onSaveState);
    connect(scope->progress(), &ProgressStore::saveErrorChanged, this, &ShellController::onSaveState);
    Q_EMIT scopeChanged();
}

bool ShellController::isInTextField(QQuickItem* item)
{
    // The nearest text item decides: a read-only one answers false even inside an editable one,
    // and a null item skips the loop. Matching by class name avoids Qt's private headers and also
    // covers derived controls.
    for (; item; item = item->parentItem()) {
        if (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"))
            return !item->property("readOnly").toBool();
    }
    return false;
}

void ShellController::restartAndUpdate()
{
    // The dropped task does not stop the work: QCoro starts a coroutine at once and lets it finish
    // on its own.
    runRestartAndUpdate();
}

QCoro::Task<> ShellController::runRestartAndUpdate()
{
    if (!m_scope || !m_scope->updates())
        co_return;
    QPointer<ShellController> self = this;
    QPointer<AppScope> scope = m_scope;
    using LaunchResult = UpdateService::LaunchResult;
    // Stays in place when the launch throws, so an exception is handled like a missing installer.
    LaunchResult result = LaunchResult::missing;
    try {
        result = co_await scope->updates()->launchInstaller();
    } catch (const std::exception& error) {
        qCWarning(lcKivelle).noquote() << QStringLiteral("программа: ") + describe(error);
    }
    if (!self || !scope)
        co_return;
    switch (result) {
    case LaunchResult::started:
        Q_EMIT quitRequested();
        break;
    case LaunchResult::notSaved:
        // Nothing was started; the user is told why and no new download starts.
        showSaveFailure();
        break;
    case LaunchResult::notStarted:
        // The verified file is there: a new download would not help, and the
        // restart stays on offer.
        m_notices.show(kInstallerNotStarted, NoticeQueue::kDefaultMs);
        break;
    case LaunchResult::missing:
        m_notices.show(QStringLiteral("Установщик не найден — скачаем заново"), NoticeQueue::kDefaultMs);
        scope->updates()->checkProgram();
        break;
    }
}

bool ShellController::programReady() const
{
    return m_scope && m_scope->updates()
        && m_scope->updates()->programState() == UpdateService::UpdateState::ready;
}

QString ShellController::releaseVersion() const
{
    return m_scope && m_scope->updates() ? m_scope->updates()->programVersion() : QString();
}

void ShellController::startDebugDrivers()
{
    if (qEnvironmentVariable("KIVELLE_DEBUG_CYCLE") == QLatin1String("1"))
        m_debugCycle.start();
    if (qEnvironmentVariableIsSet("KIVELLE_DEBUG_ROUTE")) {
        const QString value = qEnvironmentVariable("KIVELLE_DEBUG_ROUTE");
        if (DebugRoute::parse(value).apply(m_nav))
            m_openSearchAfterFirstFrame = true;
        qCDebug(lcKivelle).noquote() << "debug route:" << value;
    }
}

void ShellController::firstFrame()
{
    if (m_firstFrameDone)
        return;
    // Set even without a scope, so the start-up notice and the what's-new check are then skipped
    // for good.
    m_firstFrameDone = true;
    if (m_scope) {
        if (const QString notice = m_scope->progress()->notice(); !notice.isEmpty())
            m_notices.show(notice, kStartupNoticeMs);
        showWhatsNewAfterUpdate();
    }
    if (m_openSearchAfterFirstFrame)
        Q_EMIT searchRequested();
}

void ShellController::undo()
{
    if (!m_scope || !m_scope->progress()->canUndo())
        return;
    const std::optional<QString> label = m_scope->progress()->undo();
    m_notices.replace({ QStringLiteral("Отменено: ") + label.value_or(QString()), kUndoMs, {}, {} });
}

void ShellController::onSaveState()
{
    if (!m_scope)
        return;
    // update() must see successes too, since they re-arm it: the states failing, failing, saved,
    // failing show the notice at the first and the fourth.
    if (m_saveFailure.update(m_scope->progress()->hasSaveError())) {
        showSaveFailure();
    }
}

// A restart refused because of unsaved progress comes here directly, past the watch, so it is
// explained on each attempt.
void ShellController::showSaveFailure()
{
    m_notices.show(QStringLiteral("Не удаётся сохранить прогресс. Проверьте место на диске и доступ к папке "
                                  "данных; повторю при следующем изменении."),
        kSaveFailureMs);
}

void ShellController::onCatalogUpdated()
{
    if (!m_scope)
        return;
    const auto diff = m_scope->updates()->lastCatalogDiff();
    if (!diff)
        return;
    ProgressStore* progress = m_scope->progress();
    // Taken before the notice is shown and handed to undo() by its button, so undo() gets the mark
    // of this moment and not of the click.
    const auto mark = progress->undoMark();
    const QString text = catalogUpdatedText(diff->describe(), diff->finishedStories);
    if (diff->finishedStories.isEmpty()) {
        m_notices.show(text, kCatalogUpdatedMs);
        return;
    }
    // The notice can outlive the store, so its button holds a guarded pointer and does nothing
    // once the store is gone.
    QPointer<ProgressStore> store = progress;
    m_notices.show({ text, 0, QStringLiteral("Отменить"), [store, mark] {
                        if (store)
                            store->undo(mark);
                    } });
}

QCoro::Task<> ShellController::showWhatsNewAfterUpdate()
{
    QPointer<ShellController> self = this;
    SettingsStore* settings = m_scope->settings();
    const QString current = QString::fromLatin1(kProgramVersion);
    const std::optional<QString> last = settings->lastSeenVersion();
    // An empty optional never equals a string, so a start with no stored version goes on to record
    // the current one, and ends there without a dialog.
    if (last == current)
        co_return;
    // Stored before the changelog is read: a failure there never brings the
    // dialog back at the next start.
    settings->setLastSeenVersion(current);
    co_await settings->save();
    if (!last)
        co_return;
    try {
        const QList<ChangelogEntry> all = co_await loadChangelog();
        // The value in last was read before the stored version was overwritten, so it still names
        // the previous one.
        const QList<ChangelogEntry> entries = changelogSince(all, *last);
        const bool anything = std::any_of(
            entries.begin(), entries.end(), [](const ChangelogEntry& e) { return !e.isEmpty(); });
        if (!anything || !self)
            co_return;
        qCDebug(lcKivelle).noquote() << "what's new shown:" << entries.size() << "entries";
        Q_EMIT whatsNewRequested(
            changelogToVariant(entries), QStringLiteral("Что нового в Kivelle ") + current);
    } catch (const std::exception& error) {
        qCWarning(lcKivelle).noquote() << QStringLiteral("что нового: ") + describe(error);
    }
}

} // namespace kivelle
