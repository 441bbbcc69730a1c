#include "app/data_directory.h"

#include "app/paths.h"

#include <QDir>

namespace kivelle {

QString dataDirectory()
{
    const QString explicitDir = qEnvironmentVariable("KIVELLE_DATA_DIR");
    if (!explicitDir.isEmpty())
        return explicitDir;

    QString base = qEnvironmentVariable("APPDATA");
    if (base.isEmpty()) {
#ifdef Q_OS_WIN
        base = QDir::toNativeSeparators(QDir::tempPath());
#else
        // The temporary directory is wiped at reboot here; keep progress in the
        // user's data location instead.
        base = qEnvironmentVariable("XDG_DATA_HOME");
        if (base.isEmpty())
            base = joinPath(QDir::homePath(), QStringLiteral(".local"), QStringLiteral("share"));
#endif
    }
    return joinPath(base, QStringLiteral("Kivelle"));
}

} // namespace kivelle
