/*
 * Tests a file name against the setup program's prefix and suffix, and builds a catalog package's
 * name from its version.
 */
#include "updates/release_names.h"

namespace kivelle {

bool isSetupProgramName(const QString& name)
{
    return name.startsWith(QLatin1String("kivelle-setup"), Qt::CaseInsensitive)
        && name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive);
}

QString catalogPackageName(const QString& version)
{
    return QStringLiteral("catalog-") + version + QStringLiteral(".zip");
}

} // namespace kivelle
