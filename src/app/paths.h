#pragma once

#include <QDir>
#include <QString>

namespace kivelle {

// Joins path parts with the platform's separator (a backslash on Windows).
inline QString joinPath(const QString& base, const QString& name)
{
    if (base.isEmpty())
        return name;
    const QChar sep = QDir::separator();
    if (base.endsWith(sep) || base.endsWith(QLatin1Char('/')))
        return base + name;
    return base + sep + name;
}

template <typename... Rest> QString joinPath(const QString& base, const QString& name, const Rest&... rest)
{
    return joinPath(joinPath(base, name), rest...);
}

} // namespace kivelle
