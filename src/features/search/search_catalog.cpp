/*
 * Turns a catalog into normalised search texts once, then ranks every text against each query and
 * builds hits for the best ones. build() fills lists that run parallel to the catalog's own: an
 * index into the texts is also an index into the stories, romance lines, achievements or decks.
 * search() relies on that, since it collects only indices while matching and goes back to the
 * catalog for titles and pictures. Texts and queries must both pass through normalize(), or they
 * would not compare equal.
 */
#include "features/search/search_catalog.h"

#include "catalog/catalog.h"
#include "features/decks/deck_texts.h"
#include "ui/nav/nav_controller.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <array>
#include <vector>

namespace kivelle {

QString normalize(const QString& text)
{
    // Lowering comes first, so a capital "Ё" has already become "ё" and one replacement covers
    // both: " Ёлка " gives "елка".
    QString lower = text.toLower();
    lower.replace(QChar(0x0451), QChar(0x0435)); // ё → е
    return lower.trimmed();
}

QString searchKindText(SearchKind::Kind kind)
{
    switch (kind) {
    case SearchKind::Story:
        return QStringLiteral("История");
    case SearchKind::Romance:
        return QStringLiteral("ЛЛ");
    case SearchKind::Achievement:
        return QStringLiteral("Ачивка");
    case SearchKind::Writer:
        return QStringLiteral("Сценарист");
    case SearchKind::Deck:
        return QStringLiteral("Колода");
    }
    return {};
}

void SearchHit::open(NavController& nav) const
{
    if (target == Target::Deck)
        nav.openDeck(targetId);
    else
        nav.openStory(targetId, focus);
}

namespace {

// The words of the query and the whole query, both normalised.
struct Query {
    // Keeps the spacing typed between words, while the list of words does not.
    QString whole;
    QStringList words;

