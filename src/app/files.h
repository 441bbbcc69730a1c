#pragma once

#include <QByteArray>
#include <QString>

class QFile;

namespace kivelle {

// Every write the program makes to the user's disk goes through these helpers,
// so that one place decides how a write is made durable and tests can make
// each step fail (see testing_faults below).

// The whole content of the file at `path`. Throws IoError naming the file when
// it cannot be opened or read.
QByteArray readWholeFile(const QString& path);

// Creates the folder `path` with its parents unless it exists. Throws IoError.
void makeFolder(const QString& path);

// Opens `file` for writing, created or truncated. Throws IoError.
void openForWriting(QFile& file);

// Writes all `size` bytes at `data` to `file` (open). Throws IoError.
void writeChunk(QFile& file, const char* data, qint64 size);
inline void writeChunk(QFile& file, const QByteArray& bytes)
{
    writeChunk(file, bytes.constData(), bytes.size());
}

// Forces what was written to `file` (open) onto the disk. Throws IoError.
void syncToDisk(QFile& file);

// Moves the file `from` over `to` in one step: `to` holds either its old or
// its new content at every moment, never nothing. Throws IoError.
void renameReplacing(const QString& from, const QString& to);

// How hard a replacement insists on the disk: `synced` forces the content to
// disk before the rename and the rename itself after it; `unsynced` only
// guards against a crash of the program, not of the system.
enum class Durability { synced, unsynced };

// Replaces the file at `path` with `bytes`: creates its folder when missing,
// writes path + tempSuffix, syncs it (unless unsynced) and renames it over
// `path`. On failure the temporary file is removed, `path` is untouched and
// IoError is thrown.
void writeReplacing(const QString& path, const QByteArray& bytes, Durability durability = Durability::synced,
    const QString& tempSuffix = QStringLiteral(".tmp"));

// Copies the file `from` to `to` the way writeReplacing writes: `to` appears
// complete or not at all. Throws IoError.
void copyReplacing(const QString& from, const QString& to);

// Renames the folder `from` to `to`, which must not exist; false when that
// fails.
bool renameFolder(const QString& from, const QString& to);

} // namespace kivelle

// Disk faults for tests. While a DiskFaults scope is alive the helpers above
// fail as a failing disk would make them fail, with the system's own error
// texts; without one, each helper pays a single relaxed atomic load.
namespace kivelle::testing_faults {

enum class DiskFault {
    diskFull, // writing a file fails: no space left (ENOSPC)
    syncFails, // forcing a file to disk fails (EIO)
    renameFails, // moving a file or folder into place fails (EACCES)
    readOnly, // the folder is read-only (EROFS): opening for writing, creating a folder, renaming
};

class DiskFaults {
public:
    // Fails every matching step while alive; only paths that contain `pathPart`
    // when it is given; only the first `times` matches when `times` > 0.
    explicit DiskFaults(DiskFault fault, QString pathPart = {}, int times = 0);
    ~DiskFaults();
    DiskFaults(const DiskFaults&) = delete;
    DiskFaults& operator=(const DiskFaults&) = delete;

    // How many steps failed so far.
    int hits() const;
};

} // namespace kivelle::testing_faults
