/*
 * Checks the JSON form of Progress in both directions, and the text form of its times. Tables of
 * bytes go through Progress::decode; what comes out is either written again with encode and
 * compared as text, or sorted by exception type into Failure together with its message. classify
 * serves tests that care about the failure alone, outcome also returns the text that was read. For
 * layout, the nlohmann library acts as an independent reference. The tables also pin down which
 * error wins when a document has several, so changing the order of checks in the reader shows up
 * here.
 */
#include "app/errors.h"
#include "progress/progress.h"

#include <QTest>

#include <nlohmann/json.hpp>

#include <functional>
#include <limits>
#include <utility>

using namespace kivelle;

namespace {

// The format value covers both bytes that are not JSON and JSON that is not a progress file; type
// is a value of the wrong JSON type, including a missing slot id. The tables carry these as int,
// so a failed comparison prints 0 to 3 in this order.
enum class Failure { none, format, newer, type };

// The message is left untouched when decoding succeeds. An exception of another type is not caught
// and fails the test.
Failure classify(const QByteArray& bytes, QString* message)
{
    try {
        // The result is dropped, as only the way it fails matters here.
        Progress::decode(bytes);
    } catch (const NewerSchemaException& e) {
        *message = e.message();
        // The newer schema is caught ahead of FormatError. That order has to stay if one type is
        // ever derived from the other, because the first matching handler wins.
        return Failure::newer;
    } catch (const FormatError& e) {
        *message = e.message();
        return Failure::format;
    } catch (const TypeError& e) {
        *message = e.message();
        return Failure::type;
    }
    return Failure::none;
}

QByteArray doc(const char* storiesAndCards)
{
    // The head ends in a comma, so the argument must hold at least one member and no comma at its
    // end; an empty argument would make the document invalid JSON.
    return QByteArray(R"({"app":"kivelle","schema":1,)") + storiesAndCards + "}";
}

// The failure of reading, with its message; without one, the compact text of
// what was read.
std::pair<Failure, QString> outcome(const std::function<Progress()>& read)
{
    QString message;
    try {
        // encode runs inside the try as well, so an exception from writing would be sorted in the
        // same way as one from reading.
        return { Failure::none, QString::fromUtf8(read().encode()) };
    } catch (const NewerSchemaException& e) {
        return { Failure::newer, e.message() };
    } catch (const FormatError& e) {
        return { Failure::format, e.message() };
    } catch (const TypeError& e) {
        return { Failure::type, e.message() };
    }
}

// Everything the format can hold, with text that needs every kind of escape.
Progress richProgress()
{
    // U+0000 to U+001F, then quote, backslash, slash and DEL: 36 characters. They are used below
    // as value, map key and path option, since keys need escaping as much as values do.
    QString controls;
    for (char16_t c = 0; c < 0x20; ++c)
        controls += QChar(c);
    controls += QStringLiteral("\"\\/\x7f");
    // Neither surrogate has a partner, so this is not well-formed UTF-16. The text written from it
    // must still be valid UTF-8, or the library's parser in the layout test would throw.
    const QString lone = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b") + QChar(0xDC00);
    // The milliseconds sit in the QTime and the remaining microseconds beside it: 45 and 123 stand
    // for .045123. The last member marks UTC.
    const Timestamp local { QDate(2024, 5, 1), QTime(9, 30, 7, 45), 123, false };
    const Timestamp utc { QDate(2023, 12, 31), QTime(22, 0), 0, true };
    // A year of one digit, which needs padding when written.
    const Timestamp early { QDate(5, 1, 2), QTime(3, 4, 5, 6), 7, true };

    Progress p;
    StoryProgress& rich = p.story(QStringLiteral("история \"q\" \\ 🌙"));
    rich.goals.insert(QStringLiteral("mirror"), GoalMark { local, QStringLiteral("a1b2c3d4") });
    rich.goals.insert(controls, GoalMark { utc, std::nullopt });
    // A slot that is present but empty, as opposed to the nullopt of the mark above.
    rich.goals.insert(QStringLiteral("ёж"), GoalMark { early, QString() });
    Slot full(QStringLiteral("a1b2c3d4"), QStringLiteral("Слот «Ночь» 🌙 ") + lone);
    full.status = SlotStatus::finished;
    full.episode = -3;
    full.paths.insert(QStringLiteral("z-axis"), QStringLiteral("свет"));
    full.paths.insert(controls, controls);
    // Unsorted and with "bo" twice.
    full.romance
        = { QStringLiteral("ёж"), QStringLiteral("bo"), QStringLiteral("Ash"), QStringLiteral("bo") };
    full.note = controls;
    full.created = utc;
    rich.slots.append(full);
    Slot bare(QStringLiteral("e5f6g7h8"), QString(), early);
    bare.status = SlotStatus::planned;
    // The largest 64-bit value, 9223372036854775807, comes through unchanged only as an integer: a
    // double would round it up by one.
    bare.episode = std::numeric_limits<qint64>::max();
    rich.slots.append(bare);
    rich.favorite = true;
    rich.note = controls;
    rich.lastOpened = local;
    p.story(QStringLiteral("opened")).lastOpened = utc;
    // Holds nothing, so the encoder leaves it out. Its neighbours "opened" and "liked" have one
    // field set each, which is enough to be written.
    p.story(QStringLiteral("empty"));
    p.story(QStringLiteral("liked")).favorite = true;
    p.cards.insert(QStringLiteral("карта\n1"), local);
    p.cards.insert(QStringLiteral("c2"), utc);
    return p;
}

} // namespace

