#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The TrueType/OpenType font a WOFF 1.0 file wraps, table for table (inflated
// where stored compressed), with the offset table and the table records laid
// out as in the original. Empty, with the reason in `error`, when the input is
// not a well-formed WOFF 1.0 file.
QByteArray sfntFromWoff(const QByteArray& woff, QString* error = nullptr);
