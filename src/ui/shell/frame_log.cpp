/*
 * Times a window's frames from its signals and writes a line at each swap that ends a begun frame.
 * open() has to succeed before attach(), since the handlers use the clock and the file it
 * prepares. They fill the shared m_frame step by step, and m_inFrame tells whether a frame has
 * begun and is not yet swapped.
 */
#include "ui/shell/frame_log.h"

#include "app/log.h"

#include <QMutexLocker>
#include <QQuickWindow>

namespace kivelle {

QByteArray frameLogLine(const FrameTiming& frame)
{
    // Adding half a microsecond rounds to the nearest: 1499 ns gives 1, 1500 ns gives 2.
    const auto micros = [](qint64 nanos) { return QByteArray::number((nanos + 500) / 1000); };
    // The total also holds the wait between build and raster, so it can exceed their sum.
    return micros(frame.buildFinish - frame.buildStart) + ' ' + micros(frame.rasterFinish - frame.rasterStart)
        + ' ' + micros(frame.rasterFinish - frame.frameStart) + '\n';
}

bool FrameLog::open(const QString& path)
{
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qCWarning(lcKivelle) << "frame log not opened:" << path << m_file.errorString();
        return false;
    }
    m_clock.start();
    return true;
}

FrameLog* FrameLog::fromEnvironment(QObject* parent)
{
    const QString path = qEnvironmentVariable("KIVELLE_DEBUG_FRAMES");
    if (path.isEmpty())
        return nullptr;
    auto* log = new FrameLog;
    log->setParent(parent);
    if (!log->open(path)) {
        delete log;
        return nullptr;
    }
    return log;
}

void FrameLog::attach(QQuickWindow* window)
{
    // For measuring a screen's cost as it stands: every frame asks for the
    // next one.
    if (qEnvironmentVariable("KIVELLE_DEBUG_REDRAW") == QLatin1String("1"))
        connect(window, &QQuickWindow::frameSwapped, window, &QQuickWindow::update, Qt::QueuedConnection);
    // Direct connections: these arrive on the render thread when there is one.
    const auto begin = [this] {
        QMutexLocker lock(&m_lock);
        // Two signals may begin a frame; the first to arrive sets its start and the second must
        // not reset it.
        if (m_inFrame)
            return;
        m_inFrame = true;
        // Zeroed so that a moment still at 0 at the swap means its signal did not come.
        m_frame = {};
        m_frame.frameStart = now();
        m_frame.buildStart = m_frame.frameStart;
    };
    connect(window, &QQuickWindow::beforeFrameBegin, this, begin, Qt::DirectConnection);
    connect(window, &QQuickWindow::afterAnimating, this, begin, Qt::DirectConnection);
    connect(
        window, &QQuickWindow::afterSynchronizing, this,
        [this] {
            QMutexLocker lock(&m_lock);
            m_frame.buildFinish = now();
        },
        Qt::DirectConnection);
    connect(
        window, &QQuickWindow::beforeRendering, this,
        [this] {
            QMutexLocker lock(&m_lock);
            m_frame.rasterStart = now();
        },
        Qt::DirectConnection);
    connect(
        window, &QQuickWindow::frameSwapped, this,
        [this] {
            QMutexLocker lock(&m_lock);
            if (!m_inFrame)
                return;
            m_inFrame = false;
            m_frame.rasterFinish = now();
            // A step that was not reported gets no length of its own: build ends where it started,
            // and raster starts where build ended.
            if (m_frame.buildFinish == 0)
                m_frame.buildFinish = m_frame.buildStart;
            if (m_frame.rasterStart == 0)
                m_frame.rasterStart = m_frame.buildFinish;
            m_file.write(frameLogLine(m_frame));
            // Flushed for each frame, so the lines written so far outlast a crash of the program.
            m_file.flush();
        },
        Qt::DirectConnection);
}

} // namespace kivelle
