/*
 * Turns changelog text into entries and picks those that lie between two versions. The parser goes
 * line by line, keeping a current entry and a current section that decide where the next item
 * goes. Selection first drops entries without a version, then compares versions number by number.
 * Loading reads the file and hands its text to the parser.
 */
#include "updates/changelog.h"

#include "app/errors.h"
#include "app/files.h"

#include <QRegularExpression>

namespace kivelle {

namespace {

// Also removes the "\r" of Windows line ends. Leading space stays, because headings must start at
// the beginning of the line.
QString chopTrailingSpace(const QString& line)
{
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1).isSpace())
        --end;
    return line.left(end);
}

QList<qint64> versionParts(const QString& version)
{
    static const QRegularExpression separators(QStringLiteral("[.+]"));
    // toLongLong() alone would accept a sign, as in "-1". Every piece yields one number, also when
    // it is invalid or too large, so later parts keep their positions: "1.x.3" gives 1, 0, 3.
    static const QRegularExpression digits(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]+")));
    QList<qint64> parts;
    for (const QString& piece : version.split(separators)) {
        bool ok = false;
        const qint64 value = digits.match(piece).hasMatch() ? piece.toLongLong(&ok) : 0;
        parts << (ok ? value : 0);
    }
    return parts;
}

} // namespace

QList<ChangelogEntry::Section> ChangelogEntry::items() const
{
    QList<Section> shown;
    // The outer loop over names sets the order, whatever order the entry has.
    for (const QString& name :
        { QStringLiteral("Новое"), QStringLiteral("Улучшено"), QStringLiteral("Исправлено") }) {
        for (const Section& section : sections) {
            if (section.first == name && !section.second.isEmpty())
                shown << section;
        }
    }
    return shown;
}

QList<ChangelogEntry> parseChangelog(const QString& text)
{
    static const QRegularExpression head(QStringLiteral("^##\\s+(.+?)\\s*$"));
    static const QRegularExpression sub(QStringLiteral("^###\\s+(.+?)\\s*$"));
    // "1.4.0+7 — 12 мая" gives version "1.4.0+7" and subtitle "12 мая". Spaces around the dash are
    // optional, so "1.4.0-beta" gives version "1.4.0" and subtitle "beta".
    static const QRegularExpression ver(
        QStringLiteral("^(\\d+\\.\\d+\\.\\d+(?:\\+\\d+)?)(?:\\s*[—–-]\\s*(.+))?$"));

    QList<ChangelogEntry> entries;
    ChangelogEntry* current = nullptr;
    QStringList* section = nullptr; // items of the current section; none at first
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString line = chopTrailingSpace(raw);
        if (!line.startsWith(QLatin1String("###"))) {
            const QRegularExpressionMatch heading = head.match(line);
            if (heading.hasMatch()) {
                const QString headingText = heading.captured(1);
                const QRegularExpressionMatch version = ver.match(headingText);
                ChangelogEntry entry;
                entry.title = version.hasMatch() ? version.captured(1) : headingText;
                entry.version = version.hasMatch() ? version.captured(1) : QString();
                entry.subtitle = version.hasMatch() ? version.captured(2).trimmed() : QString();
                entries << entry;
                // Appending to `entries` may move its elements, so this pointer is renewed after
                // each append, and the section pointer into the previous entry is dropped.
                current = &entries.last();
                section = nullptr;
                continue;
            }
        }
        if (!current)
            continue;
        const QRegularExpressionMatch sectionHeading = sub.match(line);
        if (sectionHeading.hasMatch()) {
            const QString name = sectionHeading.captured(1);
            section = nullptr;
            // A section name repeated within an entry continues the earlier list instead of
            // starting a second one.
            for (ChangelogEntry::Section& existing : current->sections) {
                if (existing.first == name)
                    section = &existing.second;
            }
            if (!section) {
                current->sections << ChangelogEntry::Section(name, {});
                section = &current->sections.last().second;
            }
            continue;
        }
        const QString trimmed = line.trimmed();
        // Blank lines do not end an item: plain text after one is still joined to the last item.
        // Text before the entry's first section is dropped.
        if (trimmed.isEmpty() || !section)
            continue;
        if (trimmed.startsWith(QLatin1String("- ")))
            *section << trimmed.mid(2).trimmed();
        else if (!section->isEmpty())
            section->last() += QLatin1Char(' ') + trimmed;
    }
    return entries;
}

QList<ChangelogEntry> releasedEntries(const QList<ChangelogEntry>& entries)
{
    QList<ChangelogEntry> released;
    for (const ChangelogEntry& entry : entries) {
        if (entry.title != QLatin1String("Готовится") && !entry.version.isEmpty())
            released << entry;
    }
    return released;
}

QList<ChangelogEntry> changelogSince(
    const QList<ChangelogEntry>& entries, const QString& last, const QString& running)
{
    QList<ChangelogEntry> since;
    // With `last` 1.2.0 and `running` 1.4.0, entries 1.3.0 and 1.4.0 are kept while 1.2.0 and
    // 1.5.0 are not. The input order is preserved.
    for (const ChangelogEntry& entry : releasedEntries(entries)) {
        if (compareChangelogVersions(entry.version, last) > 0
            && compareChangelogVersions(entry.version, running) <= 0)
            since << entry;
    }
    return since;
}

int compareChangelogVersions(const QString& a, const QString& b)
{
    const QList<qint64> left = versionParts(a);
    const QList<qint64> right = versionParts(b);
    for (qsizetype i = 0; i < 4; ++i) {
        // Missing parts count as 0, so 1.4 equals 1.4.0, and 1.4.2 is older than 1.4.2+1.
        // Comparison is numeric: 1.10.0 is newer than 1.9.0.
        const qint64 l = i < left.size() ? left[i] : 0;
        const qint64 r = i < right.size() ? right[i] : 0;
        if (l != r)
            return l < r ? -1 : 1;
    }
    return 0;
}

// The path is taken by value so that the coroutine owns it. An exception from reading is kept in
// the task and rethrown to whoever awaits it.
QCoro::Task<QList<ChangelogEntry>> loadChangelog(QString path)
{
    co_return parseChangelog(QString::fromUtf8(readWholeFile(path)));
}

} // namespace kivelle
