#include "app/errors.h"
#include "progress/progress.h"

#include <QTest>

using namespace kivelle;

namespace {

enum class Failure { none, format, newer, type };

Failure classify(const QByteArray& bytes, QString* message)
{
    try {
        Progress::decode(bytes);
    } catch (const NewerSchemaException& e) {
        *message = e.message();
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
    return QByteArray(R"({"app":"kivelle","schema":1,)") + storiesAndCards + "}";
}

} // namespace

class TestProgressFormat : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A file written in the exact format comes back byte for byte.
    void roundTripIsByteIdentical()
    {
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
        QCOMPARE(progress.encode(1), fixture);
        QCOMPARE(progress.stories.keys(), (QStringList { "zeta", "alpha" }));
        QCOMPARE(progress.peek("zeta")->goals.find("mirror")->at.micros, 123);
        QVERIFY(progress.peek("zeta")->goals.find("badge")->at.isUtc());
        QCOMPARE(progress.peek("zeta")->slots.first().note, QStringLiteral("строка\nвторая\t\x01"));
    }

    // Each row: a document and the compact form it is written back as.
    void fallbacks_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("written");
        const QByteArray empty = R"({"app":"kivelle","schema":1,"stories":{},"cards":{}})";
        QTest::newRow("only app") << QByteArray(R"({"app":"kivelle"})") << empty;
        QTest::newRow("null stories and cards")
            << QByteArray(R"({"app":"kivelle","stories":null,"cards":null})") << empty;
        QTest::newRow("unknown keys dropped")
            << QByteArray(R"({"x":1,"app":"kivelle","stories":{"s":{"y":2,"favorite":true}}})")
            << QByteArray(
                   R"({"app":"kivelle","schema":1,"stories":{"s":{"goals":{},"slots":[],"favorite":true}},"cards":{}})");
        QTest::newRow("empty story dropped")
            << doc(R"("stories":{"s":{"goals":{},"slots":[],"favorite":false,"note":""}})") << empty;
        QTest::newRow("unparsable last_opened is none")
            << doc(R"("stories":{"s":{"last_opened":"вчера"}})") << empty;
        QTest::newRow("bad mark time")
            << doc(R"("stories":{"s":{"goals":{"g":{"at":"soon"},"h":{}}}})")
            << doc(R"("stories":{"s":{"goals":{"g":{"at":"2000-01-01T00:00:00.000"},"h":{"at":"2000-01-01T00:00:00.000"}},"slots":[]}},"cards":{})");
        QTest::newRow("bad card times")
            << doc(R"("cards":{"b":null,"a":"2024-13-40"})")
            << doc(R"("stories":{},"cards":{"b":"2000-01-01T00:00:00.000","a":"2000-01-01T00:00:00.000"})");
        QTest::newRow("zone becomes UTC")
            << doc(R"("cards":{"a":"2024-05-01T09:30:07.5+03:00","b":"2024-05-01 09:30:07,25z"})")
            << doc(R"("stories":{},"cards":{"a":"2024-05-01T06:30:07.500Z","b":"2024-05-01T09:30:07.250Z"})");
        QTest::newRow("slot defaults, unknown status, romance sorted once")
            << doc(R"("stories":{"s":{"slots":[{"id":"q","status":"paused","romance":["b","a","b"],"created":"2024-01-01T00:00:00"}]}})")
            << doc(R"("stories":{"s":{"goals":{},"slots":[{"id":"q","title":"","status":"playing","episode":0,"paths":{},"romance":["a","b"],"note":"","created":"2024-01-01T00:00:00.000"}]}},"cards":{})");
    }
    void fallbacks()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, written);
        QCOMPARE(Progress::decode(input).encode(), written);
    }

    void slotWithoutCreatedGetsTheReadingTime()
    {
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        const Progress p = Progress::decode(doc(R"("stories":{"s":{"slots":[{"id":"q"}]}})"));
        QVERIFY(p.peek("s")->slots.first().created.toDateTime() >= before);
    }

    void errors_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("failure");
        const int format = int(Failure::format), newer = int(Failure::newer), type = int(Failure::type);
        QTest::newRow("not json") << QByteArray("{\"app\":") << format;
        QTest::newRow("not an object") << QByteArray(R"(["kivelle"])") << format;
        QTest::newRow("no app") << QByteArray(R"({"schema":1})") << format;
        QTest::newRow("other app") << QByteArray(R"({"app":"other","schema":1})") << format;
        QTest::newRow("app checked before schema") << QByteArray(R"({"app":"x","schema":7})") << format;
        QTest::newRow("ill-formed UTF-8") << QByteArray("{\"app\":\"kivelle\",\"x\":\"\xC3\x28\"}") << format;
        QTest::newRow("newer schema") << QByteArray(R"({"app":"kivelle","schema":2})") << newer;
        QTest::newRow("schema as text") << QByteArray(R"({"app":"kivelle","schema":"1"})") << type;
        QTest::newRow("schema real") << QByteArray(R"({"app":"kivelle","schema":1.0})") << type;
        QTest::newRow("stories array") << doc(R"("stories":[])") << type;
        QTest::newRow("story not object") << doc(R"("stories":{"s":1})") << type;
        QTest::newRow("mark not object") << doc(R"("stories":{"s":{"goals":{"g":"x"}}})") << type;
        QTest::newRow("mark slot number") << doc(R"("stories":{"s":{"goals":{"g":{"slot":3}}}})") << type;
        QTest::newRow("mark time number") << doc(R"("stories":{"s":{"goals":{"g":{"at":3}}}})") << type;
        QTest::newRow("slot not object") << doc(R"("stories":{"s":{"slots":[1]}})") << type;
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
        if (input.startsWith("{\"app\":\"other") || input.startsWith("{\"schema"))
            QCOMPARE(message, QStringLiteral("Это не файл прогресса Kivelle"));
        QVERIFY(!message.isEmpty());
    }

    void times_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written"); // empty: not a time
        QTest::newRow("local") << "2024-05-01T09:30:07"
                               << "2024-05-01T09:30:07.000";
        QTest::newRow("micros") << "2024-05-01T09:30:07.000001"
                                << "2024-05-01T09:30:07.000001";
        QTest::newRow("more digits cut") << "2024-05-01T09:30:07.1234567"
                                         << "2024-05-01T09:30:07.123456";
        QTest::newRow("basic form") << "20240501T093007"
                                    << "2024-05-01T09:30:07.000";
        QTest::newRow("date only") << "2024-05-01"
                                   << "2024-05-01T00:00:00.000";
        QTest::newRow("minutes only") << "2024-05-01T09:30"
                                      << "2024-05-01T09:30:00.000";
        QTest::newRow("negative offset") << "2024-05-01T23:30:00-0130"
                                         << "2024-05-02T01:00:00.000Z";
        QTest::newRow("bad month") << "2024-13-01T00:00:00"
                                   << "";
        QTest::newRow("bad hour") << "2024-01-01T25:00:00"
                                  << "";
        QTest::newRow("text") << "завтра"
                              << "";
        QTest::newRow("trailing junk") << "2024-05-01T09:30:07x"
                                       << "";
    }
    void times()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        const auto time = parseTime(text);
        QCOMPARE(time ? formatTime(*time) : QString(), written);
    }

    void peekNeverCreatesStoryDoes()
    {
        Progress p;
        QVERIFY(!p.peek("s"));
        QVERIFY(p.stories.isEmpty());
        p.story("s").favorite = true;
        QVERIFY(p.peek("s")->favorite);
        QVERIFY(p.encode().contains("\"s\""));
        p.story("s").favorite = false;
        QVERIFY(!p.encode().contains("\"s\""));
        p.story("s").lastOpened = Timestamp::fromDateTime(QDateTime(QDate(2024, 1, 1), QTime(8, 0)));
        QVERIFY(
            p.encode().contains(R"("s":{"goals":{},"slots":[],"last_opened":"2024-01-01T08:00:00.000"})"));
    }
};

QTEST_GUILESS_MAIN(TestProgressFormat)
#include "tst_progress_format.moc"
