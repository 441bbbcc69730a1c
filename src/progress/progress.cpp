#include "progress/progress.h"

#include "app/errors.h"

#include <QTimeZone>

#include <QHash>

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace kivelle {

namespace {

const QString kNotProgress = QStringLiteral("Это не файл прогресса Kivelle");
const QString kNewerSchema = QStringLiteral("Файл сохранён более новой версией Kivelle");
constexpr int kSchema = 1;

QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}
std::string ss(const QString& s)
{
    return s.toStdString();
}

[[noreturn]] void wrongType(const char* key, const char* expected)
{
    throw TypeError(QStringLiteral("Неверное значение «%1»: ожидается %2")
                        .arg(QString::fromUtf8(key), QString::fromUtf8(expected)));
}

// The value of `key`, or null when it is absent or JSON null.
const Json* field(const Json& object, const char* key)
{
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    return &*it;
}

QString readText(const Json& object, const char* key, const QString& fallback = {})
{
    const Json* v = field(object, key);
    if (!v)
        return fallback;
    if (!v->is_string())
        wrongType(key, "текст");
    return qs(v->get_ref<const std::string&>());
}

const Json* readObject(const Json& object, const char* key)
{
    const Json* v = field(object, key);
    if (v && !v->is_object())
        wrongType(key, "объект");
    return v;
}

qint64 readInteger(const Json& value, const char* key)
{
    if (!value.is_number_integer())
        wrongType(key, "целое число");
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > std::uint64_t(std::numeric_limits<qint64>::max()))
            wrongType(key, "целое число");
        return qint64(u);
    }
    return value.get<qint64>();
}

// A time field: absent or null gives none, text that is not a time gives none.
std::optional<Timestamp> readTime(const Json* value, const char* key)
{
    if (!value || value->is_null())
        return std::nullopt;
    if (!value->is_string())
        wrongType(key, "текст");
    return parseTime(qs(value->get_ref<const std::string&>()));
}

// 1 January 2000, 00:00 local time: the time of a mark or card whose time
// cannot be read.
const Timestamp& fallbackTime()
{
    static const Timestamp time { QDate(2000, 1, 1), QTime(0, 0), 0, false };
    return time;
}

Json timeJson(const Timestamp& t)
{
    return ss(formatTime(t));
}

QStringList sortedUnique(QStringList list)
{
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}

// Appends a member to a JSON object whose keys are known to be distinct (they
// come from an OrderedMap). The ordered object's own insertion searches its
// members one by one, which is quadratic on thousands of marks or cards.
void appendMember(Json& object, const QString& key, Json value)
{
    object.get_ref<Json::object_t&>().emplace_back(ss(key), std::move(value));
}

// ---- times ---------------------------------------------------------------

// The length of the well-formed UTF-8 sequence that starts at `p` with a byte
// of 0x80 or above, or 0 when the bytes are not one.
int sequenceLength(const unsigned char* p, const unsigned char* end)
{
    auto follows = [&](int at, unsigned char low = 0x80, unsigned char high = 0xBF) {
        return end - p > at && p[at] >= low && p[at] <= high;
    };
    const unsigned char lead = *p;
    if (lead >= 0xC2 && lead <= 0xDF)
        return follows(1) ? 2 : 0;
    if (lead == 0xE0)
        return follows(1, 0xA0) && follows(2) ? 3 : 0;
    if (lead == 0xED)
        return follows(1, 0x80, 0x9F) && follows(2) ? 3 : 0;
    if (lead >= 0xE1 && lead <= 0xEF)
        return follows(1) && follows(2) ? 3 : 0;
    if (lead == 0xF0)
        return follows(1, 0x90) && follows(2) && follows(3) ? 4 : 0;
    if (lead >= 0xF1 && lead <= 0xF3)
        return follows(1) && follows(2) && follows(3) ? 4 : 0;
    if (lead == 0xF4)
        return follows(1, 0x80, 0x8F) && follows(2) && follows(3) ? 4 : 0;
    return 0;
}

