#include "progress/progress.h"

#include "app/errors.h"

#include <QTimeZone>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <unordered_map>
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
    static const Timestamp time = Timestamp::fromDateTime(QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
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

// Builds the document tree while the text is parsed, keeping the members of
// every object in file order. A repeated key keeps its first place and takes
// its last value, as the ordered object's own parser does, but large objects
// find repeated keys through a hash index instead of a member-by-member search.
// Members are gathered in a vector of movable pairs and moved into the object
// when it closes: growing the object itself would copy whole subtrees, since
// its members have constant keys and cannot be moved.
class OrderedDomBuilder {
public:
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    Json root;
    std::string error;

    bool null() { return add(nullptr); }
    bool boolean(bool v) { return add(v); }
    bool number_integer(Json::number_integer_t v) { return add(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return add(v); }
    bool number_float(Json::number_float_t v, const string_t&) { return add(v); }
    bool string(string_t& v) { return add(std::move(v)); }
    bool binary(binary_t& v) { return add(Json::binary(std::move(v))); }

    bool start_object(std::size_t)
    {
        Json* value = add(Json::object());
        m_stack.push_back({ value, true, {}, {} });
        return true;
    }
    bool key(string_t& k)
    {
        Level& level = m_stack.back();
        auto& members = level.members;
        constexpr std::size_t kIndexFrom = 8;
        if (members.size() >= kIndexFrom && level.index.empty()) {
            for (std::size_t i = 0; i < members.size(); ++i)
                level.index.emplace(members[i].first, i);
        }
        if (!level.index.empty()) {
            auto found = level.index.find(k);
            if (found != level.index.end()) {
                m_member = &members[found->second].second;
                return true;
            }
            level.index.emplace(k, members.size());
        } else {
            for (auto& member : members) {
                if (member.first == k) {
                    m_member = &member.second;
                    return true;
                }
            }
        }
        members.emplace_back(std::move(k), nullptr);
        m_member = &members.back().second;
        return true;
    }
    bool end_object()
    {
        Level& level = m_stack.back();
        auto& object = level.value->get_ref<Json::object_t&>();
        object.reserve(level.members.size());
        for (auto& member : level.members)
            object.emplace_back(std::move(member.first), std::move(member.second));
        m_stack.pop_back();
        return true;
    }
    bool start_array(std::size_t)
    {
        Json* value = add(Json::array());
        m_stack.push_back({ value, false, {}, {} });
        return true;
    }
    bool end_array()
    {
        m_stack.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e)
    {
        error = e.what();
        return false;
    }

private:
    struct Level {
        Json* value;
        bool isObject;
        std::vector<std::pair<std::string, Json>> members;
        std::unordered_map<std::string, std::size_t> index;
    };

    template <typename V> Json* add(V&& v)
    {
        if (m_stack.empty()) {
            root = Json(std::forward<V>(v));
            return &root;
        }
        Level& top = m_stack.back();
        if (!top.isObject) {
            auto& array = top.value->get_ref<Json::array_t&>();
            array.emplace_back(std::forward<V>(v));
            return &array.back();
        }
        *m_member = Json(std::forward<V>(v));
        return m_member;
    }

    std::vector<Level> m_stack;
    Json* m_member = nullptr;
};

} // namespace

Timestamp Timestamp::now()
{
    return fromDateTime(QDateTime::currentDateTime());
}

std::optional<Timestamp> parseTime(const QString& text)
{
    // Hand-written rather than a regular expression: a large document holds
    // tens of thousands of times.
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto isDigit = [&](qsizetype at) { return at < n && text[at] >= u'0' && text[at] <= u'9'; };
    auto number = [&](qsizetype count) {
        int value = 0;
        for (qsizetype k = 0; k < count; ++k) {
            if (!isDigit(i))
                return -1;
            value = value * 10 + (text[i++].unicode() - u'0');
        }
        return value;
    };
    auto skip = [&](char16_t c) {
        if (i < n && text[i] == c) {
            ++i;
            return true;
        }
        return false;
    };

    int yearSign = 1;
    if (skip(u'-'))
        yearSign = -1;
    else
        skip(u'+');
    qsizetype run = 0;
    while (isDigit(i + run))
        ++run;
    // Extended form: the year is the whole run before "-"; basic form: four digits.
    const bool extended = i + run < n && text[i + run] == u'-';
    if (run < 4 || (extended && run > 6))
        return std::nullopt;
    const int year = number(extended ? run : 4) * yearSign;
    skip(u'-');
    const int month = number(2);
    skip(u'-');
    const int day = number(2);
    if (month < 0 || day < 0)
        return std::nullopt;

    int hour = 0, minute = 0, second = 0, micros = 0;
    bool zoned = false;
    int offsetMinutes = 0;
    if (i < n) {
        if (!skip(u'T') && !skip(u't') && !skip(u' '))
            return std::nullopt;
        hour = number(2);
        if (hour < 0)
            return std::nullopt;
        auto optionalPart = [&](int& target) {
            const bool colon = i < n && text[i] == u':';
            if (!(colon ? isDigit(i + 1) && isDigit(i + 2) : isDigit(i) && isDigit(i + 1)))
                return false;
            if (colon)
                ++i;
            target = number(2);
            return true;
        };
        if (optionalPart(minute) && optionalPart(second) && i < n && (text[i] == u'.' || text[i] == u',')
            && isDigit(i + 1)) {
            ++i;
            int digits = 0;
            while (isDigit(i)) {
                if (digits < 6) {
                    micros = micros * 10 + (text[i].unicode() - u'0');
                    ++digits;
                }
                ++i;
            }
            for (; digits < 6; ++digits)
                micros *= 10;
        }
        if (i < n && text[i].isSpace())
            ++i;
        if (skip(u'Z') || skip(u'z')) {
            zoned = true;
        } else if (i < n && (text[i] == u'+' || text[i] == u'-')) {
            const int sign = text[i++] == u'-' ? -1 : 1;
            const int hours = number(2);
            int minutes = 0;
            if (i < n) {
                skip(u':');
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

    const QDate date(year, month, day);
    const QTime time(hour, minute, second, micros / 1000);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    if (!zoned)
        return Timestamp { QDateTime(date, time), micros % 1000 };
    return Timestamp { QDateTime(date, time, Qt::UTC).addSecs(-qint64(offsetMinutes) * 60), micros % 1000 };
}

QString formatTime(const Timestamp& time)
{
    const Qt::TimeSpec spec = time.dateTime.timeSpec();
    // Converting costs a time-zone lookup; local and UTC times need none.
    const QDateTime dt
        = spec == Qt::UTC || spec == Qt::LocalTime ? time.dateTime : time.dateTime.toLocalTime();
    const QDate d = dt.date();
    const QTime t = dt.time();
    char buffer[48];
    int size = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", d.year(), d.month(),
        d.day(), t.hour(), t.minute(), t.second(), t.msec());
    if (time.micros != 0)
        size += std::snprintf(buffer + size, sizeof buffer - size, "%03d", time.micros);
    if (spec == Qt::UTC)
        buffer[size++] = 'Z';
    return QString::fromLatin1(buffer, size);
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
    const std::string text = toJson().dump(indent, ' ', false, Json::error_handler_t::strict);
    return QByteArray(text.data(), qsizetype(text.size()));
}

Progress Progress::decode(const QByteArray& bytes)
{
    OrderedDomBuilder builder;
    bool parsed = false;
    try {
        parsed = Json::sax_parse(bytes.begin(), bytes.end(), &builder);
    } catch (const Json::exception& e) {
        builder.error = e.what();
    }
    if (!parsed)
        throw FormatError(
            QStringLiteral("Файл не читается как JSON: %1").arg(QString::fromStdString(builder.error)));
    const Json& json = builder.root;
    if (!json.is_object())
        throw FormatError(kNotProgress);
    try {
        return fromJson(json);
    } catch (const Json::exception& e) {
        throw TypeError(QString::fromUtf8(e.what()));
    }
}

} // namespace kivelle
