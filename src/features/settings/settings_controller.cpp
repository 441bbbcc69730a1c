/*
 * Serves the settings page: its texts, the theme switches, and the export, import and backup of
 * progress. Public actions start coroutines that await the store or a worker thread and report
 * through a toast and actionFinished. Questions go out by confirmRequested and come back through
 * answer(); an export keeps its bytes in m_exportBytes between saveRequested or saveTableRequested
 * and saveTo() or cancelSave(). The controller may be destroyed during a wait, so the coroutines
 * check a QPointer to it before they touch members again.
 */
#include "settings_controller.h"

#include "app/async.h"
#include "app/errors.h"
#include "app/files.h"
#include "app/settings_store.h"
#include "catalog/catalog.h"
#include "catalog/catalog_repository.h"
#include "progress/progress_csv.h"
#include "progress/progress_store.h"
#include "ui/notice_queue.h"
#include "ui/rewatch.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <QCoroSignal>

#include <algorithm>

namespace kivelle {

namespace {

// Pads to at least two digits: 7 gives "07", and 12 stays "12".
QString pad2(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString exportFileName(const QDate& date)
{
    return QStringLiteral("kivelle-") + QString::number(date.year()) + QLatin1Char('-') + pad2(date.month())
        + QLatin1Char('-') + pad2(date.day()) + QStringLiteral(".json");
}

QList<CatalogLink> catalogLinks(const CatalogSource& source)
{
    QList<CatalogLink> links { { QStringLiteral("Зарнеты в ВК"), source.vk },
        { QStringLiteral("Телеграм-канал"), source.telegram },
        { QStringLiteral("Таблица трекеров"), source.sheet } };
    // The fallback site is a fourth link only when the catalog names one. Its label is the domain,
    // or the whole address when no domain can be taken from it.
    if (!source.fallback.isEmpty()) {
        const QString domain = websiteDomain(source.fallback);
        links.append({ (domain.isEmpty() ? source.fallback : domain) + QStringLiteral(" (запасной)"),
            source.fallback });
    }
    return links;
}

SettingsController::SettingsController(QObject* parent)
    : ScreenModel(parent)
    , m_today([] { return QDate::currentDate(); })
    , m_tableMaker([](const Catalog& catalog, const Progress& progress) {
        // Runs on a worker thread in runExportTable(), so it works only on its arguments and must
        // not reach for the controller.
        return progressCsv(catalog, progress, csvSeparator(QLocale::system()));
    })
{
    // The list is asked for once the page has its progress store, and again
    // whenever the store makes a backup, wherever it was asked for (before
    // an update, say).
    connect(this, &ScreenModel::inputsChanged, this, [this] {
        // inputsChanged also comes when something other than the store has changed; without this
        // check each one would list the backups again and connect the signal a second time.
        if (m_listedFor == progress())
            return;
        // The former store must be let go, or its backups would still refresh a list that now
        // belongs to another store.
        if (m_listedFor)
            disconnect(
                m_listedFor, &ProgressStore::backupsChanged, this, &SettingsController::refreshBackups);
        m_listedFor = progress();
        if (m_listedFor)
            connect(m_listedFor, &ProgressStore::backupsChanged, this, &SettingsController::refreshBackups);
        refreshBackups();
    });
}

SettingsController::~SettingsController() = default;

void SettingsController::setSettings(SettingsStore* settings)
{
    // Nothing is emitted when rewatch() answers false. Otherwise both signals are needed: the
    // store property has changed, and so may have the theme and the motion setting read through
    // it.
    if (!rewatch(m_settings, settings, this, &SettingsStore::changed, &SettingsController::settingsChanged))
        return;
    Q_EMIT storesChanged();
    Q_EMIT settingsChanged();
}

void SettingsController::recompute()
{
    // Only the catalog section is computed from the stores; an edit of the
    // progress leaves it (and the focus on its links) as it is.
    std::shared_ptr<const Catalog> catalog = currentCatalog();
    // Compares the pointers, not the contents. m_shownCatalog is set before the signal, so a
    // listener that leads back here stops at this check.
    if (catalog == m_shownCatalog)
        return;
    m_shownCatalog = std::move(catalog);
    Q_EMIT catalogChanged();
}

void SettingsController::setNotices(NoticeQueue* notices)
{
    if (m_notices == notices)
        return;
    m_notices = notices;
    Q_EMIT storesChanged();
}

void SettingsController::setDataDir(const QString& dir)
{
    if (m_dataDir == dir)
        return;
    m_dataDir = dir;
    Q_EMIT textsChanged();
}

void SettingsController::setVersion(const QString& version)
{
    if (m_version == version)
        return;
    m_version = version;
    Q_EMIT textsChanged();
}

// ---- texts -------------------------------------------------------------------

QVariantList SettingsController::themes() const
{
    auto pill = [](const QString& label, const QString& icon, ThemeMode mode) {
        return QVariant::fromValue(ThemePill { label, icon, int(mode) });
    };
    return { pill(QStringLiteral("Ночная"), QStringLiteral("dark_mode"), ThemeMode::dark),
        pill(QStringLiteral("Дневная"), QStringLiteral("light_mode"), ThemeMode::light),
        pill(QStringLiteral("Как в Windows"), QStringLiteral("computer"), ThemeMode::system) };
}

int SettingsController::theme() const
{
    // Without a settings store the page shows the dark theme as chosen.
    return m_settings ? int(m_settings->theme()) : int(ThemeMode::dark);
}

bool SettingsController::reduceMotion() const
{
    return m_settings && m_settings->reduceMotion();
}

void SettingsController::setTheme(int theme)
{
    // The number comes from the page, so it is checked against the range from system to dark
    // before the cast; a number outside it changes nothing.
    if (m_settings && theme >= int(ThemeMode::system) && theme <= int(ThemeMode::dark))
        m_settings->setTheme(ThemeMode(theme));
}

void SettingsController::setReduceMotion(bool value)
{
    if (m_settings)
        m_settings->setReduceMotion(value);
}

QString SettingsController::progressNote() const
{
    return QStringLiteral("Хранится только на этом компьютере: ") + QDir::toNativeSeparators(m_dataDir);
}

QString SettingsController::catalogNote() const
{
    const auto catalog = currentCatalog();
    // Stays empty without a catalog or a recognisable domain, and the sentence then speaks of the
    // game's site in general.
    const QString domain = catalog ? websiteDomain(catalog->source().fallback) : QString();
    return QStringLiteral("Истории, ачивки, ЛЛ и колоды собраны по таблице сообщества «Зарнеты»; обложки "
                          "и портреты, которых там пока нет, — ")
        + (domain.isEmpty() ? QStringLiteral("с сайта игры") : QStringLiteral("с ") + domain)
        + QLatin1Char('.');
}

QString SettingsController::catalogLine() const
{
    const auto catalog = currentCatalog();
    if (!catalog)
        return {};
    // Only a repository that reports a downloaded catalog gives the first text; having no
    // repository counts as built in.
    const QString origin = repo() && repo()->origin() == CatalogOrigin::downloaded
        ? QStringLiteral("обновлён с сервера")
        : QStringLiteral("встроенный");
    return QStringLiteral("Версия ") + catalog->version() + QStringLiteral(" · ") + origin
        + QStringLiteral(" · историй ") + QString::number(catalog->stories().size())
        + QStringLiteral(", колод ") + QString::number(catalog->decks().size());
}

QVariantList SettingsController::links() const
{
    const auto catalog = currentCatalog();
    QVariantList list;
    // Without a catalog a default source stands in, so the three fixed labels are listed even
    // then.
    for (const CatalogLink& link : catalogLinks(catalog ? catalog->source() : CatalogSource {}))
        list.append(QVariant::fromValue(link));
    return list;
}

QString SettingsController::aboutTitle() const
{
    return QStringLiteral("Kivelle ") + m_version;
}

QString SettingsController::aboutText() const
{
    return QStringLiteral(
               "Неофициальный трекер прогресса для игроков «Клуба Романтики». Не связан с разработчиками "
               "игры "
               "и не подключается к игровому аккаунту. Картинки и списки целей — из открытой таблицы "
               "сообщества «Зарнеты».")
        + QLatin1Char('\n')
        + QStringLiteral(
            "Горячие клавиши: Ctrl+K — поиск, Ctrl+Z — отменить, Esc — назад, Ctrl+1/2/3 — разделы.")
        + QLatin1Char('\n')
        + QStringLiteral("Шрифты Playfair Display, Nunito и Marck Script — SIL Open Font License 1.1.");
}

QUrl SettingsController::startFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The system may name no documents folder, or one that doesn't exist; the dialog then starts
    // in the home folder.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return QUrl::fromLocalFile(folder);
}

// ---- actions -------------------------------------------------------------------

void SettingsController::toast(const QString& text)
{
    if (m_notices)
        m_notices->show(text);
}

// Asks the page a question and waits for answer(). The title, body and action are taken by value,
// because references could dangle once the coroutine is suspended.
QCoro::Task<bool> SettingsController::confirm(QString title, QString body, QString action)
{
    // One question at a time: a second action while one waits is dropped.
    if (m_asking)
        co_return false;
    QPointer<SettingsController> self(this);
    m_asking = true;
    m_answer.reset();
    Q_EMIT askingChanged();
    Q_EMIT confirmRequested(title, body, action);
    // A slot of either signal may have destroyed the controller.
    if (!self)
        co_return false;
    // The page may call answer() from within confirmRequested. The answered signal has then
    // already gone by, and waiting for it would never end, so the wait is skipped when m_answer is
    // set.
    if (!m_answer)
        co_await qCoro(this, &SettingsController::answered);
    if (!self)
        co_return false;
    const bool yes = m_answer.value_or(false);
    // Cleared before the signal, so a listener of askingChanged sees that no question is open and
    // can start the next one.
    m_asking = false;
    m_answer.reset();
    Q_EMIT askingChanged();
    co_return yes;
}

void SettingsController::answer(bool yes)
{
    // Only the first answer to an open question counts. A second click, or an answer that comes
    // when nothing was asked, is dropped.
    if (!m_asking || m_answer)
        return;
    m_answer = yes;
    Q_EMIT answered(yes);
}

void SettingsController::refreshBackups()
{
    // A QCoro task starts at once and runs on after its Task object is dropped, so the page's
    // plain calls needn't wait. The same holds for the other run methods started this way.
    runRefreshBackups();
}

QCoro::Task<> SettingsController::runRefreshBackups()
{
    if (!progress())
        co_return;
    QPointer<SettingsController> self(this);
    // Numbers the requests so that a slow one can't overwrite a newer list. If request 1 is still
    // reading when request 2 starts, m_listRequest is 2, and the result of 1 is thrown away
    // whenever it arrives.
    const int request = ++m_listRequest;
    m_backups.setPending();
    std::optional<QList<BackupInfo>> listed;
    try {
        auto listing = progress()->listBackups();
        listed = co_await listing;
    } catch (const std::exception&) { }
    // A later request wins; the page may be gone.
    if (!self || request != m_listRequest)
        co_return;
    // An exception leaves listed unset, which is how a failure is told from an empty list.
    if (listed)
        m_backups.setBackups(std::move(*listed));
    else
        m_backups.setFailed();
}

void SettingsController::exportProgress()
{
    runExport();
}

QCoro::Task<> SettingsController::runExport()
{
    if (!progress())
        co_return;
    QPointer<SettingsController> self(this);
    // The date is read before the wait, so the name fits the moment of the click even if the
    // export runs past midnight.
    const QString name = exportFileName(m_today());
    std::optional<QByteArray> bytes;
    QString error;
    try {
        auto exporting = progress()->exportBytes();
        bytes = co_await exporting;
    } catch (const std::exception& e) {
        error = describe(e);
    }
    if (!self)
        co_return;
    if (!bytes) {
        toast(QStringLiteral("Не удалось сохранить файл: ") + error);
        Q_EMIT actionFinished();
        co_return;
    }
    // The bytes and their kind are set before the signal, because the page may answer it at once
    // with saveTo(). They belong together: runSaveTo() words its messages by m_exportIsTable. A
    // later export replaces bytes not yet saved.
    m_exportBytes = std::move(bytes);
    m_exportIsTable = false;
    Q_EMIT saveRequested(name);
}

void SettingsController::exportTable()
{
    runExportTable();
}

QCoro::Task<> SettingsController::runExportTable()
{
    if (!progress())
        co_return;
    QPointer<SettingsController> self(this);
    const QString name = csvFileName(m_today());
    // The document and the catalog are shared read-only with the worker;
    // edits meanwhile change the store's own copy.
    std::shared_ptr<const Catalog> catalog = currentCatalog();
    // The table maker takes a reference and needs some catalog, so an empty one is passed when
    // none is loaded.
    if (!catalog)
        catalog = std::make_shared<const Catalog>();
    const Progress document = *currentProgress();
    std::optional<QByteArray> bytes;
    QString error;
    try {
        // The maker, the catalog pointer and the document are copied into the job. It never uses
        // the controller, which may be destroyed while the worker is still busy.
        auto making
            = runOffThread([maker = m_tableMaker, catalog, document] { return maker(*catalog, document); });
        bytes = co_await making;
    } catch (const std::exception& e) {
        error = describe(e);
    }
    if (!self)
        co_return;
    if (!bytes) {
        toast(QStringLiteral("Не удалось сохранить таблицу: ") + error);
        Q_EMIT actionFinished();
        co_return;
    }
    m_exportBytes = std::move(bytes);
    m_exportIsTable = true;
    Q_EMIT saveTableRequested(name);
}

void SettingsController::saveTo(const QUrl& file)
{
    runSaveTo(file.isLocalFile() ? file.toLocalFile() : file.toString());
}

// The page calls this when the save dialog is closed without a choice. The bytes are freed, and a
// later saveTo() does nothing until there is a new export.
void SettingsController::cancelSave()
{
    m_exportBytes.reset();
    Q_EMIT actionFinished();
}

// The common course of save, import, backup and restore: ask if there is a question, do the work,
// show one toast, then emit actionFinished. The work returns the text for success, and failure()
// makes one from the exception. The work is a coroutine lambda that reads its captures from the
// closure, not from a copy; it is taken by value so that the closure lives in this coroutine until
// the work has ended.
QCoro::Task<> SettingsController::runAction(std::optional<Question> question,
    std::function<QCoro::Task<QString>()> work, std::function<QString(const std::exception&)> failure)
{
    QPointer<SettingsController> self(this);
    if (question) {
        auto asking = confirm(question->title, question->body, question->action);
        const bool yes = co_await asking;
        if (!self)
            co_return;
        // A refusal ends without a toast. The store is checked again because it may have been
        // taken away while the question was open. A question dropped by confirm() counts as a
        // refusal too.
        if (!yes || !progress()) {
            Q_EMIT actionFinished();
            co_return;
        }
    }
    QString notice;
    try {
        // The call is inside the try as well, so an exception thrown on starting the work gets the
        // same toast as one thrown while waiting.
        auto working = work();
        notice = co_await working;
    } catch (const std::exception& e) {
        notice = failure(e);
    }
    // The work may have finished its job after the page was closed; there is then nobody left to
    // tell.
    if (!self)
        co_return;
    toast(notice);
    Q_EMIT actionFinished();
}

QCoro::Task<> SettingsController::runSaveTo(QString path)
{
    if (!m_exportBytes)
        co_return;
    // Takes the bytes out, so a second saveTo() for the same export does nothing. After a refusal
    // or a failed write the user has to export again.
    const QByteArray bytes = *std::exchange(m_exportBytes, std::nullopt);
    // Copied now, as another export may change the member while the question or the write is under
    // way.
    const bool table = m_exportIsTable;
    // The save dialog is told not to ask itself (not every platform's does):
    // the same question is asked here everywhere.
    std::optional<Question> question;
    if (QFileInfo::exists(path)) {
        question = Question { QStringLiteral("Заменить файл?"),
            QStringLiteral("Файл %1 уже есть. Он будет заменён сохранённым прогрессом.")
                .arg(QFileInfo(path).fileName()),
            QStringLiteral("Заменить") };
    }
    auto action = runAction(
        question,
        [path, bytes, table]() -> QCoro::Task<QString> {
            // The job has its own copies of the path and the bytes and doesn't need the
            // controller, so the write can end after the page is gone.
            auto writing = runOffThread([path, bytes] { writeReplacing(path, bytes); });
            co_await writing;
            co_return (table ? QStringLiteral("Таблица сохранена: ") : QStringLiteral("Прогресс сохранён: "))
                + QDir::toNativeSeparators(path);
        },
        [table](const std::exception& e) {
            return (table ? QStringLiteral("Не удалось сохранить таблицу: ")
                          : QStringLiteral("Не удалось сохранить файл: "))
                + describe(e);
        });
    co_await action;
}

void SettingsController::importFiles(const QList<QUrl>& files)
{
    // Nothing was chosen or dropped. Of several files only the first is imported.
    if (files.isEmpty())
        return;
    const QUrl& first = files.first();
    runImport(first.isLocalFile() ? first.toLocalFile() : first.toString());
}

QCoro::Task<> SettingsController::runImport(QString path)
{
    if (!progress())
        co_return;
    auto action = runAction(
        Question { QStringLiteral("Заменить прогресс?"),
            QStringLiteral(
                "Текущие отметки будут заменены данными из файла. Перед заменой программа сама сделает "
                "резервную копию."),
            QStringLiteral("Заменить") },
        [this, path]() -> QCoro::Task<QString> {
            // The store is looked up here, after the question, so the import goes to the one in
            // use now. After the wait, this is not used any more, as the controller may be gone.
            auto importing = progress()->importFrom(path);
            co_await importing;
            co_return QStringLiteral("Прогресс загружен");
        },
        [](const std::exception& e) {
            // A format error brings its own message on what is wrong with the file; other failures
            // get a general text.
            if (auto* format = dynamic_cast<const FormatError*>(&e))
                return QStringLiteral("Файл не подошёл: ") + format->message();
            return QStringLiteral("Не удалось прочитать файл");
        });
    co_await action;
}

void SettingsController::makeBackup()
{
    runBackup();
}

QCoro::Task<> SettingsController::runBackup()
{
    if (!progress())
        co_return;
    auto action = runAction(
        std::nullopt,
        [this]() -> QCoro::Task<QString> {
            auto copying = progress()->backup(QStringLiteral("manual"));
            // An empty result is not an error: the store threw nothing, yet made no copy.
            const std::optional<QString> made = co_await copying;
            // Without a progress file there is nothing to copy: no copy is made.
            co_return made ? QStringLiteral("Резервная копия создана")
                           : QStringLiteral("Не удалось сделать копию: прогресс ещё не сохранялся");
        },
        [](const std::exception& e) { return QStringLiteral("Не удалось сделать копию: ") + describe(e); });
    co_await action;
}

void SettingsController::restoreBackup(int row)
{
    // The row's entry is passed on as a copy. at() points into the list, which a refresh may
    // replace while the question is open, and the backup restored must be the one the question
    // named.
    if (const BackupInfo* backup = m_backups.at(row))
        runRestore(*backup);
}

QCoro::Task<> SettingsController::runRestore(BackupInfo backup)
{
    if (!progress())
        co_return;
    auto action = runAction(
        Question {
            QStringLiteral("Восстановить копию от ") + ProgressStore::fmt(backup.time) + QLatin1Char('?'),
            QStringLiteral("Текущий прогресс тоже сохранится в копию, так что этот шаг можно отменить."),
            QStringLiteral("Восстановить") },
        [this, file = backup.file]() -> QCoro::Task<QString> {
            // Restores by the path captured at the click, not by row, so a list that has changed
            // meanwhile doesn't matter.
            auto restoring = progress()->restore(file);
            co_await restoring;
            co_return QStringLiteral("Прогресс восстановлен");
        },
        [](const std::exception&) { return QStringLiteral("Копия повреждена и не читается"); });
    co_await action;
}

void SettingsController::openBackupFolder()
{
    if (!progress())
        return;
    const QString dir = progress()->backupDir();
    try {
        // The folder may not exist before the first backup, so it is made here to give the file
        // browser something to show.
        makeFolder(dir);
    } catch (const IoError&) {
        // The file browser says itself that the folder is missing.
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(dir));
}

} // namespace kivelle
