#include "features/library/library_models.h"
#include "features/library/library_rules.h"
#include "features/library/library_state.h"
#include "generated_data.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace kivelle;

namespace {

// The rebuild behind one keystroke in the search field, on 1,000 stories
// with full progress: fresh statistics, matching, sorting, pill counts and
// the grid model's update. Two texts alternate so that every round changes
// the query.
void keystroke(benchmark::State& state, Sort sort, const QString& a, const QString& b)
{
    const std::shared_ptr<const Catalog> catalog = bench::catalog();
    const Progress progress = bench::fullProgress();
    LibraryState library;
    library.chooseSort(int(sort));
    LibraryPageModel model;
    model.setState(&library);
    model.setSources([&] { return catalog; }, [&] { return &progress; });
    bool flip = false;
    for (auto _ : state) {
        library.setQuery(flip ? a : b);
        flip = !flip;
        benchmark::DoNotOptimize(model.stories()->count());
    }
}

void keystrokeByNumber(benchmark::State& state)
{
    keystroke(state, Sort::number, QStringLiteral("ист"), QStringLiteral("исто"));
}
BENCHMARK(keystrokeByNumber)->Unit(benchmark::kMillisecond);

void keystrokeByTitle(benchmark::State& state)
{
    keystroke(state, Sort::title, QStringLiteral("ист"), QStringLiteral("исто"));
}
BENCHMARK(keystrokeByTitle)->Unit(benchmark::kMillisecond);

void keystrokeFirstLetter(benchmark::State& state)
{
    keystroke(state, Sort::recent, QString(), QStringLiteral("1"));
}
BENCHMARK(keystrokeFirstLetter)->Unit(benchmark::kMillisecond);

// The rebuild alone, without a model: statistics, match, sort and counts.
void libraryView(benchmark::State& state)
{
    const std::shared_ptr<const Catalog> catalog = bench::catalog();
    const Progress progress = bench::fullProgress();
    const LibraryFilter filter { QStringLiteral("ист 1"), Mine::all, ReleaseFilter::all, Sort::progress };
    for (auto _ : state) {
        LibraryView view(*catalog, progress, filter);
        benchmark::DoNotOptimize(view.shown.size());
    }
}
BENCHMARK(libraryView)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
