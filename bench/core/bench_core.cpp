// Figures for the core on the large generated catalog with full progress
// (bench/support).

#include "catalog/catalog.h"
#include "generated_data.h"
#include "progress/progress.h"
#include "progress/progress_store.h"
#include "progress/stats.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace kivelle;

namespace {

using bench::catalogBytes;
using bench::fullProgress;

// Times parsing, statistics, a goal edit, encoding and decoding on generated data. Each benchmark
// prepares its input before its state loop, so only the loop body is timed. The BENCHMARK lines
// register the functions during static initialisation, before main runs those the command line
// selects.
const Catalog& catalog()
{
    return *bench::catalog();
}

void readCatalog(benchmark::State& state)
{
    const QByteArray& bytes = catalogBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(Catalog::parse(bytes));
    // The floating-point divisor keeps the fraction: 1,572,864 bytes give 1.5.
    state.counters["MiB"] = bytes.size() / 1048576.0;
}
BENCHMARK(readCatalog)->Unit(benchmark::kMillisecond);

void overview(benchmark::State& state)
{
    const Progress p = fullProgress();
    for (auto _ : state) {
        // Built anew each round, so its construction is timed along with the two reads.
        Overview o(catalog(), p);
        benchmark::DoNotOptimize(o.ratio());
        benchmark::DoNotOptimize(o.almostDone());
    }
}
BENCHMARK(overview)->Unit(benchmark::kMillisecond);

void toggleGoal(benchmark::State& state)
{
    QTemporaryDir dir;
    // Declared after dir, so it is destroyed first, while its folder still exists.
    ProgressStore store(dir.path());
    store.setWriteDelay(std::chrono::hours(1)); // measure the edit, not the write
    store.silent([](Progress& p) { p = fullProgress(); });
    // Index 500 needs at least 501 stories, and that story at least one goal; the generated
    // catalog has 1,000 stories.
    const QString storyId = catalog().stories()[500].id;
    const QString goalId = catalog().stories()[500].goals[0].id;
    for (auto _ : state)
        store.toggleGoal(storyId, goalId);
}
BENCHMARK(toggleGoal)->Unit(benchmark::kMicrosecond);

void encodeProgress(benchmark::State& state)
{
    const Progress p = fullProgress();
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArray bytes = p.encode(1);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["MiB"] = size / 1048576.0;
}
BENCHMARK(encodeProgress)->Unit(benchmark::kMillisecond);

void decodeProgress(benchmark::State& state)
{
    const QByteArray bytes = fullProgress().encode(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(Progress::decode(bytes));
}
BENCHMARK(decodeProgress)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Lives until main returns, so Qt code in the benchmarks has an application object throughout.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
