#pragma once

#include "catalog/catalog.h"

#include <QString>

namespace kivelle {

// The most any one entry of a catalog package may unpack to: the size up to
// which catalog.json is read at all; no image comes near it.
inline constexpr qint64 kMaxCatalogPackageEntryBytes = Catalog::kMaxBytes;

// The most entries a catalog package may list, and the most its files may
// unpack to together. A real catalog is catalog.json and one picture for each
// cover, logo, portrait and card: some thousands of pictures of tens to
// hundreds of kilobytes. Both bounds leave it ten times that room and keep an
// archive whose entries overlap (a few kilobytes that claim gigabytes) from
// filling the disk before the package is refused.
inline constexpr qint64 kMaxCatalogPackageEntries = 50000;
inline constexpr qint64 kMaxCatalogPackageBytes = qint64(2) * 1024 * 1024 * 1024;

// True for a file entry a catalog package may hold: "catalog.json" or
// "media/" + 1 to 64 letters, digits, "_" or "-" + ".webp" (case-sensitive).
bool isCatalogPackageEntry(const QString& name);

// Unpacks the catalog package `zip` into `dir` (creating dir/media). Every
// file entry is checked against the whitelist before anything is written, so
// a package with one foreign entry writes nothing. Directory entries are
// ignored. Throws FormatError("лишний файл в архиве каталога: " + name) for a
// foreign entry, FormatError("файл в архиве каталога больше 16 МБ: " + name)
// for an entry that unpacks to more than kMaxCatalogPackageEntryBytes (a
// declared size is checked before anything is written, the real one while
// writing), FormatError("слишком много файлов в архиве каталога") for more
// than kMaxCatalogPackageEntries entries and FormatError("архив каталога
// распаковывается больше чем в 2 ГБ") when the files together unpack to more
// than kMaxCatalogPackageBytes (declared sizes checked before anything is
// written, the real ones while writing), FormatError("файл в архиве каталога
// больше заявленного: " + name) for an entry that unpacks to more than it
// declares, FormatError for an unreadable archive, IoError for files.
// Blocking: run it off the UI thread.
void extractCatalogZip(const QString& zip, const QString& dir);

} // namespace kivelle

#include <memory>

namespace kivelle {

// Reads dir/catalog.json, checks its image names (checkedMedia) and that every
// image it uses exists under dir/media. Throws IoError when catalog.json cannot
// be read, the parser's errors for a bad catalog, and
// FormatError("в каталоге нет картинки " + name) for the first missing image.
// Blocking: run it off the UI thread.
std::shared_ptr<const Catalog> validateCatalogDir(const QString& dir);

} // namespace kivelle
