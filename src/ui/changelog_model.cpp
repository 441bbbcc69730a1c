/*
 * Turns changelog entries into nested variants that QML can read: one card per entry, in the given
 * order, each holding its sections as names with items.
 */
#include "ui/changelog_model.h"

#include "updates/changelog.h"

namespace kivelle {

QVariantList changelogToVariant(const QList<ChangelogEntry>& entries)
{
    QVariantList list;
    for (const ChangelogEntry& entry : entries) {
        ChangelogCard card { entry.version, entry.subtitle, {} };
        for (const auto& [name, items] : entry.items())
            card.items.append(QVariant::fromValue(ChangelogSection { name, items }));
        list.append(QVariant::fromValue(card));
    }
    return list;
}

} // namespace kivelle
