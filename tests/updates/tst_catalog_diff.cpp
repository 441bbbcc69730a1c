/*
 * Tests how two catalogs are compared and how the result is put into words. The first test builds
 * both catalogs from compact strings through the real parser and compares the counts of added
 * items; the second skips the catalogs and feeds counts straight to describe(). Both use counts()
 * and the same order of four numbers: stories, achievements, romances, decks.
 */
#include "catalog/catalog.h"
#include "updates/catalog_diff.h"

#include <QTest>

#include <nlohmann/json.hpp>

using namespace kivelle;

namespace {

// A catalog from a compact description: "story:status:a1,a2:r1,r2" entries
// (status "c" completed, else ongoing) and deck ids.
std::shared_ptr<const Catalog> catalogOf(const QStringList& stories, const QStringList& decks = {})
{
    nlohmann::json json { { "version", "1" }, { "stories", nlohmann::json::array() },
        { "decks", nlohmann::json::array() } };
    int number = 0;
    for (const QString& spec : stories) {
        // "s1::a1,a2:r1" splits into "s1", "", "a1,a2" and "r1": an ongoing story with two
        // achievements and one romance. Only the id is required, since value() gives an empty
        // string for a missing part.
        const QStringList f = spec.split(':');
        nlohmann::json story { { "id", f[0].toStdString() }, { "number", ++number },
            { "title", ("Т-" + f[0]).toStdString() },
            { "status", f.value(1) == "c" ? "completed" : "ongoing" }, { "writers", nlohmann::json::array() },
            { "goals", nlohmann::json::array() }, { "achievements", nlohmann::json::array() },
            { "romance", nlohmann::json::array() } };
        // Skipping empty parts matters for entries such as "s3::", where splitting the empty text
        // would otherwise give one achievement with an empty id.
        for (const QString& a : f.value(2).split(',', Qt::SkipEmptyParts))
            story["achievements"].push_back(
                { { "id", a.toStdString() }, { "index", 1 }, { "name", "x" }, { "icon", "i.webp" } });
        for (const QString& r : f.value(3).split(',', Qt::SkipEmptyParts))
            story["romance"].push_back({ { "id", r.toStdString() }, { "name", "x" },
                { "variants", nlohmann::json::array() }, { "portraits", nlohmann::json::array() } });
        json["stories"].push_back(story);
    }
    for (const QString& d : decks)
        json["decks"].push_back({ { "id", d.toStdString() }, { "number", 1 }, { "kind", "shop" },
            { "cards", nlohmann::json::array() } });
    return Catalog::parse(QByteArray::fromStdString(json.dump()));
}

// The arguments share one type, so a swapped pair would compile; keep the order used by the tables
// below.
CatalogDiff counts(int stories, int achievements, int romances, int decks)
{
    CatalogDiff diff;
    diff.addedStories = stories;
    diff.addedAchievements = achievements;
    diff.addedRomances = romances;
    diff.addedDecks = decks;
    return diff;
}

} // namespace

