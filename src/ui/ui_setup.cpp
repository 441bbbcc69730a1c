#include "ui/ui_setup.h"

#include "ui/fonts.h"

#include <QGuiApplication>
#include <QLocale>
#include <QQmlEngine>
#include <QQuickWindow>

namespace kivelle {

void setUpUi(QGuiApplication& app, FontFiles fontFiles)
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    if (fontFiles == FontFiles::Now)
        registerFonts();
    else
        addFontSubstitutions();
    installQtTranslations(&app);
    // The controls' style, read when Qt Quick Controls are first imported.
    // Named here rather than through QQuickStyle so that the program does not
    // load the Qt Quick Controls libraries before a view needs them (the
    // first frame needs none).
    qputenv("QT_QUICK_CONTROLS_STYLE", "Kivelle.Style");
    // Interface text is drawn by the platform's own glyph rasteriser: crisper
    // at the small sizes the interface uses than distance fields, and nothing
    // to build for each glyph before the first frame. Text that is scaled
    // (the goal tile's check mark, the logo placeholder) asks for
    // Text.QtRendering itself.
    QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
    // Nearly everything the window draws blends with what lies beneath it
    // (rounded corners, shadows, translucent fills), so a depth buffer would
    // hide next to nothing, yet the renderer would clear it and test every
    // pixel against it in every frame. Without it, the scene is drawn back
    // to front, each pixel written as it is blended.
    if (!qEnvironmentVariableIsSet("QSG_NO_DEPTH_BUFFER"))
        qputenv("QSG_NO_DEPTH_BUFFER", "1");
}

void setUpEngine(QQmlEngine& engine)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
}

} // namespace kivelle
