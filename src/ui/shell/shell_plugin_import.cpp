// Compiled into every program that links kivelle_shell: pulls in the static
// QML plugin of Kivelle.Shell so that the window's files find their types.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Kivelle_ShellPlugin)
