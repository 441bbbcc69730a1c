#include "support/temp_stores.h"
#include "ui/ui_setup.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QtQuickTest>

#include <memory>

// The library page's QML tests run over the stores of a temporary data
// directory with the built-in catalog, and the application scope over them.
class Setup : public QObject {
    Q_OBJECT

public Q_SLOTS:
    void applicationAvailable()
    {
        kivelle::setUpUi(*qGuiApp);
        m_stores = std::make_unique<kivelle::test::TempStores>();
        Q_ASSERT(m_stores->ok);
    }
    void qmlEngineAvailable(QQmlEngine* engine) { kivelle::setUpEngine(*engine); }
    void cleanupTestCase() { m_stores.reset(); }

private:
    std::unique_ptr<kivelle::test::TempStores> m_stores;
};

QUICK_TEST_MAIN_WITH_SETUP(kivelle_library_page, Setup)

#include "tst_library_page_main.moc"
