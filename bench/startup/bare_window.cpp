// A bare Qt Quick window of the program's size and colour: the yardstick for
// the program's first frame, resident memory (see startup.py) and CPU time per
// frame (see frames.py). Like the program, it writes a line to the file named
// by KIVELLE_DEBUG_FRAMES for each frame.
//
// usage: bare_window [--redraw]
//   --redraw  a small square turns for ever, so that every frame is drawn
//             anew: the cost of a frame of a window that does nothing else.
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

namespace {

const char* const kStill = "import QtQuick\n"
                           "Window { width: 1360; height: 860; visible: true; color: '#170B1D' }";

const char* const kRedraw = "import QtQuick\n"
                            "Window {\n"
                            "    width: 1360; height: 860; visible: true; color: '#170B1D'\n"
                            "    Rectangle {\n"
                            "        x: 40; y: 40; width: 24; height: 24; color: '#E0457B'\n"
                            "        RotationAnimation on rotation { from: 0; to: 360; duration: 2000;"
                            " loops: Animation.Infinite }\n"
                            "    }\n"
                            "}";

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const bool redraw = QCoreApplication::arguments().contains(QStringLiteral("--redraw"));
    QQmlApplicationEngine engine;
    engine.loadData(redraw ? kRedraw : kStill);
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    QFile log(qEnvironmentVariable("KIVELLE_DEBUG_FRAMES"));
    if (!log.fileName().isEmpty() && log.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [&log] {
                log.write("0 0 0\n");
                log.flush();
            },
            Qt::DirectConnection);
    }
    return app.exec();
}
