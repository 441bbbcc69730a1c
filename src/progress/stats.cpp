/*
 * Derives progress figures by looking up catalog ids in the stored marks. StoryStats and DeckStats
 * count one story or deck; Overview builds one record per catalog entry, or takes them ready-made,
 * and adds them up in sum(). OverviewCounter::count reaches the same figures but keeps its counts
 * between calls and builds its records from them.
 */
#include "progress/stats.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kivelle {

int pairsNeeded(const Story& story)
{
    return static_cast<int>(std::min<qsizetype>(story.romances.size(), 3));
}

// Walks the story's lists rather than the marks, so a mark whose id the story does not list counts
// for nothing. Goals, achievements and romances share one map of marks. A null progress leaves
// every figure at its default.
StoryStats::StoryStats(const Story& s, const StoryProgress* progress)
    : story(&s)
{
    if (!progress)
        return;
    const auto& marks = progress->goals;
    if (!marks.isEmpty()) {
        for (const Goal& g : s.goals)
            goalsDone += marks.contains(g.id);
        for (const Achievement& a : s.achievements)
            achievementsDone += marks.contains(a.id);
        // Counts marked romances even past the three that are needed; pairsDone() applies the
        // limit.
        for (const Romance& r : s.romances)
            romanceDone += marks.contains(r.id);
    }
    slotCount = static_cast<int>(progress->slots.size());
    favorite = progress->favorite;
    lastOpened = progress->lastOpened;
}

int StoryStats::pairsDone() const
{
    return std::min(romanceDone, pairsNeeded(*story));
}

int StoryStats::total() const
{
    // Ten goals, four achievements and five romances make 10 + 4 + 3 = 17.
    return static_cast<int>(story->goals.size() + story->achievements.size()) + pairsNeeded(*story);
}

int StoryStats::done() const
{
    return goalsDone + achievementsDone + pairsDone();
}

double StoryStats::ratio() const
{
    const int t = total();
    return t == 0 ? 0.0 : static_cast<double>(done()) / t;
}

MyStatus StoryStats::status() const
{
    const int t = total();
    const int d = done();
    // A story with nothing to mark has a total of 0 and does not count as done.
    if (t > 0 && d == t)
        return MyStatus::done;
    if (d > 0 || slotCount > 0)
        return MyStatus::inProgress;
    return MyStatus::notStarted;
}

DeckStats::DeckStats(const Deck& d, const OrderedMap<Timestamp>& cards)
    : deck(&d)
{
    for (const DeckCard& card : d.cards) {
        if (cards.contains(card.id)) {
            ++owned;
            continue;
        }
        // A missing card without a currency adds to neither sum; one with a currency but no cost
        // adds 0.
        if (!card.currency)
            continue;
        const qint64 cost = card.cost.value_or(0);
        if (*card.currency == Currency::tea)
            teaMissing += cost;
        else
            diamondMissing += cost;
    }
}

double DeckStats::ratio() const
{
    return deck->cards.isEmpty() ? 0.0 : static_cast<double>(owned) / deck->cards.size();
}

bool DeckStats::complete() const
{
    // An empty deck is not complete, although owned equals its size.
    return !deck->cards.isEmpty() && owned == deck->cards.size();
}

Overview::Overview(const Catalog& catalog, const Progress& progress)
{
    stories.reserve(catalog.stories().size());
    for (const Story& story : catalog.stories())
        stories.emplace_back(story, progress.peek(story.id));
    decks.reserve(catalog.decks().size());
    for (const Deck& deck : catalog.decks())
        decks.emplace_back(deck, progress.cards);
    sum();
}

Overview::Overview(QList<StoryStats> madeStories, QList<DeckStats> madeDecks)
    : stories(std::move(madeStories))
    , decks(std::move(madeDecks))
{
    sum();
}

// Adds onto members that start at zero, so it must run once per object, after both lists are
// filled.
void Overview::sum()
{
    for (const StoryStats& s : std::as_const(stories)) {
        const Story& story = *s.story;
        m_total += s.total();
        m_done += s.done();
        const MyStatus status = s.status();
        m_storiesDone += status == MyStatus::done;
        m_storiesStarted += status != MyStatus::notStarted;
        m_achievementsTotal += static_cast<int>(story.achievements.size());
        m_achievementsDone += s.achievementsDone;
        m_romanceTotal += static_cast<int>(story.romances.size());
        // Not capped, unlike the pairs within m_done: four marked romances out of five add 4 here
        // but 3 there.
        m_romanceDone += s.romanceDone;
    }
    for (const DeckStats& d : std::as_const(decks)) {
        m_cardsTotal += static_cast<int>(d.deck->cards.size());
        m_cardsOwned += d.owned;
    }
}

double Overview::ratio() const
{
    return m_total == 0 ? 0.0 : static_cast<double>(m_done) / m_total;
}

