/*
 * Turns the bytes of a catalog into an immutable object with lookup by id. readFile() loads the
 * bytes and passes them to parse(), which checks size and nesting, builds the JSON tree and gives
 * it to readCatalog(). From there one read function per record type wraps its JSON object in an
 * ObjectReader, which checks types and builds the path shown in error messages. The first bad
 * value throws, so a caller gets a complete catalog or none.
 */
#include "catalog/catalog.h"

#include "app/errors.h"
#include "app/json_input.h"

#include <QFile>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <limits>

namespace kivelle {

using nlohmann::json;

namespace {

// Reads the keys of one JSON object in the order asked, checking each value
// as it is read. `path` names the object in messages ("stories[2].cards[0]").
class ObjectReader {
public:
    // The JSON object is kept by reference, so the document must outlive the reader. The check
    // here lets the other methods search for keys without testing the type again.
    ObjectReader(const json& object, QString path)
        : m_object(object)
        , m_path(std::move(path))
    {
        if (!m_object.is_object())
            throw TypeError(describe(m_path) + QStringLiteral(": ожидается объект"));
    }

    static QString describe(const QString& path)
    {
        if (path.isEmpty())
            return QStringLiteral("верхний уровень каталога");
        return QStringLiteral("поле «%1»").arg(path);
    }

    // Key "id" under "stories[2]" gives "stories[2].id"; at the top level, where the path is
    // empty, it is just "id".
    QString pathOf(const char* key) const
    {
        const QString name = QString::fromLatin1(key);
        return m_path.isEmpty() ? name : m_path + QLatin1Char('.') + name;
    }

    // The value of `key`, or null when absent or null.
    const json* optional(const char* key) const
    {
        const auto it = m_object.find(key);
        if (it == m_object.end() || it->is_null())
            return nullptr;
        return &*it;
    }

    const json& required(const char* key) const
    {
        const json* value = optional(key);
        if (!value) {
            // optional() returns null both for a missing key and for an explicit null. The second
            // search tells them apart so that the message names the real cause.
            const auto it = m_object.find(key);
            if (it == m_object.end())
                throw TypeError(QStringLiteral("нет обязательного поля «%1»").arg(pathOf(key)));
            throw TypeError(describe(pathOf(key)) + QStringLiteral(": ожидается значение, а не null"));
        }
        return *value;
    }

    QString text(const char* key) const { return asText(required(key), pathOf(key)); }

    std::optional<QString> optionalText(const char* key) const
    {
        // Optional covers only absence and null: a value of another type still throws.
        if (const json* value = optional(key))
            return asText(*value, pathOf(key));
        return std::nullopt;
    }

    qint64 integer(const char* key) const { return asInteger(required(key), pathOf(key)); }

    std::optional<qint64> optionalInteger(const char* key) const
    {
        if (const json* value = optional(key))
            return asInteger(*value, pathOf(key));
        return std::nullopt;
    }

    std::optional<bool> optionalBoolean(const char* key) const
    {
        const json* value = optional(key);
        if (!value)
            return std::nullopt;
        if (!value->is_boolean())
            throw TypeError(describe(pathOf(key)) + QStringLiteral(": ожидается true или false"));
        return value->get<bool>();
    }

    QStringList texts(const char* key) const
    {
        QStringList result;
        const QString path = pathOf(key);
        const json& array = asArray(required(key), path);
        result.reserve(qsizetype(array.size()));
        // Each element carries its index in the path, so a number in second place under "writers"
        // is reported as "writers[1]" after the path of its story.
        for (std::size_t i = 0; i < array.size(); ++i)
            result.append(asText(array[i], elementPath(path, i)));
        return result;
    }

    // A required array of objects, each read by `read(object, path)`.
    template <typename Record, typename Read> QList<Record> objects(const char* key, Read read) const
    {
        QList<Record> result;
        const QString path = pathOf(key);
        const json& array = asArray(required(key), path);
        result.reserve(qsizetype(array.size()));
        for (std::size_t i = 0; i < array.size(); ++i)
            result.append(read(array[i], elementPath(path, i)));
        return result;
    }

    template <typename Record, typename Read> QList<Record> optionalObjects(const char* key, Read read) const
    {
        // Only an absent or null key gives the empty list; a value that is not an array still
        // fails in objects().
        if (!optional(key))
            return {};
        return objects<Record>(key, read);
    }

private:
    static QString elementPath(const QString& path, std::size_t index)
    {
        return path + QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
    }

