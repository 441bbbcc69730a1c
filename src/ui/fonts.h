#pragma once

#include <QString>

class QCoreApplication;

namespace kivelle {

// What registering the font files gave.
struct FontRegistration {
    // Every file loaded (each failure is logged).
    bool ok = true;
    // The family under which the icon font resolves; empty when it did not load.
    QString iconFamily;
};

// Registers the program's font families "Nunito", "Playfair" and "Marck" and the
// icon font "Material Icons Round" from the packed resources.
FontRegistration registerFonts();

// The two halves of registerFonts(). The font database is thread-safe, so the
// files may be registered on a worker thread while the application starts;
// the substitutions are made on the main thread. The result is a value, for
// the caller to hand on to the thread that shows the views.
void addFontSubstitutions();
FontRegistration registerFontFiles();

// Installs Qt's own Russian translations (qtbase, qtdeclarative) so that the
// built-in controls speak Russian. Returns how many catalogs were installed.
int installQtTranslations(QCoreApplication* app);

} // namespace kivelle
