// Hostile catalog releases through the real update path: a release server on
// loopback (on its own thread), the update service's catalog check with
// download, extraction, validation and, for a catalog that is accepted, the
// swap, the diff, the badge reset and the recompute of the library and stats
// pages. For each case it reports the outcome; the longest the UI thread went
// without running a 1 ms timer (max_stall_ms; stall_busy_ms is how much of
// that gap the UI thread itself ran, the rest went to other threads of a busy
// machine); the peak resident memory during the check (peak_MiB, VmHWM;
// growth_MiB is that peak over the resident memory before it); and the size
// of the catalog.json offered (json_MiB). Run one case per process
// (--benchmark_filter) for a peak that no earlier case has raised.

#include "hostile_catalogs.h"
#include "loopback_server.h"
#include "process_memory.h"
#include "service_fixture.h"

#include "app/errors.h"
#include "catalog/catalog_repository.h"
#include "features/library/library_rules.h"
#include "progress/progress_store.h"
#include "publishing/release_publishing.h"
#include "updates/update_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <QCoroTask>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <functional>

using namespace kivelle;
using namespace std::chrono_literals;

namespace {

// The longest gap between two ticks of a 1 ms timer on the thread it lives on.
class StallMeter {
public:
    StallMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1ms);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    }
    void start()
    {
        m_longest = 0;
        m_longestBusy = 0;
        m_clock.start();
        m_busySince = threadCpuNs();
        m_timer.start();
    }
    void stop()
    {
        m_timer.stop();
        tick();
    }
    double longestMs() const { return m_longest / 1e6; }
    // How long the thread itself ran during that longest gap; the rest of it
    // the system gave to other threads.
    double longestBusyMs() const { return m_longestBusy / 1e6; }

private:
    static qint64 threadCpuNs()
    {
        timespec now {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    }
    void tick()
    {
        const qint64 gap = m_clock.nsecsElapsed();
        const qint64 busy = threadCpuNs();
        if (gap > m_longest) {
            m_longest = gap;
            m_longestBusy = busy - m_busySince;
        }
        m_clock.restart();
        m_busySince = busy;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
    qint64 m_longestBusy = 0;
    qint64 m_busySince = 0;
};

QString s_lastCatalogLine;
QtMessageHandler s_previousHandler = nullptr;

void keepCatalogLines(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QStringLiteral("каталог: ")))
        s_lastCatalogLine = message;
    else if (s_previousHandler)
        s_previousHandler(type, context, message);
}

