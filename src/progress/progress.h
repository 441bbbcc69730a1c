#pragma once

#include "progress/progress_time.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace kivelle {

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

// The name a status is written by.
QString slotStatusName(SlotStatus status);

struct GoalMark {
    Timestamp at;
    std::optional<QString> slot;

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

    // The progress.json text in UTF-8, laid out with `indent` spaces per
    // level; indent < 0 gives the compact form (progress_codec.cpp).
    QByteArray encode(int indent = -1) const;
    // Reads the bytes of a file. Throws FormatError (not JSON, or another
    // program's file), NewerSchemaException and TypeError (a value of the
    // wrong type); no partial document is produced.
    static Progress decode(const QByteArray& bytes);

    friend bool operator==(const Progress&, const Progress&) = default;
};

// Whether two documents hold the same records, as their files would: a story
// progress with nothing in it counts as absent.
bool sameRecords(const Progress& a, const Progress& b);

} // namespace kivelle