class TestProgressFormat : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A file written in the exact format comes back byte for byte.
    void roundTripIsByteIdentical()
    {
        // Keys are out of alphabetical order on purpose: zeta before alpha, mirror before badge,
        // z-axis before a-axis, c2 before c1. A reader that kept them in a sorted map would fail.
        // Optional fields are left out where unset, such as the slot of badge and the note of
        // alpha, and Cyrillic and emoji stand unescaped.
        const QByteArray fixture = "{\n"
                                   " \"app\": \"kivelle\",\n"
                                   " \"schema\": 1,\n"
                                   " \"stories\": {\n"
                                   "  \"zeta\": {\n"
                                   "   \"goals\": {\n"
                                   "    \"mirror\": {\n"
                                   "     \"at\": \"2024-05-01T09:30:07.045123\",\n"
                                   "     \"slot\": \"a1b2c3d4\"\n"
                                   "    },\n"
                                   "    \"badge\": {\n"
                                   "     \"at\": \"2023-12-31T22:00:00.000Z\"\n"
                                   "    }\n"
                                   "   },\n"
                                   "   \"slots\": [\n"
                                   "    {\n"
                                   "     \"id\": \"a1b2c3d4\",\n"
                                   "     \"title\": \"Слот «Ночь» 🌙\",\n"
                                   "     \"status\": \"finished\",\n"
                                   "     \"episode\": 12,\n"
                                   "     \"paths\": {\n"
                                   "      \"z-axis\": \"свет\",\n"
                                   "      \"a-axis\": \"тьма\"\n"
                                   "     },\n"
                                   "     \"romance\": [\n"
                                   "      \"Ash\",\n"
                                   "      \"bo\",\n"
                                   "      \"ёж\"\n"
                                   "     ],\n"
                                   "     \"note\": \"строка\\nвторая\\t\\u0001\",\n"
                                   "     \"created\": \"2024-01-02T03:04:05.006\"\n"
                                   "    }\n"
                                   "   ],\n"
                                   "   \"favorite\": true,\n"
                                   "   \"note\": \"\\\"кавычки\\\" и \\\\\",\n"
                                   "   \"last_opened\": \"2024-06-01T10:00:00.000\"\n"
                                   "  },\n"
                                   "  \"alpha\": {\n"
                                   "   \"goals\": {},\n"
                                   "   \"slots\": [],\n"
                                   "   \"favorite\": true\n"
                                   "  }\n"
                                   " },\n"
                                   " \"cards\": {\n"
                                   "  \"c2\": \"2024-02-03T04:05:06.789001\",\n"
                                   "  \"c1\": \"2024-02-03T04:05:06.789Z\"\n"
                                   " }\n"
                                   "}";
        const Progress progress = Progress::decode(fixture);
        // The comparison is of bytes, with an indent of one space and no line break at the end.
        QCOMPARE(progress.encode(1), fixture);
        QCOMPARE(progress.stories.keys(), (QStringList { "zeta", "alpha" }));
        // Of .045123 the first three digits are milliseconds and the last three end up in micros.
        QCOMPARE(progress.peek("zeta")->goals.find("mirror")->at.micros, 123);
        QVERIFY(progress.peek("zeta")->goals.find("badge")->at.isUtc());
        QCOMPARE(progress.peek("zeta")->slots.first().note, QStringLiteral("строка\nвторая\t\x01"));
    }

    // Each row: a document and the compact form it is written back as.
    void fallbacks_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("written");
        // The smallest document that is written: the four top keys are there even when they hold
        // nothing.
        const QByteArray empty = R"({"app":"kivelle","schema":1,"stories":{},"cards":{}})";
        // A missing schema is accepted and written back as 1.
        QTest::newRow("only app") << QByteArray(R"({"app":"kivelle"})") << empty;
        // A null map counts as an absent one.
        QTest::newRow("null stories and cards")
            << QByteArray(R"({"app":"kivelle","stories":null,"cards":null})") << empty;
        // Unknown keys are dropped at the top and inside a story alike.
        QTest::newRow("unknown keys dropped")
            << QByteArray(R"({"x":1,"app":"kivelle","stories":{"s":{"y":2,"favorite":true}}})")
            << QByteArray(
                   R"({"app":"kivelle","schema":1,"stories":{"s":{"goals":{},"slots":[],"favorite":true}},"cards":{}})");
        // With each field at its default the record says nothing and is not written back.
        QTest::newRow("empty story dropped")
            << doc(R"("stories":{"s":{"goals":{},"slots":[],"favorite":false,"note":""}})") << empty;
        // The unreadable time becomes none, which leaves the story empty, and so it is dropped
        // too.
        QTest::newRow("unparsable last_opened is none")
            << doc(R"("stories":{"s":{"last_opened":"вчера"}})") << empty;
        // An unreadable or missing time must not cost the user the mark: it is kept, with the
        // start of 2000 as its time.
        QTest::newRow("bad mark time")
            << doc(R"("stories":{"s":{"goals":{"g":{"at":"soon"},"h":{}}}})")
            << doc(R"("stories":{"s":{"goals":{"g":{"at":"2000-01-01T00:00:00.000"},"h":{"at":"2000-01-01T00:00:00.000"}},"slots":[]}},"cards":{})");
        // Cards follow the same rule, for null as well as for a month of 13.
        QTest::newRow("bad card times")
            << doc(R"("cards":{"b":null,"a":"2024-13-40"})")
            << doc(R"("stories":{},"cards":{"b":"2000-01-01T00:00:00.000","a":"2000-01-01T00:00:00.000"})");
        // 09:30:07.5 at +03:00 is 06:30:07.500 UTC. The second card shows that a space instead of
        // T, a decimal comma and a small z are accepted too.
        QTest::newRow("zone becomes UTC")
            << doc(R"("cards":{"a":"2024-05-01T09:30:07.5+03:00","b":"2024-05-01 09:30:07,25z"})")
            << doc(R"("stories":{},"cards":{"a":"2024-05-01T06:30:07.500Z","b":"2024-05-01T09:30:07.250Z"})");
        // "paused" is not a known status and becomes "playing". The list b, a, b turns into a, b,
        // and the missing fields are written out with their defaults.
        QTest::newRow("slot defaults, unknown status, romance sorted once")
            << doc(R"("stories":{"s":{"slots":[{"id":"q","status":"paused","romance":["b","a","b"],"created":"2024-01-01T00:00:00"}]}})")
            << doc(R"("stories":{"s":{"goals":{},"slots":[{"id":"q","title":"","status":"playing","episode":0,"paths":{},"romance":["a","b"],"note":"","created":"2024-01-01T00:00:00.000"}]}},"cards":{})");
    }
    void fallbacks()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, written);
        // encode without an argument writes the compact form.
        QCOMPARE(Progress::decode(input).encode(), written);
    }

    void slotWithoutCreatedGetsTheReadingTime()
    {
        // The margin of a second keeps the check from hanging on the exact precision of the two
        // clock readings.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        const Progress p = Progress::decode(doc(R"("stories":{"s":{"slots":[{"id":"q"}]}})"));
        QVERIFY(p.peek("s")->slots.first().created.toDateTime() >= before);
    }

    void errors_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("failure");
        // The enumerators go into the table as int, and errors() casts the outcome in the same way
        // before comparing.
        const int format = int(Failure::format), newer = int(Failure::newer), type = int(Failure::type);
        QTest::newRow("not json") << QByteArray("{\"app\":") << format;
        QTest::newRow("not an object") << QByteArray(R"(["kivelle"])") << format;
        QTest::newRow("no app") << QByteArray(R"({"schema":1})") << format;
        QTest::newRow("other app") << QByteArray(R"({"app":"other","schema":1})") << format;
        // Schema 7 alone would be reported as newer, but a foreign file must not be described as
        // one from a newer version, so the app is judged first.
        QTest::newRow("app checked before schema") << QByteArray(R"({"app":"x","schema":7})") << format;
        // 0xC3 opens a sequence of two bytes, and 0x28 is not a continuation byte. It sits under
        // an unknown key, so text that is going to be dropped is checked as well.
        QTest::newRow("ill-formed UTF-8") << QByteArray("{\"app\":\"kivelle\",\"x\":\"\xC3\x28\"}") << format;
        QTest::newRow("newer schema") << QByteArray(R"({"app":"kivelle","schema":2})") << newer;
        QTest::newRow("schema as text") << QByteArray(R"({"app":"kivelle","schema":"1"})") << type;
        // 1.0 equals 1 in value but is written as a real, which is refused for an integer field.
        QTest::newRow("schema real") << QByteArray(R"({"app":"kivelle","schema":1.0})") << type;
        QTest::newRow("stories array") << doc(R"("stories":[])") << type;
        QTest::newRow("story not object") << doc(R"("stories":{"s":1})") << type;
        QTest::newRow("mark not object") << doc(R"("stories":{"s":{"goals":{"g":"x"}}})") << type;
        QTest::newRow("mark slot number") << doc(R"("stories":{"s":{"goals":{"g":{"slot":3}}}})") << type;
        QTest::newRow("mark time number") << doc(R"("stories":{"s":{"goals":{"g":{"at":3}}}})") << type;
        QTest::newRow("slot not object") << doc(R"("stories":{"s":{"slots":[1]}})") << type;
        // The id is required, unlike title, status and the other slot fields, which have defaults.
        QTest::newRow("slot without id") << doc(R"("stories":{"s":{"slots":[{"title":"t"}]}})") << type;
        QTest::newRow("episode real")
            << doc(R"("stories":{"s":{"slots":[{"id":"q","episode":1.5}]}})") << type;
        QTest::newRow("path option number")
            << doc(R"("stories":{"s":{"slots":[{"id":"q","paths":{"a":1}}]}})") << type;
        QTest::newRow("romance item object")
            << doc(R"("stories":{"s":{"slots":[{"id":"q","romance":[{}]}]}})") << type;
        QTest::newRow("favorite text") << doc(R"("stories":{"s":{"favorite":"yes"}})") << type;
        QTest::newRow("note number") << doc(R"("stories":{"s":{"note":5}})") << type;
        QTest::newRow("card time number") << doc(R"("cards":{"c":5})") << type;
    }
    void errors()
    {
        QFETCH(QByteArray, input);
        QFETCH(int, failure);
        QString message;
        QCOMPARE(int(classify(input, &message)), failure);
        if (failure == int(Failure::newer))
            QCOMPARE(message, QStringLiteral("Файл сохранён более новой версией Kivelle"));
        // Picks the rows "other app" and "no app" by how their bytes begin. A new row that starts
        // the same way has to give this message as well.
        if (input.startsWith("{\"app\":\"other") || input.startsWith("{\"schema"))
            QCOMPARE(message, QStringLiteral("Это не файл прогресса Kivelle"));
        // Holds for each row, because the table contains failures only.
        QVERIFY(!message.isEmpty());
    }

    // The text is laid out as nlohmann's dump lays out the same document, in every layout.
    void encodeIsLaidOutAsTheLibraryDumps_data()
    {
        QTest::addColumn<bool>("rich");
        QTest::addColumn<int>("indent");
        // Two documents in four layouts. In nlohmann's dump, -1 is one line, 0 breaks lines
        // without indenting, and 1 and 3 are the number of spaces per level.
        for (const bool rich : { true, false }) {
            for (const int indent : { -1, 0, 1, 3 })
                QTest::addRow("%s, indent %d", rich ? "rich" : "empty", indent) << rich << indent;
        }
    }
    void encodeIsLaidOutAsTheLibraryDumps()
    {
        QFETCH(bool, rich);
        QFETCH(int, indent);
        const Progress p = rich ? richProgress() : Progress();
        const QByteArray text = p.encode(indent);
        // ordered_json keeps the order of the keys, where the plain json type would sort them and
        // the texts would differ. The false leaves non-ASCII text unescaped, and strict throws on
        // invalid UTF-8. As the reference is made from the encoder's own text, this checks layout
        // and escaping; a value lost in encoding would have to be caught by the round trip test.
        const std::string dump
            = nlohmann::ordered_json::parse(text.begin(), text.end())
                  .dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::strict);
        QCOMPARE(text, QByteArray::fromStdString(dump));
    }

    // Each row: bytes, how reading them fails, and what the outcome names: the
    // compact text read (none), the key in the message (type), the whole
    // message (format, when not empty).
    void reader_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("detail");
        const int none = int(Failure::none), format = int(Failure::format), newer = int(Failure::newer),
                  type = int(Failure::type);
        // Expected wherever the input is accepted but holds nothing worth keeping.
        const QString empty = R"({"app":"kivelle","schema":1,"stories":{},"cards":{}})";
        const QString notProgress = QStringLiteral("Это не файл прогресса Kivelle");
        // Places raw text as the value of an unknown key, so that syntax alone decides the
        // outcome: the value is dropped but still has to be valid JSON.
        auto unknown = [](const QByteArray& value) { return R"({"app":"kivelle","x":)" + value + "}"; };
        // The slot starts with a fixed creation time. Without one it would get the time of
        // reading, and the expected text would change from run to run.
        auto slot = [](const char* fields) {
            const QByteArray stories = R"("stories":{"s":{"slots":[{"created":"2024-01-01T00:00:00",)";
            // Closes the slot, the list, the story and the map; doc adds the brace of the
            // document.
            return doc((stories + fields + "}]}}").constData());
        };
        // 100000 levels, properly closed. A reader that used a stack frame for each level would
        // risk running out of stack.
        const QByteArray deep = QByteArray(100000, '[') + QByteArray(100000, ']');

        // Not JSON.
        QTest::newRow("empty") << QByteArray() << format << "";
        QTest::newRow("white space only") << QByteArray(" \n") << format << "";
        QTest::newRow("truncated object") << QByteArray(R"({"app":"kivelle")") << format << "";
        QTest::newRow("truncated string") << QByteArray("{\"app\":\"kivel") << format << "";
        QTest::newRow("truncated after colon") << QByteArray(R"({"app":)") << format << "";
        QTest::newRow("trailing comma") << QByteArray(R"({"app":"kivelle",})") << format << "";
        QTest::newRow("missing colon") << QByteArray(R"({"app" "kivelle"})") << format << "";
        QTest::newRow("text after the document") << QByteArray(R"({"app":"kivelle"} x)") << format << "";
        QTest::newRow("two documents") << QByteArray(R"({"app":"kivelle"}{})") << format << "";
        QTest::newRow("unknown escape") << unknown(R"("\q")") << format << "";
        QTest::newRow("short \\u escape") << unknown(R"("\u12")") << format << "";
        QTest::newRow("\\u escape not hex") << unknown(R"("\u12G4")") << format << "";
        QTest::newRow("lone high surrogate") << unknown(R"("\uD800")") << format << "";
        QTest::newRow("high surrogate, other escape") << unknown(R"("\uD800\n")") << format << "";
        QTest::newRow("high surrogate, no low") << unknown(R"("\uD800\u0041")") << format << "";
        QTest::newRow("lone low surrogate") << unknown(R"("\uDC00")") << format << "";
        QTest::newRow("raw control character") << unknown("\"a\x01\"") << format << "";
        // 0xC0 0xAF would be "/" spread over two bytes, a form that UTF-8 forbids.
        QTest::newRow("overlong UTF-8") << unknown("\"\xC0\xAF\"") << format << "";
        // These three bytes would decode to U+D800, a surrogate, which has no place in UTF-8.
        QTest::newRow("UTF-8 surrogate") << unknown("\"\xED\xA0\x80\"") << format << "";
        // 0xE2 announces three bytes, but the closing quote comes after two.
        QTest::newRow("truncated UTF-8") << unknown("\"\xE2\x82\"") << format << "";
        // Would decode to U+110000, one past the last code point.
        QTest::newRow("UTF-8 beyond U+10FFFF") << unknown("\"\xF4\x90\x80\x80\"") << format << "";
        QTest::newRow("ill-formed UTF-8 in a key")
            << QByteArray("{\"app\":\"kivelle\",\"\xFF\":1}") << format << "";
        QTest::newRow("broken byte order mark")
            << QByteArray("\xEF\xBB{\"app\":\"kivelle\"}") << format << "";
        // The mark is accepted only as the first bytes of the file; after a space it is an error.
        QTest::newRow("byte order mark after space")
            << QByteArray(" \xEF\xBB\xBF{\"app\":\"kivelle\"}") << format << "";
        // JSON knows four white space characters: space, tab, LF and CR.
        QTest::newRow("vertical tab") << QByteArray("{\"app\":\"kivelle\",\v\"x\":1}") << format << "";
        QTest::newRow("leading zero") << unknown("01") << format << "";
        QTest::newRow("bare minus") << unknown("-") << format << "";
        QTest::newRow("point without digits") << unknown("1.") << format << "";
        QTest::newRow("exponent without digits") << unknown("1e+") << format << "";
        QTest::newRow("plus sign") << unknown("+1") << format << "";
        QTest::newRow("leading point") << unknown(".5") << format << "";
        // Its magnitude is beyond the largest double, about 1.8e308. The next row reaches the same
        // limit with an integer of 401 digits.
        QTest::newRow("real overflow") << unknown("-1e400") << format << "";
        QTest::newRow("integer beyond doubles") << unknown("1" + QByteArray(400, '0')) << format << "";
        QTest::newRow("misspelt literal") << unknown("tru") << format << "";
        QTest::newRow("capital literal") << unknown("Null") << format << "";
        QTest::newRow("unclosed deep nesting") << unknown(QByteArray(100000, '[')) << format << "";
        // "stories" has the wrong type, but the text breaks off after it. A syntax error outranks
        // a type error even when it comes later.
        QTest::newRow("bad type, then bad JSON")
            << QByteArray(R"({"app":"kivelle","stories":5,)") << format << "";
        QTest::newRow("JSON, not an object") << QByteArray(R"( "kivelle" )") << format << notProgress;
        // Here both the type of "stories" and the app are wrong, and the app decides although it
        // stands last in the file.
        QTest::newRow("not progress, bad type before")
            << QByteArray(R"({"stories":[],"app":"x"})") << format << notProgress;

        // Well-formed.
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF{\"app\":\"kivelle\"}") << none << empty;
        QTest::newRow("white space everywhere")
            << QByteArray(" \t\r\n{ \"app\" : \"kivelle\" , \"stories\" : { } , \"cards\" : { } } \n") << none
            << empty;
        QTest::newRow("escaped key") << QByteArray(R"({"\u0061pp":"kivell\u0065"})") << none << empty;
        // Writing is sparser than reading: the slash, A, é, € and the emoji come back as plain
        // characters, the surrogate pair as a single one, while U+0000 stays escaped.
        QTest::newRow("escapes") << doc("\"stories\":{\"s\":{\"note\":\"\\\"\\\\\\/"
                                        "\\b\\f\\n\\r\\t\\u0041\\u00e9\\u20AC\\uD83D\\uDE00\\u0000\"}}")
                                 << none
                                 << QString::fromUtf8(
                                        doc("\"stories\":{\"s\":{\"goals\":{},\"slots\":[],\"note\":"
                                            "\"\\\"\\\\/\\b\\f\\n\\r\\tAé€😀\\u0000\"}},"
                                            "\"cards\":{}"));
        // Unlike the unclosed nesting above, this is valid JSON and has to be skipped, however
        // deep it goes.
        QTest::newRow("deep nesting skipped") << unknown(deep) << none << empty;
        QTest::newRow("nested objects skipped")
            << unknown(R"({"a":{"b":[{"c":{}},[],{"d":[1,-2.5e-3,true,false,null,"e"]}]}})") << none << empty;
        // A number too small for a double becomes zero and is accepted; only one that is too large
        // is an error.
        QTest::newRow("tiny real is zero") << unknown("1e-400") << none << empty;

        // Repeated keys keep their first place and take their last value.
        QTest::newRow("app repeated, last counts")
            << QByteArray(R"({"app":"x","app":"kivelle"})") << none << empty;
        // The first "app" was right, but the last one is what counts.
        QTest::newRow("app repeated, last wrong")
            << QByteArray(R"({"app":"kivelle","app":"x"})") << format << notProgress;
        // The second map replaces the first as a whole. The two are not merged, so story a is
        // gone.
        QTest::newRow("stories repeated")
            << doc(R"("stories":{"a":{"favorite":true}},"stories":{"b":{"favorite":true}})") << none
            << QString::fromUtf8(
                   doc(R"("stories":{"b":{"goals":{},"slots":[],"favorite":true}},"cards":{})"));
        // Story a is written ahead of b, where it first stood, and holds only the note: the
        // favorite of its first version is not carried over.
        QTest::newRow("story repeated")
            << doc(R"("stories":{"a":{"favorite":true},"b":{"favorite":true},"a":{"note":"n"}})") << none
            << QString::fromUtf8(doc(
                   R"("stories":{"a":{"goals":{},"slots":[],"note":"n"},"b":{"goals":{},"slots":[],"favorite":true}},"cards":{})"));
        // The note of 5 is replaced before types are judged. A reader that threw on the first bad
        // value it met would fail this row and the similar ones for goals, slot fields and cards.
        QTest::newRow("repeat repairs a bad value")
            << doc(R"("stories":{"a":{"note":5},"a":{"favorite":true}})") << none
            << QString::fromUtf8(
                   doc(R"("stories":{"a":{"goals":{},"slots":[],"favorite":true}},"cards":{})"));
        // The reverse case: a good value does not shield the bad one that replaces it.
        QTest::newRow("repeat breaks a good value")
            << doc(R"("stories":{"a":{"note":"n"},"a":{"note":5}})") << type << "note";
        QTest::newRow("goal repeated")
            << doc(R"("stories":{"s":{"goals":{"g":{"at":5},"h":{"at":"2024-01-01T00:00:00"},"g":{"at":"2024-02-01T00:00:00"}}}})")
            << none
            << QString::fromUtf8(doc(
                   R"("stories":{"s":{"goals":{"g":{"at":"2024-02-01T00:00:00.000"},"h":{"at":"2024-01-01T00:00:00.000"}},"slots":[]}},"cards":{})"));
        // The rule holds inside a slot and inside its paths too: episode 1.5 gives way to 2, and
        // path a stays in front of b with its later value "y".
        QTest::newRow("slot field repeated")
            << slot(R"("id":"q","episode":1.5,"episode":2,"paths":{"a":1,"b":"x","a":"y"})") << none
            << QString::fromUtf8(doc(
                   R"("stories":{"s":{"goals":{},"slots":[{"id":"q","title":"","status":"playing","episode":2,"paths":{"a":"y","b":"x"},"romance":[],"note":"","created":"2024-01-01T00:00:00.000"}]}},"cards":{})"));
        QTest::newRow("card repeated")
            << doc(R"("cards":{"c":5,"d":null,"c":"2024-01-01T00:00:00Z"})") << none
            << QString::fromUtf8(doc(
                   R"("stories":{},"cards":{"c":"2024-01-01T00:00:00.000Z","d":"2000-01-01T00:00:00.000"})"));

        // Numbers: integers and reals are told apart by their text.
        QTest::newRow("episode 3.0") << slot(R"("id":"q","episode":3.0)") << type << "episode";
        // 1e2 is a whole number in value, but the exponent makes it a real.
        QTest::newRow("episode 1e2") << slot(R"("id":"q","episode":1e2)") << type << "episode";
        // Minus zero counts as an integer and is written back as plain 0.
        QTest::newRow("episode -0")
            << slot(R"("id":"q","episode":-0)") << none
            << QString::fromUtf8(doc(
                   R"("stories":{"s":{"goals":{},"slots":[{"id":"q","title":"","status":"playing","episode":0,"paths":{},"romance":[],"note":"","created":"2024-01-01T00:00:00.000"}]}},"cards":{})"));
        // The two limits of a signed 64-bit integer have to survive digit for digit.
        QTest::newRow("episode at the upper limit")
            << slot(R"("id":"q","episode":9223372036854775807)") << none
            << QString::fromUtf8(doc(
                   R"("stories":{"s":{"goals":{},"slots":[{"id":"q","title":"","status":"playing","episode":9223372036854775807,"paths":{},"romance":[],"note":"","created":"2024-01-01T00:00:00.000"}]}},"cards":{})"));
        QTest::newRow("episode at the lower limit")
            << slot(R"("id":"q","episode":-9223372036854775808)") << none
            << QString::fromUtf8(doc(
                   R"("stories":{"s":{"goals":{},"slots":[{"id":"q","title":"","status":"playing","episode":-9223372036854775808,"paths":{},"romance":[],"note":"","created":"2024-01-01T00:00:00.000"}]}},"cards":{})"));
        // One above the limit would still fit an unsigned integer. It must be refused as the wrong
        // type and not wrap round to a negative episode.
        QTest::newRow("episode above the limit")
            << slot(R"("id":"q","episode":9223372036854775808)") << type << "episode";
        QTest::newRow("episode below the limit")
            << slot(R"("id":"q","episode":-9223372036854775809)") << type << "episode";
        // 2^64 - 1 still counts as an integer, so it is simply a schema above 1. One more, in the
        // next row, no longer fits and is a type error, though not a syntax error, as it is well
        // within the range of a double.
        QTest::newRow("schema, largest unsigned")
            << QByteArray(R"({"app":"kivelle","schema":18446744073709551615})") << newer << "";
        QTest::newRow("schema beyond unsigned")
            << QByteArray(R"({"app":"kivelle","schema":18446744073709551616})") << type << "schema";
        // Only a schema above the known one is refused; -1 passes and is written back as 1.
        QTest::newRow("schema negative") << QByteArray(R"({"app":"kivelle","schema":-1})") << none << empty;

        // The error is that of reading in the fields' own order, whatever the file's order.
        QTest::newRow("stories before cards")
            << QByteArray(R"({"cards":{"c":5},"stories":{"s":{"note":5}},"app":"kivelle"})") << type
            << "note";
        // The schema is judged before the stories, so the user hears about the newer version and
        // not about a broken field.
        QTest::newRow("schema before stories")
            << QByteArray(R"({"stories":[],"app":"kivelle","schema":2})") << newer << "";
        QTest::newRow("schema type before stories")
            << QByteArray(R"({"stories":[],"app":"kivelle","schema":"1"})") << type << "schema";
        // In the file the faulty b comes before the faulty second a. But a keeps its first place
        // in the map, so its favorite is the one reported.
        QTest::newRow("first faulty story in map order")
            << doc(R"("stories":{"a":{},"b":{"note":2},"a":{"favorite":3}})") << type << "favorite";
        QTest::newRow("goals before slots")
            << doc(R"("stories":{"s":{"slots":5,"goals":5}})") << type << "goals";
        QTest::newRow("mark time before slot")
            << doc(R"("stories":{"s":{"goals":{"g":{"slot":1,"at":2}}}})") << type << "at";
        // The title and the episode are faulty too, but the missing id is noticed first.
        QTest::newRow("slot id first")
            << doc(R"("stories":{"s":{"slots":[{"episode":1.5,"title":1}]}})") << type << "id";
        QTest::newRow("slot title before episode")
            << slot(R"("episode":1.5,"title":1,"id":"q")") << type << "title";
        // The slot's "created" is given a second time, as 5, which is faulty as well; romance is
        // read before it and is the key named.
        QTest::newRow("first bad romance item")
            << slot(R"("id":"q","created":5,"romance":["a",1,{}])") << type << "romance";
    }
    void reader()
    {
        QFETCH(QByteArray, input);
        QFETCH(int, failure);
        QFETCH(QString, detail);
        const auto [got, text] = outcome([&] { return Progress::decode(input); });
        QCOMPARE(int(got), failure);
        // Accepted input is always compared with the detail. Format errors are compared only when
        // the row names a message; the rest are left to syntaxErrors.
        if (failure == int(Failure::none) || (failure == int(Failure::format) && !detail.isEmpty()))
            QCOMPARE(text, detail);
        // The key is searched together with its quotation marks, so a short one such as "id" or
        // "at" cannot match inside another word.
        if (failure == int(Failure::type))
            QVERIFY2(text.contains(QStringLiteral("«%1»").arg(detail)), qPrintable(text));
        // Also covers the rows with an empty detail: whatever happens, there has to be a text to
        // show.
        QVERIFY(!text.isEmpty());
    }

    // Bytes that are not JSON are reported with what is wrong and where.
    void syntaxErrors_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("message");
        // Lines and columns count from 1, and the position is in most rows that of the first
        // character that does not fit.
        const QString prefix = QStringLiteral("Файл не читается как JSON: ");
        QTest::newRow("empty") << QByteArray() << prefix + "ожидается значение (строка 1, столбец 1)";
        // The second line starts with a space, "app" with its quotes fills columns 2 to 6, another
        // space follows, and the quote in column 8 stands where the colon should be.
        QTest::newRow("missing colon")
            << QByteArray("{\n \"app\" \"kivelle\"}") << prefix + "ожидается «:» (строка 2, столбец 8)";
        QTest::newRow("missing brace") << QByteArray("{\"app\":\"kivelle\" 1")
                                       << prefix + "ожидается «,» или «}» (строка 1, столбец 18)";
        QTest::newRow("missing bracket")
            << QByteArray("{\"x\":[1 2]}") << prefix + "ожидается «,» или «]» (строка 1, столбец 9)";
        QTest::newRow("key not text")
            << QByteArray("{1:2}") << prefix + "ожидается ключ (строка 1, столбец 2)";
        QTest::newRow("after the document")
            << QByteArray("{}\n{}") << prefix + "лишние символы после документа (строка 2, столбец 1)";
        // The text has 11 characters, so the error lies one past its end.
        QTest::newRow("unclosed text")
            << QByteArray("{\"app\":\"kiv") << prefix + "строка не закрыта (строка 1, столбец 12)";
        QTest::newRow("control character")
            << QByteArray("{\"a\x01\":1}") << prefix + "управляющий символ в строке (строка 1, столбец 4)";
        // The position is that of the byte that breaks the sequence, not of 0xC3, which opens it.
        QTest::newRow("ill-formed UTF-8") << QByteArray(
            "{\"\xC3\x28\":1}") << prefix + "неверная последовательность UTF-8 (строка 1, столбец 4)";
        QTest::newRow("unknown escape") << QByteArray(
            "{\"\\q\":1}") << prefix + "неверная escape-последовательность (строка 1, столбец 4)";
        // Whether the surrogate is a lone low one is known after its last digit, which is column
        // 8.
        QTest::newRow("lone surrogate")
            << QByteArray("{\"\\uDC00\":1}")
            << prefix + "непарный суррогат в escape-последовательности (строка 1, столбец 8)";
        QTest::newRow("bare minus") << QByteArray("[-]") << prefix + "ожидается цифра (строка 1, столбец 3)";
        QTest::newRow("literal") << QByteArray("[nul]")
                                 << prefix + "ожидается true, false или null (строка 1, столбец 5)";
        // Reported at the start of the number, since no single digit of it is wrong.
        QTest::newRow("overflow") << QByteArray("[1e400]")
                                  << prefix + "число вне пределов (строка 1, столбец 2)";
        QTest::newRow("byte order mark")
            << QByteArray("\xEF\xBB[]") << prefix + "неверная метка порядка байтов (строка 1, столбец 3)";
        // The parser would take a NUL for the end of its input and drop the rest.
        const auto nul = [](const char* before, const char* after) {
            // The zero byte is appended as a char, because a C string literal passed to QByteArray
            // would end at it.
            return QByteArray(before) + '\0' + QByteArray(after);
        };
        // What precedes the zero byte, 17 characters, is a complete document. If reading stopped
        // there, the second one would be lost without a word.
        QTest::newRow("NUL between documents") << nul("{\"app\":\"kivelle\"}", "{\"app\":\"other\"}")
                                               << prefix + "нулевой байт (строка 1, столбец 18)";
        QTest::newRow("NUL inside an object")
            << nul("{\n \"a\":1", "}") << prefix + "нулевой байт (строка 2, столбец 7)";
        // Inside a text, too, the message is the one for a zero byte and not the one for control
        // characters.
        QTest::newRow("NUL inside a text")
            << nul("{\"a", "\":1}") << prefix + "нулевой байт (строка 1, столбец 4)";
        QTest::newRow("NUL at the end") << nul("{}", "") << prefix + "нулевой байт (строка 1, столбец 3)";
        // The wrong key comes before the zero byte, so it is what gets reported: the earlier error
        // wins.
        QTest::newRow("error before a NUL")
            << nul("{1:2}", "") << prefix + "ожидается ключ (строка 1, столбец 2)";
    }
    void syntaxErrors()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, message);
        QString got;
        QCOMPARE(int(classify(input, &got)), int(Failure::format));
        QCOMPARE(got, message);
    }

    void times_data()
    {
        QTest::addColumn<QString>("text");
        // Three decimals are written, or six if there are microseconds. Z is added for a time
        // given with a zone; one without stays local.
        QTest::addColumn<QString>("written"); // empty: not a time
        QTest::newRow("local") << "2024-05-01T09:30:07"
                               << "2024-05-01T09:30:07.000";
        QTest::newRow("micros") << "2024-05-01T09:30:07.000001"
                                << "2024-05-01T09:30:07.000001";
        // Cut and not rounded, as rounding would give .123457.
        QTest::newRow("more digits cut") << "2024-05-01T09:30:07.1234567"
                                         << "2024-05-01T09:30:07.123456";
        QTest::newRow("basic form") << "20240501T093007"
                                    << "2024-05-01T09:30:07.000";
        QTest::newRow("date only") << "2024-05-01"
                                   << "2024-05-01T00:00:00.000";
        QTest::newRow("minutes only") << "2024-05-01T09:30"
                                      << "2024-05-01T09:30:00.000";
        // The offset is subtracted: 23:30 at -01:30 is 01:00 UTC on the following day.
        QTest::newRow("negative offset") << "2024-05-01T23:30:00-0130"
                                         << "2024-05-02T01:00:00.000Z";
        QTest::newRow("written form, UTC micros") << "2024-05-01T09:30:07.045123Z"
                                                  << "2024-05-01T09:30:07.045123Z";
        // 2023 is not a leap year. The text has exactly the shape the writer produces, so a
        // shortcut for that shape must check the day as well.
        QTest::newRow("written form, bad day") << "2023-02-29T09:30:07.045"
                                               << "";
        // 00:30 at +01:00 is 23:30 UTC of the day before, here also in the year before.
        QTest::newRow("offset back across midnight") << "2024-01-01T00:30:00+01:00"
                                                     << "2023-12-31T23:30:00.000Z";
        QTest::newRow("no-break space before zone")
            << QString::fromUtf8("2024-05-01T09:30:07\u00a0Z") << "2024-05-01T09:30:07.000Z";
        QTest::newRow("six-digit year") << "123456-01-02T03:04:05"
                                        << "123456-01-02T03:04:05.000";
        QTest::newRow("negative year") << "-0001-02-03T04:05:06"
                                       << "-0001-02-03T04:05:06.000";
        // The text alone is a valid time, but five hours later in UTC it is already the year
        // 1000000, past the six digits allowed. The next row crosses the lower end in the same
        // way.
        QTest::newRow("offset past the largest year") << "+999999-12-31T23:00:00-05:00"
                                                      << "";
        QTest::newRow("offset past the smallest year") << "-999999-01-01T01:00:00+02:00"
                                                       << "";
        QTest::newRow("bad month") << "2024-13-01T00:00:00"
                                   << "";
        QTest::newRow("bad hour") << "2024-01-01T25:00:00"
                                  << "";
        QTest::newRow("text") << "завтра"
                              << "";
        // The whole text has to be a time; a valid beginning is not enough.
        QTest::newRow("trailing junk") << "2024-05-01T09:30:07x"
                                       << "";
    }
    void times()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        const auto time = parseTime(text);
        // An empty expected text stands for a refused input, for which parseTime returns an empty
        // optional.
        QCOMPARE(time ? formatTime(*time) : QString(), written);
        // What is written reads back as the same time.
        if (time)
            QCOMPARE(parseTime(written), time);
    }

    void peekNeverCreatesStoryDoes()
    {
        Progress p;
        // Looking must not leave a trace, or reading a story would already change the document.
        QVERIFY(!p.peek("s"));
        QVERIFY(p.stories.isEmpty());
        p.story("s").favorite = true;
        QVERIFY(p.peek("s")->favorite);
        QVERIFY(p.encode().contains("\"s\""));
        // The record is still in the map, but with its fields back at their defaults it is not
        // written.
        p.story("s").favorite = false;
        QVERIFY(!p.encode().contains("\"s\""));
        p.story("s").lastOpened = Timestamp::fromDateTime(QDateTime(QDate(2024, 1, 1), QTime(8, 0)));
        // The opening time alone keeps the story in the file. Goals and slots are written even
        // when empty, while the unset favorite and note are left out.
        QVERIFY(
            p.encode().contains(R"("s":{"goals":{},"slots":[],"last_opened":"2024-01-01T08:00:00.000"})"));
    }
};

// Brings no GUI application, as nothing here needs one. The moc output for the class above is
// included next.
QTEST_GUILESS_MAIN(TestProgressFormat)
#include "tst_progress_format.moc"
