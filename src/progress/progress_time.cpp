#include "progress/progress_time.h"

#include <QTimeZone>

#include <algorithm>
#include <cstdlib>

namespace kivelle {

namespace {

// A year is read with four to six digits.
constexpr int kYearDigits = 6;
constexpr int kLargestYear = 999999;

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

// ISO-8601 date and time in UTF-8. The written form is read at a glance: a
// large document holds tens of thousands of times. Other forms are read here
// too rather than by QDateTime's ISO reading, which drops the microseconds
// (and rounds the milliseconds) and refuses the basic form ("20240501T093007"),
// years beyond 9999 and white space before the zone, all of which this reader
// has always accepted.
std::optional<Timestamp> parseText(const char* text, qsizetype n)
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
    if (run < 4 || (extended && run > kYearDigits))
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
        // A year the shift takes beyond six digits could not be read back.
        if (std::abs(date.year()) > kLargestYear)
            return std::nullopt;
    }
    return Timestamp { date, QTime(hour, minute, second, micros / 1000), micros % 1000, zoned };
}

// Writes `value` with at least `width` digits and returns the end.
inline char* writeNumber(char* out, quint64 value, int width)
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

} // namespace

// "yyyy-MM-ddTHH:mm:ss.zzz", three more digits when there are microseconds,
// "Z" for UTC. A year is written with at least four digits, after a minus
// sign when it is negative (the reader wants four); the fields of an unset
// time are written as zeros.
char* formatTimeTo(char* out, const Timestamp& t)
{
    int year = 0, month = 0, day = 0;
    if (t.date.isValid())
        t.date.getDate(&year, &month, &day); // one calendar conversion for the three
    if (year < 0) {
        *out++ = '-';
        out = writeNumber(out, quint64(-qint64(year)), 4);
    } else {
        out = writeNumber(out, quint64(year), 4);
    }
    *out++ = '-';
    out = writeNumber(out, quint64(month), 2);
    *out++ = '-';
    out = writeNumber(out, quint64(day), 2);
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
    return parseText(utf8.constData(), utf8.size());
}

std::optional<Timestamp> parseTime(std::string_view utf8)
{
    return parseText(utf8.data(), qsizetype(utf8.size()));
}

QString formatTime(const Timestamp& time)
{
    char buffer[kMaxTimeLength];
    const char* end = formatTimeTo(buffer, time);
    return QString::fromLatin1(buffer, end - buffer);
}

} // namespace kivelle
