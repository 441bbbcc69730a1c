#pragma once

#include "progress/stats.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace kivelle {

// The personal-status filter, in the order of its pills.
enum class Mine { all, inProgress, notStarted, done, favorite };
constexpr int kMineCount = 5;
// The release filter; `all` has no pill of its own.
enum class ReleaseFilter { all, ongoing, completed };
// The sort orders, in the order of the sort menu.
enum class Sort { number, progress, recent, title };
constexpr int kSortCount = 4;

// What the library shows: the query as typed, the two filters and the order.
struct LibraryFilter {
    QString query;
    Mine mine = Mine::all;
    ReleaseFilter release = ReleaseFilter::all;
    Sort sort = Sort::number;

    // A query of only spaces counts: it is not empty as typed.
    bool active() const { return !query.isEmpty() || mine != Mine::all || release != ReleaseFilter::all; }
};

// The normalised text a story is searched in: title, number, writers and the
// names of its romance lines, joined with spaces.
QString storySearchText(const Story& story);

// The query split into normalised words; a story matches when its search text
// holds every word, anywhere and in any order.
class QueryWords {
public:
    explicit QueryWords(const QString& query);
    bool isEmpty() const { return m_words.isEmpty(); }
    bool matches(const Story& story) const;
    bool matchesText(const QString& searchText) const;

private:
    QStringList m_words;
};

bool passesMine(const StoryStats& stats, Mine mine);
bool passesRelease(const Story& story, ReleaseFilter release);

// -1, 0 or 1 as `a` was opened before, at the same time as, or after `b`;
// never opened counts as the earliest moment of all.
int compareOpened(const std::optional<Timestamp>& a, const std::optional<Timestamp>& b);

// Sorts by the order's key; ties, and only ties, go by story number.
void sortStories(QList<const StoryStats*>& stories, Sort sort);

constexpr int kRecentLimit = 6;
// The opened stories, most recently opened first, at most six.
QList<const StoryStats*> recentStories(const QList<StoryStats>& stories);

// "1 прохождение", "3 прохождения", "11 прохождений", …
QString plural(int n);
// The card's second line: achievements, romance lines, playthroughs, each
// only when the story has any, joined with " · ".
QString subtitle(const StoryStats& stats);
// "100%" for a finished story, otherwise done/total ("7/20").
QString figure(const StoryStats& stats);
// "Найдено: N" while a filter is active, otherwise "Все истории · N".
QString countLine(bool filterActive, int shown);

// The grid for an available width: ceil(width / 360) columns (1 to 1000),
// 20 between tiles both ways, each tile the cover (673 : 318) plus the text
// allowance of 100 scaled by the text scale.
struct GridLayout {
    int columns = 1;
    qreal tileWidth = 0;
    qreal tileHeight = 0;
    qreal cellWidth = 0; // tile and gap: the column stride
    qreal cellHeight = 0; // the row stride
};
constexpr qreal kGridGap = 20;
constexpr qreal kGridTarget = 360;
constexpr qreal kTextAllowance = 100;
GridLayout gridLayout(qreal width, qreal textScale = 1.0);

// The normalised search text of every story of a catalog, in catalog order.
// It depends on the catalog alone, so it is made once per catalog.
QStringList storySearchTexts(const Catalog& catalog);

// One rebuild of the page: fresh statistics of every story, the stories shown
// in their order, the recent strip and the pill counts. Only the stories'
// figures are built (the page shows nothing of the decks); `done`, `total`
// and `ratio` are the overview's over all stories.
struct LibraryView {
    // `searchTexts`, when given, are storySearchTexts(catalog).
    LibraryView(const Catalog& catalog, const Progress& progress, const LibraryFilter& filter,
        const QStringList* searchTexts = nullptr);
    // The lists point into `stories`.
    LibraryView(const LibraryView&) = delete;
    LibraryView& operator=(const LibraryView&) = delete;

    QList<StoryStats> stories; // catalog order
    int done = 0;
    int total = 0;
    double ratio() const { return total == 0 ? 0.0 : double(done) / total; }

    bool filterActive = false;
    QList<const StoryStats*> shown;
    QList<const StoryStats*> recent; // empty while a filter is active
    std::array<int, kMineCount> mineCounts {}; // each filter alone, over the whole catalog
};

} // namespace kivelle