// One catalog release made of `json`, checked by a freshly started program
// whose catalog is the small built-in one.
void checkRelease(benchmark::State& state, const std::function<QByteArray()>& makeJson)
{
    QTemporaryDir dir;
    const ReleaseKeyPair key = generateReleaseKeyPair();

    QThread serverThread;
    serverThread.start();
    QObject context;
    context.moveToThread(&serverThread);
    LoopbackServer* server = nullptr;
    QMetaObject::invokeMethod(
        &context,
        [&] {
            server = new LoopbackServer();
            server->serveTree(dir.filePath(QStringLiteral("tree")));
            server->listen();
        },
        Qt::BlockingQueuedConnection);
    const QString base = server->baseUrl();

    const QList<fixture::StorySpec> installed { { QStringLiteral("s1"), false, {} } };
    const QString builtin = dir.filePath(QStringLiteral("builtin.json"));
    {
        QFile file(builtin);
        file.open(QIODevice::WriteOnly);
        file.write(fixture::catalogJson(QStringLiteral("2024.01"), installed, { QStringLiteral("d1") }));
    }
    const QString data = dir.filePath(QStringLiteral("data"));
    QDir().mkpath(data);
    CatalogRepository repo(data, builtin);
    QCoro::waitFor(repo.load());
    ProgressStore store(data);
    QCoro::waitFor(store.load());
    // What the screens do on the UI thread when the catalog changes: the
    // library page's view and the stats page's overview, made anew.
    QObject::connect(&repo, &CatalogRepository::changed, [&] {
        const LibraryFilter filter { QString(), Mine::all, ReleaseFilter::all, Sort::progress };
        const LibraryView view(*repo.catalog(), store.progress(), filter);
        const Overview overview(*repo.catalog(), store.progress());
        benchmark::DoNotOptimize(view.shown.size());
        benchmark::DoNotOptimize(overview.ratio());
    });

    const auto publish = [&](const QString& version, const QByteArray& json) {
        const QString zip = dir.filePath(QStringLiteral("pkg/catalog-%1.zip").arg(version));
        QDir().mkpath(dir.filePath(QStringLiteral("pkg")));
        fixture::writeZip(zip,
            { { QStringLiteral("catalog.json"), json },
                { QStringLiteral("media/") + fixture::kHostileImage, QByteArray("RIFF-webp") } });
        publishReleaseTree({ QStringLiteral("kivelle-catalog"), version, key.secretKey, base, {}, { zip },
            dir.filePath(QStringLiteral("tree")) });
    };

    const UpdateConfig config = UpdateConfig::fromTexts(base, QStringLiteral("kvp_program"),
        QStringLiteral("kvc_catalog"), QString::fromLatin1(key.publicKey.toHex()), {});
    UpdateClient client(
        QStringLiteral("kivelle/bench"), QString(32, QLatin1Char('1')), config.servers, config.trustedKeys);
    UpdateService service(&repo, &client, &store, config);

    // Warm-up: a release that is not newer, so that the network stack's first
    // use is not counted.
    publish(QStringLiteral("2024.01"), fixture::catalogJson(QStringLiteral("2024.01"), installed, {}));
    QCoro::waitFor(service.checkCatalog());

    double jsonMiB = 0;
    {
        const QByteArray json = makeJson();
        jsonMiB = json.size() / (1024.0 * 1024.0);
        publish(QStringLiteral("2024.02"), json);
    }
    s_lastCatalogLine.clear();
    StallMeter meter;
    for (auto _ : state) {
        resetPeak();
        const qint64 before = statusKiB("VmRSS:");
        meter.start();
        QCoro::waitFor(service.checkCatalog());
        meter.stop();
        const qint64 peak = statusKiB("VmHWM:");
        state.counters["max_stall_ms"] = meter.longestMs();
        state.counters["stall_busy_ms"] = meter.longestBusyMs();
        state.counters["peak_MiB"] = peak / 1024.0;
        state.counters["growth_MiB"] = (peak - before) / 1024.0;
        state.counters["json_MiB"] = jsonMiB;
    }
    if (service.catalogState() == UpdateState::upToDate)
        state.SetLabel(
            QStringLiteral("loaded %1 stories").arg(repo.catalog()->stories().size()).toStdString());
    else
        state.SetLabel(QStringLiteral("refused: %1").arg(s_lastCatalogLine).toStdString());

    QMetaObject::invokeMethod(
        &context, [&] { delete server; }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();
}

void fiftyMegabytes(benchmark::State& state)
{
    checkRelease(state, [] { return fixture::catalogOfSize(QStringLiteral("2024.02"), 50'000'000); });
}
BENCHMARK(fiftyMegabytes)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void nestedTenThousandDeep(benchmark::State& state)
{
    checkRelease(state, [] { return fixture::nestedCatalog(QStringLiteral("2024.02"), 10'000); });
}
BENCHMARK(nestedTenThousandDeep)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void millionTinyStories(benchmark::State& state)
{
    checkRelease(state, [] { return fixture::tinyStoriesCatalog(QStringLiteral("2024.02"), 1'000'000); });
}
BENCHMARK(millionTinyStories)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The heaviest catalogs that are accepted: 2,000 stories of the game's kind
// with 100,000 records in all, and 2,000 tiny stories.
void largestAccepted(benchmark::State& state)
{
    // 2,000 stories of 50 records: a badge, 46 achievements, 2 romance lines.
    checkRelease(state, [] { return fixture::gameLikeCatalog(QStringLiteral("2024.02"), 2000, 46); });
}
BENCHMARK(largestAccepted)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same records with achievement names long enough to fill 16 MiB.
void largestAcceptedFilled(benchmark::State& state)
{
    checkRelease(state, [] { return fixture::gameLikeCatalog(QStringLiteral("2024.02"), 2000, 46, 95); });
}
BENCHMARK(largestAcceptedFilled)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void mostTinyStoriesAccepted(benchmark::State& state)
{
    checkRelease(state, [] { return fixture::tinyStoriesCatalog(QStringLiteral("2024.02"), 2000); });
}
BENCHMARK(mostTinyStoriesAccepted)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    s_previousHandler = qInstallMessageHandler(keepCatalogLines);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
