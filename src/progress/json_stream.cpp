/*
 * Turns values into JSON bytes and JSON bytes back into values, without building a tree in either
 * direction. The writing half fills a byte array through raw pointers, with a stack of open
 * containers that decides commas and line breaks. The reading half runs nlohmann's event parser
 * once in the constructor: each event appends a token, and string and key text goes into one
 * shared buffer. A failure is remembered during parsing and thrown afterwards as a Russian phrase
 * with line and column. Reading then moves a single index forward over the finished tokens, so
 * values must be taken in document order.
 */
#include "progress/json_stream.h"

#include "app/json_input.h"

#include <nlohmann/json.hpp>

#include <QChar>

#include <limits>

namespace kivelle {

JsonWriter::JsonWriter(int indent, qsizetype expectedSize)
    : m_pretty(indent >= 0)
    , m_indent(std::max(indent, 0))
{
    // The array's size is the room available, not the length of the text; m_p marks where the text
    // ends until take() cuts the rest off.
    m_out.resize(std::max<qsizetype>(expectedSize, 256));
    m_p = m_out.data();
    m_limit = m_p + m_out.size();
}

QByteArray JsonWriter::take()
{
    // The length has to be worked out before the move, while m_p still points into m_out.
    // Afterwards m_p and m_limit no longer belong to this writer's buffer.
    m_out.truncate(m_p - m_out.data());
    return std::move(m_out);
}

void JsonWriter::grow(qsizetype size)
{
    // The position is kept as an offset because resize() may move the buffer, which leaves both
    // raw pointers stale. With 256 bytes of room, 250 used and 20 wanted, the new size is max(512,
    // 270) = 512; a single large request can exceed the doubling.
    const qsizetype used = m_p - m_out.data();
    m_out.resize(std::max(m_out.size() * 2, used + size));
    m_p = m_out.data() + used;
    m_limit = m_out.data() + m_out.size();
}

void JsonWriter::close(char bracket)
{
    // Read before the level is popped. The line break then uses the depth that remains, so the
    // bracket lines up with the line that opened the container; an empty one gets no break and
    // stays "{}" or "[]".
    const bool empty = m_levels.back().count == 0;
    m_levels.pop_back();
    if (m_pretty && !empty)
        newLine(qsizetype(m_levels.size()));
    reserve(1);
    *m_p++ = bracket;
}

void JsonWriter::writeString(const QString& text)
{
    static constexpr char hex[] = "0123456789abcdef";
    const auto* u = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    // Room for the worst case, so the loop needs no further checks: a control character takes six
    // bytes for one UTF-16 unit, other units at most three, a surrogate pair four for two units.
    // The 2 is for the quotes.
    reserve(n * 6 + 2);
    char* p = m_p;
    *p++ = '"';
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = u[i];
        if (c < 0x80) {
            if (c >= 0x20 && c != u'"' && c != u'\\') {
                *p++ = char(c);
                continue;
            }
            *p++ = '\\';
            switch (c) {
            case u'"':
            case u'\\':
                *p++ = char(c);
                break;
            case u'\b':
                *p++ = 'b';
                break;
            case u'\f':
                *p++ = 'f';
                break;
            case u'\n':
                *p++ = 'n';
                break;
            case u'\r':
                *p++ = 'r';
                break;
            case u'\t':
                *p++ = 't';
                break;
            default:
                p = std::copy_n("u00", 3, p);
                *p++ = hex[c >> 4];
                *p++ = hex[c & 0xF];
            }
        } else if (c < 0x800) {
            *p++ = char(0xC0 | (c >> 6));
            *p++ = char(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(u[i + 1])) {
            // The increment consumes the low surrogate too, so the loop does not meet it again as
            // an unpaired one. D83D DE00 gives U+1F600, written as F0 9F 98 80.
            const char32_t code = QChar::surrogateToUcs4(c, u[++i]);
            *p++ = char(0xF0 | (code >> 18));
            *p++ = char(0x80 | ((code >> 12) & 0x3F));
            *p++ = char(0x80 | ((code >> 6) & 0x3F));
            *p++ = char(0x80 | (code & 0x3F));
        } else if (QChar::isSurrogate(c)) {
            *p++ = '?'; // as QString::toUtf8 writes an unpaired surrogate
        } else {
            *p++ = char(0xE0 | (c >> 12));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
            *p++ = char(0x80 | (c & 0x3F));
        }
    }
    *p++ = '"';
    // The loop works on a local pointer, so the member has to be brought up to date here or the
    // text would be overwritten by the next write.
    m_p = p;
}

// Builds a reader's tokens from nlohmann's parsing events.
class JsonTokenizer final : public nlohmann::json_sax<nlohmann::json> {
public:
    using Token = JsonReader::Token;
    using Type = JsonReader::Type;

