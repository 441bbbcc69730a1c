/*
 * Checks the search over a catalog: how text is normalized, which hits a query gives and in what
 * order, and where opening a hit leads. Catalogs are written as JSON and go through
 * Catalog::parse, so the searched data is what the parser produces. searchCatalog ranks the hits;
 * SearchPaletteModel, tested last, asks its source for the catalog, keeps the selected row and
 * works out the scroll offset.
 */
#include "catalog/catalog.h"
#include "features/search/search_catalog.h"
#include "features/search/search_palette_model.h"
#include "ui/nav/nav_controller.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace kivelle;

namespace {

QJsonObject story(const QString& id, int number, const QString& title, const QStringList& writers,
    const QJsonArray& romance = {}, const QJsonArray& achievements = {})
{
    return QJsonObject { { "id", id }, { "number", number }, { "title", title },
        { "writers", QJsonArray::fromStringList(writers) }, { "logo", id + ".webp" },
        { "goals", QJsonArray {} }, { "achievements", achievements }, { "romance", romance } };
}

QJsonObject line(
    const QString& id, const QString& name, const QStringList& variants, const QString& group = {})
{
    QJsonObject o { { "id", id }, { "name", name }, { "variants", QJsonArray::fromStringList(variants) },
        { "portraits", QJsonArray { id + ".webp" } } };
    // Without a group the key is left out, and the subtitle of the hit is then the story's title
    // alone, as for "Лев".
    if (!group.isEmpty())
        o.insert("group", group);
    return o;
}

QJsonObject achievement(const QString& id, const QString& name)
{
    return { { "id", id }, { "index", 1 }, { "name", name }, { "icon", id + ".webp" } };
}

std::shared_ptr<const Catalog> makeCatalog(const QJsonArray& stories, const QJsonArray& decks = {})
{
    const QJsonObject top { { "schema_version", 1 }, { "version", "1" }, { "stories", stories },
        { "decks", decks } };
    return Catalog::parse(QJsonDocument(top).toJson());
}

// The fixture every ranking case searches.
std::shared_ptr<const Catalog> fixture()
{
    // The same words occur in several kinds: "ёлка" begins one title, ends another and is a whole
    // achievement name, and "анна" is both a title and a writer. In deck d1 the first card has no
    // image, so the picture has to come from the second.
    return makeCatalog(
        QJsonArray {
            story("s027", 27, "Ёлка в Москве", { "Анна Белова", "Олег Ким" },
                { line("s027:ll:maks", "Макс", { "Макс Грозный", "Добрый Макс" }, "Север") },
                { achievement("s027:a1", "Ёлка"), achievement("s027:a2", "") }),
            story("s003", 3, "Секрет небес", { "Анна Белова" }, { line("s003:ll:lev", "Лев", {}) }),
            story("s004", 4, "Лев и ёлка", { "Олег Ким" }),
            story("s005", 5, "Анна", { "Анна Белова" }),
        },
        QJsonArray {
            QJsonObject { { "id", "d1" }, { "number", 1 }, { "kind", "roulette" },
                { "cards",
                    QJsonArray { QJsonObject { { "id", "c1" }, { "index", 1 } },
                        QJsonObject { { "id", "c2" }, { "index", 2 }, { "image", "c2.webp" } } } } },
            QJsonObject { { "id", "d2" }, { "number", 12 }, { "kind", "odd" }, { "kind_label", "Особая" },
                { "cards", QJsonArray {} } },
        });
}

QString row(const SearchHit& hit)
{
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(searchKindText(hit.kind), hit.title, hit.subtitle)
        .arg(hit.rank)
        .arg(hit.image);
}

} // namespace

