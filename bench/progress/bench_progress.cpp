/*
 * Times the progress document on its own synthetic data: a single goal edit, encoding, decoding,
 * the tokenizing part of decoding, time texts and the listing of backups. Most cases put a store
 * on a temporary directory, set its write delay and then fill it, so that the delay is already in
 * force when the edits come. The cases with an argument pass it on as the number of stories, which
 * sets the size of the document. The backups case differs: it lets the writes happen at once and
 * watches the event loop with a timer while it waits.
 */
#include "progress/json_stream.h"
#include "progress/progress_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <QCoroTask>

#include <benchmark/benchmark.h>

using namespace kivelle;

namespace {

// `stories` stories with every one of their 30 goals marked, each in a slot:
// 1,000 make 2.8 MB of indented text, 1,520 make 4.3 MB.
void fill(ProgressStore& store, int stories = 1000)
{
    store.silent([stories](Progress& p) {
        // Read once and shared by all marks, so filling does not spend a clock read on each of the
        // 30,000 marks of 1,000 stories.
        const Timestamp now = Timestamp::now();
        for (int s = 0; s < stories; ++s) {
            StoryProgress& story = p.story(QStringLiteral("story-%1").arg(s));
            // Four digits are the least width, not a limit: story 7 gets slot0007 and story 1519
            // gets slot1519. The slot must be appended before the goals, since each mark takes its
            // id from slots.first(), which needs a list that is not empty.
            story.slots.append(
                Slot(QStringLiteral("slot%1").arg(s, 4, 10, QLatin1Char('0')), QStringLiteral("Слот 1")));
            for (int g = 0; g < 30; ++g)
                story.goals.insert(
                    QStringLiteral("goal-%1").arg(g), GoalMark { now, story.slots.first().id });
        }
    });
}

void toggleGoal(benchmark::State& state)
{
    QTemporaryDir dir;
    ProgressStore store(dir.path());
    // With an hour's delay no write of the store falls due while the edits are timed.
    store.setWriteDelay(std::chrono::hours(1));
    fill(store);
    // Both ids must be among those made by fill(), which numbers stories from 0 to 999 and goals
    // from 0 to 29. The goal starts marked.
    for (auto _ : state)
        store.toggleGoal(QStringLiteral("story-500"), QStringLiteral("goal-7"));
}
BENCHMARK(toggleGoal)->Unit(benchmark::kMicrosecond);

void encodeIndented(benchmark::State& state)
{
    QTemporaryDir dir;
    ProgressStore store(dir.path());
    store.setWriteDelay(std::chrono::hours(1));
    fill(store, int(state.range(0)));
    // An extra encoding outside the loop, made only to report the size, so it does not count
    // towards the time.
    state.counters["bytes"] = double(store.progress().encode(1).size());
    for (auto _ : state)
        benchmark::DoNotOptimize(store.progress().encode(1));
}
BENCHMARK(encodeIndented)->Arg(1000)->Arg(1520)->Unit(benchmark::kMillisecond);

void decode(benchmark::State& state)
{
    QTemporaryDir dir;
    ProgressStore store(dir.path());
    store.setWriteDelay(std::chrono::hours(1));
    fill(store, int(state.range(0)));
    // Encoded once up front; the rounds then read the same bytes again and measure decoding alone.
    const QByteArray bytes = store.progress().encode(1);
    state.counters["bytes"] = double(bytes.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(Progress::decode(bytes));
}
BENCHMARK(decode)->Arg(1000)->Arg(1520)->Unit(benchmark::kMillisecond);

// The share of decoding spent in parsing the JSON text into tokens.
void tokenize(benchmark::State& state)
{
    QTemporaryDir dir;
    ProgressStore store(dir.path());
    store.setWriteDelay(std::chrono::hours(1));
    fill(store, int(state.range(0)));
    const QByteArray bytes = store.progress().encode(1);
    // The reader is a temporary, so each round constructs and destroys one over the same bytes.
    for (auto _ : state)
        benchmark::DoNotOptimize(JsonReader(bytes));
}
BENCHMARK(tokenize)->Arg(1520)->Unit(benchmark::kMillisecond);

void parseAndFormatTime(benchmark::State& state)
{
    // The text must be one that parseTime accepts, as its result is dereferenced without a check.
    const QString text = QStringLiteral("2024-05-01T09:30:07.045123");
    for (auto _ : state)
        benchmark::DoNotOptimize(formatTime(*parseTime(text)));
}
BENCHMARK(parseAndFormatTime)->Unit(benchmark::kMicrosecond);

void formatLocalTime(benchmark::State& state)
{
    // Parsed before the loop, so only the formatting is timed; the gap to parseAndFormatTime is
    // roughly the cost of parsing.
    const Timestamp time = *parseTime(QStringLiteral("2024-05-01T09:30:07.045123"));
    for (auto _ : state)
        benchmark::DoNotOptimize(formatTime(time));
}
BENCHMARK(formatLocalTime)->Unit(benchmark::kMicrosecond);

// The backups list with both groups full: 28 copies of a 4.3 MB document.
// The list is read on a worker; the UI thread only waits. Reports the time to
// the list and the longest the event loop went without turning meanwhile.
void listBackups(benchmark::State& state)
{
    QTemporaryDir dir;
    ProgressStore store(dir.path());
    store.setWriteDelay(std::chrono::milliseconds(0));
    fill(store, 1520);
    // Waits for the filled document to be written before the first backup is asked for.
    QCoro::waitFor(store.flush());
    // Each round adds one copy to either group, so the 28 copies come from 14 rounds.
    for (int i = 0; i < ProgressStore::kBackupsPerGroup; ++i) {
        QCoro::waitFor(store.backup(QStringLiteral("manual")));
        QCoro::waitFor(store.backup(QStringLiteral("before-import")));
    }
    qint64 longestStall = 0;
    QElapsedTimer sinceTick;
    QTimer ticks;
    ticks.setInterval(1);
    // waitFor runs an event loop on this thread, which lets the timer fire while the list is
    // awaited. If something blocks the thread for 30 ms, the next tick sees a gap of at least 30
    // ms. The maximum is kept over all rounds.
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        longestStall = std::max(longestStall, sinceTick.nsecsElapsed());
        sinceTick.restart();
    });
    qsizetype listed = 0;
    for (auto _ : state) {
        // Restarted every round, so that the time between two rounds is not taken for a stall.
        sinceTick.start();
        ticks.start();
        listed = QCoro::waitFor(store.listBackups()).size();
        ticks.stop();
    }
    state.counters["backups"] = double(listed);
    // Nanoseconds to milliseconds: 4,500,000 becomes 4.5.
    state.counters["longest_ui_stall_ms"] = double(longestStall) / 1e6;
}
// Wall time is what counts here, because the CPU time of the waiting thread would leave out the
// worker's reading.
BENCHMARK(listBackups)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // the store's write timer needs it
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