    explicit JsonTokenizer(JsonReader& reader)
        : m_reader(reader)
    { }

    bool null() override { return add(Type::null, 0); }
    bool boolean(bool value) override { return add(Type::boolean, value ? 1 : 0); }
    // A negative number is stored as its unsigned bit pattern, and JsonReader::number() casts it
    // back: -1 survives the round trip.
    bool number_integer(number_integer_t value) override { return add(Type::integer, std::uint64_t(value)); }
    bool number_unsigned(number_unsigned_t value) override { return add(Type::unsignedInteger, value); }
    // The value of a real is dropped; a reader learns just that the number was not an integer.
    bool number_float(number_float_t, const string_t&) override { return add(Type::real, 0); }
    bool string(string_t& value) override { return addText(Type::string, value); }
    bool binary(binary_t&) override { return false; } // never in JSON text
    bool start_object(std::size_t) override { return start(Type::objectStart); }
    bool key(string_t& value) override { return addText(Type::key, value); }
    bool end_object() override { return end(); }
    bool start_array(std::size_t) override { return start(Type::arrayStart); }
    bool end_array() override { return end(); }
    bool parse_error(
        std::size_t position, const std::string&, const nlohmann::detail::exception& error) override
    {
        // Recorded rather than thrown, because returning false ends the parse and check() then has
        // the bytes needed to work out the place.
        m_position = std::size_t(position);
        m_error = error.id;
        m_message = error.what();
        return false;
    }

    // Throws JsonSyntaxError when parsing did not succeed.
    void check(const QByteArray& bytes, bool parsed) const;
    // How far the parser read when it failed.
    std::size_t bytesRead() const { return m_position; }

private:
    bool add(Type type, std::uint64_t value)
    {
        m_reader.m_tokens.push_back({ type, 0, value });
        return true;
    }
    bool addText(Type type, const std::string& text)
    {
        if (text.size() > std::numeric_limits<std::uint32_t>::max())
            return false; // beyond what a QByteArray holds anyway
        // The token takes the buffer's size before the text is appended, which is where that text
        // will start: two bytes added after five give length 2, value 5.
        m_reader.m_tokens.push_back({ type, std::uint32_t(text.size()), m_reader.m_text.size() });
        m_reader.m_text += text;
        return true;
    }
    bool start(Type type)
    {
        // The start's index is remembered before the token is added; its value of 0 is a
        // placeholder that end() fills in.
        m_open.push_back(m_reader.m_tokens.size());
        return add(type, 0);
    }
    bool end()
    {
        add(Type::end, 0);
        // For [1,2] the tokens are start, 1, 2, end at indexes 0 to 3, so the start's value
        // becomes 4. JsonReader::skip() relies on this.
        m_reader.m_tokens[m_open.back()].value = m_reader.m_tokens.size();
        m_open.pop_back();
        return true;
    }

