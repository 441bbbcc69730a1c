#pragma once

#include "app/version.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <QCoroTask>

namespace kivelle {

// One "## " entry of the changelog (or of a release's notes).
struct ChangelogEntry {
    using Section = QPair<QString, QStringList>;

    QString title; // the version for a version heading, else the heading text
    QString version; // empty when the heading is not a version
    QString subtitle; // text after the dash, e.g. a date
    QList<Section> sections; // every "### " section in order of first appearance

    // The shown sections: "Новое", "Улучшено", "Исправлено", in that order,
    // each only when present and not empty.
    QList<Section> items() const;
    bool isEmpty() const { return items().isEmpty(); }
};

// Parses the changelog's Markdown subset; never fails, unknown text is ignored.
QList<ChangelogEntry> parseChangelog(const QString& text);

// Entries with a version whose title is not "Готовится".
QList<ChangelogEntry> releasedEntries(const QList<ChangelogEntry>& entries);

// Released entries newer than `last` and not newer than `running`.
QList<ChangelogEntry> changelogSince(const QList<ChangelogEntry>& entries, const QString& last,
    const QString& running = QLatin1String(kProgramVersion));

// Compares the first four parts of two versions split at "." and "+"; a part
// that is not a decimal number counts as 0. Negative, 0 or positive.
int compareChangelogVersions(const QString& a, const QString& b);

// Reads and parses the built-in changelog (":/CHANGELOG.md" unless told
// otherwise). Throws IoError when it cannot be read.
QCoro::Task<QList<ChangelogEntry>> loadChangelog(QString path = QStringLiteral(":/CHANGELOG.md"));

} // namespace kivelle
