#pragma once

#include <QMetaType>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace kivelle {

class Catalog;
struct Story;
class ProgressStore;

// What a newly installed catalog adds to the one before, and the titles of
// the stories whose badge marks were removed because they finished.
class CatalogDiff {
    Q_GADGET
    Q_PROPERTY(int addedStories MEMBER addedStories CONSTANT)
    Q_PROPERTY(int addedAchievements MEMBER addedAchievements CONSTANT)
    Q_PROPERTY(int addedRomances MEMBER addedRomances CONSTANT)
    Q_PROPERTY(int addedDecks MEMBER addedDecks CONSTANT)
    Q_PROPERTY(QStringList finishedStories MEMBER finishedStories CONSTANT)
    Q_PROPERTY(QString description READ describe CONSTANT)

public:
    int addedStories = 0;
    int addedAchievements = 0;
    int addedRomances = 0;
    int addedDecks = 0;
    QStringList finishedStories;

    // Counts only additions, by exact id; achievement and romance ids are
    // pooled over all stories of each catalog. finishedStories stays empty.
    static CatalogDiff between(const Catalog& oldCatalog, const Catalog& newCatalog);

    // "+1 история, +3 ачивки, +2 ЛЛ, +5 колод", or "уточнены данные" when
    // nothing was added.
    Q_INVOKABLE QString describe() const;

    bool operator==(const CatalogDiff&) const = default;
};

// All ids that `select` yields over the stories of `catalog`.
QSet<QString> ids(const Catalog& catalog, const std::function<QStringList(const Story&)>& select);

// The Russian word form for `n`: `one` for 1, 21, 101…, `few` for 2-4, 22-24…,
// `many` otherwise (11-14 included).
QString russianPlural(qint64 n, const QString& one, const QString& few, const QString& many);

} // namespace kivelle

Q_DECLARE_METATYPE(kivelle::CatalogDiff)

namespace kivelle {

// Removes, as one undoable edit ("Бейджи завершившихся историй"), the badge
// marks of every story that `newCatalog` completes and `oldCatalog` had as
// ongoing. Returns the titles of the stories where a mark was removed, in
// catalog order; makes no edit when there are none.
QStringList resetBadgesOfFinishedStories(
    const Catalog& oldCatalog, const Catalog& newCatalog, ProgressStore& store);

} // namespace kivelle
