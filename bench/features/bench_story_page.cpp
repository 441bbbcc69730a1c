#include "features/story/story_page_model.h"
#include "generated_data.h"
#include "progress/progress_store.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace kivelle;

namespace {

// The store holds the full progress of the large catalog (every goal marked,
// three playthroughs per story); writes are held back.
struct FullStore {
    FullStore()
        : store(dir.path())
    {
        store.setWriteDelay(std::chrono::hours(1));
        store.silent([](Progress& p) { p = bench::fullProgress(); });
    }
    QTemporaryDir dir;
    ProgressStore store;
};

QString storyId()
{
    return bench::catalog()->stories().at(bench::kStories / 2).id;
}

// Opening a story page: the model computes everything for the story.
void openPage(benchmark::State& state)
{
    FullStore full;
    for (auto _ : state) {
        StoryPageModel model;
        model.setSources([] { return bench::catalog(); });
        model.setProgress(&full.store);
        model.setStoryId(storyId());
        benchmark::DoNotOptimize(model.hero());
    }
}
BENCHMARK(openPage)->Unit(benchmark::kMicrosecond);

// One keystroke in a slot's notes: the silent update of the store and the
// page's recomputation that follows it (the write itself is off the UI thread).
void typeNote(benchmark::State& state)
{
    FullStore full;
    state.counters["progressBytes"] = double(full.store.progress().encode(1).size());
    StoryPageModel model;
    model.setSources([] { return bench::catalog(); });
    model.setProgress(&full.store);
    model.setStoryId(storyId());
    const QString slot = model.slots()->value(0, QStringLiteral("slotId")).toString();
    QString text;
    for (auto _ : state) {
        text += QLatin1Char('x');
        model.typeNote(slot, text);
    }
}
BENCHMARK(typeNote)->Unit(benchmark::kMicrosecond);

// A click on a goal: an undoable edit and the recomputation.
void toggleGoal(benchmark::State& state)
{
    FullStore full;
    StoryPageModel model;
    model.setSources([] { return bench::catalog(); });
    model.setProgress(&full.store);
    model.setStoryId(storyId());
    const QString goal = model.goals()->value(0, QStringLiteral("goalId")).toString();
    for (auto _ : state)
        model.toggleGoal(goal);
}
BENCHMARK(toggleGoal)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
