#pragma once

#include <QByteArray>

#include <nlohmann/json.hpp>

namespace kivelle {

// nlohmann's parser takes a NUL byte for the end of its input, as at the end
// of a C string, and would silently drop whatever follows one. A raw NUL is
// never legal JSON (inside a string it must be written as an escape), so every
// reader of outside bytes refuses it as malformed.

// The offset of the first NUL byte in `bytes`, or -1.
qsizetype rawNulOffset(const QByteArray& bytes);

// One JSON document. Throws nlohmann::json::parse_error for malformed bytes,
// a raw NUL byte among them.
nlohmann::json parseJson(const QByteArray& bytes);

} // namespace kivelle
