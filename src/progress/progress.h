#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <nlohmann/json.hpp>

#include <optional>
#include <utility>

namespace kivelle {

using Json = nlohmann::ordered_json;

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
// "yyyy-MM-ddTHH:mm:ss.zzz", three more digits when micros is not zero, "Z" for UTC.
QString formatTime(const Timestamp& time);

// A map from text keys that remembers the order in which keys were first
// inserted. Both parts are implicitly shared, so copies are cheap until one
// of them is changed.
template <typename V> class OrderedMap {
public:
    bool contains(const QString& key) const { return m_values.contains(key); }
    qsizetype size() const { return m_keys.size(); }
    bool isEmpty() const { return m_keys.isEmpty(); }
    const QStringList& keys() const { return m_keys; }

    const V* find(const QString& key) const
    {
        auto it = m_values.constFind(key);
        return it == m_values.cend() ? nullptr : &*it;
    }
    V* find(const QString& key)
    {
        auto it = m_values.find(key);
        return it == m_values.end() ? nullptr : &*it;
    }
    V value(const QString& key) const { return m_values.value(key); }

    // The value of `key`, inserted at the end with its default when absent.
    V& operator[](const QString& key)
    {
        auto it = m_values.find(key);
        if (it != m_values.end())
            return *it;
        m_keys.append(key);
        return *m_values.insert(key, V());
    }
    // Replaces the value of a present key in place, or appends a new key.
    void insert(const QString& key, V value) { (*this)[key] = std::move(value); }
    bool remove(const QString& key)
    {
        if (!m_values.remove(key))
            return false;
        m_keys.removeOne(key);
        return true;
    }
    void clear()
    {
        m_keys.clear();
        m_values.clear();
    }

    friend bool operator==(const OrderedMap& a, const OrderedMap& b)
    {
        return a.m_keys == b.m_keys && a.m_values == b.m_values;
    }

private:
    QStringList m_keys;
    QHash<QString, V> m_values;
};

enum class SlotStatus { planned, playing, finished };
// The user's state for a whole story; derived from progress, never stored.
enum class MyStatus { notStarted, inProgress, done };

QString slotStatusName(SlotStatus status);

struct GoalMark {
    Timestamp at;
    std::optional<QString> slot;

    Json toJson() const;
    static GoalMark fromJson(const Json& json);
    friend bool operator==(const GoalMark&, const GoalMark&) = default;
};

// One playthrough of a story.
struct Slot {
    Slot()
        : created(Timestamp::now())
    { }
    explicit Slot(QString id, QString title = {})
        : Slot(std::move(id), std::move(title), Timestamp::now())
    { }
    Slot(QString id, QString title, Timestamp created)
        : id(std::move(id))
        , title(std::move(title))
        , created(std::move(created))
    { }

    QString id;
    QString title;
    SlotStatus status = SlotStatus::playing;
    qint64 episode = 0;
    OrderedMap<QString> paths; // path-axis id -> chosen option
    QStringList romance; // romance line ids; written sorted, without duplicates
    QString note;
    Timestamp created;

    Json toJson() const;
    static Slot fromJson(const Json& json);
    friend bool operator==(const Slot&, const Slot&) = default;
};

struct StoryProgress {
    OrderedMap<GoalMark> goals;
    QList<Slot> slots;
    bool favorite = false;
    QString note;
    std::optional<Timestamp> lastOpened;

    // Nothing recorded: such a story is left out of the file.
    bool isEmpty() const;
    const Slot* slot(const QString& id) const;

    Json toJson() const;
    static StoryProgress fromJson(const Json& json);
    friend bool operator==(const StoryProgress&, const StoryProgress&) = default;
};

// Everything the user has recorded.
class Progress {
public:
    OrderedMap<StoryProgress> stories;
    OrderedMap<Timestamp> cards; // card id -> when it was marked as owned

    // The story's progress, or null; never creates one.
    const StoryProgress* peek(const QString& storyId) const { return stories.find(storyId); }
    // The story's progress, created empty when absent. The reference is valid
    // until the next story is inserted.
    StoryProgress& story(const QString& storyId) { return stories[storyId]; }

    Json toJson() const;
    // Throws FormatError (another program's file), NewerSchemaException and
    // TypeError (a value of the wrong type).
    static Progress fromJson(const Json& json);

    // UTF-8 JSON, the same text as toJson() dumped with `indent` spaces per
    // level; indent < 0 gives the compact form.
    QByteArray encode(int indent = -1) const;
    // Decodes the bytes of a file with the same outcome as fromJson on the
    // parsed text. Throws FormatError also when the bytes are not JSON.
    static Progress decode(const QByteArray& bytes);

    friend bool operator==(const Progress&, const Progress&) = default;
};

} // namespace kivelle
