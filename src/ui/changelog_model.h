#pragma once

#include <QList>
#include <QVariantList>

namespace kivelle {

struct ChangelogEntry;

// Changelog entries as the changelog view reads them: a list of
// { version, subtitle, items: [{ name, items: [text] }] }, where `items` holds
// only the sections that are shown.
QVariantList changelogToVariant(const QList<ChangelogEntry>& entries);

} // namespace kivelle
