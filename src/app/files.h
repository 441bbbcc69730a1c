#pragma once

#include <QByteArray>
#include <QString>

class QFile;

namespace kivelle {

// The whole content of the file at `path`. Throws IoError naming the file when
// it cannot be opened or read.
QByteArray readWholeFile(const QString& path);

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

} // namespace kivelle
