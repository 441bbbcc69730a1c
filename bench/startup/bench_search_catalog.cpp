// searchCatalog runs in full on every keystroke of the search palette: its
// time over a 1,000-story catalog, for queries that match much, some and
// nothing.
#include "catalog/catalog.h"
#include "features/search/search_catalog.h"

#include <benchmark/benchmark.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace kivelle;

namespace {

// Builds the catalog as JSON and sends it through Catalog::parse, so the index is measured on what
// the parser yields. The texts repeat in a fixed pattern, which makes the matches the same on
// every run.
std::shared_ptr<const Catalog> generated()
{
    static const QStringList names { "Макс", "Лиам", "Ёжик", "Дарина", "Кай", "Ева", "Лев", "Алиса" };
    static const QStringList words { "тень", "роза", "ночь", "секрет", "небо", "замок", "ёлка", "море" };
    QJsonArray stories;
    for (int i = 0; i < 1000; ++i) {
        QJsonArray romance;
        // Four neighbouring names, wrapping round the list of eight: story 6 gets Лев, Алиса, Макс
        // and Лиам. Each name therefore occurs in half of the stories, while the variants are the
        // same on every line.
        for (int r = 0; r < 4; ++r) {
            romance.append(QJsonObject { { "id", QStringLiteral("s%1:ll%2").arg(i).arg(r) },
                { "name", names.at((i + r) % names.size()) }, { "group", "Линия" },
                { "variants", QJsonArray { "Вариант один", "Вариант два" } },
                { "portraits", QJsonArray { "p.webp" } } });
        }
        QJsonArray achievements;
        for (int a = 0; a < 12; ++a) {
            // Story 1 with achievement 2 takes words 3 and 2, giving "секрет и ночь".
            achievements.append(QJsonObject { { "id", QStringLiteral("s%1:a%2").arg(i).arg(a) },
                { "index", a },
                { "name",
                    words.at((i + a) % words.size()) + QStringLiteral(" и ") + words.at(a % words.size()) },
                { "icon", "a.webp" } });
        }
        // The first word changes with every story and the second after every eight, so story 10 is
        // "ночь роза" and the titles repeat after 64 stories. The 40 writers have 25 stories each.
        stories.append(QJsonObject { { "id", QStringLiteral("s%1").arg(i) }, { "number", i + 1 },
            { "title", words.at(i % words.size()) + QLatin1Char(' ') + words.at((i / 8) % words.size()) },
            { "writers", QJsonArray { QStringLiteral("Автор %1").arg(i % 40) } }, { "logo", "l.webp" },
            { "goals", QJsonArray {} }, { "achievements", achievements }, { "romance", romance } });
    }
    QJsonArray decks;
    // The decks have no cards, so they add only their own entries to the catalog.
    for (int d = 0; d < 200; ++d)
        decks.append(QJsonObject { { "id", QStringLiteral("d%1").arg(d) }, { "number", d + 1 },
            { "kind", "shop" }, { "cards", QJsonArray {} } });
    const QJsonObject top { { "version", "1" }, { "stories", stories }, { "decks", decks } };
    return Catalog::parse(QJsonDocument(top).toJson(QJsonDocument::Compact));
}

// What the palette does per keystroke: the catalog's texts are prepared once
// per catalog, every search goes over all of them.
void searchPerKeystroke(benchmark::State& state, const char* query)
{
    // Built on the first call, ahead of the timed loop, and shared by all the queries below. The
    // library may call this function several times while it settles the number of rounds, and a
    // static index is not rebuilt for that.
    static const SearchIndex index(generated());
    const QString q = QString::fromUtf8(query);
    for (auto _ : state)
        benchmark::DoNotOptimize(index.search(q));
}

// Preparing the texts of a new catalog (once per catalog).
void prepareIndex(benchmark::State& state)
{
    // Kept apart from the catalog of the search index and made once, so generating and parsing
    // stay out of the figure.
    static const auto catalog = generated();
    for (auto _ : state)
        benchmark::DoNotOptimize(SearchIndex(catalog));
}

} // namespace

BENCHMARK_CAPTURE(searchPerKeystroke, one_letter, "е")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(searchPerKeystroke, word, "роза")->Unit(benchmark::kMicrosecond);
// The two words stand in different fields of a romance line, its name and its variants.
BENCHMARK_CAPTURE(searchPerKeystroke, two_words, "макс вариант")->Unit(benchmark::kMicrosecond);
// These letters occur in none of the generated texts, so this is the search without a match.
BENCHMARK_CAPTURE(searchPerKeystroke, nothing, "щщщ")->Unit(benchmark::kMicrosecond);

BENCHMARK(prepareIndex)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