class TestSearchCatalog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Text is lowercased, "ё" becomes "е" and the ends are trimmed, tab included. Inner spaces
    // stay, so "a  b" and "a b" remain different.
    void normalize_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("spaces and capital Ё") << "  Ёлка В Лесу \t"
                                              << "елка в лесу";
        QTest::newRow("small ё inside") << "Пьёт"
                                        << "пьет";
        QTest::newRow("spaces only") << "   "
                                     << "";
        QTest::newRow("inner spaces kept") << "a  b"
                                           << "a  b";
    }

    void normalize()
    {
        QFETCH(QString, text);
        // QTEST compares with the column it is given by name, so expected needs no QFETCH. The
        // prefix is needed because this slot hides the function.
        QTEST(kivelle::normalize(text), "expected");
    }

    // The expected ranks fit a sum. The match gives 0 for the whole text, 1 for its beginning and
    // 2 for anything else; the kind adds 0 for a story, 1 for a line or achievement and 2 for a
    // writer or deck. So "особая", found inside a deck's text, is 2 + 2 = 4. Equal ranks follow
    // the fixture: the line of s003 comes before story s004.
    void ranking_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("rows"); // kind|title|subtitle|rank|image

        QTest::newRow("empty") << "" << QStringList {};
        QTest::newRow("spaces only") << "   " << QStringList {};
        QTest::newRow("title and number is exact")
            << "ёлка в москве 27"
            << QStringList { "История|Ёлка в Москве|№27 · Анна Белова, Олег Ким|0|s027.webp" };
        QTest::newRow("title alone is a prefix, level with exact achievement")
            << "Елка"
            << QStringList { "История|Ёлка в Москве|№27 · Анна Белова, Олег Ким|1|s027.webp",
                   "Ачивка|Ёлка|Ёлка в Москве|1|s027:a1.webp",
                   "История|Лев и ёлка|№4 · Олег Ким|2|s004.webp" };
        QTest::newRow("number finds the story anywhere") << "27"
                                                         << QStringList { "История|Ёлка в Москве|№27 · Анна "
                                                                          "Белова, Олег Ким|2|s027.webp" };
        QTest::newRow("number sign is not searched") << "№27" << QStringList {};
        QTest::newRow("two words in any order match a line")
            << "грозный макс" << QStringList { "ЛЛ|Макс|Ёлка в Москве · Север|3|s027:ll:maks.webp" };
        QTest::newRow("line without group") << "лев"
                                            << QStringList { "ЛЛ|Лев|Секрет небес|1|s003:ll:lev.webp",
                                                   "История|Лев и ёлка|№4 · Олег Ким|1|s004.webp" };
        // Story s005 is by "Анна Белова" too, but its title already gave a row, so it is not
        // listed again under the writer.
        QTest::newRow("writer lists stories not already found by title")
            << "анна"
            << QStringList { "История|Анна|№5 · Анна Белова|1|s005.webp",
                   "Сценарист|Ёлка в Москве|Анна Белова|3|s027.webp",
                   "Сценарист|Секрет небес|Анна Белова|3|s003.webp" };
        QTest::newRow("deck with kind text and first card image")
            << "колода 1 рул" << QStringList { "Колода|Колода 1|Рулеточная|3|c2.webp" };
        QTest::newRow("deck of unknown kind uses its label")
            << "особая" << QStringList { "Колода|Колода 12|Особая|4|" };
    }

    void ranking()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, rows);
        const auto catalog = fixture();
        QStringList got;
        for (const SearchHit& hit : searchCatalog(*catalog, query))
            got << row(hit);
        QCOMPARE(got, rows);
    }

    // The cut to the limit has to come after ranking. The 60 titles with "роза" inside share one
    // rank below "best", which takes one of the forty places and leaves 39 for x1 to x39.
    void keeps_the_forty_best()
    {
        QJsonArray stories;
        for (int i = 1; i <= 60; ++i)
            stories.append(
                story(QStringLiteral("x%1").arg(i), 100 + i, QStringLiteral("Белая роза %1").arg(i), {}));
        // Collected last, yet ranked first: it begins with the query.
        stories.append(story("best", 7, "Роза", {}));
        const auto hits = searchCatalog(*makeCatalog(stories), "роза");
        QCOMPARE(hits.size(), kSearchHitLimit);
        QCOMPARE(hits.first().targetId, QStringLiteral("best"));
        QCOMPARE(hits.last().targetId, QStringLiteral("x39"));
    }

    // The controller starts on another deck, so a hit that failed to move it would show. Hit 1 is
    // the achievement, as in the ranking table; opening it leads to its story, with the
    // achievement as focus.
    void opening_navigates()
    {
        const auto catalog = fixture();
        NavController nav;
        nav.openDeck("d9");
        const auto hits = searchCatalog(*catalog, "ёлка");
        hits.at(1).open(nav); // the achievement
        QCOMPARE(nav.detailKey(), QStringLiteral("story/s027"));
        QCOMPARE(nav.focus(), QStringLiteral("s027:a1"));
        searchCatalog(*catalog, "колода 12").first().open(nav);
        QCOMPARE(nav.section(), NavController::Section::Decks);
        QCOMPARE(nav.deckId(), QStringLiteral("d2"));
    }

    // The view scrolls only as far as the selected row needs. Row 4 ends at 5 * 52 = 260, so a
    // view 200 high moves to 60. Going up from the end, row 35 starts at 1820, above the offset
    // 1880, so the view moves to 1820.
    void palette_moves_within_the_list_data()
    {
        QTest::addColumn<QList<int>>("moves");
        QTest::addColumn<int>("selected");
        QTest::addColumn<qreal>("contentY");

        // 60 stories match; the list shows 40 rows of 52 in a view 200 high.
        QTest::newRow("down on the first rows keeps the top") << QList<int> { 1, 1 } << 2 << 0.0;
        QTest::newRow("down past the bottom scrolls the row's bottom in")
            << QList<int> { 1, 1, 1, 1 } << 4 << 5.0 * 52 - 200;
        QTest::newRow("up on the first row stays") << QList<int> { -1, -1 } << 0 << 0.0;
        // Round brackets make this 45 steps of 1, not a list of two numbers; 39 of them reach the
        // last row and the other six stay there.
        QTest::newRow("down on the last row stays") << QList<int>(45, 1) << 39 << 40.0 * 52 - 200;
        QTest::newRow("up above the view scrolls the row's top in")
            << (QList<int>(45, 1) << -1 << -1 << -1 << -1) << 35 << 35.0 * 52;
    }

    void palette_moves_within_the_list()
    {
        QFETCH(QList<int>, moves);
        QJsonArray stories;
        for (int i = 1; i <= 60; ++i)
            stories.append(story(QStringLiteral("x%1").arg(i), i, QStringLiteral("Роза %1").arg(i), {}));
        const auto catalog = makeCatalog(stories);
        SearchPaletteModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setCatalogSource([catalog] { return catalog; });
        model.setQuery("роза");
        QCOMPARE(model.rowCount(), 40);
        qreal contentY = 0;
        // The model keeps the selected row but the caller keeps the offset, so each result has to
        // go into the next move.
        for (int delta : moves)
            contentY = model.move(delta, contentY, 200);
        QTEST(model.selected(), "selected");
        QTEST(contentY, "contentY");

        model.setQuery("роза 1"); // a new text starts again at the top row
        QCOMPARE(model.selected(), 0);
    }

    void palette_reads_the_catalog_on_every_edit()
    {
        auto catalog = fixture();
        SearchPaletteModel model;
        model.setCatalogSource([&catalog] { return catalog; });
        model.setQuery("роза");
        QCOMPARE(model.rowCount(), 0);
        catalog = makeCatalog(QJsonArray { story("r", 1, "Роза", {}) });
        // The added space makes this a different text, so it counts as an edit although both
        // normalize to the same query. Only now is the swapped catalog read, through the captured
        // reference.
        model.setQuery("роза ");
        QCOMPARE(model.rowCount(), 1);
        const SearchRow row = model.record<SearchRow>(0);
        QCOMPARE(row.kind, int(SearchKind::Story));
        QCOMPARE(row.kindText, QStringLiteral("История"));
        QCOMPARE(row.title, QStringLiteral("Роза"));
        QCOMPARE(row.key, QStringLiteral("story:r#"));
        NavController nav;
        model.open(0, &nav);
        QCOMPARE(nav.storyId(), QStringLiteral("r"));
        QCOMPARE(model.move(1, 0, 100), 0.0); // one row: Down stays
    }
};

QTEST_GUILESS_MAIN(TestSearchCatalog)
#include "tst_search_catalog.moc"
