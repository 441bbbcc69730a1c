#pragma once

// Shared pieces of the disk-fault tests: the four fault kinds as table rows
// and what a failed write must never leave behind.

#include "app/files.h"

#include <QDir>
#include <QDirIterator>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QStringList>

Q_DECLARE_METATYPE(kivelle::testing_faults::DiskFault)

namespace kivelle::test {

using testing_faults::DiskFault;
using testing_faults::DiskFaults;

// Row names and kinds, in the order the tables list them.
inline const QList<QPair<const char*, DiskFault>>& diskFaultKinds()
{
    static const QList<QPair<const char*, DiskFault>> kinds {
        { "disk full", DiskFault::diskFull },
        { "fsync fails", DiskFault::syncFails },
        { "rename fails", DiskFault::renameFails },
        { "read-only folder", DiskFault::readOnly },
    };
    return kinds;
}

// Temporary, partial and staging files or folders anywhere under `dir`.
inline QStringList strayFiles(const QString& dir)
{
    QStringList found;
    QDirIterator it(dir,
        { QStringLiteral("*.tmp"), QStringLiteral("*.part"), QStringLiteral("staging"),
            QStringLiteral("qt_temp*") },
        QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

} // namespace kivelle::test