    static QString asText(const json& value, const QString& path)
    {
        if (!value.is_string())
            throw TypeError(describe(path) + QStringLiteral(": ожидается текст"));
        return QString::fromStdString(value.get_ref<const std::string&>());
    }

    // Only JSON integers count: 3.0 or 1e2 are reals and rejected.
    static qint64 asInteger(const json& value, const QString& path)
    {
        // The parser stores non-negative integers as unsigned 64-bit values, and these also pass
        // is_number_integer(). Without this test 9223372036854775808, one above the largest
        // qint64, would turn negative in the conversion below; 9223372036854775807 still passes.
        const bool tooLarge = value.is_number_unsigned()
            && value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max());
        if (!value.is_number_integer() || tooLarge)
            throw TypeError(describe(path) + QStringLiteral(": ожидается целое число"));
        return value.get<qint64>();
    }

    static const json& asArray(const json& value, const QString& path)
    {
        if (!value.is_array())
            throw TypeError(describe(path) + QStringLiteral(": ожидается массив"));
        return value;
    }

    const json& m_object;
    QString m_path;
};

// An empty optional equals no string, so a missing status and an unknown one both give ongoing.
// The text comes from optionalText(), so a status that is not text has already thrown.
StoryStatus storyStatusFrom(const std::optional<QString>& name)
{
    return name == QStringLiteral("completed") ? StoryStatus::completed : StoryStatus::ongoing;
}

// Unknown names are accepted, so a new kind of deck does not make the whole catalog unreadable.
DeckKind deckKindFrom(const std::optional<QString>& name)
{
    if (name == QStringLiteral("roulette"))
        return DeckKind::roulette;
    if (name == QStringLiteral("shop"))
        return DeckKind::shop;
    return DeckKind::unknown;
}

// No value stands for both a missing and an unrecognised currency, so a card can have a cost
// without a currency.
std::optional<Currency> currencyFrom(const std::optional<QString>& name)
{
    if (name == QStringLiteral("tea"))
        return Currency::tea;
    if (name == QStringLiteral("diamond"))
        return Currency::diamond;
    return std::nullopt;
}

CatalogSource readSource(const json& object, const QString& path)
{
    const ObjectReader r(object, path);
    r.optionalText("name"); // not used, but must be text when present
    CatalogSource source;
    // Absent texts become empty strings, so the record does not tell a missing key from an empty
    // one.
    source.sheet = r.optionalText("sheet").value_or(QString());
    source.vk = r.optionalText("vk").value_or(QString());
    source.telegram = r.optionalText("telegram").value_or(QString());
    source.fallback = r.optionalText("fallback").value_or(QString());
    return source;
}

Goal readGoal(const json& object, const QString& path)
{
    const ObjectReader r(object, path);
    Goal goal;
    goal.id = r.text("id");
    goal.kind = r.text("kind");
    goal.name = r.text("name");
    return goal;
}

Achievement readAchievement(const json& object, const QString& path)
{
    const ObjectReader r(object, path);
    Achievement achievement;
    achievement.id = r.text("id");
    achievement.index = r.integer("index");
    achievement.name = r.optionalText("name").value_or(QString());
    achievement.icon = r.text("icon");
    return achievement;
}

Romance readRomance(const json& object, const QString& path)
{
    const ObjectReader r(object, path);
    Romance romance;
    romance.id = r.text("id");
    romance.name = r.text("name");
    // Kept optional, unlike an achievement's name: an absent group stays distinct from an empty
    // one.
    romance.group = r.optionalText("group");
    romance.variants = r.texts("variants");
    r.optionalBoolean("choice"); // not used, but must be true or false when present
    romance.portraits = r.texts("portraits");
    romance.portraitSource = r.optionalText("portrait_source");
    return romance;
}

PathAxis readPathAxis(const json& object, const QString& path)
{
    const ObjectReader r(object, path);
    PathAxis axis;
    axis.id = r.text("id");
    axis.options = r.texts("options");
    return axis;
}

// The order of the reads decides which error is reported when several fields are bad. The nested
// lists extend the path, so a bad goal shows up as, for example, "stories[0].goals[3].id". Of the
// lists only "paths" may be missing; the others must be present, though they may be empty.
Story readStory(const json& object, const QString& path)
{
    const ObjectReader r(object, path);
    Story story;
    story.id = r.text("id");
    story.number = r.integer("number");
    story.title = r.text("title");
    story.status = storyStatusFrom(r.optionalText("status"));
    story.writers = r.texts("writers");
    story.logo = r.optionalText("logo");
    story.goals = r.objects<Goal>("goals", readGoal);
    story.achievements = r.objects<Achievement>("achievements", readAchievement);
    story.romances = r.objects<Romance>("romance", readRomance);
    story.paths = r.optionalObjects<PathAxis>("paths", readPathAxis);
    story.logoSource = r.optionalText("logo_source");
    return story;
}

DeckCard readCard(const json& object, const QString& path)
{
    const ObjectReader r(object, path);
    DeckCard card;
    card.id = r.text("id");
    card.index = r.integer("index");
    card.image = r.optionalText("image");
    // Absence is kept instead of becoming 0, so a card without a cost differs from one that costs
    // nothing.
    card.cost = r.optionalInteger("cost");
    card.currency = currencyFrom(r.optionalText("currency"));
    return card;
}

Deck readDeck(const json& object, const QString& path)
{
    const ObjectReader r(object, path);
    Deck deck;
    deck.id = r.text("id");
    deck.number = r.integer("number");
    deck.kind = deckKindFrom(r.optionalText("kind"));
    deck.kindLabel = r.optionalText("kind_label").value_or(QString());
    deck.price = r.optionalInteger("price");
    deck.sale = r.optionalText("sale");
    deck.fortuneWeek = r.optionalText("fortune_week");
    // The cards come last, so a fault in the deck's own fields is reported before one in its
    // cards.
    deck.cards = r.objects<DeckCard>("cards", readCard);
    return deck;
}

} // namespace

