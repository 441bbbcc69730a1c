// CHANGELOG.md and the notes of a program release: the parser, the selection
// of released and new entries, and the version comparison.

#include "fuzz_check.h"

#include "updates/changelog.h"

#include <QString>

#include <cstdint>

using namespace kivelle;

namespace {

int sign(int value)
{
    return (value > 0) - (value < 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<ChangelogEntry> entries = parseChangelog(text);

    QStringList versions;
    for (const ChangelogEntry& entry : entries) {
        FUZZ_CHECK(entry.version.isEmpty() || entry.title == entry.version);
        const QList<ChangelogEntry::Section> shown = entry.items();
        FUZZ_CHECK(entry.isEmpty() == shown.isEmpty());
        for (const ChangelogEntry::Section& section : shown)
            FUZZ_CHECK(!section.second.isEmpty());
        if (!entry.version.isEmpty())
            versions << entry.version;
        versions << entry.title;
    }

    const QList<ChangelogEntry> released = releasedEntries(entries);
    FUZZ_CHECK(released.size() <= entries.size());
    for (const ChangelogEntry& entry : released)
        FUZZ_CHECK(!entry.version.isEmpty());

    // The comparison is an order: reflexive, antisymmetric and transitive.
    for (qsizetype i = 0; i < versions.size() && i < 6; ++i) {
        const QString& a = versions[i];
        FUZZ_CHECK(compareChangelogVersions(a, a) == 0);
        for (qsizetype j = 0; j < versions.size() && j < 6; ++j) {
            const QString& b = versions[j];
            const int ab = sign(compareChangelogVersions(a, b));
            FUZZ_CHECK(ab == -sign(compareChangelogVersions(b, a)));
            for (qsizetype k = 0; k < versions.size() && k < 6; ++k) {
                const int bc = sign(compareChangelogVersions(b, versions[k]));
                if (ab == bc && ab != 0)
                    FUZZ_CHECK(sign(compareChangelogVersions(a, versions[k])) == ab);
            }
        }
    }

    for (const QString& last : versions.mid(0, 4)) {
        for (const ChangelogEntry& entry : changelogSince(entries, last)) {
            FUZZ_CHECK(compareChangelogVersions(entry.version, last) > 0);
            FUZZ_CHECK(compareChangelogVersions(entry.version, QLatin1String(kProgramVersion)) <= 0);
        }
        FUZZ_CHECK(changelogSince(entries, last, last).isEmpty());
    }
    return 0;
}