    JsonReader& m_reader;
    std::vector<std::size_t> m_open; // the starts of the containers not yet ended
    std::size_t m_position = 0; // the number of bytes read
    int m_error = 0;
    std::string m_message;
};

namespace {

// What nlohmann's message says is wrong, as a Russian phrase. Its text is
// "syntax error while parsing <what> - <lexer's message>; last read: '<text>';
// expected <token>" or "... - unexpected <token>; expected <token>".
QString describe(int error, const std::string& message)
{
    // nlohmann's id for a number too large to represent, whose message does not follow the syntax
    // error pattern.
    if (error == 406)
        return QStringLiteral("число вне пределов");
    const std::size_t dash = message.find(" - ");
    const std::size_t lastRead = message.find("; last read: ");
    const std::string_view view(message);
    if (lastRead != std::string::npos && dash != std::string::npos && dash < lastRead) {
        const std::string_view lexer = view.substr(dash + 3, lastRead - dash - 3);
        auto says = [&](std::string_view part) { return lexer.find(part) != std::string_view::npos; };
        if (says("BOM"))
            return QStringLiteral("неверная метка порядка байтов");
        if (says("missing closing quote"))
            return QStringLiteral("строка не закрыта");
        if (says("control character"))
            return QStringLiteral("управляющий символ в строке");
        if (says("UTF-8"))
            return QStringLiteral("неверная последовательность UTF-8");
        if (says("surrogate"))
            return QStringLiteral("непарный суррогат в escape-последовательности");
        // Must stay below the more specific tests: nlohmann words several of those as "invalid
        // string: ..." too, and this one would hide them.
        if (says("invalid string"))
            return QStringLiteral("неверная escape-последовательность");
        if (says("invalid number"))
            return QStringLiteral("ожидается цифра");
        if (says("invalid literal"))
            return QStringLiteral("ожидается true, false или null");
        return QStringLiteral("неверный символ");
    }
    // The token name follows the 11 characters of "; expected ". When nothing is named, the view
    // stays empty and the last phrase is returned.
    const std::size_t expected = message.rfind("; expected ");
    const std::string_view token
        = expected == std::string::npos ? std::string_view() : view.substr(expected + 11);
    if (token == "end of input")
        return QStringLiteral("лишние символы после документа");
    if (token == "string literal")
        return QStringLiteral("ожидается ключ");
    if (token == "':'")
        return QStringLiteral("ожидается «:»");
    if (token == "'}'")
        return QStringLiteral("ожидается «,» или «}»");
    if (token == "']'")
        return QStringLiteral("ожидается «,» или «]»");
    return QStringLiteral("ожидается значение");
}

// Where the token that ends before `end` starts: a string at its opening
// quote, a number or literal at its first character.
qsizetype tokenStart(const QByteArray& bytes, qsizetype end)
{
    const qsizetype last = end - 1;
    if (bytes[last] == '"') {
        // A quote after an odd number of backslashes is escaped and belongs to the text. In "a\"b"
        // the quote at index 3 has one backslash before it and is passed over; the one at 0 has
        // none and is returned.
        for (qsizetype quote = last - 1; quote >= 0; --quote) {
            qsizetype slashes = 0;
            while (quote - slashes > 0 && bytes[quote - slashes - 1] == '\\')
                ++slashes;
            if (bytes[quote] == '"' && slashes % 2 == 0)
                return quote;
        }
        return last;
    }
    auto inWord = [](char c) {
        return QChar::isLetterOrNumber(char32_t(uchar(c))) || c == '.' || c == '+' || c == '-';
    };
    // Punctuation fails the first inWord test and stays where it is; in "[1 23" with end 5 the
    // start moves from 4 back to 3. The caller must pass an end of at least 1.
    qsizetype start = last;
    while (start > 0 && inWord(bytes[start]) && inWord(bytes[start - 1]))
        --start;
    return start;
}

// The error `what` at byte `offset` of `bytes`, with its line and column.
JsonSyntaxError syntaxError(const QString& what, const QByteArray& bytes, qsizetype offset)
{
    qsizetype line = 1, lineStart = 0;
    for (qsizetype i = 0; i < offset; ++i) {
        if (bytes[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return JsonSyntaxError { what, line, offset - lineStart + 1 };
}

} // namespace

void JsonTokenizer::check(const QByteArray& bytes, bool parsed) const
{
    if (parsed)
        return;
    if (m_message.empty()) // stopped by the tokenizer: a text too long to keep
        throw JsonSyntaxError { QStringLiteral("слишком длинная строка"), 1, 1 };
    // A malformed token is reported at its failing byte, the last one read;
    // an unexpected one at its start.
    const qsizetype read = std::min(qsizetype(m_position), bytes.size());
    // The default also serves input that ended too early, where the place to report is just past
    // the last byte.
    qsizetype offset = bytes.size();
    if (m_message.find("missing closing quote") != std::string::npos)
        offset = bytes.size();
    else if (m_message.find("; last read: ") != std::string::npos)
        offset = std::max<qsizetype>(read - 1, 0);
    else if (m_message.find("unexpected end of input") == std::string::npos && read > 0)
        offset = tokenStart(bytes, read);
    throw syntaxError(describe(m_error, m_message), bytes, offset);
}

JsonReader::JsonReader(const QByteArray& bytes)
{
    // About one token per eight bytes in indented progress files.
    m_tokens.reserve(std::size_t(bytes.size() / 8 + 16));
    m_text.reserve(std::size_t(bytes.size() / 3));
    JsonTokenizer tokenizer(*this);
    // The parser would end its input at a raw NUL (app/json_input.h): it reads
    // only what comes before one, and a NUL it reaches is a stray byte.
    const qsizetype nul = rawNulOffset(bytes);
    if (nul < 0) {
        const bool parsed = nlohmann::json::sax_parse(bytes.cbegin(), bytes.cend(), &tokenizer);
        tokenizer.check(bytes, parsed);
        return;
    }
    // A prefix keeps the offsets of the whole document, so line and column computed from it hold
    // for the original bytes as well.
    const QByteArray before = bytes.left(nul);
    const bool parsed = nlohmann::json::sax_parse(before.cbegin(), before.cend(), &tokenizer);
    // The count exceeds the prefix length when the parser asked for a byte beyond it, so the NUL
    // is what stopped it. For "[1," and then a NUL at 3, the count reaches 4; an earlier mistake
    // keeps its own message.
    if (parsed || tokenizer.bytesRead() > std::size_t(nul))
        throw syntaxError(QStringLiteral("нулевой байт"), bytes, nul);
    tokenizer.check(before, parsed);
}

// Looks without advancing, so it can be asked repeatedly. A value must come next: an end or key
// token is reported as null.
JsonReader::Kind JsonReader::kind() const
{
    switch (m_tokens[m_at].type) {
    case Type::objectStart:
        return Kind::object;
    case Type::arrayStart:
        return Kind::array;
    case Type::string:
        return Kind::string;
    case Type::integer:
    case Type::unsignedInteger:
    case Type::real:
        return Kind::number;
    case Type::boolean:
        return Kind::boolean;
    case Type::null:
    case Type::end:
    case Type::key:
        break;
    }
    return Kind::null;
}

// Advances past the token. Non-negative integers arrive as unsignedInteger and negative ones as
// integer, so a caller that wants a signed value has to handle both.
JsonReader::Number JsonReader::number()
{
    const Token& token = m_tokens[m_at++];
    if (token.type == Type::integer)
        return { Number::integer, qint64(token.value), 0 };
    if (token.type == Type::unsignedInteger)
        return { Number::unsignedInteger, 0, token.value };
    return { Number::real, 0, 0 };
}

void JsonReader::skip()
{
    const Token& token = m_tokens[m_at];
    // A container is left in one step whatever its size, since its start token holds the index
    // after its end.
    if (token.type == Type::objectStart || token.type == Type::arrayStart)
        m_at = std::size_t(token.value);
    else
        ++m_at;
}

} // namespace kivelle
