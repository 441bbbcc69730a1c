#include "ui/ui_setup.h"

#include "ui/fonts.h"

#include <QGuiApplication>
#include <QLocale>
#include <QQmlEngine>
#include <QQuickStyle>

namespace kivelle {

void setUpUi(QGuiApplication& app)
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    registerFonts();
    installQtTranslations(&app);
    QQuickStyle::setStyle(QStringLiteral("Kivelle.Style"));
}

void setUpEngine(QQmlEngine& engine)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
}

} // namespace kivelle
