#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QObject>
#include <QString>

class QQuickWindow;

namespace kivelle {

// The moments of one frame, in nanoseconds on one monotonic clock.
struct FrameTiming {
    qint64 frameStart = 0; // the frame begins (the display's tick)
    qint64 buildStart = 0;
    qint64 buildFinish = 0;
    qint64 rasterStart = 0;
    qint64 rasterFinish = 0;
};

// One line of the frame-timing log: build, raster and total span in whole
// microseconds, separated by spaces, ended by a line feed.
QByteArray frameLogLine(const FrameTiming& frame);

// Writes one line per drawn frame of a window into a file kept open for the
// whole run. The scene graph may render on its own thread: the moments are
// taken where the window reports them and written under a lock.
class FrameLog : public QObject {
    Q_OBJECT

public:
    // Opens (creates or truncates) the file; false when it cannot be opened.
    bool open(const QString& path);
    // With KIVELLE_DEBUG_REDRAW=1 the window also draws every frame anew,
    // whether anything changed or not.
    void attach(QQuickWindow* window);

    // The log named by KIVELLE_DEBUG_FRAMES, or null when the variable is unset
    // or empty or the file cannot be opened.
    static FrameLog* fromEnvironment(QObject* parent);

private:
    qint64 now() const { return m_clock.nsecsElapsed(); }

    QElapsedTimer m_clock;
    QFile m_file;
    QMutex m_lock;
    FrameTiming m_frame;
    bool m_inFrame = false;
};

} // namespace kivelle
