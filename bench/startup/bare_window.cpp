// A bare Qt Quick window of the program's size and colour: the yardstick for
// the program's first frame and resident memory (see startup.py). Like the
// program, it writes a line to the file named by KIVELLE_DEBUG_FRAMES for
// each frame.
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nWindow { width: 1360; height: 860; visible: true; color: '#170B1D' }");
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
