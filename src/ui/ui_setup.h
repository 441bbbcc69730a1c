#pragma once

class QGuiApplication;
class QQmlEngine;

namespace kivelle {

// Prepares the application for the window, before any QML is loaded: registers
// the fonts, installs Qt's Russian translations, fixes the locale to Russian
// and selects the program's controls style (Kivelle.Style).
void setUpUi(QGuiApplication& app);

// Lets `engine` find the program's QML modules (Kivelle.Ui, Kivelle.Style).
void setUpEngine(QQmlEngine& engine);

} // namespace kivelle
