// Figures for the stats page's chart and the spreadsheet export on the large
// generated catalog with full progress (bench/support): 1,000 stories with
// every goal marked, 8,000 owned cards.

#include "catalog/catalog.h"
#include "generated_data.h"
#include "progress/monthly_progress.h"
#include "progress/progress.h"
#include "progress/progress_csv.h"

#include <benchmark/benchmark.h>

using namespace kivelle;

namespace {

// The full progress with its marks spread over the last three years, one
// in fifty undated, as a long-kept diary has them.
Progress spreadProgress()
{
    Progress p = bench::fullProgress();
    const QDate start = QDate::currentDate().addMonths(-36);
    int n = 0;
    const auto spread = [&](Timestamp& at) {
        ++n;
        at = n % 50 == 0 ? Timestamp { QDate(2000, 1, 1), QTime(0, 0), 0, false }
                         : Timestamp { start.addDays(n % 1095), QTime(n % 24, n % 60), 0, false };
    };
    for (const QString& id : p.stories.keys()) {
        StoryProgress& story = *p.stories.find(id);
        for (const QString& goal : story.goals.keys())
            spread(story.goals.find(goal)->at);
    }
    for (const QString& id : p.cards.keys())
        spread(*p.cards.find(id));
    return p;
}

void monthlySeries(benchmark::State& state)
{
    const Catalog& catalog = *bench::catalog();
    const Progress p = spreadProgress();
    const QDate today = QDate::currentDate();
    for (auto _ : state)
        benchmark::DoNotOptimize(monthlyProgress(catalog, p, today));
}
BENCHMARK(monthlySeries)->Unit(benchmark::kMillisecond);

void spreadsheet(benchmark::State& state)
{
    const Catalog& catalog = *bench::catalog();
    const Progress p = spreadProgress();
    qint64 size = 0;
    for (auto _ : state) {
        const QByteArray bytes = progressCsv(catalog, p, u';');
        size = bytes.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["MiB"] = size / 1048576.0;
}
BENCHMARK(spreadsheet)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
