/*
 * Decides which stories the library shows and in what order, and works out the card texts and the
 * grid sizes. LibraryView ties the rules together: it computes the statistics of every story,
 * counts them for the pills, tests each against the filters and the query, and sorts what is left.
 * Queries and search texts both go through normalize(), so a plain substring search can match
 * them. The resulting lists point into the view's own statistics, which therefore must not be
 * changed once the lists are made.
 */
#include "features/library/library_rules.h"

#include "features/search/search_catalog.h"
#include "ui/theme.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>

namespace kivelle {

QString storySearchText(const Story& story)
{
    QString text = story.title;
    text += QLatin1Char(' ');
    text += QString::number(story.number);
    // The space before each part keeps a query word from matching across two of them, such as the
    // end of one writer's name and the start of the next.
    for (const QString& writer : story.writers) {
        text += QLatin1Char(' ');
        text += writer;
    }
    for (const Romance& romance : story.romances) {
        text += QLatin1Char(' ');
        text += romance.name;
    }
    return normalize(text);
}

QueryWords::QueryWords(const QString& query)
{
    const QString normalized = normalize(query);
    // Leaves the word list empty, which matches every story.
    if (normalized.isEmpty())
        return;
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    // A leading or trailing space would otherwise yield an empty word, which every text contains
    // but which would make isEmpty() false.
    m_words = normalized.split(spaces, Qt::SkipEmptyParts);
}

bool QueryWords::matchesText(const QString& searchText) const
{
    return std::all_of(
        m_words.cbegin(), m_words.cend(), [&](const QString& word) { return searchText.contains(word); });
}

bool QueryWords::matches(const Story& story) const
{
    // The check for no words comes first to spare building the search text; the result would be
    // the same, as all_of() is true for an empty list.
    return m_words.isEmpty() || matchesText(storySearchText(story));
}

bool passesMine(const StoryStats& stats, Mine mine)
{
    switch (mine) {
    case Mine::all:
        return true;
    case Mine::inProgress:
        return stats.status() == MyStatus::inProgress;
    case Mine::notStarted:
        return stats.status() == MyStatus::notStarted;
    case Mine::done:
        return stats.status() == MyStatus::done;
    case Mine::favorite:
        return stats.favorite;
    }
    return true;
}

bool passesRelease(const Story& story, ReleaseFilter release)
{
    switch (release) {
    case ReleaseFilter::all:
        return true;
    case ReleaseFilter::ongoing:
        return story.status == StoryStatus::ongoing;
    case ReleaseFilter::completed:
        return story.status == StoryStatus::completed;
    }
    return true;
}

namespace {

// Reduces a 64-bit difference to its sign, because cutting it down to int could change the sign.
int sign(qint64 v)
{
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

// Milliseconds since the epoch; local times go through the time zone.
qint64 epochMs(const Timestamp& t)
{
    return t.toDateTime().toMSecsSinceEpoch();
}

} // namespace

int compareOpened(const std::optional<Timestamp>& a, const std::optional<Timestamp>& b)
{
    // Subtracts presence as 0 or 1: only `a` opened gives 1, only `b` gives -1, neither gives 0.
    if (!a || !b)
        return int(bool(a)) - int(bool(b));
    if (a->utc == b->utc) {
        // The same kind of clock: the fields compare as written.
        if (a->date != b->date)
            return a->date < b->date ? -1 : 1;
        if (a->time != b->time)
            return a->time < b->time ? -1 : 1;
        return sign(a->micros - b->micros);
    }
    // One time is UTC and the other local, so their fields cannot be compared directly. Both go to
    // epoch milliseconds, and the microseconds decide only when those are equal.
    const int byMs = sign(epochMs(*a) - epochMs(*b));
    return byMs != 0 ? byMs : sign(a->micros - b->micros);
}

void sortStories(QList<const StoryStats*>& stories, Sort sort)
{
    auto byNumber
        = [](const StoryStats* a, const StoryStats* b) { return a->story->number < b->story->number; };
    switch (sort) {
    case Sort::number:
        std::stable_sort(stories.begin(), stories.end(), byNumber);
        return;
    // The ratio is computed once per story up front, as the comparison runs many times during the
    // sort. Higher ratios come first.
    case Sort::progress: {
        struct Keyed {
            double ratio;
            const StoryStats* stats;
        };
        std::vector<Keyed> keyed;
        keyed.reserve(stories.size());
        for (const StoryStats* s : stories)
            keyed.push_back({ s->ratio(), s });
        std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
            if (a.ratio != b.ratio)
                return a.ratio > b.ratio;
            return a.stats->story->number < b.stats->story->number;
        });
        // Writes the order back in place; keyed holds each pointer of the list once, so the sizes
        // agree.
        for (qsizetype i = 0; i < stories.size(); ++i)
            stories[i] = keyed[size_t(i)].stats;
        return;
    }
    case Sort::recent:
        std::stable_sort(stories.begin(), stories.end(), [](const StoryStats* a, const StoryStats* b) {
            const int c = compareOpened(a->lastOpened, b->lastOpened);
            // A positive result means `a` was opened later, so it goes first. Stories never opened
            // compare as earliest and end up last.
            if (c != 0)
                return c > 0;
            return a->story->number < b->story->number;
        });
        return;
    // As with progress, the key is made once per story, here the normalised title.
    case Sort::title: {
        struct Keyed {
            QString title;
            const StoryStats* stats;
        };
        std::vector<Keyed> keyed;
        keyed.reserve(stories.size());
        for (const StoryStats* s : stories)
            keyed.push_back({ normalize(s->story->title), s });
        std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
            // Compares by character codes and not by the rules of a locale; normalize() has
            // already been applied to both titles.
            const int c = QString::compare(a.title, b.title, Qt::CaseSensitive);
            if (c != 0)
                return c < 0;
            return a.stats->story->number < b.stats->story->number;
        });
        for (qsizetype i = 0; i < stories.size(); ++i)
            stories[i] = keyed[size_t(i)].stats;
        return;
    }
    }
}

