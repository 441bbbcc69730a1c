#include "progress/stats.h"

#include <algorithm>
#include <cmath>

namespace kivelle {

int pairsNeeded(const Story& story)
{
    return static_cast<int>(std::min<qsizetype>(story.romances.size(), 3));
}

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
    return !deck->cards.isEmpty() && owned == deck->cards.size();
}

Overview::Overview(const Catalog& catalog, const Progress& progress)
{
    stories.reserve(catalog.stories().size());
    for (const Story& story : catalog.stories()) {
        const StoryStats& s = stories.emplace_back(story, progress.peek(story.id));
        m_total += s.total();
        m_done += s.done();
        const MyStatus status = s.status();
        m_storiesDone += status == MyStatus::done;
        m_storiesStarted += status != MyStatus::notStarted;
        m_achievementsTotal += static_cast<int>(story.achievements.size());
        m_achievementsDone += s.achievementsDone;
        m_romanceTotal += static_cast<int>(story.romances.size());
        m_romanceDone += s.romanceDone;
    }
    decks.reserve(catalog.decks().size());
    for (const Deck& deck : catalog.decks()) {
        const DeckStats& d = decks.emplace_back(deck, progress.cards);
        m_cardsTotal += static_cast<int>(deck.cards.size());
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

QString percentText(double x, bool tenths)
{
    if (x <= 0)
        return QStringLiteral("0%");
    if (x >= 1)
        return QStringLiteral("100%");
    if (tenths) {
        double v = std::floor(x * 100 * 10) / 10;
        v = std::clamp(v, 0.1, 99.9);
        return QString::number(v, 'f', 1) + QLatin1Char('%');
    }
    auto n = static_cast<int>(std::floor(x * 100));
    n = std::clamp(n, 1, 99);
    return QString::number(n) + QLatin1Char('%');
}

} // namespace kivelle
