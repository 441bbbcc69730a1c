// The decks page, the deck detail and the stats page compute their figures
// anew on every change of progress or catalog: their time on the generated
// catalog of 1,000 stories and 200 decks of 40 cards, with every goal marked
// and every card owned.
#include "catalog/catalog_repository.h"
#include "features/decks/deck_detail_model.h"
#include "features/decks/decks_model.h"
#include "features/decks/decks_state.h"
#include "features/stats/stats_model.h"
#include "generated_data.h"
#include "progress/progress_store.h"
#include "progress/stats.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <QCoroTask>

#include <memory>

using namespace kivelle;

namespace {

// The stores of a run on the generated data directory.
struct Stores {
    Stores()
        : repo(dir.path())
        , progress(dir.path())
    {
        if (!bench::writeDataDirectory(dir.path()))
            qFatal("the data directory was not written");
        progress.setWriteDelay(std::chrono::hours(1));
        QCoro::waitFor(repo.load());
        QCoro::waitFor(progress.load());
        if (repo.catalog()->decks().size() != bench::kDecks)
            qFatal("the generated catalog was not loaded");
    }

    QTemporaryDir dir;
    CatalogRepository repo;
    ProgressStore progress;
};

Stores& stores()
{
    static Stores s;
    return s;
}

// Reads every role of every row, as the views do when they are made.
void readAll(const QAbstractItemModel& model)
{
    const QList<int> roles = model.roleNames().keys();
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        for (int role : roles)
            benchmark::DoNotOptimize(index.data(role));
    }
}

// The decks page's model on the stores, with its own filters.
struct DecksPage {
    DecksPage()
    {
        model.setRepo(&stores().repo);
        model.setProgress(&stores().progress);
        model.setFilters(&filters);
    }
    DecksState filters;
    DecksModel model;
};

// The stats page's model on the stores.
struct StatsPage {
    StatsPage()
    {
        model.setRepo(&stores().repo);
        model.setProgress(&stores().progress);
    }
    StatsModel model;
};

// A change of progress: one goal of one story ticked, or unticked again.
void tickOneGoal()
{
    const Story& story = stores().repo.catalog()->stories().at(500);
    stores().progress.toggleGoal(story.id, story.goals.at(0).id);
}

// The decks page on a change: the figures of all 200 decks and the totals.
void decksFigures(benchmark::State& state)
{
    DecksPage page;
    for (auto _ : state)
        page.model.refresh();
    state.counters["decks"] = page.model.decks()->count();
}
BENCHMARK(decksFigures)->Unit(benchmark::kMicrosecond);

// The same, with every row's texts and fan read (the grid's first fill).
void decksFiguresAndRows(benchmark::State& state)
{
    DecksPage page;
    for (auto _ : state) {
        page.model.refresh();
        readAll(*page.model.decks());
    }
}
BENCHMARK(decksFiguresAndRows)->Unit(benchmark::kMicrosecond);

// A filter pill clicked: the shown decks change and the grid is reset.
void decksFilterChange(benchmark::State& state)
{
    DecksPage page;
    for (auto _ : state)
        page.filters.pickOwn(DecksState::Own::Complete); // toggles between complete and all
}
BENCHMARK(decksFilterChange)->Unit(benchmark::kMicrosecond);

// The deck detail on a change: one deck of 40 cards, its figures and cards.
void deckDetailFigures(benchmark::State& state)
{
    DeckDetailModel model;
    model.setRepo(&stores().repo);
    model.setProgress(&stores().progress);
    model.setDeckId(stores().repo.catalog()->decks().at(100).id);
    for (auto _ : state) {
        model.refresh();
        readAll(*model.cards());
    }
}
BENCHMARK(deckDetailFigures)->Unit(benchmark::kMicrosecond);

// The figures of the whole catalog counted from scratch: every story's marks
// and every deck's cards, and the sums.
void overviewFromScratch(benchmark::State& state)
{
    const Catalog& catalog = *stores().repo.catalog();
    const Progress& progress = stores().progress.progress();
    for (auto _ : state) {
        const Overview overview(catalog, progress);
        benchmark::DoNotOptimize(overview.done());
    }
}
BENCHMARK(overviewFromScratch)->Unit(benchmark::kMicrosecond);

// The stats page on its first count: the overview, the tiles, the
// almost-done chips and the 1,000 started stories in their order.
void statsFiguresFirst(benchmark::State& state)
{
    stores();
    for (auto _ : state) {
        StatsPage page;
        page.model.refresh();
    }
}
BENCHMARK(statsFiguresFirst)->Unit(benchmark::kMicrosecond);

// The same on a change: one goal ticked or unticked, then the figures again.
void statsFigures(benchmark::State& state)
{
    StatsPage page;
    page.model.refresh();
    for (auto _ : state) {
        tickOneGoal();
        page.model.refresh();
    }
    state.counters["stories"] = page.model.started()->rowCount();
}
BENCHMARK(statsFigures)->Unit(benchmark::kMicrosecond);

// The same, with every bar's texts read (the list's first fill).
void statsFiguresAndRows(benchmark::State& state)
{
    StatsPage page;
    for (auto _ : state) {
        tickOneGoal();
        page.model.refresh();
        readAll(*page.model.tiles());
        readAll(*page.model.almostDone());
        readAll(*page.model.started());
    }
}
BENCHMARK(statsFiguresAndRows)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
