#pragma once

#include <QList>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace kivelle {

struct ChangelogEntry;

// One shown section of a changelog entry: its name ("Новое", …) and items.
struct ChangelogSection {
    Q_GADGET
    QML_VALUE_TYPE(changelogSection)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QStringList items MEMBER items)
public:
    QString name;
    QStringList items;
};

// A changelog entry as the changelog view shows it.
struct ChangelogCard {
    Q_GADGET
    QML_VALUE_TYPE(changelogCard)
    Q_PROPERTY(QString version MEMBER version)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    // ChangelogSection values: only the sections that are shown.
    Q_PROPERTY(QVariantList items MEMBER items)
public:
    QString version;
    QString subtitle;
    QVariantList items;
};

// Changelog entries as the changelog view reads them: ChangelogCard values.
QVariantList changelogToVariant(const QList<ChangelogEntry>& entries);

} // namespace kivelle
