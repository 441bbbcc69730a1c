/*
 * Holds the progress document in memory and mirrors it to a JSON file with a folder of timestamped
 * copies. Edits pass through mutate, which records an undo step, or silent, which does not; both
 * announce the change and start a timer that ends in a queued write. One drain loop carries out
 * the queued writes in turn, and flush lets copies, imports and exports wait for it. File work
 * runs on a worker with captured values, while the members are used on the store's thread.
 * Coroutines that need the store after a wait check a QPointer first, since the store may be gone
 * by then.
 */
#include "progress/progress_store.h"

#include "app/async.h"
#include "app/errors.h"
#include "app/files.h"
#include "app/log.h"
#include "app/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <QCoroSignal>

#include <algorithm>

namespace kivelle {

namespace {

const QString kFileName = QStringLiteral("progress.json");
const QString kBackupFolder = QStringLiteral("backups");

QString pad(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

QDateTime timeFromName(const QString& name)
{
    // Reads back what stamp() writes: "progress-20240305-142530123-start.json" gives 5 March 2024,
    // 14:25:30.123. The pattern is not anchored at the end, so any reason or counter may follow
    // the milliseconds.
    static const QRegularExpression re(
        QStringLiteral(R"(^progress-(\d{4})(\d\d)(\d\d)-(\d\d)(\d\d)(\d\d)(\d{3}))"));
    const auto m = re.match(name);
    if (!m.hasMatch())
        return {};
    auto n = [&](int i) { return m.captured(i).toInt(); };
    const QDate date(n(1), n(2), n(3));
    const QTime time(n(4), n(5), n(6), n(7));
    // Digits can match and still be no date, such as month 13. The invalid result sends
    // listBackupsIn to the file's modification time.
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

QList<BackupInfo> listBackupsIn(const QString& dir)
{
    QList<BackupInfo> list;
    const QDir folder(dir);
    if (!folder.exists())
        return list;
    const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::Hidden, QDir::NoSort);
    for (const QFileInfo& info : entries) {
        const QString name = info.fileName();
        if (!name.endsWith(QStringLiteral(".json")))
            continue;
        QDateTime time = timeFromName(name);
        if (!time.isValid())
            time = info.lastModified();
        list.append({ joinPath(dir, name), time });
    }
    // Newest first is a rule others rely on: load() restores the first readable entry, backup()
    // compares with the first one, and pruneBackups() counts from the top. Equal times are ordered
    // by path to keep the result stable.
    std::sort(list.begin(), list.end(), [](const BackupInfo& a, const BackupInfo& b) {
        if (a.time != b.time)
            return a.time > b.time;
        return a.file > b.file;
    });
    return list;
}

// Keeps the newest copies of each group: those made before an import,
// restore or update, and all others.
void pruneBackups(const QString& dir, int keep)
{
    // Both groups are mixed in one list sorted by time, hence two counters. With keep = 2 and the
    // list start, before-import, start, start (newest first), the last start is the one removed,
    // as the third of its group.
    int before = 0;
    int others = 0;
    for (const BackupInfo& info : listBackupsIn(dir)) {
        const bool isBefore = QFileInfo(info.file).fileName().contains(QStringLiteral("-before-"));
        int& count = isBefore ? before : others;
        if (++count > keep)
            QFile::remove(info.file);
    }
}

} // namespace

ProgressStore::ProgressStore(QString dataDirectory, QObject* parent)
    : QObject(parent)
    , m_dir(std::move(dataDirectory))
    , m_clock([] { return QDateTime::currentDateTime(); })
{
    m_writeTimer.setSingleShot(true);
    m_writeTimer.setInterval(kWriteDelay);
    connect(&m_writeTimer, &QTimer::timeout, this, &ProgressStore::enqueueWrite);
}

// A timer still running dies with the store without writing, so flush() has to be awaited
// beforehand if the last change must reach the disk.
ProgressStore::~ProgressStore() = default;

QString ProgressStore::file() const
{
    return joinPath(m_dir, kFileName);
}

QString ProgressStore::backupDir() const
{
    return joinPath(m_dir, kBackupFolder);
}

void ProgressStore::setWriteDelay(std::chrono::milliseconds delay)
{
    m_writeTimer.setInterval(delay);
}

// The clock dates marks and slots as well as the names of copies. It is called without a check, so
// it must hold a callable function.
void ProgressStore::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
}

Timestamp ProgressStore::now() const
{
    return Timestamp::fromDateTime(m_clock());
}

QString ProgressStore::fmt(const QDateTime& time)
{
    const QDate d = time.date();
    const QTime t = time.time();
    return pad(d.day(), 2) + QLatin1Char('.') + pad(d.month(), 2) + QLatin1Char('.')
        + QString::number(d.year()) + QLatin1Char(' ') + pad(t.hour(), 2) + QLatin1Char(':')
        + pad(t.minute(), 2);
}

// The fields have fixed widths (for a four-digit year) because timeFromName() picks them out by
// position; change the two together.
QString ProgressStore::stamp(const QDateTime& time)
{
    const QDate d = time.date();
    const QTime t = time.time();
    return QString::number(d.year()) + pad(d.month(), 2) + pad(d.day(), 2) + QLatin1Char('-')
        + pad(t.hour(), 2) + pad(t.minute(), 2) + pad(t.second(), 2) + pad(t.msec(), 3);
}

QString ProgressStore::newId()
{
    // The bound 36 below is the number of characters here without the terminating zero, so the two
    // must change together.
    static constexpr char alphabet[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    QString id(8, Qt::Uninitialized);
    for (QChar& c : id)
        c = QLatin1Char(alphabet[QRandomGenerator::global()->bounded(36)]);
    return id;
}

// ---- persistence ---------------------------------------------------------

QCoro::Task<Progress> ProgressStore::read(QString path) const
{
    auto work = runOffThread([path] { return Progress::decode(readWholeFile(path)); });
    co_return co_await work;
}

// Tries the main file first and then the copies, newest first. It ends with a loaded document, a
// read-only store for a newer schema, a document restored from a copy, or the document left as it
// was.
QCoro::Task<> ProgressStore::load()
{
    QPointer<ProgressStore> self(this);
    const QString dir = m_dir;
    const QString path = file();
    auto probe = runOffThread([dir, path] {
        try {
            makeFolder(dir);
        } catch (const IoError&) {
            // Reading still works; the first write reports the folder.
        }
        return QFileInfo::exists(path);
    });
    const bool existed = co_await probe;
    if (!self)
        co_return;

    bool broken = false;
    if (existed) {
        std::optional<Progress> loaded;
        bool newer = false;
        QString error;
        try {
            auto reading = read(path);
            loaded = co_await reading;
        } catch (const NewerSchemaException&) {
            newer = true;
        } catch (const std::exception& e) {
            error = describe(e);
        }
        if (!self)
            co_return;
        if (loaded) {
            m_progress = std::move(*loaded);
            Q_EMIT changed();
            try {
                auto copying = backup(QStringLiteral("start"));
                co_await copying;
            } catch (const std::exception& e) {
                // The document stays in use; only the copy is missing.
                qCWarning(lcKivelle).noquote()
                    << QStringLiteral("копия при запуске не сделана: ") + describe(e);
            }
            co_return;
        }
        if (newer) {
            // From here on drainWrites() skips the file, so edits live in memory alone. Returning
            // now also keeps a copy from being restored in place of the newer file.
            m_readOnly = true;
            m_notice
                = QStringLiteral("Прогресс сохранён более новой версией Kivelle. Обновите программу: пока "
                                 "изменения не записываются.");
            Q_EMIT changed();
            co_return;
        }
        qCWarning(lcKivelle).noquote()
            << QStringLiteral("progress.json не читается (") + error + QLatin1Char(')');
        // The unreadable file gets a dated name, such as progress.json.broken-20240305-142530123,
        // so that the write after a restore does not overwrite it.
        const QString brokenPath = path + QStringLiteral(".broken-") + stamp(m_clock());
        auto setAside = runOffThread([path, brokenPath] {
            try {
                renameReplacing(path, brokenPath);
            } catch (const IoError&) {
                // The unreadable file stays; the next write replaces it.
            }
        });
        co_await setAside;
        if (!self)
            co_return;
        broken = true;
    }

    auto listing = listBackups();
    const QList<BackupInfo> backups = co_await listing;
    if (!self)
        co_return;
    // Reached when the main file is missing or unreadable. A copy that cannot be read is logged
    // and passed over, and the next older one is tried.
    for (const BackupInfo& info : backups) {
        std::optional<Progress> restored;
        try {
            auto reading = read(info.file);
            restored = co_await reading;
        } catch (const std::exception& e) {
            qCDebug(lcKivelle).noquote() << info.file << QStringLiteral("не читается:") << describe(e);
        }
        if (!self)
            co_return;
        if (!restored)
            continue;
        m_progress = std::move(*restored);
        m_notice = (broken ? QStringLiteral("Файл прогресса был повреждён. Восстановлено из копии от ")
                           : QStringLiteral("Файл прогресса не найден. Восстановлено из копии от "))
            + fmt(info.time) + QLatin1Char('.');
        Q_EMIT changed();
        // Queued directly instead of through the timer, because there is no usable main file at
        // this moment. The wait lets load() finish after the write has been attempted.
        enqueueWrite();
        co_await waitForWrites();
        co_return;
    }
    // Without a main file and without a readable copy nothing is announced, and the document stays
    // as constructed.
    if (broken) {
        m_notice
            = QStringLiteral("Файл прогресса был повреждён, копий нет: начато с чистого листа. Старый файл "
                             "сохранён рядом с пометкой broken.");
        Q_EMIT changed();
    }
}

void ProgressStore::changedDocument()
{
    Q_EMIT changed();
    // Starting a running timer begins the delay anew, so a burst of edits leads to one write after
    // the last of them.
    m_writeTimer.start();
}

void ProgressStore::enqueueWrite()
{
    // Requests are counted, not stored. If two more arrive during the first write, the queue
    // stands at 3 and the running loop goes on until 3 are done.
    ++m_writesQueued;
    // The task starts at once and sets m_draining before it first suspends, so a second call
    // cannot start a second loop and two writes do not overlap.
    if (!m_draining)
        drainWrites();
}

QCoro::Task<> ProgressStore::drainWrites()
{
    QPointer<ProgressStore> self(this);
    m_draining = true;
    while (m_writesDone < m_writesQueued) {
        const bool hadError = m_saveError.has_value();
        std::optional<QString> error;
        // In read-only mode the turn still counts as done, without an error, so that those waiting
        // for it are released.
        if (!m_readOnly) {
            // The document as it is when this step runs. The copy is cheap
            // (implicitly shared) and is encoded on the worker, so a large
            // document never stalls the window.
            const Progress snapshot = m_progress;
            const QString path = file();
            try {
                auto writing = runOffThread([path, snapshot] { writeReplacing(path, snapshot.encode(1)); });
                co_await writing;
            } catch (const std::exception& e) {
                error = describe(e);
            }
            if (!self)
                co_return;
        }
        m_saveError = error;
        if (error)
            qCWarning(lcKivelle).noquote() << QStringLiteral("Не удалось сохранить прогресс: ") + *error;
        // Raised before the signals, because waitForWrites() compares this counter when
        // writeFinished wakes it. A failed write counts as done too; it is not repeated until a
        // later change or flush() queues another.
        ++m_writesDone;
        // Tells of a switch between failing and succeeding; a second failure in a row sends no
        // signal even if its text differs. A receiver may delete the store, hence the check after
        // each emit.
        if (hadError != m_saveError.has_value()) {
            Q_EMIT saveErrorChanged();
            if (!self)
                co_return;
        }
        Q_EMIT writeFinished();
        if (!self)
            co_return;
    }
    // Nothing suspends between the loop's last test and this line, so no request can slip in
    // unseen.
    m_draining = false;
}

QCoro::Task<> ProgressStore::waitForWrites()
{
    QPointer<ProgressStore> self(this);
    // The target is fixed on entry, so later requests do not prolong the wait. With 5 queued and 3
    // done it ends at 5, even if the queue has grown to 7.
    const quint64 target = m_writesQueued;
    while (self && m_writesDone < target) {
        auto signal = qCoro(this, &ProgressStore::writeFinished);
        co_await signal;
    }
}

QCoro::Task<> ProgressStore::flush()
{
    // A change waiting for its write, or a document whose last write failed:
    // write it now.
    if (m_writeTimer.isActive() || (m_saveError && !m_draining)) {
        // Stopping the timer keeps the same change from being written a second time when the delay
        // runs out.
        m_writeTimer.stop();
        enqueueWrite();
    }
    // Completion means that the write was attempted, not that it succeeded; the outcome is in
    // m_saveError.
    co_await waitForWrites();
}

QCoro::Task<std::optional<QString>> ProgressStore::backup(QString reason)
{
    // The reason becomes part of a file name, so it is limited to lower-case letters, digits and
    // hyphens; "before_import" would throw because of the underscore.
    static const QRegularExpression validReason(
        QRegularExpression::anchoredPattern(QStringLiteral("[a-z0-9-]+")));
    if (!validReason.match(reason).hasMatch())
        throw IoError(QStringLiteral("недопустимое имя копии: %1").arg(reason));
    QPointer<ProgressStore> self(this);
    // The copy is made from the file on disk, so pending changes have to be written first.
    co_await flush();
    if (!self)
        co_return std::nullopt;
    const QString path = file();
    const QString folder = backupDir();
    // The clock is read here, on the store's thread; the worker gets the value.
    const QString at = stamp(m_clock());
    auto work = runOffThread([path, folder, reason, at]() -> std::optional<QString> {
        if (!QFileInfo::exists(path))
            return std::nullopt;
        makeFolder(folder);
        // Repeated starts without a change would otherwise fill the group with equal copies and
        // push older ones out. The newest copy is compared byte for byte, whatever its reason, and
        // its path is returned when equal.
        if (reason == QStringLiteral("start")) {
            const QList<BackupInfo> existing = listBackupsIn(folder);
            if (!existing.isEmpty()) {
                try {
                    if (readWholeFile(existing.first().file) == readWholeFile(path))
                        return existing.first().file;
                } catch (const IoError&) {
                    // An unreadable newest copy is no reason to skip this one.
                }
            }
        }
        QString target = joinPath(folder, QStringLiteral("progress-%1-%2.json").arg(at, reason));
        // Two copies with the same reason and millisecond would collide, so the second gets "-2"
        // before the reason. The name still yields its time and still shows "-before-" to
        // pruneBackups().
        for (int n = 2; QFileInfo::exists(target); ++n)
            target = joinPath(folder, QStringLiteral("progress-%1-%2-%3.json").arg(at).arg(n).arg(reason));
        copyReplacing(path, target);
        // Pruning follows the copying, so the new copy counts towards the limit and a failed copy
        // costs no old one.
        pruneBackups(folder, kBackupsPerGroup);
        return target;
    });
    std::optional<QString> made = co_await work;
    if (self && made)
        Q_EMIT backupsChanged();
    co_return made;
}

QCoro::Task<QList<BackupInfo>> ProgressStore::listBackups() const
{
    const QString folder = backupDir();
    auto work = runOffThread([folder] { return listBackupsIn(folder); });
    co_return co_await work;
}

QCoro::Task<> ProgressStore::replaceFrom(QString path, QString reason, QString label)
{
    QPointer<ProgressStore> self(this);
    auto reading = read(path);
    // Reading comes first for two reasons: an unreadable file throws before anything is changed,
    // and the copy made next may prune the very file being restored. If that copy fails, its
    // exception leaves the document unreplaced.
    Progress replacement = co_await reading;
    if (!self)
        co_return;
    auto copying = backup(reason);
    co_await copying;
    if (!self)
        co_return;
    // A file that holds what the document holds replaces nothing.
    if (!sameRecords(replacement, m_progress)) {
        // The document is taken now, not before the copy, so edits made during the wait are part
        // of the undo step.
        pushUndo(label, m_progress);
        m_progress = std::move(replacement);
        changedDocument();
    }
    co_await flush();
}

QCoro::Task<> ProgressStore::restore(QString file)
{
    // Reasons that start with "before-" put the copy in the group that pruneBackups() counts apart
    // from the rest.
    auto task = replaceFrom(
        std::move(file), QStringLiteral("before-restore"), QStringLiteral("Восстановлено из копии"));
    co_await task;
}

QCoro::Task<> ProgressStore::importFrom(QString file)
{
    auto task = replaceFrom(std::move(file), QStringLiteral("before-import"), QStringLiteral("Импорт"));
    co_await task;
}

QCoro::Task<QByteArray> ProgressStore::exportBytes()
{
    QPointer<ProgressStore> self(this);
    co_await flush();
    if (!self)
        co_return QByteArray();
    // The bytes come from memory, not from the file, so the export is current even when saving
    // failed or the store is read-only.
    const Progress snapshot = m_progress;
    auto encoding = runOffThread([snapshot] { return snapshot.encode(1); });
    co_return co_await encoding;
}

// ---- edits and undo ------------------------------------------------------

void ProgressStore::pushUndo(const QString& label, Progress snapshot)
{
    // The snapshot is the document before the edit. Marks keep rising and are not reused when
    // entries are undone or dropped, so a mark stands for one particular edit.
    m_undo.append({ label, std::move(snapshot), ++m_sequence });
    while (m_undo.size() > kUndoLimit)
        m_undo.removeFirst();
}

// Runs the change at once, which is why callers may capture their locals by reference. Returns
// true if the records differ afterwards; only then is there an undo step, a signal and a write.
bool ProgressStore::mutate(const QString& label, const std::function<void(Progress&)>& change)
{
    Progress snapshot = m_progress;
    try {
        change(m_progress);
    } catch (...) {
        // A change that fails halfway leaves the document as it was.
        m_progress = std::move(snapshot);
        throw;
    }
    // An edit that changed nothing is no step to undo, and nothing to tell:
    // the document goes back to the snapshot, without any empty story
    // record the change made on its way.
    if (sameRecords(m_progress, snapshot)) {
        m_progress = std::move(snapshot);
        return false;
    }
    pushUndo(label, std::move(snapshot));
    changedDocument();
    return true;
}

// Adds no undo step and makes no comparison, so the change is announced and written even if it
// altered nothing.
void ProgressStore::silent(const std::function<void(Progress&)>& change)
{
    Progress before = m_progress;
    try {
        change(m_progress);
    } catch (...) {
        m_progress = std::move(before);
        throw;
    }
    changedDocument();
}

std::optional<QString> ProgressStore::undo(std::optional<int> mark)
{
    if (m_undo.isEmpty())
        return std::nullopt;
    // A caller that passes a mark undoes that edit or nothing: with mark 4 given and 5 on top of
    // the stack, the document stays as it is.
    if (mark && *mark != m_undo.last().mark)
        return std::nullopt;
    UndoEntry entry = m_undo.takeLast();
    // The whole document goes back to the snapshot, including whatever silent() changed since
    // then.
    m_progress = std::move(entry.snapshot);
    changedDocument();
    return entry.label;
}

void ProgressStore::toggleGoal(const QString& storyId, const QString& goalId)
{
    // peek() is used for looking because story() may add an empty record. The state is settled
    // before mutate(), as the label depends on it.
    const StoryProgress* before = m_progress.peek(storyId);
    const bool marked = before && before->goals.contains(goalId);
    const Timestamp at = now();
    mutate(marked ? QStringLiteral("Снята отметка") : QStringLiteral("Отмечено"), [&](Progress& p) {
        StoryProgress& story = p.story(storyId);
        if (marked)
            story.goals.remove(goalId);
        else
            story.goals.insert(goalId, GoalMark { at, std::nullopt });
    });
}

void ProgressStore::setGoalSlot(
    const QString& storyId, const QString& goalId, const std::optional<QString>& slotId)
{
    const Timestamp at = now();
    mutate(QStringLiteral("Слот цели"), [&](Progress& p) {
        StoryProgress& story = p.story(storyId);
        const GoalMark* existing = story.goals.find(goalId);
        // A goal already marked keeps its time; an unmarked one becomes marked as of now. An empty
        // slotId detaches the mark from its playthrough without removing it.
        story.goals.insert(goalId, GoalMark { existing ? existing->at : at, slotId });
    });
}

Slot ProgressStore::addSlot(const QString& storyId)
{
    const StoryProgress* before = m_progress.peek(storyId);
    const qsizetype count = before ? before->slots.size() : 0;
    // The title takes the current count plus one, so a story with two slots gets "Слот 3". Slots
    // are looked up by id, not by title.
    Slot slot(newId(), QStringLiteral("Слот %1").arg(count + 1));
    slot.created = now();
    mutate(QStringLiteral("Новое прохождение"), [&](Progress& p) { p.story(storyId).slots.append(slot); });
    return slot;
}

void ProgressStore::updateSlot(const QString& storyId, const QString& slotId, const QString& label,
    const std::function<void(Slot&)>& change, bool undoable)
{
    // With an unknown slot id the change is not called; mutate() then finds equal records and
    // leaves no undo step.
    auto apply = [&](Progress& p) {
        for (Slot& slot : p.story(storyId).slots) {
            if (slot.id == slotId) {
                change(slot);
                return;
            }
        }
    };
    if (undoable)
        mutate(label, apply);
    else
        silent(apply);
}

void ProgressStore::removeSlot(const QString& storyId, const QString& slotId)
{
    mutate(QStringLiteral("Удалено прохождение"), [&](Progress& p) {
        StoryProgress& story = p.story(storyId);
        story.slots.removeIf([&](const Slot& s) { return s.id == slotId; });
        // Marks made in the removed playthrough stay, but lose their link to it. Both steps share
        // one mutate(), so a single undo brings back the slot and the links.
        for (const QString& goalId : story.goals.keys()) {
            GoalMark* mark = story.goals.find(goalId);
            if (mark->slot == slotId)
                mark->slot.reset();
        }
    });
}

void ProgressStore::toggleCard(const QString& cardId)
{
    const bool owned = m_progress.cards.contains(cardId);
    const Timestamp at = now();
    mutate(owned ? QStringLiteral("Карта снята") : QStringLiteral("Карта отмечена"), [&](Progress& p) {
        if (owned)
            p.cards.remove(cardId);
        else
            p.cards.insert(cardId, at);
    });
}

bool ProgressStore::setCards(const QStringList& cardIds, bool owned)
{
    const Timestamp at = now();
    const QString label = owned ? QStringLiteral("Колода собрана") : QStringLiteral("Колода очищена");
    return mutate(label, [&](Progress& p) {
        for (const QString& id : cardIds) {
            // Cards already owned keep their earlier time, and the new ones share one. The whole
            // list is a single undo step, and false is returned if no card changed.
            if (!owned)
                p.cards.remove(id);
            else if (!p.cards.contains(id))
                p.cards.insert(id, at);
        }
    });
}

void ProgressStore::toggleFavorite(const QString& storyId)
{
    mutate(QStringLiteral("Избранное"), [&](Progress& p) {
        StoryProgress& story = p.story(storyId);
        story.favorite = !story.favorite;
    });
}

void ProgressStore::touch(const QString& storyId)
{
    const Timestamp at = now();
    // Opening a story is not an edit to undo, so it goes through silent() and takes no place in
    // the limited undo list.
    silent([&](Progress& p) { p.story(storyId).lastOpened = at; });
}

} // namespace kivelle
