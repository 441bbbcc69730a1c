/*
 * Builds a QML engine just for the failure window, hands it the message, and turns the theme dark
 * before the window is first shown.
 */
#include "ui/shell/startup_failure.h"

#include "ui/theme.h"
#include "ui/ui_setup.h"

#include <QCoreApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

namespace kivelle {

void showStartupFailure(const QString& message)
{
    // Parented to the application object, so the engine and its window outlive this call.
    auto* engine = new QQmlApplicationEngine(QCoreApplication::instance());
    setUpEngine(*engine);
    // Must precede load(): initial properties reach only root objects created afterwards.
    engine->setInitialProperties({ { QStringLiteral("message"), message } });
    engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Kivelle/Shell/StartupFailure.qml")));
    auto* window = engine->rootObjects().isEmpty()
        ? nullptr
        : qobject_cast<QQuickWindow*>(engine->rootObjects().first());
    if (!window) {
        QCoreApplication::exit(1);
        return;
    }
    // Dark, whatever the settings say: they may be what could not be read.
    const int themeType = qmlTypeId("Kivelle.Ui", 1, 0, "Theme");
    // An unregistered type gives -1; the window then appears with the theme unchanged.
    if (auto* theme = themeType >= 0 ? engine->singletonInstance<Theme*>(themeType) : nullptr)
        theme->setModeAtOnce(ThemeMode::dark);
    window->show();
}

} // namespace kivelle