QList<const StoryStats*> recentStories(const QList<StoryStats>& stories)
{
    QList<const StoryStats*> opened;
    // Must iterate by reference: the addresses of the elements are kept, so the caller's list has
    // to outlive the result unchanged.
    for (const StoryStats& s : stories) {
        if (s.lastOpened)
            opened.append(&s);
    }
    sortStories(opened, Sort::recent);
    // Without this check resize() would pad a shorter list with null pointers.
    if (opened.size() > kRecentLimit)
        opened.resize(kRecentLimit);
    return opened;
}

QString plural(int n)
{
    // The last two digits are tested first, because 11 to 14 break the rule of the last digit: 11
    // gives "прохождений" although it ends in 1, while 21 gives "прохождение" and 22
    // "прохождения".
    const int mod100 = n % 100;
    const int mod10 = n % 10;
    QString noun;
    if (mod100 >= 11 && mod100 <= 14)
        noun = QStringLiteral("прохождений");
    else if (mod10 == 1)
        noun = QStringLiteral("прохождение");
    else if (mod10 >= 2 && mod10 <= 4)
        noun = QStringLiteral("прохождения");
    else
        noun = QStringLiteral("прохождений");
    return QString::number(n) + QLatin1Char(' ') + noun;
}

QString subtitle(const StoryStats& stats)
{
    QStringList pieces;
    const Story& story = *stats.story;
    if (!story.achievements.isEmpty())
        pieces << QStringLiteral("ачивки %1/%2").arg(stats.achievementsDone).arg(story.achievements.size());
    if (!story.romances.isEmpty())
        pieces << QStringLiteral("ЛЛ %1/%2").arg(stats.romanceDone).arg(story.romances.size());
    if (stats.slotCount > 0)
        pieces << plural(stats.slotCount);
    return pieces.join(QStringLiteral(" · "));
}

