#pragma once

#include <QString>

class QCoreApplication;

namespace kivelle {

// Registers the program's font families "Nunito", "Playfair" and "Marck" and the
// icon font "Material Icons Round" from the packed resources. Returns false when
// a font could not be loaded (each failure is logged).
bool registerFonts();

// The two halves of registerFonts(). The font database is thread-safe, so the
// files may be registered on a worker thread while the application starts;
// the substitutions are made on the main thread.
void addFontSubstitutions();
bool registerFontFiles();

// The family name under which the icon font resolves.
QString iconFontFamily();

// Installs Qt's own Russian translations (qtbase, qtdeclarative) so that the
// built-in controls speak Russian. Returns how many catalogs were installed.
int installQtTranslations(QCoreApplication* app);

} // namespace kivelle
