#include "app/json_input.h"

namespace kivelle {

qsizetype rawNulOffset(const QByteArray& bytes)
{
    return bytes.indexOf('\0');
}

nlohmann::json parseJson(const QByteArray& bytes)
{
    const qsizetype nul = rawNulOffset(bytes);
    if (nul < 0)
        return nlohmann::json::parse(bytes.cbegin(), bytes.cend());
    // What comes before the NUL may be malformed already: that is reported
    // first, as the parser would; running out of input at the NUL is not.
    const QByteArray before = bytes.left(nul);
    try {
        [[maybe_unused]] const nlohmann::json document
            = nlohmann::json::parse(before.cbegin(), before.cend());
    } catch (const nlohmann::json::parse_error& e) {
        if (e.byte <= std::size_t(nul))
            throw;
    }
    throw nlohmann::json::parse_error::create(101, std::size_t(nul) + 1,
        "syntax error while parsing value - invalid literal; last read: '<U+0000>'", nullptr);
}

} // namespace kivelle
