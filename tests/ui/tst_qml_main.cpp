#include "ui/ui_setup.h"

#include <QGuiApplication>

#include <QQmlEngine>
#include <QtQuickTest>

// Every QML test runs with the program's fonts and the Kivelle.Ui module.
class Setup : public QObject {
    Q_OBJECT

public Q_SLOTS:
    void applicationAvailable() { kivelle::setUpUi(*qGuiApp); }
    void qmlEngineAvailable(QQmlEngine* engine) { kivelle::setUpEngine(*engine); }
};

QUICK_TEST_MAIN_WITH_SETUP(kivelle_ui, Setup)

#include "tst_qml_main.moc"
