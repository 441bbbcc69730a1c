// CHANGELOG.md and the notes of a program release: the parser, the selection
// of released and new entries, and the version comparison.

#include "fuzz_check.h"

#include "updates/changelog.h"

#include <QString>

#include <algorithm>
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
        // Short ones: the comparison splits the whole text, and a heading of
        // thousands of dots would make the checks below slow, not deep.
        if (!entry.version.isEmpty())
            versions << entry.version.left(32);
        versions << entry.title.left(32);
    }

    const QList<ChangelogEntry> released = releasedEntries(entries);
    FUZZ_CHECK(released.size() <= entries.size());
    for (const ChangelogEntry& entry : released)
        FUZZ_CHECK(!entry.version.isEmpty());

    // The comparison is an order: reflexive, antisymmetric and transitive.
    constexpr qsizetype kMost = 6;
    const qsizetype count = std::min(versions.size(), kMost);
    int order[kMost][kMost];
    for (qsizetype i = 0; i < count; ++i) {
        for (qsizetype j = 0; j < count; ++j)
            order[i][j] = sign(compareChangelogVersions(versions[i], versions[j]));
    }
    for (qsizetype i = 0; i < count; ++i) {
        FUZZ_CHECK(order[i][i] == 0);
        for (qsizetype j = 0; j < count; ++j) {
            FUZZ_CHECK(order[i][j] == -order[j][i]);
            for (qsizetype k = 0; k < count; ++k) {
                if (order[i][j] == order[j][k])
                    FUZZ_CHECK(order[i][k] == order[i][j]);
            }
        }
    }

    for (const QString& last : versions.mid(0, 2)) {
        for (const ChangelogEntry& entry : changelogSince(entries, last)) {
            FUZZ_CHECK(compareChangelogVersions(entry.version, last) > 0);
            FUZZ_CHECK(compareChangelogVersions(entry.version, QLatin1String(kProgramVersion)) <= 0);
        }
        FUZZ_CHECK(changelogSince(entries, last, last).isEmpty());
    }
    return 0;
}
