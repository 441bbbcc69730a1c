#pragma once

#include <QString>
#include <QStringList>

namespace kivelle {

class Catalog;

// The image names a catalog uses, each once, in first-use order: per story its
// logo, its achievements' icons, its romance lines' portraits; then per deck
// its cards' images.
QStringList catalogMedia(const Catalog& catalog);

// catalogMedia after checking every name with isValidMediaName; throws
// FormatError naming the first bad one.
QStringList checkedMedia(const Catalog& catalog);

// 1 to 64 ASCII letters, digits, underscores or hyphens, then ".webp".
bool isValidMediaName(const QString& name);

} // namespace kivelle
