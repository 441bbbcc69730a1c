/*
 * Replaces files so that the target path keeps its old contents until the new ones are complete:
 * the bytes go to a temporary file, which is flushed or synced, closed and then renamed over the
 * target. Failures are thrown as IoError, except in renameFolder, which returns false. Creating a
 * folder, opening for writing, writing, syncing and renaming each first ask injected() whether a
 * test wants that step to fail. The fault sits in one process-wide slot that a DiskFaults object
 * fills and empties under g_lock.
 */
#include "app/files.h"

#include "app/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <io.h>
#include <windows.h>
#else
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace kivelle {

namespace {

using testing_faults::DiskFault;

// ---- injected faults -----------------------------------------------------

enum class Step { open, write, sync, rename, folder };

// `times` limits how many steps fail, with 0 meaning no limit; `hits` counts those that did.
struct Injection {
    DiskFault fault;
    QString pathPart;
    int times = 0;
    int hits = 0;
};

// Lets ordinary runs skip the mutex. The injection itself is read and changed only under g_lock.
std::atomic<bool> g_armed { false };
std::mutex g_lock;
Injection* g_injection = nullptr;

// Returns 0 where the fault leaves the step alone. With diskFull, for example, the file still
// opens and only the write fails with ENOSPC.
int errorFor(DiskFault fault, Step step)
{
    switch (fault) {
    case DiskFault::diskFull:
        return step == Step::write ? ENOSPC : 0;
    case DiskFault::syncFails:
        return step == Step::sync ? EIO : 0;
    case DiskFault::renameFails:
        return step == Step::rename ? EACCES : 0;
    case DiskFault::readOnly:
        return step == Step::open || step == Step::folder || step == Step::rename ? EROFS : 0;
    }
    return 0;
}

int injectedSlow(Step step, const QString& path)
{
    std::lock_guard guard(g_lock);
    // Looked up again under the lock, because the fault scope may have ended since g_armed was
    // read.
    Injection* injection = g_injection;
    if (!injection || (injection->times > 0 && injection->hits >= injection->times))
        return 0;
    // Separators are normalised, so `pathPart` must be written with forward slashes. An empty one
    // matches every path.
    if (!injection->pathPart.isEmpty() && !QDir::fromNativeSeparators(path).contains(injection->pathPart))
        return 0;
    const int error = errorFor(injection->fault, step);
    // Only steps that really fail use up `times`: with diskFull and times = 1, the open before the
    // write does not count.
    if (error)
        ++injection->hits;
    return error;
}

// The error a test injected for this step on `path`, or 0.
inline int injected(Step step, const QString& path)
{
    if (!g_armed.load(std::memory_order_relaxed))
        return 0;
    return injectedSlow(step, path);
}

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// ---- renames ---------------------------------------------------------------

void rename(const QString& from, const QString& to, Durability durability)
{
    // The fault is matched against the target, so a `pathPart` found only in the temporary name
    // does not trigger it.
    if (const int error = injected(Step::rename, to))
        throw IoError(QStringLiteral("%1 не переименован в %2: %3").arg(from, to, systemText(error)));
#ifdef Q_OS_WIN
    const QString src = QDir::toNativeSeparators(from);
    const QString dst = QDir::toNativeSeparators(to);
    // Without the replace flag, the move fails when the target already exists.
    const DWORD flags
        = MOVEFILE_REPLACE_EXISTING | (durability == Durability::synced ? MOVEFILE_WRITE_THROUGH : 0);
    const bool ok = ::MoveFileExW(
        reinterpret_cast<LPCWSTR>(src.utf16()), reinterpret_cast<LPCWSTR>(dst.utf16()), flags);
    if (!ok)
        throw IoError(QStringLiteral("%1 не переименован в %2").arg(from, to));
#else
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw IoError(QStringLiteral("%1 не переименован в %2: %3").arg(from, to, systemText(errno)));
    if (durability == Durability::synced) {
        // Make the rename itself durable.
        const int dir = ::open(QFile::encodeName(QFileInfo(to).absolutePath()).constData(), O_RDONLY);
        // By now the rename has taken effect, so a folder that cannot be opened is not reported as
        // a failure.
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
#endif
}

} // namespace

QByteArray readWholeFile(const QString& path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        throw IoError(QStringLiteral("не удалось открыть %1: %2").arg(path, in.errorString()));
    QByteArray bytes = in.readAll();
    // readAll returns what it got before an error, so without this check a partial read would pass
    // for the whole file. An empty file is no error.
    if (in.error() != QFileDevice::NoError)
        throw IoError(QStringLiteral("не удалось прочитать %1: %2").arg(path, in.errorString()));
    return bytes;
}

void makeFolder(const QString& path)
{
    // An existing folder returns before the fault check, so readOnly fails only where a folder
    // would have to be created.
    if (QFileInfo(path).isDir())
        return;
    if (const int error = injected(Step::folder, path))
        throw IoError(QStringLiteral("папка %1 не создаётся: %2").arg(path, systemText(error)));
    if (!QDir().mkpath(path))
        throw IoError(QStringLiteral("папка %1 не создаётся").arg(path));
}

void openForWriting(QFile& file)
{
    if (const int error = injected(Step::open, file.fileName()))
        throw IoError(QStringLiteral("не удалось открыть %1: %2").arg(file.fileName(), systemText(error)));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw IoError(QStringLiteral("не удалось открыть %1: %2").arg(file.fileName(), file.errorString()));
}

void writeChunk(QFile& file, const char* data, qint64 size)
{
    if (const int error = injected(Step::write, file.fileName()))
        throw IoError(QStringLiteral("не удалось записать %1: %2").arg(file.fileName(), systemText(error)));
    // A short write counts as a failure. QFile buffers, so a real disk error may surface only at
    // the later flush.
    if (file.write(data, size) != size)
        throw IoError(QStringLiteral("не удалось записать %1: %2").arg(file.fileName(), file.errorString()));
}

void syncToDisk(QFile& file)
{
    // The flush must come first: the system call below syncs only what has already left QFile's
    // buffer.
    if (!file.flush())
        throw IoError(QStringLiteral("не удалось записать %1: %2").arg(file.fileName(), file.errorString()));
    if (const int error = injected(Step::sync, file.fileName()))
        throw IoError(
            QStringLiteral("%1: данные не сброшены на диск: %2").arg(file.fileName(), systemText(error)));
#ifdef Q_OS_WIN
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
    if (handle == INVALID_HANDLE_VALUE || !::FlushFileBuffers(handle))
        throw IoError(QStringLiteral("%1: данные не сброшены на диск").arg(file.fileName()));
#else
    if (::fsync(file.handle()) != 0)
        throw IoError(
            QStringLiteral("%1: данные не сброшены на диск: %2").arg(file.fileName(), systemText(errno)));
#endif
}

void renameReplacing(const QString& from, const QString& to)
{
    rename(from, to, Durability::synced);
}

// The temporary file lies beside the target, so the rename stays within one folder. `tempSuffix`
// must not be empty, or opening would truncate the target itself.
void writeReplacing(
    const QString& path, const QByteArray& bytes, Durability durability, const QString& tempSuffix)
{
    makeFolder(QFileInfo(path).absolutePath());
    const QString tmp = path + tempSuffix;
    QFile out(tmp);
    openForWriting(out);
    try {
        writeChunk(out, bytes);
        if (durability == Durability::synced)
            syncToDisk(out);
        else if (!out.flush())
            throw IoError(QStringLiteral("не удалось записать %1: %2").arg(tmp, out.errorString()));
        // Closed before the rename, since Windows does not move a file that is held open this way.
        out.close();
        rename(tmp, path, durability);
    } catch (...) {
        // The target still has its old contents here; only the temporary file is removed, and the
        // caller gets the original exception.
        out.close();
        QFile::remove(tmp);
        throw;
    }
}

void copyReplacing(const QString& from, const QString& to)
{
    // The source is read completely before anything is written, so an unreadable source leaves the
    // target untouched.
    writeReplacing(to, readWholeFile(from));
}

bool renameFolder(const QString& from, const QString& to)
{
    if (injected(Step::rename, to))
        return false;
    // Unlike the file rename above, QDir::rename does not replace an existing target.
    return QDir().rename(from, to);
}

} // namespace kivelle

namespace kivelle::testing_faults {

DiskFaults::DiskFaults(DiskFault fault, QString pathPart, int times)
{
    std::lock_guard guard(g_lock);
    // There is a single slot, so scopes cannot nest; a second one would overwrite the first one's
    // pointer.
    Q_ASSERT_X(!g_injection, "DiskFaults", "one fault scope at a time");
    g_injection = new Injection { fault, std::move(pathPart), times };
    g_armed.store(true, std::memory_order_relaxed);
}

DiskFaults::~DiskFaults()
{
    std::lock_guard guard(g_lock);
    g_armed.store(false, std::memory_order_relaxed);
    delete g_injection;
    g_injection = nullptr;
}

int DiskFaults::hits() const
{
    std::lock_guard guard(g_lock);
    return g_injection ? g_injection->hits : 0;
}

} // namespace kivelle::testing_faults
