#pragma once

#include <QCoroTask>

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

// Brings up the platform's graphics stack (its drivers and the checks that
// choose the render loop) ahead of the first window, so that the work can
// overlap with other start-up work such as compiling QML on the loader thread.
// Finishes when that is done; it runs on a thread of its own.
QCoro::Task<> warmUpGraphics();

// Lets `engine` find the program's QML modules (Kivelle.Ui, Kivelle.Style).
void setUpEngine(QQmlEngine& engine);

} // namespace kivelle