// ISO-8601 date and time in UTF-8. Hand-written rather than a regular
// expression or QDateTime: a large document holds tens of thousands of times.
std::optional<Timestamp> parseTime(const char* text, qsizetype n)
{
    const auto* s = reinterpret_cast<const unsigned char*>(text);

    // The form this program writes, "yyyy-MM-ddTHH:mm:ss.zzz" with optional
    // microseconds and "Z", read at a glance.
    if (n == 23 || n == 24 || n == 26 || n == 27) {
        const bool utc = s[n - 1] == 'Z';
        const qsizetype digitsEnd = utc ? n - 1 : n;
        auto twoDigits = [&](int at) { return (s[at] - '0') * 10 + (s[at + 1] - '0'); };
        bool plain = s[4] == '-' && s[7] == '-' && s[10] == 'T' && s[13] == ':' && s[16] == ':'
            && s[19] == '.' && (digitsEnd == 23 || digitsEnd == 26);
        for (qsizetype k = 0; plain && k < digitsEnd; ++k) {
            if (k != 4 && k != 7 && k != 10 && k != 13 && k != 16 && k != 19)
                plain = s[k] >= '0' && s[k] <= '9';
        }
        if (plain) {
            const QDate date(twoDigits(0) * 100 + twoDigits(2), twoDigits(5), twoDigits(8));
            const int hour = twoDigits(11), minute = twoDigits(14), second = twoDigits(17);
            const int msec = (s[20] - '0') * 100 + twoDigits(21);
            const int micros = digitsEnd == 26 ? (s[23] - '0') * 100 + twoDigits(24) : 0;
            if (!date.isValid() || !QTime::isValid(hour, minute, second, msec))
                return std::nullopt;
            return Timestamp { date, QTime(hour, minute, second, msec), micros, utc };
        }
    }

    qsizetype i = 0;
    auto isDigit = [&](qsizetype at) { return at < n && s[at] >= '0' && s[at] <= '9'; };
    auto number = [&](qsizetype count) {
        int value = 0;
        for (qsizetype k = 0; k < count; ++k) {
            if (!isDigit(i))
                return -1;
            value = value * 10 + (s[i++] - '0');
        }
        return value;
    };
    auto skip = [&](char c) {
        if (i < n && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    };
    // One white-space character of any script.
    auto skipSpace = [&] {
        if (i >= n)
            return;
        if (s[i] < 0x80) {
            if (QChar::isSpace(char32_t(s[i])))
                ++i;
            return;
        }
        const int length = sequenceLength(s + i, s + n);
        if (length == 0)
            return;
        char32_t code = s[i] & (0x7F >> length);
        for (int k = 1; k < length; ++k)
            code = (code << 6) | (s[i + k] & 0x3F);
        if (QChar::isSpace(code))
            i += length;
    };

    int yearSign = 1;
    if (skip('-'))
        yearSign = -1;
    else
        skip('+');
    qsizetype run = 0;
    while (isDigit(i + run))
        ++run;
    // Extended form: the year is the whole run before "-"; basic form: four digits.
    const bool extended = i + run < n && s[i + run] == '-';
    if (run < 4 || (extended && run > 6))
        return std::nullopt;
    const int year = number(extended ? run : 4) * yearSign;
    skip('-');
    const int month = number(2);
    skip('-');
    const int day = number(2);
    if (month < 0 || day < 0)
        return std::nullopt;

    int hour = 0, minute = 0, second = 0, micros = 0;
    bool zoned = false;
    int offsetMinutes = 0;
    if (i < n) {
        if (!skip('T') && !skip('t') && !skip(' '))
            return std::nullopt;
        hour = number(2);
        if (hour < 0)
            return std::nullopt;
        auto optionalPart = [&](int& target) {
            const bool colon = i < n && s[i] == ':';
            if (!(colon ? isDigit(i + 1) && isDigit(i + 2) : isDigit(i) && isDigit(i + 1)))
                return false;
            if (colon)
                ++i;
            target = number(2);
            return true;
        };
        if (optionalPart(minute) && optionalPart(second) && i < n && (s[i] == '.' || s[i] == ',')
            && isDigit(i + 1)) {
            ++i;
            int digits = 0;
            while (isDigit(i)) {
                if (digits < 6) {
                    micros = micros * 10 + (s[i] - '0');
                    ++digits;
                }
                ++i;
            }
            for (; digits < 6; ++digits)
                micros *= 10;
        }
        skipSpace();
        if (skip('Z') || skip('z')) {
            zoned = true;
        } else if (i < n && (s[i] == '+' || s[i] == '-')) {
            const int sign = s[i++] == '-' ? -1 : 1;
            const int hours = number(2);
            int minutes = 0;
            if (i < n) {
                skip(':');
                minutes = number(2);
            }
            if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59)
                return std::nullopt;
            zoned = true;
            offsetMinutes = sign * (hours * 60 + minutes);
        }
        if (i != n)
            return std::nullopt;
    }

    QDate date(year, month, day);
    if (!date.isValid() || !QTime::isValid(hour, minute, second, micros / 1000))
        return std::nullopt;
    if (offsetMinutes != 0) {
        // The wall-clock time at offset zero.
        constexpr int kDay = 24 * 60;
        int minutes = hour * 60 + minute - offsetMinutes;
        const int days = minutes < 0 ? -1 : minutes >= kDay ? 1 : 0;
        minutes -= days * kDay;
        date = date.addDays(days);
        hour = minutes / 60;
        minute = minutes % 60;
    }
    return Timestamp { date, QTime(hour, minute, second, micros / 1000), micros % 1000, zoned };
}

// Writes `value` with at least `width` digits and returns the end.
char* writeNumber(char* out, quint64 value, int width)
{
    char digits[24];
    int count = 0;
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (; count < width; --width)
        *out++ = '0';
    while (count > 0)
        *out++ = digits[--count];
    return out;
}

// Room for the longest time formatTimeTo writes.
constexpr int kMaxTimeLength = 48;

// "yyyy-MM-ddTHH:mm:ss.zzz", three more digits when there are microseconds,
// "Z" for UTC. A year is written with at least four characters, its sign
// included; the fields of an unset time are written as zeros.
char* formatTimeTo(char* out, const Timestamp& t)
{
    const bool dated = t.date.isValid();
    const int year = dated ? t.date.year() : 0;
    if (year < 0) {
        *out++ = '-';
        out = writeNumber(out, quint64(-qint64(year)), 3);
    } else {
        out = writeNumber(out, quint64(year), 4);
    }
    *out++ = '-';
    out = writeNumber(out, dated ? t.date.month() : 0, 2);
    *out++ = '-';
    out = writeNumber(out, dated ? t.date.day() : 0, 2);
    *out++ = 'T';
    const bool timed = t.time.isValid();
    out = writeNumber(out, timed ? t.time.hour() : 0, 2);
    *out++ = ':';
    out = writeNumber(out, timed ? t.time.minute() : 0, 2);
    *out++ = ':';
    out = writeNumber(out, timed ? t.time.second() : 0, 2);
    *out++ = '.';
    out = writeNumber(out, timed ? t.time.msec() : 0, 3);
    if (t.micros != 0)
        out = writeNumber(out, quint64(std::clamp(t.micros, 0, 999)), 3);
    if (t.utc)
        *out++ = 'Z';
    return out;
}

// ---- writing ---------------------------------------------------------------

// Writes JSON text straight into a byte array, laid out as nlohmann's dump
// lays it out: with an indent, every member and element on its own line,
// "{}" and "[]" for empty containers and ": " after keys; without one, no
// white space at all. Text is written as UTF-8 with only the quote, the
// backslash and the control characters escaped.
class JsonWriter {
public:
    JsonWriter(int indent, qsizetype expectedSize)
        : m_pretty(indent >= 0)
        , m_indent(std::max(indent, 0))
    {
        m_out.resize(std::max<qsizetype>(expectedSize, 256));
        m_p = m_out.data();
        m_limit = m_p + m_out.size();
    }

    void beginObject() { open('{', false); }
    void endObject() { close('}'); }
    void beginArray() { open('[', true); }
    void endArray() { close(']'); }

    // A key that is plain ASCII and needs no escapes.
    void asciiKey(std::string_view name)
    {
        startMember();
        reserve(qsizetype(name.size()) + 4);
        *m_p++ = '"';
        m_p = std::copy(name.begin(), name.end(), m_p);
        *m_p++ = '"';
        endKey();
    }
    void key(const QString& name)
    {
        startMember();
        writeString(name);
        endKey();
    }

    void value(const QString& text)
    {
        startElement();
        writeString(text);
    }
    // A value that is plain ASCII and needs no escapes.
    void asciiValue(std::string_view text)
    {
        startElement();
        reserve(qsizetype(text.size()) + 2);
        *m_p++ = '"';
        m_p = std::copy(text.begin(), text.end(), m_p);
        *m_p++ = '"';
    }
    void value(qint64 number)
    {
        startElement();
        reserve(24);
        if (number < 0) {
            *m_p++ = '-';
            m_p = writeNumber(m_p, quint64(0) - quint64(number), 1);
        } else {
            m_p = writeNumber(m_p, quint64(number), 1);
        }
    }
    void value(bool flag)
    {
        startElement();
        reserve(5);
        m_p = flag ? std::copy_n("true", 4, m_p) : std::copy_n("false", 5, m_p);
    }
    void value(const Timestamp& time)
    {
        startElement();
        reserve(kMaxTimeLength + 2);
        *m_p++ = '"';
        m_p = formatTimeTo(m_p, time);
        *m_p++ = '"';
    }

