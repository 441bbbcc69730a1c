// Compiled into every program that links kivelle_ui: pulls in the static QML
// plugin of Kivelle.Ui so that `import Kivelle.Ui` finds its C++ types.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Kivelle_UiPlugin)
