#include "support/temp_stores.h"
#include "ui/ui_setup.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QtQuickTest>

#include <memory>

// The screens' QML tests: each file runs in its own process, with the
// program's fonts and modules and the stores of a fresh run (built-in
// catalog, empty progress) behind AppScope.
class Setup : public QObject {
    Q_OBJECT

public Q_SLOTS:
    void applicationAvailable()
    {
        kivelle::setUpUi(*qGuiApp);
        m_stores = std::make_unique<kivelle::test::TempStores>();
        if (!m_stores->ok)
            qFatal("the stores did not load");
    }
    void qmlEngineAvailable(QQmlEngine* engine) { kivelle::setUpEngine(*engine); }

private:
    // Outlives the engine: it goes with this object, after the tests.
    std::unique_ptr<kivelle::test::TempStores> m_stores;
};

QUICK_TEST_MAIN_WITH_SETUP(kivelle_features, Setup)

#include "tst_features_qml_main.moc"
