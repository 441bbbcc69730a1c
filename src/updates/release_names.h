#pragma once

#include <QString>

namespace kivelle {

// The names that the program looks for in a release, shared with the tool
// that publishes releases.

// The application ids of the two release channels.
inline constexpr char kProgramApp[] = "kivelle";
inline constexpr char kCatalogApp[] = "kivelle-catalog";

// A program release's setup program: a name that begins with "kivelle-setup"
// and ends with ".exe", case ignored.
bool isSetupProgramName(const QString& name);

// The one package of a catalog release: "catalog-" + version + ".zip".
QString catalogPackageName(const QString& version);

} // namespace kivelle