class TestCatalogDiff : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void between_data()
    {
        QTest::addColumn<QStringList>("oldStories");
        QTest::addColumn<QStringList>("newStories");
        QTest::addColumn<QStringList>("oldDecks");
        QTest::addColumn<QStringList>("newDecks");
        QTest::addColumn<QList<int>>("expected");

        // The rows below change this pair of stories: s1 with a1, a2 and r1, and s2 with a3 and no
        // romance.
        const QStringList base { "s1::a1,a2:r1", "s2::a3:" };
        QTest::newRow("identical") << base << base << QStringList { "d1" } << QStringList { "d1" }
                                   << QList<int> { 0, 0, 0, 0 };
        // New here are s3, then a4, a5 and a6, then r2 and r3, and the decks d2 to d6, which gives
        // 1, 3, 2 and 5.
        QTest::newRow("additions") << base
                                   << (QStringList { "s1::a1,a2,a4:r1,r2", "s2::a3,a5,a6:r3", "s3::" })
                                   << QStringList { "d1" }
                                   << QStringList { "d1", "d2", "d3", "d4", "d5", "d6" }
                                   << QList<int> { 1, 3, 2, 5 };
        // The count is not a net change: there are two stories before and after, yet s9 counts as
        // one added and the loss of s2 is not subtracted. Its achievement a3 is not new, as it
        // only changed story.
        QTest::newRow("removed one, added one")
            << base << (QStringList { "s1::a1,a2:r1", "s9::a3:" }) << QStringList {} << QStringList {}
            << QList<int> { 1, 0, 0, 0 };
        // Achievement ids are compared over the whole catalog; a2 passing from s1 to s2 would
        // count as added if each story were compared on its own.
        QTest::newRow("achievement moves between stories")
            << base << (QStringList { "s1::a1:r1", "s2::a2,a3:" }) << QStringList {} << QStringList {}
            << QList<int> { 0, 0, 0, 0 };
        // Ids are the only link between old and new, so a2x is a new achievement although it has
        // the same name and index as a2.
        QTest::newRow("renamed id counts as added")
            << base << (QStringList { "s1::a1,a2x:r1", "s2::a3:" }) << QStringList {} << QStringList {}
            << QList<int> { 0, 1, 0, 0 };
    }

    void between()
    {
        QFETCH(QStringList, oldStories);
        QFETCH(QStringList, newStories);
        QFETCH(QStringList, oldDecks);
        QFETCH(QStringList, newDecks);
        QFETCH(QList<int>, expected);
        // The temporary shared pointers live to the end of this statement, so both catalogs exist
        // while between() reads them.
        const CatalogDiff diff
            = CatalogDiff::between(*catalogOf(oldStories, oldDecks), *catalogOf(newStories, newDecks));
        QCOMPARE(diff, counts(expected[0], expected[1], expected[2], expected[3]));
    }

    void describes_data()
    {
        QTest::addColumn<QList<int>>("added");
        QTest::addColumn<QString>("text");
        // With nothing added the text is a general phrase instead of an empty string. In the rows
        // below, kinds with a count of zero are left out.
        QTest::newRow("nothing") << QList<int> { 0, 0, 0, 0 } << "уточнены данные";
        QTest::newRow("all kinds") << QList<int> { 1, 3, 2, 5 } << "+1 история, +3 ачивки, +2 ЛЛ, +5 колод";
        // Russian picks the noun's form by the last digit, except that 11 to 14 take the form for
        // many. So 21 goes with 1 and 22 with 2, but 11 does not go with 1.
        QTest::newRow("11") << QList<int> { 11, 0, 0, 0 } << "+11 историй";
        QTest::newRow("21") << QList<int> { 21, 0, 0, 0 } << "+21 история";
        QTest::newRow("22") << QList<int> { 22, 0, 0, 0 } << "+22 истории";
        // The exception looks at the last two digits: 112 ends in 12 and takes the form for many,
        // while 104 below ends in 04 and takes the form for 2 to 4.
        QTest::newRow("112") << QList<int> { 112, 0, 0, 0 } << "+112 историй";
        QTest::newRow("104 achievements") << QList<int> { 0, 104, 0, 0 } << "+104 ачивки";
        QTest::newRow("111 achievements") << QList<int> { 0, 111, 0, 0 } << "+111 ачивок";
        QTest::newRow("1 romance, 1 deck") << QList<int> { 0, 0, 1, 1 } << "+1 ЛЛ, +1 колода";
        QTest::newRow("13 decks") << QList<int> { 0, 0, 0, 13 } << "+13 колод";
        QTest::newRow("3 decks") << QList<int> { 0, 0, 0, 3 } << "+3 колоды";
    }

    void describes()
    {
        QFETCH(QList<int>, added);
        QFETCH(QString, text);
        QCOMPARE(counts(added[0], added[1], added[2], added[3]).describe(), text);
    }
};

// Nothing here draws or uses fonts, so a core application is enough and the test needs no display.
QTEST_GUILESS_MAIN(TestCatalogDiff)
#include "tst_catalog_diff.moc"
