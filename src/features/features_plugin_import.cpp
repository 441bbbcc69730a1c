// Compiled into every program that links kivelle_features: pulls in the static
// QML plugin of Kivelle.Features so that its import finds the screens.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Kivelle_FeaturesPlugin)