QList<StoryStats> Overview::almostDone() const
{
    QList<StoryStats> result;
    for (const StoryStats& s : stories) {
        const int remaining = s.total() - s.done();
        // The test of done() leaves out a story of three goals with none marked, though 3 remain.
        if (s.done() > 0 && remaining >= 1 && remaining <= 3)
            result.append(s);
    }
    std::stable_sort(result.begin(), result.end(),
        [](const StoryStats& a, const StoryStats& b) { return a.total() - a.done() < b.total() - b.done(); });
    return result;
}

OrderedMap<int> goalKindCounts(const Catalog& catalog, const Progress& progress)
{
    OrderedMap<int> counts;
    for (const Story& story : catalog.stories()) {
        const StoryProgress* p = progress.peek(story.id);
        if (!p)
            continue;
        for (const Goal& goal : story.goals) {
            if (p->goals.contains(goal.id))
                counts[goal.kind] += 1;
        }
    }
    return counts;
}

OverviewCounter::Result OverviewCounter::count(
    const std::shared_ptr<const Catalog>& catalog, const Progress& progress)
{
    static const Catalog kEmpty;
    static const OrderedMap<GoalMark> kNoMarks;
    const Catalog& cat = catalog ? *catalog : kEmpty;
    // Catalogs are compared by pointer. Holding m_catalog keeps the old one alive, so a new
    // catalog cannot take over its address and pass for it.
    if (catalog != m_catalog) {
        m_catalog = catalog;
        // A fresh entry holds no marks: it matches only a story without any.
        m_counted = QList<Counted>(cat.stories().size());
        m_kinds.clear();
        for (const Story& story : cat.stories()) {
            for (const Goal& goal : story.goals) {
                if (!m_kinds.contains(goal.kind))
                    m_kinds.append(goal.kind);
            }
        }
        // The kept deck records point into the previous catalog, so they must be rebuilt even when
        // the cards are the same.
        m_decksCounted = false;
    }

    QList<StoryStats> stories;
    stories.reserve(cat.stories().size());
    QList<int> kindCounts(m_kinds.size(), 0);
    QList<int> kindOrder;
    for (qsizetype i = 0; i < cat.stories().size(); ++i) {
        const Story& story = cat.stories().at(i);
        const StoryProgress* p = progress.peek(story.id);
        const OrderedMap<GoalMark>& marks = p ? p->goals : kNoMarks;
        Counted& counted = m_counted[i];
        if (!(counted.goals == marks)) {
            const StoryStats fresh(story, p);
            counted.goals = marks;
            counted.goalsDone = fresh.goalsDone;
            counted.achievementsDone = fresh.achievementsDone;
            counted.romanceDone = fresh.romanceDone;
            counted.kindsDone.clear();
            for (const Goal& goal : story.goals) {
                if (marks.contains(goal.id))
                    counted.kindsDone.append(static_cast<int>(m_kinds.indexOf(goal.kind)));
            }
        }
        // The null progress skips the counting, and the kept counts are filled in instead. Slots,
        // favorite and last opening are read anew on each call, because comparing the marks does
        // not reveal a change in them.
        StoryStats& s = stories.emplace_back(story, nullptr);
        s.goalsDone = counted.goalsDone;
        s.achievementsDone = counted.achievementsDone;
        s.romanceDone = counted.romanceDone;
        if (p) {
            s.slotCount = static_cast<int>(p->slots.size());
            s.favorite = p->favorite;
            s.lastOpened = p->lastOpened;
        }
        for (int kind : std::as_const(counted.kindsDone)) {
            // The first hit of a kind fixes its place, as in goalKindCounts: kinds 2, 0, 2 give
            // the order 2, 0 with counts 2 and 1.
            if (kindCounts[kind]++ == 0)
                kindOrder.append(kind);
        }
    }

    // The flag is needed because an empty m_cards equals an empty progress.cards before any deck
    // has been counted.
    if (!m_decksCounted || !(m_cards == progress.cards)) {
        m_decks.clear();
        m_decks.reserve(cat.decks().size());
        for (const Deck& deck : cat.decks())
            m_decks.emplace_back(deck, progress.cards);
        m_cards = progress.cards;
        m_decksCounted = true;
    }

    OrderedMap<int> kinds;
    for (int kind : std::as_const(kindOrder))
        kinds.insert(m_kinds.at(kind), kindCounts.at(kind));
    return { Overview(std::move(stories), m_decks), std::move(kinds) };
}

QString percentText(double x, bool tenths)
{
    if (x <= 0)
        return QStringLiteral("0%");
    if (x >= 1)
        return QStringLiteral("100%");
    if (tenths) {
        // 0.375 becomes 375 tenths and reads "37.5%"; 0.0004 floors to 0 and is raised to "0.1%".
        double v = std::floor(x * 100 * 10) / 10;
        v = std::clamp(v, 0.1, 99.9);
        return QString::number(v, 'f', 1) + QLatin1Char('%');
    }
    auto n = static_cast<int>(std::floor(x * 100));
    // 0.996 is cut to "99%"; 0.004 floors to 0 and is raised to "1%".
    n = std::clamp(n, 1, 99);
    return QString::number(n) + QLatin1Char('%');
}

} // namespace kivelle