QString figure(const StoryStats& stats)
{
    // The status alone decides here; done() and total() are not consulted.
    if (stats.status() == MyStatus::done)
        return QStringLiteral("100%");
    return QStringLiteral("%1/%2").arg(stats.done()).arg(stats.total());
}

QString countLine(bool filterActive, int shown)
{
    return (filterActive ? QStringLiteral("Найдено: ") : QStringLiteral("Все истории · "))
        + QString::number(shown);
}

// For width 1000 and scale 1: 1000 / 360 rounds up to 3 columns, two gaps leave 960, so a tile is
// 320 wide and about 251 high, and the strides are 340 and about 271.
GridLayout gridLayout(qreal width, qreal textScale)
{
    GridLayout g;
    const qreal w = std::max<qreal>(width, 0);
    // Rounding up makes 360 one column but 361 two, so below the upper limit tiles shrink and
    // never exceed the target width. The lower limit of 1 prevents a division by zero at width 0.
    g.columns = std::clamp(int(std::ceil(w / kGridTarget)), 1, 1000);
    g.tileWidth = std::max<qreal>((w - kGridGap * (g.columns - 1)) / g.columns, 0);
    g.tileHeight = g.tileWidth / Theme::kCoverAspect + kTextAllowance * textScale;
    // The stride counts a gap after the last column too: three strides of 340 make 1020, one gap
    // more than the width of 1000.
    g.cellWidth = g.tileWidth + kGridGap;
    g.cellHeight = g.tileHeight + kGridGap;
    return g;
}

QStringList storySearchTexts(const Catalog& catalog)
{
    QStringList texts;
    texts.reserve(catalog.stories().size());
    // The order must stay that of the catalog, since LibraryView pairs texts and stories by index.
    for (const Story& story : catalog.stories())
        texts.append(storySearchText(story));
    return texts;
}

LibraryView::LibraryView(const Catalog& catalog, const Progress& progress, const LibraryFilter& filter,
    const QStringList* searchTexts)
    : filterActive(filter.active())
{
    const QList<Story>& all = catalog.stories();
    stories.reserve(all.size());
    // Filled completely before the next loop takes addresses of its elements, as an append that
    // reallocates would leave them dangling.
    for (const Story& story : all)
        stories.append(StoryStats(story, progress.peek(story.id)));

    const QueryWords words(filter.query);
    // A list of another length cannot be paired by index; it is ignored, and each story's text is
    // then built on the spot.
    const bool texts = searchTexts && searchTexts->size() == stories.size();
    shown.reserve(stories.size());
    for (qsizetype i = 0; i < stories.size(); ++i) {
        const StoryStats& s = stories.at(i);
        // Totals and pill counts are taken before the filters can skip the story. A comparison
        // adds 1 or 0, and a favorite is counted under its status as well.
        done += s.done();
        total += s.total();
        const MyStatus status = s.status();
        mineCounts[size_t(Mine::all)] += 1;
        mineCounts[size_t(Mine::inProgress)] += status == MyStatus::inProgress;
        mineCounts[size_t(Mine::notStarted)] += status == MyStatus::notStarted;
        mineCounts[size_t(Mine::done)] += status == MyStatus::done;
        mineCounts[size_t(Mine::favorite)] += s.favorite;
        if (!passesMine(s, filter.mine) || !passesRelease(*s.story, filter.release))
            continue;
        // A query of only spaces has no words and drops nothing here, although filterActive is
        // true for it and the recent strip stays empty.
        if (!words.isEmpty() && !(texts ? words.matchesText(searchTexts->at(i)) : words.matches(*s.story)))
            continue;
        shown.append(&s);
    }
    sortStories(shown, filter.sort);
    // The sort order is not part of filterActive, so changing it keeps the strip.
    if (!filterActive)
        recent = recentStories(stories);
}

} // namespace kivelle
