#include "ui/shell/startup_failure.h"

#include "ui/ui_setup.h"

#include <QCoreApplication>
#include <QQmlApplicationEngine>

namespace kivelle {

void showStartupFailure(const QString& message)
{
    auto* engine = new QQmlApplicationEngine(QCoreApplication::instance());
    setUpEngine(*engine);
    engine->setInitialProperties({ { QStringLiteral("message"), message } });
    engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Kivelle/Shell/StartupFailure.qml")));
    if (engine->rootObjects().isEmpty())
        QCoreApplication::exit(1);
}

} // namespace kivelle
