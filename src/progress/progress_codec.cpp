// The progress.json format: every record's fields with their names, types and
// fallbacks, in one table per record, from which both writing and reading work.

#include "progress/progress.h"

#include "app/errors.h"
#include "progress/json_stream.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>
#include <tuple>
#include <utility>

namespace kivelle {

namespace {

const QString kNotProgress = QStringLiteral("Это не файл прогресса Kivelle");
const QString kNewerSchema = QStringLiteral("Файл сохранён более новой версией Kivelle");
constexpr qint64 kSchema = 1;

// SlotStatus values by name, in the enumeration's order.
constexpr std::array<std::string_view, 3> kStatusNames { "planned", "playing", "finished" };

using Kind = JsonReader::Kind;

[[noreturn]] void wrongType(const char* key, const char* expected)
{
    throw TypeError(QStringLiteral("Неверное значение «%1»: ожидается %2")
                        .arg(QString::fromUtf8(key), QString::fromUtf8(expected)));
}

QString text(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

QStringList sortedUnique(QStringList list)
{
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}

void writeTime(JsonWriter& out, const Timestamp& time)
{
    char buffer[kMaxTimeLength];
    const char* end = formatTimeTo(buffer, time);
    out.asciiValue(std::string_view(buffer, std::size_t(end - buffer)));
}

// ---- faults ----------------------------------------------------------------

// The first value of the wrong type met while reading a record, in the order
// of the record's fields; none when `key` is null. Reading goes on after it,
// so that the outcome does not depend on the order of the keys in the file.
struct Fault {
    const char* key = nullptr;
    const char* expected = nullptr;
    explicit operator bool() const { return key != nullptr; }
};

template <std::size_t N> Fault firstOf(const std::array<Fault, N>& faults)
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

// The state of one reading.
class Decoder {
public:
    explicit Decoder(const QByteArray& bytes)
        : json(bytes)
    { }

    // Whether the value ahead is of `kind`, left for the caller to read. A
    // null is consumed and gives false with no fault; any other value is
    // skipped and gives false with `wrong` as the fault.
    bool expect(Kind kind, Fault& fault, Fault wrong)
    {
        const Kind found = json.kind();
        if (found == kind)
            return true;
        if (found == Kind::null)
            json.null();
        else {
            json.skip();
            fault = wrong;
        }
        return false;
    }

    // The time of reading, given to slots without a readable "created".
    const Timestamp& readingTime()
    {
        if (!m_readingTime)
            m_readingTime = Timestamp::now();
        return *m_readingTime;
    }

    // The text of a slot id named by a goal mark: marks mostly name a few
    // slots, and sharing their text saves an allocation per mark.
    const QString& slotId(std::string_view id)
    {
        if (id != m_lastSlotKey) {
            m_lastSlotKey = id;
            m_lastSlot = text(id);
        }
        return m_lastSlot;
    }

    JsonReader json;

private:
    std::optional<Timestamp> m_readingTime;
    std::string m_lastSlotKey;
    QString m_lastSlot;
};

// ---- values ----------------------------------------------------------------
//
// Each kind of value knows how it is written, how it is read (with the name
// of its field for the fault), what it is when absent, and whether a field
// written only when set has something to write.

// Text; null reads as empty.
struct Text {
    static void reset(Decoder&, QString& value) { value.clear(); }
    static Fault read(Decoder& in, QString& value, const char* key)
    {
        Fault fault;
        if (in.expect(Kind::string, fault, { key, "текст" }))
            value = text(in.json.string());
        return fault;
    }
    static void write(JsonWriter& out, const QString& value) { out.value(value); }
    static bool isSet(const QString& value) { return !value.isEmpty(); }
};

// Text that must be present.
struct RequiredText : Text {
    static Fault absent(const char* key) { return { key, "текст" }; }
    static Fault read(Decoder& in, QString& value, const char* key)
    {
        if (in.json.kind() == Kind::string) {
            value = text(in.json.string());
            return {};
        }
        in.json.skip();
        return { key, "текст" };
    }
};

// The id of a slot, or none.
struct SlotReference {
    static void reset(Decoder&, std::optional<QString>& value) { value.reset(); }
    static Fault read(Decoder& in, std::optional<QString>& value, const char* key)
    {
        Fault fault;
        if (in.expect(Kind::string, fault, { key, "текст" }))
            value = in.slotId(in.json.string());
        return fault;
    }
    static void write(JsonWriter& out, const std::optional<QString>& value) { out.value(*value); }
    static bool isSet(const std::optional<QString>& value) { return value.has_value(); }
};

struct Flag {
    static void reset(Decoder&, bool& value) { value = false; }
    static Fault read(Decoder& in, bool& value, const char* key)
    {
        Fault fault;
        if (in.expect(Kind::boolean, fault, { key, "true или false" }))
            value = in.json.boolean();
        return fault;
    }
    static void write(JsonWriter& out, bool value) { out.value(value); }
    static bool isSet(bool value) { return value; }
};

// A 64-bit integer; a real number, or one beyond the range, is a fault.
struct Integer {
    static void reset(Decoder&, qint64& value) { value = 0; }
    static Fault read(Decoder& in, qint64& value, const char* key)
    {
        Fault fault;
        if (!in.expect(Kind::number, fault, { key, "целое число" }))
            return fault;
        const JsonReader::Number n = in.json.number();
        if (n.kind == JsonReader::Number::integer)
            value = n.integerValue;
        else if (n.kind == JsonReader::Number::unsignedInteger
            && n.unsignedValue <= quint64(std::numeric_limits<qint64>::max()))
            value = qint64(n.unsignedValue);
        else
            return { key, "целое число" };
        return {};
    }
    static void write(JsonWriter& out, qint64 value) { out.value(value); }
};

// A status by name; anything else is `playing`, never a fault.
struct Status {
    static void reset(Decoder&, SlotStatus& value) { value = SlotStatus::playing; }
    static Fault read(Decoder& in, SlotStatus& value, const char*)
    {
        if (in.json.kind() != Kind::string) {
            in.json.skip();
            return {};
        }
        const std::string_view name = in.json.string();
        for (std::size_t i = 0; i < kStatusNames.size(); ++i) {
            if (name == kStatusNames[i])
                value = SlotStatus(i);
        }
        return {};
    }
    static void write(JsonWriter& out, SlotStatus value) { out.asciiValue(kStatusNames[std::size_t(value)]); }
};

// 1 January 2000, 00:00 local time: the time of a mark or card whose time
// cannot be read.
const Timestamp& fallbackTime(Decoder&)
{
    static const Timestamp time { QDate(2000, 1, 1), QTime(0, 0), 0, false };
    return time;
}
const Timestamp& readingTime(Decoder& in)
{
    return in.readingTime();
}

// A time that is always there: null or text that is not a time gives the fallback.
template <const Timestamp& (*fallback)(Decoder&)> struct Time {
    static void reset(Decoder& in, Timestamp& value) { value = fallback(in); }
    static Fault read(Decoder& in, Timestamp& value, const char* key)
    {
        Fault fault;
        std::optional<Timestamp> time;
        if (in.expect(Kind::string, fault, { key, "текст" }))
            time = parseTime(in.json.string());
        value = time ? *time : fallback(in);
        return fault;
    }
    static void write(JsonWriter& out, const Timestamp& value) { writeTime(out, value); }
};

// A time or none: null or text that is not a time gives none.
struct OptionalTime {
    static void reset(Decoder&, std::optional<Timestamp>& value) { value.reset(); }
    static Fault read(Decoder& in, std::optional<Timestamp>& value, const char* key)
    {
        Fault fault;
        if (in.expect(Kind::string, fault, { key, "текст" }))
            value = parseTime(in.json.string());
        return fault;
    }
    static void write(JsonWriter& out, const std::optional<Timestamp>& value) { writeTime(out, *value); }
    static bool isSet(const std::optional<Timestamp>& value) { return value.has_value(); }
};

// An object whose values are all of one kind, in the order of the file.
template <typename Value, typename V> struct Map {
    static void reset(Decoder&, OrderedMap<V>& map) { map.clear(); }
    static Fault read(Decoder& in, OrderedMap<V>& map, const char* key)
    {
        Fault wrong;
        if (!in.expect(Kind::object, wrong, { key, "объект" }))
            return wrong;
        EntryFaults faults;
        in.json.members([&](std::string_view name) {
            const QString id = text(name);
            V value = Value::blank();
            faults.set(id, Value::readEntry(in, value, key));
            map.insert(id, std::move(value));
        });
        return faults.first(map);
    }
    static void write(JsonWriter& out, const OrderedMap<V>& map)
    {
        out.beginObject();
        for (const QString& id : map.keys()) {
            const V& value = *map.find(id);
            if (Value::skipped(value))
                continue;
            out.key(id);
            Value::write(out, value);
        }
        out.endObject();
    }
};

// An entry of a map of times: text, null or a fault; the fallback when not a time.
struct TimeEntry : Time<fallbackTime> {
    static Timestamp blank() { return {}; }
    static Fault readEntry(Decoder& in, Timestamp& value, const char* key) { return read(in, value, key); }
    static bool skipped(const Timestamp&) { return false; }
};

// An entry of a map of texts: only text.
struct TextEntry : Text {
    static QString blank() { return {}; }
    static Fault readEntry(Decoder& in, QString& value, const char* key)
    {
        return RequiredText::read(in, value, key);
    }
    static bool skipped(const QString&) { return false; }
};

// An array of texts, read and written sorted and without duplicates.
struct TextSet {
    static void reset(Decoder&, QStringList& list) { list.clear(); }
    static Fault read(Decoder& in, QStringList& list, const char* key)
    {
        Fault fault;
        if (!in.expect(Kind::array, fault, { key, "список" }))
            return fault;
        in.json.elements([&] {
            if (in.json.kind() == Kind::string) {
                list.append(text(in.json.string()));
            } else {
                in.json.skip();
                if (!fault)
                    fault = { key, "текст" };
            }
        });
        list = sortedUnique(std::move(list));
        return fault;
    }
    static void write(JsonWriter& out, const QStringList& list)
    {
        out.beginArray();
        for (const QString& item : sortedUnique(list))
            out.value(item);
        out.endArray();
    }
};

// ---- records ---------------------------------------------------------------

template <typename Value> Fault absentFault(const char* key)
{
    if constexpr (requires { Value::absent(key); })
        return Value::absent(key);
    else
        return {};
}

// One key of a record: its name, the member it holds and the kind of value.
// An optional field is written only when its value is set.
template <typename Record, typename T, typename Value, bool Optional> struct Field {
    std::string_view name;
    T Record::*member;

    // Gives the field its fallback; returns the fault of its absence.
    Fault reset(Decoder& in, Record& record) const
    {
        Value::reset(in, record.*member);
        return absentFault<Value>(name.data());
    }
    // Reads the value ahead into the field when `key` is its name. A repeated
    // key is read anew: the last value counts.
    bool read(Decoder& in, Record& record, std::string_view key, Fault& fault) const
    {
        if (key != name)
            return false;
        Value::reset(in, record.*member);
        fault = Value::read(in, record.*member, name.data());
        return true;
    }
    void write(JsonWriter& out, const Record& record) const
    {
        const T& value = record.*member;
        if constexpr (Optional) {
            if (!Value::isSet(value))
                return;
        }
        out.asciiKey(name);
        Value::write(out, value);
    }
};
template <typename Value, typename Record, typename T>
constexpr Field<Record, T, Value, false> field(std::string_view name, T Record::*member)
{
    return { name, member };
}
template <typename Value, typename Record, typename T>
constexpr Field<Record, T, Value, true> optionalField(std::string_view name, T Record::*member)
{
    return { name, member };
}

// The fields of a record: `list`, a tuple of Field.
template <typename Record> struct Fields;

template <typename Record, typename... F>
void writeFields(JsonWriter& out, const Record& record, const std::tuple<F...>& fields)
{
    std::apply([&](const auto&... f) { (f.write(out, record), ...); }, fields);
}

// Reads the object ahead into `record`: every field takes its fallback, then
// each key read sets its field anew. A key that is no field goes to
// other(key), which reads its value and returns true, or returns false to
// have it skipped. The fault is that of the first faulty field in the order
// of the fields, whatever the order of the keys.
template <typename Record, typename... F, typename Other>
Fault readFields(Decoder& in, Record& record, const std::tuple<F...>& fields, Other&& other)
{
    std::array<Fault, sizeof...(F)> faults {};
    std::apply(
        [&](const auto&... f) {
            std::size_t i = 0;
            ((faults[i++] = f.reset(in, record)), ...);
        },
        fields);
    in.json.members([&](std::string_view key) {
        const bool known = std::apply(
            [&](const auto&... f) {
                std::size_t i = 0;
                return (f.read(in, record, key, faults[i++]) || ...);
            },
            fields);
        if (!known && !other(key))
            in.json.skip();
    });
    return firstOf(faults);
}

template <typename Record> void writeRecord(JsonWriter& out, const Record& record)
{
    out.beginObject();
    writeFields(out, record, Fields<Record>::list);
    out.endObject();
}

// An entry of a map, or an element of a list, that is a record: an object.
template <typename Record> struct RecordValue {
    static Record blank() { return Record(); }
    static Fault readEntry(Decoder& in, Record& record, const char* key)
    {
        if (in.json.kind() != Kind::object) {
            in.json.skip();
            return { key, "объект" };
        }
        return readFields(in, record, Fields<Record>::list, [](std::string_view) { return false; });
    }
    static bool skipped(const Record& record)
    {
        if constexpr (requires { record.isEmpty(); })
            return record.isEmpty(); // nothing recorded: left out
        else
            return false;
    }
    static void write(JsonWriter& out, const Record& record) { writeRecord(out, record); }
};

template <> Slot RecordValue<Slot>::blank()
{
    return Slot(QString(), QString(), Timestamp {}); // its fields are all read or given their fallback
}

template <typename Record> using RecordMap = Map<RecordValue<Record>, Record>;

// An array of records; an element that is not an object is left out, and a fault.
template <typename Record> struct RecordList {
    static void reset(Decoder&, QList<Record>& list) { list.clear(); }
    static Fault read(Decoder& in, QList<Record>& list, const char* key)
    {
        Fault first;
        if (!in.expect(Kind::array, first, { key, "список" }))
            return first;
        in.json.elements([&] {
            Fault fault;
            if (in.json.kind() == Kind::object) {
                Record record = RecordValue<Record>::blank();
                fault = RecordValue<Record>::readEntry(in, record, key);
                list.append(std::move(record));
            } else {
                in.json.skip();
                fault = { key, "объект" };
            }
            if (!first)
                first = fault;
        });
        return first;
    }
    static void write(JsonWriter& out, const QList<Record>& list)
    {
        out.beginArray();
        for (const Record& record : list)
            writeRecord(out, record);
        out.endArray();
    }
};

// The fields of each record, in the order in which they are written and in
// which their faults count.

template <> struct Fields<GoalMark> {
    static constexpr auto list = std::tuple {
        field<Time<fallbackTime>>("at", &GoalMark::at),
        optionalField<SlotReference>("slot", &GoalMark::slot),
    };
};

template <> struct Fields<Slot> {
    static constexpr auto list = std::tuple {
        field<RequiredText>("id", &Slot::id),
        field<Text>("title", &Slot::title),
        field<Status>("status", &Slot::status),
        field<Integer>("episode", &Slot::episode),
        field<Map<TextEntry, QString>>("paths", &Slot::paths),
        field<TextSet>("romance", &Slot::romance),
        field<Text>("note", &Slot::note),
        field<Time<readingTime>>("created", &Slot::created),
    };
};

template <> struct Fields<StoryProgress> {
    static constexpr auto list = std::tuple {
        field<RecordMap<GoalMark>>("goals", &StoryProgress::goals),
        field<RecordList<Slot>>("slots", &StoryProgress::slots),
        optionalField<Flag>("favorite", &StoryProgress::favorite),
        optionalField<Text>("note", &StoryProgress::note),
        optionalField<OptionalTime>("last_opened", &StoryProgress::lastOpened),
    };
};

// After "app" and "schema", which are checked, not kept.
template <> struct Fields<Progress> {
    static constexpr auto list = std::tuple {
        field<RecordMap<StoryProgress>>("stories", &Progress::stories),
        field<Map<TimeEntry, Timestamp>>("cards", &Progress::cards),
    };
};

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

// The "schema" number as far as reading cares.
enum class Schema { absent, known, newer, wrong };

Schema readSchema(JsonReader& json)
{
    switch (json.kind()) {
    case Kind::null:
        json.null();
        return Schema::absent;
    case Kind::number: {
        const JsonReader::Number n = json.number();
        if (n.kind == JsonReader::Number::unsignedInteger)
            return n.unsignedValue > quint64(kSchema) ? Schema::newer : Schema::known;
        if (n.kind == JsonReader::Number::integer)
            return n.integerValue > kSchema ? Schema::newer : Schema::known;
        return Schema::wrong;
    }
    default:
        json.skip();
        return Schema::wrong;
    }
}

// "app" first, then "schema": a file of another program is reported as such
// even when it also carries a higher schema number.
Progress readDocument(Decoder& in)
{
    if (in.json.kind() != Kind::object)
        throw FormatError(kNotProgress);
    bool app = false;
    Schema schema = Schema::absent;
    Progress progress;
    const Fault fault = readFields(in, progress, Fields<Progress>::list, [&](std::string_view key) {
        if (key == "app") {
            app = false;
            if (in.json.kind() == Kind::string)
                app = in.json.string() == "kivelle";
            else
                in.json.skip();
            return true;
        }
        if (key == "schema") {
            schema = readSchema(in.json);
            return true;
        }
        return false;
    });
    if (!app)
        throw FormatError(kNotProgress);
    if (schema == Schema::wrong)
        wrongType("schema", "целое число");
    if (schema == Schema::newer)
        throw NewerSchemaException(kNewerSchema);
    if (fault)
        wrongType(fault.key, fault.expected);
    return progress;
}

} // namespace

QString slotStatusName(SlotStatus status)
{
    const std::string_view name = kStatusNames[std::size_t(status)];
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

QByteArray Progress::encode(int indent) const
{
    JsonWriter out(indent, expectedSize(*this, indent));
    out.beginObject();
    out.asciiKey("app");
    out.asciiValue("kivelle");
    out.asciiKey("schema");
    out.value(kSchema);
    writeFields(out, *this, Fields<Progress>::list);
    out.endObject();
    return out.take();
}

Progress Progress::decode(const QByteArray& bytes)
{
    try {
        Decoder in(bytes);
        return readDocument(in);
    } catch (const JsonSyntaxError& e) {
        throw FormatError(QStringLiteral("Файл не читается как JSON: %1 (строка %2, столбец %3)")
                              .arg(e.what)
                              .arg(e.line)
                              .arg(e.column));
    }
}

} // namespace kivelle
