#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace kivelle {

// Whether the game has finished releasing a story.
enum class StoryStatus { ongoing, completed };

// How a deck's cards are obtained.
enum class DeckKind { roulette, shop, unknown };

// The currency a single card is bought with.
enum class Currency { tea, diamond };

// Where the current catalog was read from; not part of catalog.json.
enum class CatalogOrigin { bundled, downloaded };

// Links to the community sources of the data; each is empty when absent.
// The game's website domain: the host of a catalog's fallback link without a
// leading "www."; empty when there is no such link.
QString websiteDomain(const QString& fallbackUrl);

struct CatalogSource {
    QString sheet;
    QString vk;
    QString telegram;
    QString fallback;
};

// A special goal of a story: black mirrors, full wardrobe, a key badge, or any
// other kind (shown with a generic icon).
struct Goal {
    QString id;
    QString kind;
    QString name;
};

// A plot achievement («ачивка»).
struct Achievement {
    QString id;
    qint64 index = 0;
    QString name;
    QString icon;
};

// A love-interest line («ЛЛ»).
struct Romance {
    QString id;
    QString name;
    std::optional<QString> group;
    QStringList variants;
    QStringList portraits;
    std::optional<QString> portraitSource;
};

// A choice axis of a story; a playthrough records one option per axis.
struct PathAxis {
    QString id;
    QStringList options;
};

struct Story {
    QString id;
    qint64 number = 0;
    QString title;
    StoryStatus status = StoryStatus::ongoing;
    QStringList writers;
    std::optional<QString> logo;
    QList<Goal> goals;
    QList<Achievement> achievements;
    QList<Romance> romances;
    QList<PathAxis> paths;
    std::optional<QString> logoSource;

    // Every markable goal id: special goals, then achievements, then romance
    // lines, each in list order. They share one id space within the story.
    QStringList allGoalIds() const;
};

struct DeckCard {
    QString id;
    qint64 index = 0;
    std::optional<QString> image;
    std::optional<qint64> cost;
    std::optional<Currency> currency;
};

struct Deck {
    QString id;
    qint64 number = 0;
    DeckKind kind = DeckKind::unknown;
    QString kindLabel;
    std::optional<qint64> price; // in hearts
    std::optional<QString> sale;
    std::optional<QString> fortuneWeek;
    QList<DeckCard> cards;
};

// The whole catalog. Immutable: the repository shares it as
// std::shared_ptr<const Catalog> and swaps it as a whole, so it may be read
// from any thread.
class Catalog {
public:
    Catalog() = default;
    Catalog(QString version, CatalogSource source, QList<Story> stories, QList<Deck> decks);

    const QString& version() const { return m_version; }
    const CatalogSource& source() const { return m_source; }
    const QList<Story>& stories() const { return m_stories; }
    const QList<Deck>& decks() const { return m_decks; }

    // Lookups by id; when ids repeat, the later record wins. Null when absent.
    const Story* storyById(const QString& id) const;
    const Deck* deckById(const QString& id) const;

    // The largest catalog.json that is read at all. The real catalog is a
    // few hundred kilobytes and the largest one the program is measured with
    // (1,000 stories, 200 decks of 40 cards) about 4 MiB; four times that
    // leaves room to grow while the parsed tree stays within a few hundred
    // megabytes.
    static constexpr qsizetype kMaxBytes = 16 * 1024 * 1024;
    // The deepest nesting of arrays and objects that is read at all. The
    // format itself nests six levels deep (stories, romance lines, their
    // portraits); a document nested deeper than this is refused before it is
    // parsed, so neither the parser nor anything after it sees one.
    static constexpr int kMaxDepth = 64;

    // The most stories, and the most records of every kind together
    // (stories, goals, achievements, romance lines, choice axes, decks and
    // cards), that a catalog may hold. The screens recompute what they show
    // from the whole catalog on the UI thread; they are measured on 1,000
    // stories and about 50,000 records, and twice that keeps a switch to a
    // new catalog well under 50 ms of the UI thread while staying far above
    // the game's own catalog.
    static constexpr qsizetype kMaxStories = 2000;
    static constexpr qsizetype kMaxRecords = 100'000;

    // Decodes catalog.json (strict UTF-8 JSON) and reads it. Throws
    // FormatError when the bytes are more than kMaxBytes, nest deeper than
    // kMaxDepth, are not JSON, the schema is newer or there are more than
    // kMaxStories stories or kMaxRecords records, and TypeError for the
    // first missing or mistyped value.
    static std::shared_ptr<const Catalog> parse(const QByteArray& bytes);

    // Reads and parses the catalog.json at `path`. A file larger than
    // kMaxBytes is refused with FormatError before it is read; IoError when
    // it cannot be read; otherwise as parse().
    static std::shared_ptr<const Catalog> readFile(const QString& path);

private:
    QString m_version;
    CatalogSource m_source;
    QList<Story> m_stories;
    QList<Deck> m_decks;
    QHash<QString, qsizetype> m_storyIndex;
    QHash<QString, qsizetype> m_deckIndex;
};

} // namespace kivelle
