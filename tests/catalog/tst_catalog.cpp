/*
 * Checks how Catalog::parse and Catalog::readFile turn JSON into stories and decks or refuse it,
 * and tests the media names and version comparison beside them. Most parsing tests start from
 * kFixture: fixtureWith applies small edits to it and writes it out as bytes, and failureOf parses
 * bytes and turns the outcome into one text, so a table row can hold an edit and the exact message
 * expected. Rows that need broken UTF-8, NUL bytes or an exact size change the bytes after that
 * step. The tests share no state, since each builds its own input.
 */
#include "app/errors.h"
#include "catalog/catalog.h"
#include "catalog/catalog_media.h"
#include "catalog/catalog_repository.h"
#include "catalog_fixture.h"
#include "updates/hostile_catalogs.h"

#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

using namespace kivelle;
using nlohmann::json;

namespace {

// An edit is "/json/pointer" (remove the key) or "/json/pointer=<json value>".
QByteArray fixtureWith(const QStringList& edits)
{
    // Parsed anew on each call, so one row's edits cannot reach another. This json type keeps
    // object keys sorted by name, so the bytes produced have decks before stories and version
    // last, whatever the order in kFixture.
    json document = json::parse(kFixture);
    for (const QString& edit : edits) {
        // Only the first = separates, so a value may contain more of them. /stories/0/title=null
        // stores a JSON null, while /stories/0/title takes the key out.
        const qsizetype eq = edit.indexOf(QLatin1Char('='));
        const json::json_pointer pointer((eq < 0 ? edit : edit.left(eq)).toStdString());
        // Removal works on object keys: at() throws when the parent is missing, and erasing by
        // name throws when the parent is an array. Assignment creates a missing key.
        if (eq < 0)
            document.at(pointer.parent_pointer()).erase(pointer.back());
        else
            document[pointer] = json::parse(edit.mid(eq + 1).toStdString());
    }
    // dump() writes non-ASCII text as plain UTF-8 and throws on invalid UTF-8, so broken bytes
    // have to be put in after this point. Reals stay reals: 12.0 is written as 12.0, not 12.
    return QByteArray::fromStdString(document.dump());
}

// Parses and reports "type: message" or "format: message" for a failure.
QString failureOf(const QByteArray& bytes)
{
    // The two prefixes keep the exception types apart, so a row fails when the message is right
    // but the type is wrong. An exception of another type is not caught here and fails the test.
    try {
        Catalog::parse(bytes);
        return QStringLiteral("accepted");
    } catch (const TypeError& e) {
        return QStringLiteral("type: ") + e.message();
    } catch (const FormatError& e) {
        return QStringLiteral("format: ") + e.message();
    }
}

} // namespace

