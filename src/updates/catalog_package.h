#pragma once

#include <QString>

namespace kivelle {

// True for a file entry a catalog package may hold: "catalog.json" or
// "media/" + 1 to 64 letters, digits, "_" or "-" + ".webp" (case-sensitive).
bool isCatalogPackageEntry(const QString& name);

// Unpacks the catalog package `zip` into `dir` (creating dir/media). Every
// file entry is checked against the whitelist before anything is written, so
// a package with one foreign entry writes nothing. Directory entries are
// ignored. Throws FormatError("лишний файл в архиве каталога: " + name) for a
// foreign entry, FormatError for an unreadable archive, IoError for files.
// Blocking: run it off the UI thread.
void extractCatalogZip(const QString& zip, const QString& dir);

} // namespace kivelle