    // The match class of a normalised candidate text, or -1 when it does
    // not hold every word.
    int match(const QString& h) const
    {
        for (const QString& word : words) {
            if (!h.contains(word))
                return -1;
        }
        // Exact text is 0, a text that begins with the query 1, the words anywhere 2. For the text
        // "корона 12", the query "корона 12" gives 0, "коро" gives 1 and "12 корона" gives 2. A
        // word may match inside a longer one, as contains() knows no word borders.
        if (h == whole)
            return 0;
        if (h.startsWith(whole))
            return 1;
        return 2;
    }
};

} // namespace

// The pointer must not be null, as build() reads the catalog at once. m_keeper is declared before
// m_catalog, so it is already filled when m_catalog takes its address.
SearchIndex::SearchIndex(std::shared_ptr<const Catalog> catalog)
    : m_keeper(std::move(catalog))
    , m_catalog(m_keeper.get())
{
    build();
}

// Leaves m_keeper null, so keeper() can't tell which catalog such an index was built from.
SearchIndex::SearchIndex(const Catalog& catalog)
    : m_catalog(&catalog)
{
    build();
}

void SearchIndex::build()
{
    const QList<Story>& stories = m_catalog->stories();
    m_stories.reserve(stories.size());
    // Holds positions in m_writers rather than pointers, because the vector may move its elements
    // as it grows.
    QHash<QString, qsizetype> writerAt;
    for (qsizetype s = 0; s < stories.size(); ++s) {
        const Story& story = stories.at(s);
        StoryTexts texts;
        // The number is part of the text, so a story is found by title, by number or by both.
        texts.story = normalize(story.title + QLatin1Char(' ') + QString::number(story.number));
        for (const Romance& line : story.romances)
            texts.romances.append(
                normalize(line.name + QLatin1Char(' ') + line.variants.join(QLatin1Char(' '))));
        // A nameless achievement still takes a place as a null string; leaving it out would shift
        // the later ones away from their index in story.achievements.
        for (const Achievement& achievement : story.achievements)
            texts.achievements.append(achievement.name.isEmpty() ? QString() : normalize(achievement.name));
        m_stories.push_back(std::move(texts));
        for (const QString& writer : story.writers) {
            auto it = writerAt.find(writer);
            if (it == writerAt.end()) {
                it = writerAt.insert(writer, qsizetype(m_writers.size()));
                m_writers.push_back({ writer, normalize(writer), {} });
            }
            // A writer named twice in one story is listed once for it. Stories are visited in
            // rising order, so looking at the last entry is enough.
            QList<qsizetype>& list = m_writers[*it].stories;
            if (list.isEmpty() || list.last() != s)
                list.append(s);
        }
    }
    for (const Deck& deck : m_catalog->decks()) {
        const QString kind = decks::kindText(deck);
        m_deckKinds.append(kind);
        // The word "колода" at the front makes that query alone find all decks, and "колода 3"
        // find decks by number. The order must stay that of m_deckKinds and of the catalog's
        // decks.
        m_deckTexts.append(
            normalize(QStringLiteral("колода ") + QString::number(deck.number) + QLatin1Char(' ') + kind));
    }
}

QList<SearchHit> SearchIndex::search(const QString& query) const
{
    Query q;
    q.whole = normalize(query);
    // An empty query has no words, and match() would accept every text for it.
    if (q.whole.isEmpty())
        return {};
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    q.words = q.whole.split(spaces, Qt::SkipEmptyParts);

    // Matches are collected as references, ranked, and only the best few made
    // into hits. Ranks run from 0 to 4; a bucket per rank keeps the order of
    // collection within a rank.
    using Kind = SearchKind::Kind;
    struct Ref {
        Kind kind;
        qsizetype item; // story or deck
        qsizetype sub; // romance line, achievement or writer
    };
    // A hit's rank is its match class, 0 to 2, plus an offset for its kind: 0 for stories, 1 for
    // romance lines and achievements, 2 for writers and decks. The highest is 2 + 2 = 4, hence
    // five buckets. A larger offset or a new class needs more buckets.
    constexpr int kRanks = 5;
    std::array<std::vector<Ref>, kRanks> ranked;

    const QList<Story>& stories = m_catalog->stories();
    QSet<QString> storyTitles; // titles of stories that are hits themselves
    for (qsizetype s = 0; s < stories.size(); ++s) {
        const StoryTexts& texts = m_stories[s];
        if (const int cls = q.match(texts.story); cls >= 0) {
            ranked[cls].push_back({ SearchKind::Story, s, 0 });
            storyTitles.insert(stories.at(s).title);
        }
        for (qsizetype r = 0; r < texts.romances.size(); ++r) {
            if (const int cls = q.match(texts.romances.at(r)); cls >= 0)
                ranked[cls + 1].push_back({ SearchKind::Romance, s, r });
        }
        for (qsizetype a = 0; a < texts.achievements.size(); ++a) {
            const QString& text = texts.achievements.at(a);
            if (text.isNull())
                continue;
            if (const int cls = q.match(text); cls >= 0)
                ranked[cls + 1].push_back({ SearchKind::Achievement, s, a });
        }
    }

    // Writers in order of first appearance; each matching one lists its
    // stories, except those already listed as story hits of the same title.
    for (qsizetype w = 0; w < qsizetype(m_writers.size()); ++w) {
        // This loop has to follow the one over the stories, as it needs storyTitles complete.
        const Writer& writer = m_writers[w];
        const int cls = q.match(writer.text);
        if (cls < 0)
            continue;
        for (qsizetype s : writer.stories) {
            if (!storyTitles.contains(stories.at(s).title))
                ranked[cls + 2].push_back({ SearchKind::Writer, s, w });
        }
    }

    for (qsizetype d = 0; d < m_deckTexts.size(); ++d) {
        if (const int cls = q.match(m_deckTexts.at(d)); cls >= 0)
            ranked[cls + 2].push_back({ SearchKind::Deck, d, 0 });
    }

    const QList<Deck>& decks = m_catalog->decks();
    // Captures by reference and reads the catalog by index, so it is only for use within this
    // call.
    const auto makeHit = [&](const Ref& ref, int rank) -> SearchHit {
        if (ref.kind == SearchKind::Deck) {
            const Deck& deck = decks.at(ref.item);
            QString image;
            for (const DeckCard& card : deck.cards) {
                if (card.image && !card.image->isEmpty()) {
                    image = *card.image;
                    break;
                }
            }
            return { SearchKind::Deck, QStringLiteral("Колода ") + QString::number(deck.number),
                m_deckKinds.at(ref.item), image, SearchHit::Target::Deck, deck.id, {}, rank };
        }
        const Story& story = stories.at(ref.item);
        switch (ref.kind) {
        case SearchKind::Romance: {
            const Romance& line = story.romances.at(ref.sub);
            QString subtitle = story.title;
            if (line.group && !line.group->isEmpty())
                subtitle += QStringLiteral(" · ") + *line.group;
            return { SearchKind::Romance, line.name, subtitle,
                line.portraits.isEmpty() ? QString() : line.portraits.first(), SearchHit::Target::Story,
                story.id, line.id, rank };
        }
        case SearchKind::Achievement: {
            const Achievement& achievement = story.achievements.at(ref.sub);
            return { SearchKind::Achievement, achievement.name, story.title, achievement.icon,
                SearchHit::Target::Story, story.id, achievement.id, rank };
        }
        case SearchKind::Writer:
            return { SearchKind::Writer, story.title, m_writers[ref.sub].name, story.logo.value_or(QString()),
                SearchHit::Target::Story, story.id, {}, rank };
        // Only stories get here, as decks have returned above.
        default: {
            QString subtitle = QStringLiteral("№") + QString::number(story.number);
            if (!story.writers.isEmpty())
                subtitle += QStringLiteral(" · ") + story.writers.join(QStringLiteral(", "));
            return { SearchKind::Story, story.title, subtitle, story.logo.value_or(QString()),
                SearchHit::Target::Story, story.id, {}, rank };
        }
        }
    };

    QList<SearchHit> hits;
    // The limit cuts off the worst ranks: with 30 hits of rank 0 and 25 of rank 1, all 30 and the
    // first 10 of rank 1 are returned.
    for (int rank = 0; rank < kRanks && hits.size() < kSearchHitLimit; ++rank) {
        for (const Ref& ref : ranked[rank]) {
            if (hits.size() == kSearchHitLimit)
                break;
            hits.append(makeHit(ref, rank));
        }
    }
    return hits;
}

// Normalises the whole catalog for a single query; repeated searches should keep a SearchIndex.
// The hits hold their own strings and outlive the index.
QList<SearchHit> searchCatalog(const Catalog& catalog, const QString& query)
{
    return SearchIndex(catalog).search(query);
}

} // namespace kivelle