class TestCatalog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsEveryField()
    {
        const auto catalog = Catalog::parse(fixtureWith({}));
        QCOMPARE(catalog->version(), QStringLiteral("2024.05"));
        QCOMPARE(catalog->source().sheet, QStringLiteral("https://sheet"));
        QCOMPARE(catalog->source().vk, QStringLiteral("https://vk"));
        QCOMPARE(catalog->source().telegram, QStringLiteral("https://tg"));
        QCOMPARE(catalog->source().fallback, QStringLiteral("https://site"));

        QCOMPARE(catalog->stories().size(), 1);
        const Story& s = catalog->stories().first();
        QCOMPARE(s.id, QStringLiteral("s1"));
        QCOMPARE(s.number, 12);
        QCOMPARE(s.title, QStringLiteral("Первая"));
        QCOMPARE(s.status, StoryStatus::completed);
        QCOMPARE(s.writers, (QStringList { QStringLiteral("Анна"), QStringLiteral("Борис") }));
        QCOMPARE(s.logo, QStringLiteral("s1.webp"));
        QCOMPARE(s.logoSource, QStringLiteral("site"));
        QCOMPARE(s.goals.size(), 1);
        QCOMPARE(s.goals[0].kind, QStringLiteral("mirror"));
        QCOMPARE(s.goals[0].name, QStringLiteral("Чёрные зеркала"));
        QCOMPARE(s.achievements.size(), 2);
        QCOMPARE(s.achievements[1].index, 2);
        QCOMPARE(s.achievements[1].name, QStringLiteral("Прыжок"));
        QCOMPARE(s.achievements[1].icon, QStringLiteral("a2.webp"));
        QCOMPARE(s.romances.size(), 1);
        const Romance& r = s.romances[0];
        QCOMPARE(r.name, QStringLiteral("Илья"));
        QCOMPARE(r.group, QStringLiteral("Север"));
        QCOMPARE(r.variants, (QStringList { QStringLiteral("Тёмный"), QStringLiteral("Светлый") }));
        QCOMPARE(r.portraits, (QStringList { QStringLiteral("r1.webp"), QStringLiteral("s1.webp") }));
        QCOMPARE(r.portraitSource, QStringLiteral("site"));
        QCOMPARE(s.paths.size(), 1);
        QCOMPARE(s.paths[0].id, QStringLiteral("p1"));
        QCOMPARE(s.paths[0].options, (QStringList { QStringLiteral("Добро"), QStringLiteral("Зло") }));
        // The order is goals, achievements, romances, each as in the document. Path p1 is not a
        // goal and stays out.
        QCOMPARE(s.allGoalIds(),
            (QStringList {
                QStringLiteral("g1"), QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("r1") }));

        QCOMPARE(catalog->decks().size(), 1);
        const Deck& d = catalog->decks().first();
        QCOMPARE(d.number, 7);
        QCOMPARE(d.kind, DeckKind::roulette);
        QCOMPARE(d.kindLabel, QStringLiteral("Рулетка"));
        QCOMPARE(d.price, 300);
        QCOMPARE(d.sale, QStringLiteral("−50 %"));
        QCOMPARE(d.fortuneWeek, QStringLiteral("июнь"));
        QCOMPARE(d.cards.size(), 2);
        QCOMPARE(d.cards[0].image, QStringLiteral("c1.webp"));
        QCOMPARE(d.cards[0].cost, 3);
        QCOMPARE(d.cards[0].currency, Currency::tea);
        QCOMPARE(d.cards[1].index, 2);
        // Card c2 has only an id and an index. Its other fields stay unset instead of turning into
        // 0 or empty text.
        QVERIFY(!d.cards[1].image && !d.cards[1].cost && !d.cards[1].currency);
    }

    // A null QString means the key is removed; the text null writes a JSON null. Both have to give
    // the same result.
    void optionalKeysTakeTheirDefaults_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("absent") << QString();
        QTest::newRow("null") << QStringLiteral("null");
    }

    void optionalKeysTakeTheirDefaults()
    {
        QFETCH(QString, value);
        // Applied together to one document. No key in the list lies under another, so removing one
        // never takes away the parent a later one needs.
        const QStringList optionalKeys { "/schema_version", "/generated_at", "/source", "/stories/0/status",
            "/stories/0/logo", "/stories/0/paths", "/stories/0/logo_source", "/stories/0/achievements/0/name",
            "/stories/0/romance/0/group", "/stories/0/romance/0/choice",
            "/stories/0/romance/0/portrait_source", "/decks/0/kind", "/decks/0/kind_label", "/decks/0/price",
            "/decks/0/sale", "/decks/0/fortune_week", "/decks/0/cards/0/image", "/decks/0/cards/0/cost",
            "/decks/0/cards/0/currency" };
        QStringList edits;
        for (const QString& key : optionalKeys)
            edits.append(value.isNull() ? key : key + QLatin1Char('=') + value);

        const auto catalog = Catalog::parse(fixtureWith(edits));
        QVERIFY(catalog->source().sheet.isEmpty() && catalog->source().vk.isEmpty());
        QVERIFY(catalog->source().telegram.isEmpty() && catalog->source().fallback.isEmpty());
        const Story& s = catalog->stories().first();
        // A missing status means ongoing and a missing kind means unknown, so neither has an unset
        // state.
        QCOMPARE(s.status, StoryStatus::ongoing);
        QVERIFY(!s.logo && !s.logoSource);
        QVERIFY(s.paths.isEmpty());
        // A missing name or kind_label reads as empty text, whereas the fields tested with ! are
        // optional and stay unset.
        QVERIFY(s.achievements[0].name.isEmpty());
        QVERIFY(!s.romances[0].group && !s.romances[0].portraitSource);
        const Deck& d = catalog->decks().first();
        QCOMPARE(d.kind, DeckKind::unknown);
        QVERIFY(d.kindLabel.isEmpty());
        QVERIFY(!d.price && !d.sale && !d.fortuneWeek);
        QVERIFY(!d.cards[0].image && !d.cards[0].cost && !d.cards[0].currency);
    }

    // Each row holds edits and the whole expected text, with its "type: " or "format: " prefix.
    // The message names the field by its full path from the root, with array positions counted
    // from 0: /stories/0/goals/0/kind is reported as stories[0].goals[0].kind.
    void anyDefectRejectsTheCatalog_data()
    {
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QString>("failure");

        const auto row = [](const char* name, QStringList edits, const char* failure) {
            QTest::newRow(name) << edits << QString::fromUtf8(failure);
        };
        row("version missing", { "/version" }, "type: нет обязательного поля «version»");
        row("version not text", { "/version=5" }, "type: поле «version»: ожидается текст");
        row("generated_at not text", { "/generated_at=1" }, "type: поле «generated_at»: ожидается текст");
        row("source not object", { "/source=[]" }, "type: поле «source»: ожидается объект");
        row("source link not text", { "/source/vk=1" }, "type: поле «source.vk»: ожидается текст");
        // 1.0 equals the accepted schema 1 but is written as a real, and integer fields do not
        // take reals.
        row("schema real", { "/schema_version=1.0" }, "type: поле «schema_version»: ожидается целое число");
        row("stories missing", { "/stories" }, "type: нет обязательного поля «stories»");
        row("stories not array", { "/stories={}" }, "type: поле «stories»: ожидается массив");
        row("story not object", { "/stories/0=1" }, "type: поле «stories[0]»: ожидается объект");
        row("number real", { "/stories/0/number=12.0" },
            "type: поле «stories[0].number»: ожидается целое число");
        row("number text", { "/stories/0/number=\"12\"" },
            "type: поле «stories[0].number»: ожидается целое число");
        // One above the largest signed 64-bit integer, 9223372036854775807. It must be refused,
        // not wrapped to a negative number.
        row("number beyond 64 bits", { "/stories/0/number=9223372036854775808" },
            "type: поле «stories[0].number»: ожидается целое число");
        // A required field set to null gets its own wording, distinct from a missing one. Inside
        // an array of texts, as in the writer row below, null counts as a wrong type.
        row("title null", { "/stories/0/title=null" },
            "type: поле «stories[0].title»: ожидается значение, а не null");
        row("status not text", { "/stories/0/status=1" }, "type: поле «stories[0].status»: ожидается текст");
        row("writers missing", { "/stories/0/writers" }, "type: нет обязательного поля «stories[0].writers»");
        row("writer null", { "/stories/0/writers/1=null" },
            "type: поле «stories[0].writers[1]»: ожидается текст");
        row("goal kind missing", { "/stories/0/goals/0/kind" },
            "type: нет обязательного поля «stories[0].goals[0].kind»");
        row("achievement index real", { "/stories/0/achievements/1/index=2.5" },
            "type: поле «stories[0].achievements[1].index»: ожидается целое число");
        row("achievement icon missing", { "/stories/0/achievements/0/icon" },
            "type: нет обязательного поля «stories[0].achievements[0].icon»");
        row("romance missing", { "/stories/0/romance" }, "type: нет обязательного поля «stories[0].romance»");
        row("variants missing", { "/stories/0/romance/0/variants" },
            "type: нет обязательного поля «stories[0].romance[0].variants»");
        row("choice not boolean", { "/stories/0/romance/0/choice=\"да\"" },
            "type: поле «stories[0].romance[0].choice»: ожидается true или false");
        row("path options not array", { "/stories/0/paths/0/options=\"a\"" },
            "type: поле «stories[0].paths[0].options»: ожидается массив");
        row("logo_source not text", { "/stories/0/logo_source=true" },
            "type: поле «stories[0].logo_source»: ожидается текст");
        row("decks missing", { "/decks" }, "type: нет обязательного поля «decks»");
        row("deck price text", { "/decks/0/price=\"300\"" },
            "type: поле «decks[0].price»: ожидается целое число");
        row("card cost 3.0", { "/decks/0/cards/0/cost=3.0" },
            "type: поле «decks[0].cards[0].cost»: ожидается целое число");
        row("card index missing", { "/decks/0/cards/1/index" },
            "type: нет обязательного поля «decks[0].cards[1].index»");
        // A wrong type rejects the catalog, unlike an unknown currency text, which only leaves the
        // field unset.
        row("card currency not text", { "/decks/0/cards/0/currency=1" },
            "type: поле «decks[0].cards[0].currency»: ожидается текст");
        // Read order decides which defect is reported.
        row("number before title", { "/stories/0/title", "/stories/0/number=1.5" },
            "type: поле «stories[0].number»: ожидается целое число");
        // The edited bytes have decks first, because json sorts its keys, so the order tested is
        // the one in which the reader asks for fields, not their place in the file.
        row("stories before decks", { "/decks/0/number=\"x\"", "/stories/0/logo=1" },
            "type: поле «stories[0].logo»: ожидается текст");
        // The schema is checked even before the missing version, so a catalog in a newer format
        // asks for an update instead of complaining about a field.
        row("schema before all", { "/version", "/schema_version=2" },
            "format: Каталог новее программы (схема 2), обновите Kivelle");
    }

    void anyDefectRejectsTheCatalog()
    {
        QFETCH(QStringList, edits);
        QFETCH(QString, failure);
        QCOMPARE(failureOf(fixtureWith(edits)), failure);
    }

    // A missing key, 0 and 1 are accepted. 2 and 17 count as newer than the program, and the
    // message carries the number that was found.
    void schemaVersion_data()
    {
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QString>("failure");
        QTest::newRow("absent") << QStringList { "/schema_version" } << "accepted";
        QTest::newRow("0") << QStringList { "/schema_version=0" } << "accepted";
        QTest::newRow("1") << QStringList { "/schema_version=1" } << "accepted";
        QTest::newRow("2") << QStringList { "/schema_version=2" }
                           << "format: Каталог новее программы (схема 2), обновите Kivelle";
        QTest::newRow("17") << QStringList { "/schema_version=17" }
                            << "format: Каталог новее программы (схема 17), обновите Kivelle";
    }

    void schemaVersion()
    {
        QFETCH(QStringList, edits);
        QFETCH(QString, failure);
        QCOMPARE(failureOf(fixtureWith(edits)), failure);
    }

    void notJsonOrNotUtf8IsRejected_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("failure");
        const QByteArray good = fixtureWith({});
        // Works on a copy of the finished bytes, since dump() would refuse the broken titles. The
        // title occurs once in the fixture, so nothing else changes.
        const auto withTitle = [&good](const QByteArray& title) {
            return QByteArray(good).replace(QByteArray("Первая"), title);
        };
        // Shows that swapping the title does no harm by itself, so the rows below fail for their
        // bytes.
        QTest::newRow("control") << withTitle("ok") << "accepted";
        QTest::newRow("stray byte") << withTitle("\xff") << "format";
        // Two bytes for / (0x2F), which fits in one. UTF-8 allows only the shortest form.
        QTest::newRow("overlong slash") << withTitle("\xc0\xaf") << "format";
        // 0xE2 opens a three-byte sequence, but the closing quote follows the second byte.
        QTest::newRow("cut sequence") << withTitle("\xe2\x82") << "format";
        // These bytes decode to U+D800, half of a surrogate pair, which UTF-8 may not carry.
        QTest::newRow("encoded surrogate") << withTitle("\xed\xa0\x80") << "format";
        QTest::newRow("lone surrogate escape") << withTitle("\\ud800") << "format";
        QTest::newRow("truncated") << good.left(good.size() - 1) << "format";
        QTest::newRow("trailing text") << good + "x"
                                       << "format";
        QTest::newRow("empty") << QByteArray() << "format";
        // Before the fix a NUL ended the parser's input: the first catalog loaded.
        QTest::newRow("NUL then another catalog") << good + '\0' + good << "format";
        QTest::newRow("NUL at the end") << good + '\0' << "format";
        QTest::newRow("top level array")
            << QByteArray("[]") << "type: верхний уровень каталога: ожидается объект";
    }

    void notJsonOrNotUtf8IsRejected()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, failure);
        const QString actual = failureOf(bytes);
        // A bare "format" accepts any message of that kind, so those rows do not depend on the
        // wording of the detail. The other expectations have to match in full.
        QVERIFY2(actual == failure || (failure == QStringLiteral("format") && actual.startsWith("format: ")),
            qPrintable(actual));
    }

    void enumerationFallbacks_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("currency"); // -1: none

        const int ongoing = int(StoryStatus::ongoing), completed = int(StoryStatus::completed);
        const int roulette = int(DeckKind::roulette), shop = int(DeckKind::shop),
                  unknown = int(DeckKind::unknown);
        const int tea = int(Currency::tea), diamond = int(Currency::diamond), none = -1;
        QTest::newRow("as written") << QString() << completed << roulette << tea;
        // Names are matched by case: Completed is not completed, and falls back like an unknown
        // text. Each row leaves the other two fields as the fixture has them, which shows that one
        // fallback does not affect the others.
        QTest::newRow("status other case") << "/stories/0/status=\"Completed\"" << ongoing << roulette << tea;
        QTest::newRow("status ongoing") << "/stories/0/status=\"ongoing\"" << ongoing << roulette << tea;
        QTest::newRow("status other") << "/stories/0/status=\"paused\"" << ongoing << roulette << tea;
        QTest::newRow("kind shop") << "/decks/0/kind=\"shop\"" << completed << shop << tea;
        QTest::newRow("kind other") << "/decks/0/kind=\"event\"" << completed << unknown << tea;
        QTest::newRow("kind other case") << "/decks/0/kind=\"Shop\"" << completed << unknown << tea;
        QTest::newRow("currency diamond")
            << "/decks/0/cards/0/currency=\"diamond\"" << completed << roulette << diamond;
        QTest::newRow("currency other")
            << "/decks/0/cards/0/currency=\"gold\"" << completed << roulette << none;
    }

    void enumerationFallbacks()
    {
        QFETCH(QString, edit);
        QFETCH(int, status);
        QFETCH(int, kind);
        QFETCH(int, currency);
        const auto catalog
            = Catalog::parse(fixtureWith(edit.isEmpty() ? QStringList() : QStringList { edit }));
        QCOMPARE(int(catalog->stories()[0].status), status);
        QCOMPARE(int(catalog->decks()[0].kind), kind);
        const auto& card = catalog->decks()[0].cards[0];
        QCOMPARE(card.currency ? int(*card.currency) : -1, currency);
    }

    void sizeNestingAndCountsAreBounded_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("failure");
        // The fixture padded by a key the format ignores to `size` bytes.
        const auto ofSize = [](qsizetype size) {
            // The 13-byte key goes in right after the opening brace, then x fills the gap between
            // its two quotes. The closing quote sits at 1 + 13 - 2 = 12, and size - bytes.size()
            // is taken after the first insertion, so the total comes out at exactly size. This
            // needs a size no smaller than the fixture plus 13.
            QByteArray bytes = fixtureWith({});
            const QByteArray key = R"("padding":"",)";
            bytes.insert(1, key);
            bytes.insert(1 + key.size() - 2, QByteArray(size - bytes.size(), 'x'));
            return bytes;
        };
        const QString tooLarge = QStringLiteral("format: каталог больше 16 МБ");
        const QString tooDeep = QStringLiteral("format: каталог вложен глубже 64 уровней");
        // A deck of `cards` cards beside the fixture's 7 other records.
        const auto withRecords = [](int records) {
            QStringList cards;
            // Starting at 7 leaves room for the story, its goal, two achievements, romance and
            // path, and the deck. For 100000 this makes 99993 cards, and 99993 + 7 is the limit
            // exactly. The fixture's own two cards are replaced.
            for (int i = 7; i < records; ++i)
                cards << QStringLiteral(R"({"id":"c%1","index":%1})").arg(i);
            return fixtureWith({ "/decks/0/cards=[" + cards.join(',') + "]" });
        };
        QTest::newRow("16 MiB") << ofSize(Catalog::kMaxBytes) << "accepted";
        QTest::newRow("a byte more") << ofSize(Catalog::kMaxBytes + 1) << tooLarge;
        QTest::newRow("50 MB") << fixture::catalogOfSize("2024.05", 50'000'000) << tooLarge;
        // The top-level object is the first level.
        QTest::newRow("64 levels") << fixture::nestedCatalog("2024.05", 63) << "accepted";
        QTest::newRow("65 levels") << fixture::nestedCatalog("2024.05", 64) << tooDeep;
        QTest::newRow("10,000 levels") << fixture::nestedCatalog("2024.05", 10'000) << tooDeep;
        // The brackets are never closed, so this is not valid JSON at all. The depth message shows
        // that nesting is limited before the broken end is reported.
        QTest::newRow("10,000 levels in a story")
            << QByteArray(R"({"version":"1","stories":)" + QByteArray(10'000, '[')) << tooDeep;
        QTest::newRow("2,000 stories") << fixture::tinyStoriesCatalog("2024.05", 2000) << "accepted";
        QTest::newRow("2,001 stories")
            << fixture::tinyStoriesCatalog("2024.05", 2001) << "format: в каталоге больше 2000 историй";
        QTest::newRow("100,000 records") << withRecords(100'000) << "accepted";
        QTest::newRow("100,001 records")
            << withRecords(100'001) << "format: в каталоге больше 100000 записей";
        // Also far over the limit on stories, but the size message wins: size is checked first.
        QTest::newRow("a million tiny stories")
            << fixture::tinyStoriesCatalog("2024.05", 1'000'000) << tooLarge;
        // Brackets in texts, after escaped quotes and backslashes, are text.
        QTest::newRow("brackets in a title")
            << fixtureWith({ "/stories/0/title=\"\\\\\\\"" + QString(100, '[') + "{\"" }) << "accepted";
    }

    void sizeNestingAndCountsAreBounded()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, failure);
        QCOMPARE(failureOf(bytes), failure);
    }

    void readFileRefusesALargeFileUnread()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath("catalog.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray good = fixtureWith({});
        file.write(good);
        // readFile gets only the name and reads what is on disk, so the buffered bytes have to be
        // written out first.
        file.flush();
        QCOMPARE(Catalog::readFile(file.fileName())->version(), QStringLiteral("2024.05"));
        // Only the size decides: what lies beyond is never looked at.
        QVERIFY(file.resize(Catalog::kMaxBytes + 1));
        file.close();
        try {
            Catalog::readFile(file.fileName());
            QFAIL("accepted");
        } catch (const FormatError& e) {
            QCOMPARE(e.message(), QStringLiteral("каталог больше 16 МБ"));
        }
        // A missing file is an IoError, which keeps it apart from bad content. Reaching the empty
        // handler is the pass.
        try {
            Catalog::readFile(dir.filePath("absent.json"));
            QFAIL("accepted");
        } catch (const IoError&) { }
    }

    // The decks become d1 (number 7), d2 (7) and d1 again (9); the stories become s1 twice, with
    // different titles. Both stories stay in the list, while a lookup by id gives the last record
    // with that id.
    void laterRecordWinsTheIndex()
    {
        json document = json::parse(fixtureWith({}).toStdString());
        json second = document["stories"][0];
        second["title"] = "Вторая";
        document["stories"].push_back(second);
        json otherDeck = document["decks"][0];
        otherDeck["id"] = "d2";
        document["decks"].push_back(otherDeck);
        json thirdDeck = document["decks"][0];
        thirdDeck["number"] = 9;
        document["decks"].push_back(thirdDeck);

        const auto catalog = Catalog::parse(QByteArray::fromStdString(document.dump()));
        QCOMPARE(catalog->stories().size(), 2);
        QCOMPARE(catalog->storyById(QStringLiteral("s1"))->title, QStringLiteral("Вторая"));
        QCOMPARE(catalog->deckById(QStringLiteral("d1"))->number, 9);
        QCOMPARE(catalog->deckById(QStringLiteral("d2"))->id, QStringLiteral("d2"));
        // An unknown id gives null. Story and deck ids are looked up separately, so s1 is not
        // found among the decks.
        QVERIFY(!catalog->storyById(QStringLiteral("s9")));
        QVERIFY(!catalog->deckById(QStringLiteral("s1")));

        // A copy keeps working indexes.
        const Catalog copy = *catalog;
        QCOMPARE(copy.storyById(QStringLiteral("s1"))->title, QStringLiteral("Вторая"));
    }

    // Story s1 gives s1, a1, a2 and r1, its second portrait being s1 again. Story s2 adds s2 and
    // c1 and repeats the rest, and the card's c1 is then already listed. So each name appears
    // once, at its first use.
    void mediaInFirstUseOrder()
    {
        json document = json::parse(fixtureWith({}).toStdString());
        json second = document["stories"][0];
        second["id"] = "s2";
        second["logo"] = "s2.webp";
        second["achievements"][0]["icon"] = "c1.webp"; // also a card image, later
        document["stories"].push_back(second);
        const auto catalog = Catalog::parse(QByteArray::fromStdString(document.dump()));

        const QStringList expected { "s1.webp", "a1.webp", "a2.webp", "r1.webp", "s2.webp", "c1.webp" };
        QCOMPARE(catalogMedia(*catalog), expected);
        QCOMPARE(checkedMedia(*catalog), expected);
    }

    void checkedMediaReportsTheFirstBadName()
    {
        // Both names are invalid. The story's icon comes before the deck's card in use order, so
        // that is the one reported.
        const auto catalog = Catalog::parse(fixtureWith(
            { "/stories/0/achievements/1/icon=\"logo one.webp\"", "/decks/0/cards/0/image=\"../c1.webp\"" }));
        try {
            checkedMedia(*catalog);
            QFAIL("accepted");
        } catch (const FormatError& e) {
            QCOMPARE(e.message(), QStringLiteral("недопустимое имя картинки в каталоге: logo one.webp"));
        }
    }

    // The valid form is a stem of 1 to 64 characters followed by .webp in lower case, with nothing
    // after it. The rows refuse spaces, both kinds of slash and Cyrillic letters in the stem.
    void mediaNamePattern_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "s001_logo-2.webp" << true;
        QTest::newRow("64 characters") << QString(64, QLatin1Char('a')) + ".webp" << true;
        QTest::newRow("65 characters") << QString(65, QLatin1Char('a')) + ".webp" << false;
        QTest::newRow("no stem") << ".webp" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("space") << "logo one.webp" << false;
        QTest::newRow("parent folder") << "../x.webp" << false;
        QTest::newRow("sub folder") << "sub/x.webp" << false;
        QTest::newRow("backslash") << "sub\\x.webp" << false;
        QTest::newRow("other type") << "x.png" << false;
        QTest::newRow("upper case type") << "x.WEBP" << false;
        // In many regular expression engines $ also matches before a final line feed, so a pattern
        // ended that way would let this through.
        QTest::newRow("trailing line feed") << "x.webp\n" << false;
        QTest::newRow("cyrillic") << "ёж.webp" << false;
    }

    void mediaNamePattern()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(isValidMediaName(name), valid);
    }

    // A version is split at ., - and + into parts that are compared as numbers from the left.
    // Parts that are missing, empty or not a number count as 0.
    void compareVersions_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("result");
        // Parts 0, 1, 8, 1 against 0, 1, 9: the third decides, 8 < 9, and the build number is not
        // reached.
        QTest::newRow("build below next patch") << "0.1.8+1"
                                                << "0.1.9" << -1;
        // Here the first three parts are equal, so the build number 1 is compared with a missing
        // part, 0.
        QTest::newRow("build above release") << "0.1.8+1"
                                             << "0.1.8" << 1;
        QTest::newRow("equal with build") << "0.1.8+1"
                                          << "0.1.8+1" << 0;
        QTest::newRow("numeric not textual") << "1.10"
                                             << "1.9" << 1;
        QTest::newRow("missing part is 0") << "1.2"
                                           << "1.2.0" << 0;
        QTest::newRow("text part is 0") << "1.0-beta"
                                        << "1.0" << 0;
        QTest::newRow("separators alike") << "2.0.0-1"
                                          << "2.0.0+1" << 0;
        QTest::newRow("empty parts are 0") << "1..2"
                                           << "1.0.2" << 0;
        QTest::newRow("catalog months") << "2024.06"
                                        << "2024.05" << 1;
        // V2 as a whole is not a number, so it counts as 0 rather than 2.
        QTest::newRow("leading letter") << "V2.0"
                                        << "0.0" << 0;
        QTest::newRow("empty text") << ""
                                    << "0" << 0;
    }

    void compareVersions()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, result);
        QCOMPARE(kivelle::compareVersions(a, b), result);
        // Swapping the arguments has to flip the sign, so each row covers both directions. The
        // results are compared exactly as -1, 0 or 1, not just by sign.
        QCOMPARE(kivelle::compareVersions(b, a), -result);
    }
};

QTEST_GUILESS_MAIN(TestCatalog)
#include "tst_catalog.moc"