QString websiteDomain(const QString& fallbackUrl)
{
    // QUrl finds a host only after a scheme or a leading "//"; a bare "site/page" is taken for a
    // path and gives an empty result. It also lowercases the host, so the prefix test below needs
    // no case handling.
    QString host = QUrl(fallbackUrl.trimmed()).host();
    if (host.startsWith(QStringLiteral("www.")))
        host = host.mid(4);
    return host;
}

// The order is fixed: goals, then achievements, then romances, each in list order. Ids that repeat
// are kept.
QStringList Story::allGoalIds() const
{
    QStringList ids;
    ids.reserve(goals.size() + achievements.size() + romances.size());
    for (const Goal& goal : goals)
        ids.append(goal.id);
    for (const Achievement& achievement : achievements)
        ids.append(achievement.id);
    for (const Romance& romance : romances)
        ids.append(romance.id);
    return ids;
}

Catalog::Catalog(QString version, CatalogSource source, QList<Story> stories, QList<Deck> decks)
    : m_version(std::move(version))
    , m_source(std::move(source))
    , m_stories(std::move(stories))
    , m_decks(std::move(decks))
{
    // Inserting in list order lets a later record replace an earlier one.
    for (qsizetype i = 0; i < m_stories.size(); ++i)
        m_storyIndex.insert(m_stories[i].id, i);
    // The indexes hold positions, not pointers. If two decks at positions 0 and 3 share an id, the
    // lookup finds the one at 3, while both stay in the list.
    for (qsizetype i = 0; i < m_decks.size(); ++i)
        m_deckIndex.insert(m_decks[i].id, i);
}

// The pointer leads into the catalog's own list, so it is valid only while the catalog lives. An
// unknown id gives null.
const Story* Catalog::storyById(const QString& id) const
{
    const auto it = m_storyIndex.constFind(id);
    return it == m_storyIndex.cend() ? nullptr : &m_stories[*it];
}

const Deck* Catalog::deckById(const QString& id) const
{
    const auto it = m_deckIndex.constFind(id);
    return it == m_deckIndex.cend() ? nullptr : &m_decks[*it];
}

