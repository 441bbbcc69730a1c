/*
 * Generates a large catalog as JSON text and derives from it a progress document that fills it.
 * The text and the parsed catalog are each made once, on first use, and shared from then on, while
 * the progress is built anew for every caller. Since the progress takes its ids from the parsed
 * catalog, the two fit together; only the path choice is spelled out by hand in both. Both can
 * also be written out as a data directory.
 */
#include "generated_data.h"

#include <QDir>
#include <QFile>

#include <nlohmann/json.hpp>

namespace kivelle::bench {

namespace {

QByteArray generateCatalog()
{
    // One goal of each kind goes into every story, with ids such as "s1:mirror".
    static const char* kinds[] = { "mirror", "wardrobe", "badge1", "badge2", "badge3" };
    nlohmann::json stories = nlohmann::json::array();
    for (int s = 1; s <= kStories; ++s) {
        const std::string id = "s" + std::to_string(s);
        nlohmann::json goals = nlohmann::json::array();
        for (const char* kind : kinds)
            goals.push_back({ { "id", id + ":" + kind }, { "kind", kind }, { "name", "Цель" } });
        nlohmann::json achievements = nlohmann::json::array();
        for (int a = 1; a <= 30; ++a)
            achievements.push_back({ { "id", id + ":a" + std::to_string(a) }, { "index", a },
                { "name", "Ачивка " + std::to_string(a) },
                { "icon", id + "_a" + std::to_string(a) + ".webp" } });
        nlohmann::json romance = nlohmann::json::array();
        for (int r = 1; r <= 5; ++r)
            romance.push_back({ { "id", id + ":ll:" + std::to_string(r) },
                { "name", "Герой " + std::to_string(r) }, { "variants", { "А", "Б" } },
                { "portraits", { id + "_ll" + std::to_string(r) + ".webp" } } });
        // nlohmann reads a braced list as an object only if every element is a pair starting with
        // a string. So each axis becomes an object, while the options and the outer list become
        // arrays. fullProgress() picks "свет" on p1, so a change of these texts must be made there
        // too.
        nlohmann::json paths = { { { "id", "p1" }, { "options", { "свет", "тьма" } } },
            { { "id", "p2" }, { "options", { "север", "юг", "восток" } } } };
        stories.push_back({ { "id", id }, { "number", s }, { "title", "История номер " + std::to_string(s) },
            { "status", s % 2 ? "ongoing" : "completed" }, { "writers", { "Автор" } },
            { "logo", id + "_logo.webp" }, { "goals", goals }, { "achievements", achievements },
            { "romance", romance }, { "paths", paths } });
    }
    nlohmann::json decks = nlohmann::json::array();
    for (int d = 1; d <= kDecks; ++d) {
        const std::string id = "d" + std::to_string(d);
        nlohmann::json cards = nlohmann::json::array();
        // Card 3 costs 30 tea and card 4 costs 40 diamonds: the price grows with the index and the
        // currency alternates.
        for (int c = 1; c <= kCards; ++c)
            cards.push_back({ { "id", id + ":c" + std::to_string(c) }, { "index", c },
                { "image", id + "_c" + std::to_string(c) + ".webp" }, { "cost", 10 * c },
                { "currency", c % 2 ? "tea" : "diamond" } });
        decks.push_back(
            { { "id", id }, { "number", d }, { "kind", "roulette" }, { "price", 300 }, { "cards", cards } });
    }
    const nlohmann::json root
        = { { "schema_version", 1 }, { "version", "2099.01" }, { "stories", stories }, { "decks", decks } };
    // Without an argument dump() writes compact text; it throws on strings that are not valid
    // UTF-8.
    return QByteArray::fromStdString(root.dump());
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failed open ends the expression before the write. A write error returns -1 and a short
    // write a smaller count, so either one answers false.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

const QByteArray& catalogBytes()
{
    // Initialised on the first call only; the reference stays good until the program ends.
    static const QByteArray bytes = generateCatalog();
    return bytes;
}

const std::shared_ptr<const Catalog>& catalog()
{
    // The first call pays for generating and parsing, so a benchmark that wants neither in its
    // figure must call this before its loop.
    static const std::shared_ptr<const Catalog> c = Catalog::parse(catalogBytes());
    return c;
}

// Returned by value and built on every call, so a caller may change its copy freely but should not
// call this inside a timed loop.
Progress fullProgress()
{
    Progress p;
    for (const Story& story : catalog()->stories()) {
        StoryProgress& sp = p.story(story.id);
        for (int i = 0; i < 3; ++i) {
            // Ids count from 0 and titles from 1: the first playthrough is slot0, titled "Слот 1".
            Slot slot(QStringLiteral("slot%1").arg(i), QStringLiteral("Слот %1").arg(i + 1));
            slot.episode = 12;
            slot.paths.insert(QStringLiteral("p1"), QStringLiteral("свет"));
            // Needs at least one romance line in each story; the generator gives five.
            slot.romance = { story.romances[0].id };
            sp.slots.append(slot);
        }
        // Every mark names slot0, which the loop above has just added to this story.
        for (const QString& id : story.allGoalIds())
            sp.goals.insert(id, GoalMark { Timestamp::now(), QStringLiteral("slot0") });
    }
    // 200 decks of 40 cards give 8,000 owned cards.
    for (const Deck& deck : catalog()->decks())
        for (const DeckCard& card : deck.cards)
            p.cards.insert(card.id, Timestamp::now());
    return p;
}

bool writeDataDirectory(const QString& dataDir)
{
    // mkpath also creates the missing parents, so making the media folder creates the current one
    // and the data directory. It has to come first because opening a QFile does not create
    // folders. The first failure stops the chain, and what was written before it stays on disk.
    const QString current = dataDir + QStringLiteral("/catalog/current");
    return QDir().mkpath(current + QStringLiteral("/media"))
        && writeFile(current + QStringLiteral("/catalog.json"), catalogBytes())
        && writeFile(dataDir + QStringLiteral("/progress.json"), fullProgress().encode(1));
}

} // namespace kivelle::bench
