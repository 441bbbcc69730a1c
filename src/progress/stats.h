#pragma once

#include "catalog/catalog.h"
#include "progress/progress.h"

#include <QList>
#include <QString>
#include <memory>

#include <optional>

namespace kivelle {

// Figures derived from the catalog and the progress document. They are plain
// values computed on demand; only OverviewCounter keeps counts between two
// computations. Records point into the catalog they were built from, which
// must outlive them.

// The number of romance lines that count towards completing a story: all of
// them, but at most three.
int pairsNeeded(const Story& story);

struct StoryStats {
    StoryStats(const Story& story, const StoryProgress* progress);

    const Story* story;
    int goalsDone = 0;
    int achievementsDone = 0;
    int romanceDone = 0;
    int slotCount = 0;
    bool favorite = false;
    std::optional<Timestamp> lastOpened;

    int pairsDone() const;
    int total() const;
    int done() const;
    double ratio() const;
    MyStatus status() const;
};

struct DeckStats {
    DeckStats(const Deck& deck, const OrderedMap<Timestamp>& cards);

    const Deck* deck;
    int owned = 0;
    qint64 teaMissing = 0;
    qint64 diamondMissing = 0;

    double ratio() const;
    bool complete() const;
};

// The whole catalog at once.
class Overview {
public:
    Overview(const Catalog& catalog, const Progress& progress);
    // With the stories' and decks' figures already made, one per catalog
    // story and deck, in order.
    Overview(QList<StoryStats> stories, QList<DeckStats> decks);

    QList<StoryStats> stories; // catalog order
    QList<DeckStats> decks; // catalog order

    int total() const { return m_total; }
    int done() const { return m_done; }
    double ratio() const;
    int storiesDone() const { return m_storiesDone; }
    int storiesStarted() const { return m_storiesStarted; }
    int achievementsTotal() const { return m_achievementsTotal; }
    int achievementsDone() const { return m_achievementsDone; }
    int romanceTotal() const { return m_romanceTotal; }
    int romanceDone() const { return m_romanceDone; }
    int cardsTotal() const { return m_cardsTotal; }
    int cardsOwned() const { return m_cardsOwned; }

    // Started stories with one to three goals remaining, fewest remaining
    // first; equal ones keep catalog order.
    QList<StoryStats> almostDone() const;

private:
    void sum();

    int m_total = 0;
    int m_done = 0;
    int m_storiesDone = 0;
    int m_storiesStarted = 0;
    int m_achievementsTotal = 0;
    int m_achievementsDone = 0;
    int m_romanceTotal = 0;
    int m_romanceDone = 0;
    int m_cardsTotal = 0;
    int m_cardsOwned = 0;
};

// Marked special goals per kind across the catalog's stories, keys in the
// order first met; kinds without a marked goal are absent.
OrderedMap<int> goalKindCounts(const Catalog& catalog, const Progress& progress);

// Makes the overview and the goal-kind counts of a document that changes a
// little at a time. Each story's marks are counted again only when they
// differ from the ones counted last time; marks that were copied rather than
// changed compare in constant time, so after an edit only the edited story
// is counted. The results equal Overview and goalKindCounts.
class OverviewCounter {
public:
    struct Result {
        Overview overview;
        OrderedMap<int> kinds;
    };
    Result count(const std::shared_ptr<const Catalog>& catalog, const Progress& progress);

private:
    struct Counted {
        OrderedMap<GoalMark> goals; // the marks counted
        int goalsDone = 0;
        int achievementsDone = 0;
        int romanceDone = 0;
        QList<int> kindsDone; // the kind of each marked special goal, in goal order
    };
    std::shared_ptr<const Catalog> m_catalog;
    QList<Counted> m_counted; // one per story of m_catalog, in its order
    QStringList m_kinds; // the goal kinds of m_catalog; kindsDone index them
    OrderedMap<Timestamp> m_cards; // the owned cards m_decks was counted from
    QList<DeckStats> m_decks;
    bool m_decksCounted = false;
};

// The display text of a ratio, always cut downwards: a partly done value
// never reads "0%" nor "100%". With tenths: one digit after a full stop.
QString percentText(double ratio, bool tenths = false);

} // namespace kivelle