namespace {

// Reads the top-level object of catalog.json.
Catalog readCatalog(const json& object)
{
    const ObjectReader r(object, QString());
    // Read before everything else, so a catalog with a newer layout is answered with the request
    // to update and not with a complaint about some field. A missing version counts as 0, and both
    // 0 and 1 are accepted.
    const qint64 schema = r.optionalInteger("schema_version").value_or(0);
    if (schema > 1)
        throw FormatError(QStringLiteral("Каталог новее программы (схема %1), обновите Kivelle").arg(schema));

    QString version = r.text("version");
    // The value is dropped; the call only insists that it is text when present.
    r.optionalText("generated_at");
    CatalogSource source;
    if (const json* value = r.optional("source"))
        source = readSource(*value, r.pathOf("source"));
    QList<Story> stories = r.objects<Story>("stories", readStory);
    QList<Deck> decks = r.objects<Deck>("decks", readDeck);

    if (stories.size() > Catalog::kMaxStories)
        throw FormatError(QStringLiteral("в каталоге больше %1 историй").arg(Catalog::kMaxStories));
    // Counts every nested record as well as its parent. Two stories with 5 goals, 3 achievements
    // and 1 romance each, plus one deck of 10 cards, make 2 + 1 + 18 + 10 = 31. A total equal to
    // the limit still passes.
    qsizetype records = stories.size() + decks.size();
    for (const Story& story : stories)
        records
            += story.goals.size() + story.achievements.size() + story.romances.size() + story.paths.size();
    for (const Deck& deck : decks)
        records += deck.cards.size();
    if (records > Catalog::kMaxRecords)
        throw FormatError(QStringLiteral("в каталоге больше %1 записей").arg(Catalog::kMaxRecords));
    return Catalog(std::move(version), std::move(source), std::move(stories), std::move(decks));
}

} // namespace

namespace {

FormatError tooLarge()
{
    return FormatError(QStringLiteral("каталог больше %1 МБ").arg(Catalog::kMaxBytes / (1024 * 1024)));
}

// Refuses a document that nests arrays and objects deeper than kMaxDepth. It
// only counts brackets outside strings and builds nothing: the parser would
// spend a tree node on every bracket. Whatever else is wrong with the bytes
// is left for the parser to report.
void checkNesting(const QByteArray& bytes)
{
    // The number of brackets open at the moment: {"a":[[1]]} reaches 3.
    int depth = 0;
    bool inString = false;
    const char* const end = bytes.cend();
    for (const char* p = bytes.cbegin(); p != end; ++p) {
        // A backslash skips the byte after it, so an escaped quote does not end the string, while
        // a quote after an escaped backslash does. The test against the end keeps the extra step
        // from passing it when the input stops at a backslash.
        if (inString) {
            // No byte of a multi-byte UTF-8 sequence is '"' or '\\'.
            if (*p == '\\' && p + 1 != end)
                ++p;
            else if (*p == '"')
                inString = false;
            continue;
        }
        switch (*p) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            // A depth equal to the limit passes; the next opening bracket throws.
            if (++depth > Catalog::kMaxDepth)
                throw FormatError(QStringLiteral("каталог вложен глубже %1 уровней").arg(Catalog::kMaxDepth));
            break;
        case ']':
        case '}':
            // The kind of bracket is not compared, and a stray closing one can take the count
            // below zero. Such input is not valid JSON, so the parser refuses it later.
            --depth;
            break;
        default:
            break;
        }
    }
}

} // namespace

std::shared_ptr<const Catalog> Catalog::readFile(const QString& path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        throw IoError(QStringLiteral("не удалось открыть %1: %2").arg(path, in.errorString()));
    // Refused before a byte of it takes memory.
    if (in.size() > kMaxBytes)
        throw tooLarge();
    const QByteArray bytes = in.readAll();
    // readAll() has no way to report a failure in its result and may return only part of the file.
    // Without this test a read error would look like malformed JSON.
    if (in.error() != QFileDevice::NoError)
        throw IoError(QStringLiteral("не удалось прочитать %1: %2").arg(path, in.errorString()));
    return parse(bytes);
}

std::shared_ptr<const Catalog> Catalog::parse(const QByteArray& bytes)
{
    // Repeated here because bytes can also arrive without readFile(). The cheap checks run first:
    // size, then nesting, and only then the parser that builds the tree.
    if (bytes.size() > kMaxBytes)
        throw tooLarge();
    checkNesting(bytes);
    json document;
    try {
        // The parser accepts only well-formed UTF-8 and tells integers from reals.
        document = parseJson(bytes);
    } catch (const json::exception& e) {
        // Parser exceptions are turned into the program's own type, so callers need not know the
        // JSON library.
        throw FormatError(QStringLiteral("каталог не читается как JSON: ") + QString::fromUtf8(e.what()));
    }
    // This stands outside the try block, so errors thrown by the readers keep their type and their
    // field path. The records hold converted copies of the texts, so the JSON tree can be freed on
    // return.
    return std::make_shared<const Catalog>(readCatalog(document));
}

} // namespace kivelle
