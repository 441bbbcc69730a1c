#pragma once

class QGuiApplication;
class QQmlEngine;

namespace kivelle {

// Prepares the application for the window, before any QML is loaded: registers
// the fonts, installs Qt's Russian translations, fixes the locale to Russian
// and selects the program's controls style (Kivelle.Style).
// With FontFiles::Later the caller registers the font files itself
// (registerFontFiles(), e.g. on a worker thread) before any view is made.
enum class FontFiles { Now, Later };
void setUpUi(QGuiApplication& app, FontFiles fontFiles = FontFiles::Now);

// Lets `engine` find the program's QML modules (Kivelle.Ui, Kivelle.Style).
void setUpEngine(QQmlEngine& engine);

} // namespace kivelle
