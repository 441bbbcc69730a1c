#include "ui/ui_setup.h"

#include "ui/fonts.h"

#include <QGuiApplication>
#include <QLocale>
#include <QQmlEngine>
#include <QQuickStyle>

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

void setUpEngine(QQmlEngine& engine)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
}

} // namespace kivelle
