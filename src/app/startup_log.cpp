/*
 * Writes named time marks to a file chosen by an environment variable. begin() opens the file and
 * publishes the shared log; until then step() returns at once. The mutex guards the file and the
 * set of names, not the pointer, so begin() belongs before any thread that calls step().
 */
#include "app/startup_log.h"

#include <QByteArray>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <chrono>
#include <memory>

namespace kivelle::startup_log {

namespace {

struct Log {
    QFile file;
    qint64 start = 0;
    QSet<QByteArray> written;
    QMutex lock;
};

Log* s_log = nullptr;

qint64 monotonicNanos()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

void begin()
{
    // Taken before the file is opened, so the "main" line includes the time spent opening it.
    const qint64 now = monotonicNanos();
    const QString path = qEnvironmentVariable("KIVELLE_DEBUG_STARTUP");
    if (path.isEmpty() || s_log)
        return;
    auto log = std::make_unique<Log>();
    log->file.setFileName(path);
    if (!log->file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    log->start = now;
    s_log = log.release(); // kept to the end of the process
    step("main");
}

bool enabled()
{
    return s_log != nullptr;
}

void step(const char* name)
{
    if (!s_log)
        return;
    const qint64 now = monotonicNanos();
    QMutexLocker lock(&s_log->lock);
    const QByteArray key(name);
    if (s_log->written.contains(key))
        return;
    s_log->written.insert(key);
    // With a start of 5000000000 ns, a step at 5012340000 ns is written as 12.3 ms.
    s_log->file.write(key + ' ' + QByteArray::number(double(now - s_log->start) / 1e6, 'f', 1) + ' '
        + QByteArray::number(now) + '\n');
    s_log->file.flush();
}

} // namespace kivelle::startup_log