    QByteArray take()
    {
        m_out.truncate(m_p - m_out.data());
        return std::move(m_out);
    }

private:
    struct Level {
        bool array;
        qsizetype count;
    };

    void reserve(qsizetype size)
    {
        if (m_limit - m_p >= size)
            return;
        const qsizetype used = m_p - m_out.data();
        m_out.resize(std::max(m_out.size() * 2, used + size));
        m_p = m_out.data() + used;
        m_limit = m_out.data() + m_out.size();
    }

    void newLine(qsizetype depth)
    {
        const qsizetype spaces = depth * m_indent;
        reserve(spaces + 1);
        *m_p++ = '\n';
        m_p = std::fill_n(m_p, spaces, ' ');
    }
    // The comma and line break before the next member or element.
    void separate()
    {
        Level& level = m_levels.back();
        if (level.count++ != 0) {
            reserve(1);
            *m_p++ = ',';
        }
        if (m_pretty)
            newLine(qsizetype(m_levels.size()));
    }
    void startMember() { separate(); }
    void endKey()
    {
        reserve(2);
        *m_p++ = ':';
        if (m_pretty)
            *m_p++ = ' ';
    }
    // Values inside an array are separated here, members' values after their keys.
    void startElement()
    {
        if (!m_levels.empty() && m_levels.back().array)
            separate();
    }
    void open(char bracket, bool array)
    {
        startElement();
        reserve(1);
        *m_p++ = bracket;
        m_levels.push_back({ array, 0 });
    }
    void close(char bracket)
    {
        const bool empty = m_levels.back().count == 0;
        m_levels.pop_back();
        if (m_pretty && !empty)
            newLine(qsizetype(m_levels.size()));
        reserve(1);
        *m_p++ = bracket;
    }

    void writeString(const QString& text)
    {
        static constexpr char hex[] = "0123456789abcdef";
        const auto* u = reinterpret_cast<const char16_t*>(text.utf16());
        const qsizetype n = text.size();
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
        m_p = p;
    }

    QByteArray m_out;
    char* m_p = nullptr;
    char* m_limit = nullptr;
    std::vector<Level> m_levels;
    bool m_pretty;
    int m_indent;
};

void writeMark(JsonWriter& out, const GoalMark& mark)
{
    out.beginObject();
    out.asciiKey("at");
    out.value(mark.at);
    if (mark.slot) {
        out.asciiKey("slot");
        out.value(*mark.slot);
    }
    out.endObject();
}

void writeSlot(JsonWriter& out, const Slot& slot)
{
    out.beginObject();
    out.asciiKey("id");
    out.value(slot.id);
    out.asciiKey("title");
    out.value(slot.title);
    out.asciiKey("status");
    out.asciiValue(slot.status == SlotStatus::planned ? "planned"
            : slot.status == SlotStatus::finished     ? "finished"
                                                      : "playing");
    out.asciiKey("episode");
    out.value(slot.episode);
    out.asciiKey("paths");
    out.beginObject();
    for (const QString& axis : slot.paths.keys()) {
        out.key(axis);
        out.value(*slot.paths.find(axis));
    }
    out.endObject();
    out.asciiKey("romance");
    out.beginArray();
    for (const QString& line : sortedUnique(slot.romance))
        out.value(line);
    out.endArray();
    out.asciiKey("note");
    out.value(slot.note);
    out.asciiKey("created");
    out.value(slot.created);
    out.endObject();
}

void writeStory(JsonWriter& out, const StoryProgress& story)
{
    out.beginObject();
    out.asciiKey("goals");
    out.beginObject();
    for (const QString& id : story.goals.keys()) {
        out.key(id);
        writeMark(out, *story.goals.find(id));
    }
    out.endObject();
    out.asciiKey("slots");
    out.beginArray();
    for (const Slot& slot : story.slots)
        writeSlot(out, slot);
    out.endArray();
    if (story.favorite) {
        out.asciiKey("favorite");
        out.value(true);
    }
    if (!story.note.isEmpty()) {
        out.asciiKey("note");
        out.value(story.note);
    }
    if (story.lastOpened) {
        out.asciiKey("last_opened");
        out.value(*story.lastOpened);
    }
    out.endObject();
}

// About the size of the indented text, so that it is rarely grown.
qsizetype expectedSize(const Progress& progress, int indent)
{
    const qsizetype perLevel = std::max(indent, 0) + 1;
    qsizetype size = 128 + progress.cards.size() * (48 + 2 * perLevel);
    for (const QString& id : progress.stories.keys()) {
        const StoryProgress& story = *progress.stories.find(id);
        size += 96 + 6 * perLevel + story.goals.size() * (80 + 12 * perLevel)
            + story.slots.size() * (320 + 32 * perLevel);
    }
    return size;
}

// ---- reading ---------------------------------------------------------------

// Bytes that are not well-formed JSON, found at `offset`.
struct SyntaxError {
    qsizetype offset;
    const char* what;
};

// A strict JSON reader that pulls values from the bytes one at a time, so
// the caller builds its records without an intermediate tree. It accepts
// exactly what nlohmann's parser accepts: a leading UTF-8 byte order mark,
// well-formed UTF-8 in strings, surrogate pairs in \u escapes, any nesting,
// and numbers that are finite doubles. Errors throw SyntaxError.
class JsonReader {
public:
    enum class Kind { object, array, string, number, boolean, null };

    struct Number {
        enum { integer, unsignedInteger, real } kind;
        qint64 integerValue;
        quint64 unsignedValue;
    };

    JsonReader(const char* data, qsizetype size)
        : m_begin(reinterpret_cast<const unsigned char*>(data))
        , m_p(m_begin)
        , m_end(m_begin + size)
    { }

    [[noreturn]] void fail(const char* what) const { throw SyntaxError { m_p - m_begin, what }; }

    void skipByteOrderMark()
    {
        if (m_p == m_end || *m_p != 0xEF)
            return;
        if (m_end - m_p < 3 || m_p[1] != 0xBB || m_p[2] != 0xBF)
            fail("неверная метка порядка байтов");
        m_p += 3;
    }

