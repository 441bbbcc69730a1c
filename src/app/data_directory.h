#pragma once

#include <QString>

namespace kivelle {

// The directory of all the user's files (not created here):
// KIVELLE_DATA_DIR when set and not empty, used unchanged; otherwise
// APPDATA + "Kivelle"; without APPDATA, the temporary directory on Windows and
// the user's data location ($XDG_DATA_HOME, else ~/.local/share) elsewhere.
QString dataDirectory();

} // namespace kivelle
