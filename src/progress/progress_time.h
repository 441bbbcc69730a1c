#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>
#include <string_view>

namespace kivelle {

// A moment as stored in progress.json: the wall-clock fields as written, to
// the microsecond, and whether they are UTC (written with a trailing "Z") or
// local time (written without a zone). Kept as plain fields so that reading
// and writing a time needs no time-zone lookup.
struct Timestamp {
    QDate date;
    QTime time; // to the millisecond
    int micros = 0; // 0..999, below the milliseconds of time
    bool utc = false;

    static Timestamp now();
    // A UTC date-time stays UTC; any other is taken in local time.
    static Timestamp fromDateTime(const QDateTime& value);
    // The moment to the millisecond, in UTC or local time.
    QDateTime toDateTime() const;
    bool isUtc() const { return utc; }

    friend bool operator==(const Timestamp&, const Timestamp&) = default;
};

// ISO-8601 date and time, with or without a zone (a zone gives a UTC time).
std::optional<Timestamp> parseTime(const QString& text);
// The same, from UTF-8 text.
std::optional<Timestamp> parseTime(std::string_view utf8);

// "yyyy-MM-ddTHH:mm:ss.zzz", three more digits when micros is not zero, "Z" for UTC.
QString formatTime(const Timestamp& time);

// Room for the longest text formatTimeTo writes.
constexpr int kMaxTimeLength = 48;
// Writes the text of formatTime as ASCII at `out` and returns its end.
char* formatTimeTo(char* out, const Timestamp& time);

} // namespace kivelle