    // The next character after white space, or -1 at the end.
    int peek()
    {
        while (m_p != m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
        return m_p == m_end ? -1 : *m_p;
    }

    // Nothing but white space may follow the document.
    void finish()
    {
        if (peek() != -1)
            fail("лишние символы после документа");
    }

    Kind kind()
    {
        switch (peek()) {
        case '{':
            return Kind::object;
        case '[':
            return Kind::array;
        case '"':
            return Kind::string;
        case 't':
        case 'f':
            return Kind::boolean;
        case 'n':
            return Kind::null;
        case '-':
        case '0':
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
        case '8':
        case '9':
            return Kind::number;
        default:
            fail("ожидается значение");
        }
    }

    // Calls member(key) for every member of the object that comes next; it
    // must read the value. The key may point into a buffer that the value's
    // reading overwrites, so it is to be used before that.
    template <typename F> void members(F&& member)
    {
        ++m_p; // "{", seen by kind()
        if (peek() == '}') {
            ++m_p;
            return;
        }
        for (;;) {
            if (peek() != '"')
                fail("ожидается ключ");
            const std::string_view key = string();
            if (peek() != ':')
                fail("ожидается «:»");
            ++m_p;
            member(key);
            const int c = peek();
            if (c != ',' && c != '}')
                fail("ожидается «,» или «}»");
            ++m_p;
            if (c == '}')
                return;
        }
    }

    // Calls item() for every element of the array that comes next; it must read the element.
    template <typename F> void elements(F&& item)
    {
        ++m_p; // "[", seen by kind()
        if (peek() == ']') {
            ++m_p;
            return;
        }
        for (;;) {
            item();
            const int c = peek();
            if (c != ',' && c != ']')
                fail("ожидается «,» или «]»");
            ++m_p;
            if (c == ']')
                return;
        }
    }

    // The text of the string that comes next, unescaped. It stays valid until
    // the next string is read.
    std::string_view string()
    {
        const unsigned char* start = ++m_p; // the opening quote, seen by kind()
        const unsigned char* p = start;
        while (p != m_end && *p >= 0x20 && *p < 0x80 && *p != '"' && *p != '\\')
            ++p;
        if (p != m_end && *p == '"') {
            m_p = p + 1;
            return view(start, p);
        }
        // Escapes, non-ASCII text, or an error. Escaped text is gathered in
        // the buffer; runs without escapes are copied into it in one piece.
        bool escaped = false;
        const unsigned char* run = start;
        for (;;) {
            if (p == m_end) {
                m_p = p;
                fail("строка не закрыта");
            }
            const unsigned char c = *p;
            if (c == '"')
                break;
            if (c < 0x20) {
                m_p = p;
                fail("управляющий символ в строке");
            }
            if (c >= 0x80) {
                const int length = sequenceLength(p, m_end);
                if (length == 0) {
                    m_p = p;
                    fail("неверная последовательность UTF-8");
                }
                p += length;
                continue;
            }
            if (c != '\\') {
                ++p;
                continue;
            }
            if (!escaped) {
                m_buffer.clear();
                escaped = true;
            }
            m_buffer.append(view(run, p));
            m_p = p;
            p = unescape(p);
            run = p;
        }
        m_p = p + 1;
        if (!escaped)
            return view(start, p);
        m_buffer.append(view(run, p));
        return m_buffer;
    }

    Number number()
    {
        const unsigned char* start = m_p;
        const bool negative = *m_p == '-';
        if (negative)
            ++m_p;
        const unsigned char* digits = m_p;
        if (!isDigit())
            fail("ожидается цифра");
        if (*m_p == '0')
            ++m_p;
        else
            skipDigits();
        const unsigned char* digitsEnd = m_p;
        bool real = false;
        if (m_p != m_end && *m_p == '.') {
            ++m_p;
            if (!isDigit())
                fail("ожидается цифра");
            skipDigits();
            real = true;
        }
        if (m_p != m_end && (*m_p == 'e' || *m_p == 'E')) {
            ++m_p;
            if (m_p != m_end && (*m_p == '+' || *m_p == '-'))
                ++m_p;
            if (!isDigit())
                fail("ожидается цифра");
            skipDigits();
            real = true;
        }
        if (!real) {
            // An integer that does not fit 64 bits is read as a real number.
            quint64 value = 0;
            bool fits = true;
            for (const unsigned char* d = digits; d != digitsEnd && fits; ++d) {
                const unsigned digit = *d - '0';
                fits = value <= (std::numeric_limits<quint64>::max() - digit) / 10;
                value = value * 10 + digit;
            }
            constexpr quint64 kMinMagnitude = quint64(1) << 63;
            if (fits && !negative)
                return { Number::unsignedInteger, 0, value };
            if (fits && value <= kMinMagnitude)
                return { Number::integer, qint64(quint64(0) - value), 0 };
        }
        if (overflows(start, m_p))
            fail("число вне пределов");
        return { Number::real, 0, 0 };
    }

    bool boolean()
    {
        if (*m_p == 't') {
            literal("true");
            return true;
        }
        literal("false");
        return false;
    }
    void null() { literal("null"); }

    // Reads over the value that comes next, of any depth, without recursion.
    void skip()
    {
        std::vector<bool> open; // per level: true for an object
        for (;;) {
            switch (kind()) {
            case Kind::object:
                ++m_p;
                if (peek() == '}') {
                    ++m_p;
                    break;
                }
                open.push_back(true);
                memberKey();
                continue;
            case Kind::array:
                ++m_p;
                if (peek() == ']') {
                    ++m_p;
                    break;
                }
                open.push_back(false);
                continue;
            case Kind::string:
                string();
                break;
            case Kind::number:
                number();
                break;
            case Kind::boolean:
                boolean();
                break;
            case Kind::null:
                null();
                break;
            }
            // After a value: close what ends here, then go on with the next one.
            for (;;) {
                if (open.empty())
                    return;
                const int c = peek();
                const int closing = open.back() ? '}' : ']';
                if (c != ',' && c != closing)
                    fail(open.back() ? "ожидается «,» или «}»" : "ожидается «,» или «]»");
                ++m_p;
                if (c == closing) {
                    open.pop_back();
                    continue;
                }
                if (open.back())
                    memberKey();
                break;
            }
        }
    }

    // Line and column (from 1) of a byte offset, for messages.
    std::pair<qsizetype, qsizetype> position(qsizetype offset) const
    {
        qsizetype line = 1;
        const unsigned char* lineStart = m_begin;
        for (const unsigned char* p = m_begin; p != m_begin + offset; ++p) {
            if (*p == '\n') {
                ++line;
                lineStart = p + 1;
            }
        }
        return { line, m_begin + offset - lineStart + 1 };
    }

private:
    static std::string_view view(const unsigned char* from, const unsigned char* to)
    {
        return { reinterpret_cast<const char*>(from), std::size_t(to - from) };
    }

    bool isDigit() const { return m_p != m_end && *m_p >= '0' && *m_p <= '9'; }
    void skipDigits()
    {
        while (isDigit())
            ++m_p;
    }

    void literal(std::string_view word)
    {
        if (std::size_t(m_end - m_p) < word.size() || view(m_p, m_p + word.size()) != word)
            fail("ожидается true, false или null");
        m_p += word.size();
    }

    void memberKey()
    {
        if (peek() != '"')
            fail("ожидается ключ");
        string();
        if (peek() != ':')
            fail("ожидается «:»");
        ++m_p;
    }

    // Whether the real number's magnitude is beyond a double's, read from its
    // decimal exponent. Only then is the number an error; one too small to be
    // held reads as zero.
    static bool overflows(const unsigned char* from, const unsigned char* to)
    {
        double value = 0;
        const auto [end, error]
            = std::from_chars(reinterpret_cast<const char*>(from), reinterpret_cast<const char*>(to), value);
        if (error != std::errc::result_out_of_range)
            return false;
        const unsigned char* p = from;
        if (*p == '-')
            ++p;
        qint64 order = -1; // the position of the first significant digit
        bool seenPoint = false, significant = false;
        qint64 integerDigits = 0, leadingZeros = 0;
        for (; p != to && *p != 'e' && *p != 'E'; ++p) {
            if (*p == '.') {
                seenPoint = true;
            } else if (!significant && *p == '0') {
                if (seenPoint)
                    ++leadingZeros;
            } else {
                significant = true;
                if (!seenPoint)
                    ++integerDigits;
            }
        }
        order = integerDigits > 0 ? integerDigits - 1 : -leadingZeros - 1;
        qint64 exponent = 0;
        int sign = 1;
        if (p != to) {
            ++p;
            if (*p == '+' || *p == '-')
                sign = *p++ == '-' ? -1 : 1;
            for (; p != to; ++p)
                exponent = std::min<qint64>(exponent * 10 + (*p - '0'), 1'000'000'000);
        }
        return order + sign * exponent > 0;
    }

    static int hexDigit(unsigned char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // Four hex digits after "\u" at `p`, or -1.
    int codeUnit(const unsigned char* p) const
    {
        if (m_end - p < 6 || p[0] != '\\' || p[1] != 'u')
            return -1;
        int value = 0;
        for (int k = 2; k < 6; ++k) {
            const int digit = hexDigit(p[k]);
            if (digit < 0)
                return -1;
            value = value * 16 + digit;
        }
        return value;
    }

    // Appends the character of the escape at `p` (a backslash) to the buffer
    // and returns what follows it.
    const unsigned char* unescape(const unsigned char* p)
    {
        if (m_end - p < 2)
            fail("неверная escape-последовательность");
        char simple = 0;
        switch (p[1]) {
        case '"':
        case '\\':
        case '/':
            simple = char(p[1]);
            break;
        case 'b':
            simple = '\b';
            break;
        case 'f':
            simple = '\f';
            break;
        case 'n':
            simple = '\n';
            break;
        case 'r':
            simple = '\r';
            break;
        case 't':
            simple = '\t';
            break;
        case 'u':
            break;
        default:
            fail("неверная escape-последовательность");
        }
        if (simple) {
            m_buffer.push_back(simple);
            return p + 2;
        }
        int unit = codeUnit(p);
        if (unit < 0)
            fail("неверная escape-последовательность");
        char32_t code = char32_t(unit);
        p += 6;
        if (QChar::isLowSurrogate(code))
            fail("непарный суррогат в escape-последовательности");
        if (QChar::isHighSurrogate(code)) {
            const int low = codeUnit(p);
            if (low < 0 || !QChar::isLowSurrogate(char32_t(low)))
                fail("непарный суррогат в escape-последовательности");
            code = QChar::surrogateToUcs4(char16_t(code), char16_t(low));
            p += 6;
        }
        if (code < 0x80) {
            m_buffer.push_back(char(code));
        } else if (code < 0x800) {
            m_buffer.push_back(char(0xC0 | (code >> 6)));
            m_buffer.push_back(char(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            m_buffer.push_back(char(0xE0 | (code >> 12)));
            m_buffer.push_back(char(0x80 | ((code >> 6) & 0x3F)));
            m_buffer.push_back(char(0x80 | (code & 0x3F)));
        } else {
            m_buffer.push_back(char(0xF0 | (code >> 18)));
            m_buffer.push_back(char(0x80 | ((code >> 12) & 0x3F)));
            m_buffer.push_back(char(0x80 | ((code >> 6) & 0x3F)));
            m_buffer.push_back(char(0x80 | (code & 0x3F)));
        }
        return p;
    }

    const unsigned char* m_begin;
    const unsigned char* m_p;
    const unsigned char* m_end;
    std::string m_buffer;
};

// The first value of the wrong type met while reading a record, in the order
// in which the record's fields are read; none when `key` is null. Reading
// goes on after it, since the rest of the bytes must still be well-formed.
struct Fault {
    const char* key = nullptr;
    const char* expected = nullptr;
    explicit operator bool() const { return key != nullptr; }
};

Fault firstOf(std::initializer_list<Fault> faults)
{
    for (const Fault& fault : faults) {
        if (fault)
            return fault;
    }
    return {};
}

// The faults of a map's entries. A repeated key keeps its first place and
// takes its last value, so the entry's last value decides its fault, and the
// map's fault is that of its first faulty entry in map order.
class EntryFaults {
public:
    void set(const QString& key, Fault fault)
    {
        if (fault)
            m_faults.insert(key, fault);
        else if (!m_faults.isEmpty())
            m_faults.remove(key);
    }
    template <typename V> Fault first(const OrderedMap<V>& map) const
    {
        if (m_faults.isEmpty())
            return {};
        for (const QString& key : map.keys()) {
            if (auto it = m_faults.constFind(key); it != m_faults.cend())
                return *it;
        }
        return {};
    }

private:
    QHash<QString, Fault> m_faults;
};

// Reads a progress document straight into its records, with the outcome of
// fromJson on the parsed tree: the same fallbacks, and the same error, also
// when the keys come in another order than they are read there.
class DocumentReader {
    enum class Schema { absent, known, newer, wrong };

public:
    using Kind = JsonReader::Kind;

    explicit DocumentReader(const QByteArray& bytes)
        : m_json(bytes.constData(), bytes.size())
    { }

    Progress read()
    {
        m_json.skipByteOrderMark();
        if (m_json.kind() != Kind::object) {
            m_json.skip();
            m_json.finish();
            throw FormatError(kNotProgress);
        }
        bool app = false;
        Schema schema = Schema::absent;
        Progress progress;
        Fault storiesFault, cardsFault;
        m_json.members([&](std::string_view key) {
            if (key == "app") {
                app = false;
                if (m_json.kind() == Kind::string)
                    app = m_json.string() == "kivelle";
                else
                    m_json.skip();
            } else if (key == "schema") {
                schema = readSchema();
            } else if (key == "stories") {
                progress.stories.clear();
                storiesFault = readStories(progress.stories);
            } else if (key == "cards") {
                progress.cards.clear();
                cardsFault = readCards(progress.cards);
            } else {
                m_json.skip();
            }
        });
        m_json.finish();
        if (!app)
            throw FormatError(kNotProgress);
        if (schema == Schema::wrong)
            wrongType("schema", "целое число");
        if (schema == Schema::newer)
            throw NewerSchemaException(kNewerSchema);
        if (Fault fault = firstOf({ storiesFault, cardsFault }))
            wrongType(fault.key, fault.expected);
        return progress;
    }

    const JsonReader& json() const { return m_json; }

private:
    static QString text(std::string_view utf8)
    {
        return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    }

    Schema readSchema()
    {
        switch (m_json.kind()) {
        case Kind::null:
            m_json.null();
            return Schema::absent;
        case Kind::number: {
            const JsonReader::Number n = m_json.number();
            if (n.kind == JsonReader::Number::unsignedInteger)
                return n.unsignedValue > quint64(kSchema) ? Schema::newer : Schema::known;
            if (n.kind == JsonReader::Number::integer)
                return n.integerValue > kSchema ? Schema::newer : Schema::known;
            return Schema::wrong;
        }
        default:
            m_json.skip();
            return Schema::wrong;
        }
    }

    // Whether the value ahead is of `kind`, left for the caller to read. A
    // null is consumed and gives false with no fault; any other value is
    // skipped and gives false with `wrong` as the fault.
    bool expect(Kind kind, Fault& fault, Fault wrong)
    {
        const Kind found = m_json.kind();
        if (found == kind)
            return true;
        if (found == Kind::null) {
            m_json.null();
        } else {
            m_json.skip();
            fault = wrong;
        }
        return false;
    }

    // A text field: text, or none when null; another type is a fault.
    std::optional<QString> readText(Fault& fault, const char* key)
    {
        if (!expect(Kind::string, fault, { key, "текст" }))
            return std::nullopt;
        return text(m_json.string());
    }

    // A time field: none when null or not a time; a value other than text is a fault.
    std::optional<Timestamp> readTime(Fault& fault, const char* key)
    {
        if (!expect(Kind::string, fault, { key, "текст" }))
            return std::nullopt;
        const std::string_view value = m_json.string();
        return parseTime(value.data(), qsizetype(value.size()));
    }

    // The time of reading, given to slots without a readable "created".
    const Timestamp& readingTime()
    {
        if (!m_readingTime)
            m_readingTime = Timestamp::now();
        return *m_readingTime;
    }

    template <typename V>
    Fault readObjectMap(OrderedMap<V>& map, const char* key, Fault (DocumentReader::*read)(V&));
    Fault readStories(OrderedMap<StoryProgress>& stories);
    Fault readStory(StoryProgress& story);
    Fault readGoals(OrderedMap<GoalMark>& goals);
    Fault readMark(GoalMark& mark);
    Fault readSlots(QList<Slot>& slots);
    Fault readSlot(Slot& slot);
    Fault readCards(OrderedMap<Timestamp>& cards);

    JsonReader m_json;
    std::optional<Timestamp> m_readingTime;
    // The slot named by the last goal mark: marks mostly name a few slots, and
    // sharing their text saves an allocation per mark.
    std::string m_lastSlotKey;
    QString m_lastSlot;
};

// An object whose members are objects of one kind, each read by `read`; a
// member that is not an object is a type error named after `key`.
template <typename V>
Fault DocumentReader::readObjectMap(OrderedMap<V>& map, const char* key, Fault (DocumentReader::*read)(V&))
{
    Fault wrong;
    if (!expect(Kind::object, wrong, { key, "объект" }))
        return wrong;
    EntryFaults faults;
    m_json.members([&](std::string_view name) {
        const QString id = text(name);
        V value;
        Fault fault;
        if (m_json.kind() == Kind::object) {
            fault = (this->*read)(value);
        } else {
            m_json.skip();
            fault = { key, "объект" };
        }
        faults.set(id, fault);
        map.insert(id, std::move(value));
    });
    return faults.first(map);
}

Fault DocumentReader::readStories(OrderedMap<StoryProgress>& stories)
{
    return readObjectMap(stories, "stories", &DocumentReader::readStory);
}

Fault DocumentReader::readStory(StoryProgress& story)
{
    Fault goals, slots, favorite, note, lastOpened;
    m_json.members([&](std::string_view key) {
        if (key == "goals") {
            story.goals.clear();
            goals = readGoals(story.goals);
        } else if (key == "slots") {
            story.slots.clear();
            slots = readSlots(story.slots);
        } else if (key == "favorite") {
            favorite = {};
            story.favorite = false;
            if (expect(Kind::boolean, favorite, { "favorite", "true или false" }))
                story.favorite = m_json.boolean();
        } else if (key == "note") {
            note = {};
            story.note = readText(note, "note").value_or(QString());
        } else if (key == "last_opened") {
            lastOpened = {};
            story.lastOpened = readTime(lastOpened, "last_opened");
        } else {
            m_json.skip();
        }
    });
    return firstOf({ goals, slots, favorite, note, lastOpened });
}

Fault DocumentReader::readGoals(OrderedMap<GoalMark>& goals)
{
    return readObjectMap(goals, "goals", &DocumentReader::readMark);
}

Fault DocumentReader::readMark(GoalMark& mark)
{
    Fault at, slot;
    std::optional<Timestamp> time;
    m_json.members([&](std::string_view key) {
        if (key == "at") {
            at = {};
            time = readTime(at, "at");
        } else if (key == "slot") {
            slot = {};
            mark.slot.reset();
            if (expect(Kind::string, slot, { "slot", "текст" })) {
                const std::string_view id = m_json.string();
                if (id != m_lastSlotKey) {
                    m_lastSlotKey = id;
                    m_lastSlot = text(id);
                }
                mark.slot = m_lastSlot;
            }
        } else {
            m_json.skip();
        }
    });
    mark.at = time.value_or(fallbackTime());
    return firstOf({ at, slot });
}

Fault DocumentReader::readSlots(QList<Slot>& slots)
{
    Fault wrong;
    if (!expect(Kind::array, wrong, { "slots", "список" }))
        return wrong;
    Fault first;
    m_json.elements([&] {
        Fault fault;
        if (m_json.kind() == Kind::object) {
            Slot slot(QString(), QString(), Timestamp {});
            fault = readSlot(slot);
            slots.append(std::move(slot));
        } else {
            m_json.skip();
            fault = { "slots", "объект" };
        }
        if (!first)
            first = fault;
    });
    return first;
}

Fault DocumentReader::readSlot(Slot& slot)
{
    Fault id { "id", "текст" }; // a slot without an id is a fault
    Fault title, episode, paths, romance, note, created;
    std::optional<Timestamp> createdTime;
    m_json.members([&](std::string_view key) {
        if (key == "id") {
            id = {};
            slot.id.clear();
            if (m_json.kind() == Kind::string) {
                slot.id = text(m_json.string());
            } else {
                m_json.skip();
                id = { "id", "текст" };
            }
        } else if (key == "title") {
            title = {};
            slot.title = readText(title, "title").value_or(QString());
        } else if (key == "status") {
            slot.status = SlotStatus::playing;
            if (m_json.kind() == Kind::string) {
                const std::string_view name = m_json.string();
                if (name == "planned")
                    slot.status = SlotStatus::planned;
                else if (name == "finished")
                    slot.status = SlotStatus::finished;
            } else {
                m_json.skip();
            }
        } else if (key == "episode") {
            episode = {};
            slot.episode = 0;
            if (expect(Kind::number, episode, { "episode", "целое число" })) {
                const JsonReader::Number n = m_json.number();
                if (n.kind == JsonReader::Number::integer)
                    slot.episode = n.integerValue;
                else if (n.kind == JsonReader::Number::unsignedInteger
                    && n.unsignedValue <= quint64(std::numeric_limits<qint64>::max()))
                    slot.episode = qint64(n.unsignedValue);
                else
                    episode = { "episode", "целое число" };
            }
        } else if (key == "paths") {
            paths = {};
            slot.paths.clear();
            if (expect(Kind::object, paths, { "paths", "объект" })) {
                EntryFaults faults;
                m_json.members([&](std::string_view axisKey) {
                    const QString axis = text(axisKey);
                    QString option;
                    Fault fault;
                    if (m_json.kind() == Kind::string) {
                        option = text(m_json.string());
                    } else {
                        m_json.skip();
                        fault = { "paths", "текст" };
                    }
                    faults.set(axis, fault);
                    slot.paths.insert(axis, std::move(option));
                });
                paths = faults.first(slot.paths);
            }
        } else if (key == "romance") {
            romance = {};
            slot.romance.clear();
            if (expect(Kind::array, romance, { "romance", "список" })) {
                m_json.elements([&] {
                    if (m_json.kind() == Kind::string) {
                        slot.romance.append(text(m_json.string()));
                    } else {
                        m_json.skip();
                        if (!romance)
                            romance = { "romance", "текст" };
                    }
                });
                slot.romance = sortedUnique(std::move(slot.romance));
            }
        } else if (key == "note") {
            note = {};
            slot.note = readText(note, "note").value_or(QString());
        } else if (key == "created") {
            created = {};
            createdTime = readTime(created, "created");
        } else {
            m_json.skip();
        }
    });
    slot.created = createdTime ? *createdTime : readingTime();
    return firstOf({ id, title, episode, paths, romance, note, created });
}

Fault DocumentReader::readCards(OrderedMap<Timestamp>& cards)
{
    Fault wrong;
    if (!expect(Kind::object, wrong, { "cards", "объект" }))
        return wrong;
    EntryFaults faults;
    m_json.members([&](std::string_view key) {
        const QString id = text(key);
        Fault fault;
        const std::optional<Timestamp> at = readTime(fault, "cards");
        faults.set(id, fault);
        cards.insert(id, at.value_or(fallbackTime()));
    });
    return faults.first(cards);
}

} // namespace

Timestamp Timestamp::now()
{
    return fromDateTime(QDateTime::currentDateTime());
}

Timestamp Timestamp::fromDateTime(const QDateTime& value)
{
    if (!value.isValid())
        return {};
    const Qt::TimeSpec spec = value.timeSpec();
    if (spec == Qt::UTC)
        return { value.date(), value.time(), 0, true };
    const QDateTime local = spec == Qt::LocalTime ? value : value.toLocalTime();
    return { local.date(), local.time(), 0, false };
}

QDateTime Timestamp::toDateTime() const
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    return QDateTime(date, time, utc ? QTimeZone(QTimeZone::UTC) : QTimeZone(QTimeZone::LocalTime));
#else
    return QDateTime(date, time, utc ? Qt::UTC : Qt::LocalTime);
#endif
}

std::optional<Timestamp> parseTime(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return parseTime(utf8.constData(), utf8.size());
}

QString formatTime(const Timestamp& time)
{
    char buffer[kMaxTimeLength];
    const char* end = formatTimeTo(buffer, time);
    return QString::fromLatin1(buffer, end - buffer);
}

QString slotStatusName(SlotStatus status)
{
    switch (status) {
    case SlotStatus::planned:
        return QStringLiteral("planned");
    case SlotStatus::finished:
        return QStringLiteral("finished");
    case SlotStatus::playing:
        break;
    }
    return QStringLiteral("playing");
}

Json GoalMark::toJson() const
{
    Json json = Json::object();
    json["at"] = timeJson(at);
    if (slot)
        json["slot"] = ss(*slot);
    return json;
}

GoalMark GoalMark::fromJson(const Json& json)
{
    GoalMark mark;
    mark.at = readTime(field(json, "at"), "at").value_or(fallbackTime());
    if (field(json, "slot"))
        mark.slot = readText(json, "slot");
    return mark;
}

Json Slot::toJson() const
{
    Json json = Json::object();
    json["id"] = ss(id);
    json["title"] = ss(title);
    json["status"] = ss(slotStatusName(status));
    json["episode"] = episode;
    Json p = Json::object();
    p.get_ref<Json::object_t&>().reserve(std::size_t(paths.size()));
    for (const QString& axis : paths.keys())
        appendMember(p, axis, ss(*paths.find(axis)));
    json["paths"] = std::move(p);
    Json r = Json::array();
    for (const QString& line : sortedUnique(romance))
        r.push_back(ss(line));
    json["romance"] = std::move(r);
    json["note"] = ss(note);
    json["created"] = timeJson(created);
    return json;
}

Slot Slot::fromJson(const Json& json)
{
    const Json* idValue = field(json, "id");
    if (!idValue || !idValue->is_string())
        wrongType("id", "текст");
    Slot slot(qs(idValue->get_ref<const std::string&>()), readText(json, "title"));
    slot.status = SlotStatus::playing;
    if (const Json* s = field(json, "status"); s && s->is_string()) {
        const std::string& name = s->get_ref<const std::string&>();
        if (name == "planned")
            slot.status = SlotStatus::planned;
        else if (name == "finished")
            slot.status = SlotStatus::finished;
    }
    if (const Json* e = field(json, "episode"))
        slot.episode = readInteger(*e, "episode");
    if (const Json* p = readObject(json, "paths")) {
        for (const auto& [axis, option] : p->items()) {
            if (!option.is_string())
                wrongType("paths", "текст");
            slot.paths.insert(qs(axis), qs(option.get_ref<const std::string&>()));
        }
    }
    if (const Json* r = field(json, "romance")) {
        if (!r->is_array())
            wrongType("romance", "список");
        for (const Json& line : *r) {
            if (!line.is_string())
                wrongType("romance", "текст");
            slot.romance.append(qs(line.get_ref<const std::string&>()));
        }
        slot.romance = sortedUnique(slot.romance);
    }
    slot.note = readText(json, "note");
    if (auto created = readTime(field(json, "created"), "created"))
        slot.created = *created;
    return slot;
}

bool StoryProgress::isEmpty() const
{
    return goals.isEmpty() && slots.isEmpty() && !favorite && note.isEmpty() && !lastOpened;
}

const Slot* StoryProgress::slot(const QString& id) const
{
    for (const Slot& s : slots) {
        if (s.id == id)
            return &s;
    }
    return nullptr;
}

Json StoryProgress::toJson() const
{
    Json json = Json::object();
    Json g = Json::object();
    g.get_ref<Json::object_t&>().reserve(std::size_t(goals.size()));
    for (const QString& id : goals.keys())
        appendMember(g, id, goals.find(id)->toJson());
    json["goals"] = std::move(g);
    Json s = Json::array();
    for (const Slot& slot : slots)
        s.push_back(slot.toJson());
    json["slots"] = std::move(s);
    if (favorite)
        json["favorite"] = true;
    if (!note.isEmpty())
        json["note"] = ss(note);
    if (lastOpened)
        json["last_opened"] = timeJson(*lastOpened);
    return json;
}

StoryProgress StoryProgress::fromJson(const Json& json)
{
    StoryProgress story;
    if (const Json* g = readObject(json, "goals")) {
        for (const auto& [id, mark] : g->items()) {
            if (!mark.is_object())
                wrongType("goals", "объект");
            story.goals.insert(qs(id), GoalMark::fromJson(mark));
        }
    }
    if (const Json* s = field(json, "slots")) {
        if (!s->is_array())
            wrongType("slots", "список");
        for (const Json& slot : *s) {
            if (!slot.is_object())
                wrongType("slots", "объект");
            story.slots.append(Slot::fromJson(slot));
        }
    }
    if (const Json* f = field(json, "favorite")) {
        if (!f->is_boolean())
            wrongType("favorite", "true или false");
        story.favorite = f->get<bool>();
    }
    story.note = readText(json, "note");
    story.lastOpened = readTime(field(json, "last_opened"), "last_opened");
    return story;
}

Json Progress::toJson() const
{
    Json json = Json::object();
    json["app"] = "kivelle";
    json["schema"] = kSchema;
    Json s = Json::object();
    s.get_ref<Json::object_t&>().reserve(std::size_t(stories.size()));
    for (const QString& id : stories.keys()) {
        const StoryProgress* story = stories.find(id);
        if (!story->isEmpty())
            appendMember(s, id, story->toJson());
    }
    json["stories"] = std::move(s);
    Json c = Json::object();
    c.get_ref<Json::object_t&>().reserve(std::size_t(cards.size()));
    for (const QString& id : cards.keys())
        appendMember(c, id, timeJson(*cards.find(id)));
    json["cards"] = std::move(c);
    return json;
}

Progress Progress::fromJson(const Json& json)
{
    if (!json.is_object())
        throw FormatError(kNotProgress);
    const Json* app = field(json, "app");
    if (!app || !app->is_string() || app->get_ref<const std::string&>() != "kivelle")
        throw FormatError(kNotProgress);
    if (const Json* schema = field(json, "schema")) {
        if (!schema->is_number_integer())
            wrongType("schema", "целое число");
        const bool newer = schema->is_number_unsigned()
            ? schema->get<std::uint64_t>() > std::uint64_t(kSchema)
            : schema->get<std::int64_t>() > kSchema;
        if (newer)
            throw NewerSchemaException(kNewerSchema);
    }
    Progress progress;
    if (const Json* s = readObject(json, "stories")) {
        for (const auto& [id, story] : s->items()) {
            if (!story.is_object())
                wrongType("stories", "объект");
            progress.stories.insert(qs(id), StoryProgress::fromJson(story));
        }
    }
    if (const Json* c = readObject(json, "cards")) {
        for (const auto& [id, at] : c->items())
            progress.cards.insert(qs(id), readTime(&at, "cards").value_or(fallbackTime()));
    }
    return progress;
}

QByteArray Progress::encode(int indent) const
{
    JsonWriter out(indent, expectedSize(*this, indent));
    out.beginObject();
    out.asciiKey("app");
    out.asciiValue("kivelle");
    out.asciiKey("schema");
    out.value(qint64(kSchema));
    out.asciiKey("stories");
    out.beginObject();
    for (const QString& id : stories.keys()) {
        const StoryProgress& story = *stories.find(id);
        if (story.isEmpty())
            continue;
        out.key(id);
        writeStory(out, story);
    }
    out.endObject();
    out.asciiKey("cards");
    out.beginObject();
    for (const QString& id : cards.keys()) {
        out.key(id);
        out.value(*cards.find(id));
    }
    out.endObject();
    out.endObject();
    return out.take();
}

Progress Progress::decode(const QByteArray& bytes)
{
    DocumentReader reader(bytes);
    try {
        return reader.read();
    } catch (const SyntaxError& e) {
        const auto [line, column] = reader.json().position(e.offset);
        throw FormatError(QStringLiteral("Файл не читается как JSON: %1 (строка %2, столбец %3)")
                              .arg(QString::fromUtf8(e.what))
                              .arg(line)
                              .arg(column));
    }
}

} // namespace kivelle
