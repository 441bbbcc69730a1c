#include "ui/ui_setup.h"

#include "ui/fonts.h"

#include <QGuiApplication>
#include <QLocale>
#include <QOpenGLContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QThread>

#include <QCoroThread>

#include <memory>

namespace kivelle {

void setUpUi(QGuiApplication& app, FontFiles fontFiles)
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    if (fontFiles == FontFiles::Now)
        registerFonts();
    else
        addFontSubstitutions();
    installQtTranslations(&app);
    QQuickStyle::setStyle(QStringLiteral("Kivelle.Style"));
}

QCoro::Task<> warmUpGraphics()
{
#if QT_CONFIG(opengl)
    if (QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL)
        co_return;
    // Whether OpenGL may run on the render thread is asked once and the answer
    // kept; asking opens a throwaway context, which loads the driver. The
    // platform makes that context's surface without a window, so any thread
    // may ask.
    std::unique_ptr<QThread> thread(QThread::create([] { QOpenGLContext::supportsThreadedOpenGL(); }));
    thread->start();
    auto finished = qCoro(thread.get()).waitForFinished();
    co_await finished;
#endif
}

void setUpEngine(QQmlEngine& engine)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
}

} // namespace kivelle
