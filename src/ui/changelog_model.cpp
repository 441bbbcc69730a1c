/*
 * Turns changelog entries into nested variant lists and maps that a view can read by key, one map
 * per entry in the given order.
 */
#include "ui/changelog_model.h"

#include "updates/changelog.h"

#include <QVariantMap>

namespace kivelle {

QVariantList changelogToVariant(const QList<ChangelogEntry>& entries)
{
    QVariantList list;
    for (const ChangelogEntry& entry : entries) {
        QVariantList sections;
        for (const auto& [name, items] : entry.items())
            sections.append(
                QVariantMap { { QStringLiteral("name"), name }, { QStringLiteral("items"), items } });
        // An entry without sections still gets its map, with an empty list under "items".
        list.append(QVariantMap { { QStringLiteral("version"), entry.version },
            { QStringLiteral("subtitle"), entry.subtitle }, { QStringLiteral("items"), sections } });
    }
    return list;
}

} // namespace kivelle
