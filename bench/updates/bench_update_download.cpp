// Downloads a large signed file from a loopback server running on its own
// thread and prints: resident-memory growth during the download (VmHWM after
// minus VmRSS before), the transfer rate, and the rate of SHA-256 alone.
//
//   bench_update_download [MiB]   (default 200)

#include "loopback_server.h"
#include "process_memory.h"

#include "updates/update_client.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <QCoroTask>

#include <cstdio>

using namespace kivelle;

namespace {

// Fills one MiB from a 32-bit xorshift generator with a fixed start, so each run sends the same
// bytes. The start must not be zero, because shifts and XORs of zero stay zero. Each byte is the
// low eight bits of the state.
QByteArray block()
{
    QByteArray bytes(1024 * 1024, Qt::Uninitialized);
    quint32 x = 2463534242u;
    for (char& c : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = char(x);
    }
    return bytes;
}

// Turns a failed download into its error text, so the caller tells success by comparing the result
// with `target`. `file` and `target` are taken by value because the coroutine can suspend.
// `client` is only borrowed and must outlive the task.
QCoro::Task<QString> fetch(UpdateClient* client, ReleaseFile file, QString target)
{
    try {
        auto downloading = client->download(file, target, QStringLiteral("token"));
        co_return co_await std::move(downloading);
    } catch (const Error& e) {
        co_return QStringLiteral("ошибка: ") + e.message();
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qint64 mib = argc > 1 ? QByteArray(argv[1]).toLongLong() : 200;
    const qint64 size = mib * 1024 * 1024;
    const QByteArray unit = block();

    // Expected digest, and the speed of hashing alone.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QElapsedTimer hashing;
    hashing.start();
    // `size` is a whole number of units, so the loop ends exactly on it: 200 MiB takes 200 rounds.
    for (qint64 done = 0; done < size; done += unit.size())
        hash.addData(unit);
    const double hashSeconds = hashing.nsecsElapsed() / 1e9;
    const QString digest = QString::fromLatin1(hash.result().toHex());

    QThread serverThread;
    serverThread.start();
    QObject context;
    // Calls queued to `context` run on the server thread, so the server is created there. Blocking
    // makes the capture by reference sound and has `server` set before `baseUrl()` is read below.
    context.moveToThread(&serverThread);
    LoopbackServer* server = nullptr;
    QMetaObject::invokeMethod(
        &context,
        [&] {
            server = new LoopbackServer();
            server->route("/big.bin", { 200, unit, size });
            server->route("/small.bin", { 200, unit, unit.size() });
            server->listen();
        },
        Qt::BlockingQueuedConnection);

    QTemporaryDir dir;
    UpdateClient client(
        QStringLiteral("kivelle/bench"), QString(32, QLatin1Char('0')), { server->baseUrl() }, {});
    const QString base = server->baseUrl();

    // Warm-up: the network stack's first use allocates what it keeps.
    QCryptographicHash smallHash(QCryptographicHash::Sha256);
    smallHash.addData(unit);
    QCoro::waitFor(fetch(&client,
        { QStringLiteral("small.bin"), QUrl(base + QStringLiteral("/small.bin")),
            QString::fromLatin1(smallHash.result().toHex()), unit.size() },
        dir.filePath(QStringLiteral("small.bin"))));

    // The reset comes after the hashing and the warm-up, so their peaks don't count. The server
    // shares this process, so its memory is part of the growth too.
    resetPeak();
    const qint64 rssBefore = statusKiB("VmRSS:");
    QElapsedTimer transfer;
    transfer.start();
    const QString target = dir.filePath(QStringLiteral("big.bin"));
    const QString result = QCoro::waitFor(fetch(&client,
        { QStringLiteral("big.bin"), QUrl(base + QStringLiteral("/big.bin")), digest, size }, target));
    const double seconds = transfer.nsecsElapsed() / 1e9;
    const qint64 peak = statusKiB("VmHWM:");

    // The server is deleted on the thread that made it, and before `quit()`: with the event loop
    // stopped, this blocking call would never return.
    QMetaObject::invokeMethod(
        &context, [&] { delete server; }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();

    const bool ok = result == target && QFile(target).size() == size;
    std::printf("download of %lld MiB: %s\n", mib, ok ? "verified" : qPrintable(result));
    // Both figures are in KiB: 40960 before and a peak of 46080 give 5.0 MiB.
    std::printf("resident memory: %lld KiB before, peak %lld KiB during, growth %.1f MiB\n", rssBefore, peak,
        (peak - rssBefore) / 1024.0);
    std::printf("transfer incl. disk write and SHA-256: %.0f MiB/s (%.2f s)\n", mib / seconds, seconds);
    std::printf("SHA-256 alone: %.0f MiB/s (%.2f s)\n", mib / hashSeconds, hashSeconds);
    return ok ? 0 : 1;
}
