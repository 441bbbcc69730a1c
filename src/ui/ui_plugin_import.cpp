// Compiled into every program that links kivelle_ui: pulls in the static QML
// plugins of Kivelle.Ui and Kivelle.Style so that their imports find their types.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Kivelle_UiPlugin)
Q_IMPORT_QML_PLUGIN(Kivelle_StylePlugin)
