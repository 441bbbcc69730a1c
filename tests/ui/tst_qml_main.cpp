#include "ui/fonts.h"

#include <QQmlEngine>
#include <QtQuickTest>

// Every QML test runs with the program's fonts and the Kivelle.Ui module.
class Setup : public QObject {
    Q_OBJECT

public Q_SLOTS:
    void applicationAvailable() { kivelle::registerFonts(); }
    void qmlEngineAvailable(QQmlEngine* engine) { engine->addImportPath(QStringLiteral("qrc:/qt/qml")); }
};

QUICK_TEST_MAIN_WITH_SETUP(kivelle_ui, Setup)

#include "tst_qml_main.moc"
