/*
 * Compares two catalogs by id and undoes the badge marks of stories that have finished. Ids are
 * pooled into sets and subtracted to give the counts, which are then worded in Russian with the
 * right plural form. The badge reset works separately: it finds the stories that went from ongoing
 * to completed, checks saved progress for badge marks, and edits the store if there is a mark to
 * remove.
 */
#include "updates/catalog_diff.h"

#include "catalog/catalog.h"
#include "progress/progress_store.h"

#include <QSet>

namespace kivelle {

namespace {

// Ids that disappeared are not subtracted: going from {a, b} to {b, c} gives 1.
int countAdded(const QSet<QString>& before, const QSet<QString>& after)
{
    int added = 0;
    for (const QString& id : after) {
        if (!before.contains(id))
            ++added;
    }
    return added;
}

QStringList achievementIds(const Story& story)
{
    QStringList out;
    for (const Achievement& a : story.achievements)
        out << a.id;
    return out;
}

QStringList romanceIds(const Story& story)
{
    QStringList out;
    for (const Romance& r : story.romances)
        out << r.id;
    return out;
}

} // namespace

// Pooling means that an id moved from one story to another is not counted as added, and an id
// shared by two stories counts once.
QSet<QString> ids(const Catalog& catalog, const std::function<QStringList(const Story&)>& select)
{
    QSet<QString> found;
    for (const Story& story : catalog.stories()) {
        for (const QString& id : select(story))
            found.insert(id);
    }
    return found;
}

QString russianPlural(qint64 n, const QString& one, const QString& few, const QString& many)
{
    const qint64 r = n % 10;
    const qint64 h = n % 100;
    // The last two digits decide the exceptions: 21 gives r = 1, h = 21 and takes `one`, while 111
    // gives r = 1, h = 11 and falls through to `many`.
    if (r == 1 && h != 11)
        return one;
    if (r >= 2 && r <= 4 && (h < 12 || h > 14))
        return few;
    return many;
}

CatalogDiff CatalogDiff::between(const Catalog& oldCatalog, const Catalog& newCatalog)
{
    CatalogDiff diff;
    diff.addedStories = countAdded(ids(oldCatalog, [](const Story& s) { return QStringList { s.id }; }),
        ids(newCatalog, [](const Story& s) { return QStringList { s.id }; }));
    diff.addedAchievements = countAdded(ids(oldCatalog, achievementIds), ids(newCatalog, achievementIds));
    diff.addedRomances = countAdded(ids(oldCatalog, romanceIds), ids(newCatalog, romanceIds));
    // Decks belong to the catalog rather than to a story, so ids() cannot collect them.
    QSet<QString> oldDecks, newDecks;
    for (const Deck& deck : oldCatalog.decks())
        oldDecks.insert(deck.id);
    for (const Deck& deck : newCatalog.decks())
        newDecks.insert(deck.id);
    diff.addedDecks = countAdded(oldDecks, newDecks);
    return diff;
}

QString CatalogDiff::describe() const
{
    QStringList parts;
    const auto plus = [](int n) { return QStringLiteral("+%1 ").arg(n); };
    if (addedStories > 0)
        parts << plus(addedStories)
                + russianPlural(addedStories, QStringLiteral("история"), QStringLiteral("истории"),
                    QStringLiteral("историй"));
    if (addedAchievements > 0)
        parts << plus(addedAchievements)
                + russianPlural(addedAchievements, QStringLiteral("ачивка"), QStringLiteral("ачивки"),
                    QStringLiteral("ачивок"));
    // The abbreviation has the same form for every number, so it needs no plural choice.
    if (addedRomances > 0)
        parts << plus(addedRomances) + QStringLiteral("ЛЛ");
    if (addedDecks > 0)
        parts << plus(addedDecks)
                + russianPlural(
                    addedDecks, QStringLiteral("колода"), QStringLiteral("колоды"), QStringLiteral("колод"));
    return parts.isEmpty() ? QStringLiteral("уточнены данные") : parts.join(QStringLiteral(", "));
}

namespace {

bool isBadge(const Goal& goal)
{
    return goal.kind.startsWith(QLatin1String("badge"));
}

} // namespace

QStringList resetBadgesOfFinishedStories(
    const Catalog& oldCatalog, const Catalog& newCatalog, ProgressStore& store)
{
    QList<const Story*> finished;
    for (const Story& story : newCatalog.stories()) {
        const Story* before = oldCatalog.storyById(story.id);
        // A story absent from the old catalog has no earlier status and does not count as
        // finished, even if it arrives completed.
        if (story.status == StoryStatus::completed && before && before->status == StoryStatus::ongoing)
            finished << &story;
    }
    QStringList titles;
    const Progress& progress = store.progress();
    for (const Story* story : finished) {
        const StoryProgress* saved = progress.peek(story->id);
        if (!saved)
            continue;
        // One marked badge is enough to report the story, hence the break; two finished stories
        // with the same title are reported once.
        for (const Goal& goal : story->goals) {
            if (isBadge(goal) && saved->goals.contains(goal.id)) {
                if (!titles.contains(story->title))
                    titles << story->title;
                break;
            }
        }
    }
    // Leaving before mutate() keeps an edit that changes nothing out of the undo history.
    if (titles.isEmpty())
        return titles;

    // Ids are copied out here so that the edit holds no pointers into the new catalog. Finished
    // stories without marks are listed too; removing an id that is not there does nothing.
    QList<QPair<QString, QStringList>> removals;
    for (const Story* story : finished) {
        QStringList badges;
        for (const Goal& goal : story->goals) {
            if (isBadge(goal))
                badges << goal.id;
        }
        removals << qMakePair(story->id, badges);
    }
    store.mutate(QStringLiteral("Бейджи завершившихся историй"), [removals](Progress& p) {
        for (const auto& [storyId, badges] : removals) {
            if (!p.peek(storyId))
                continue;
            StoryProgress& story = p.story(storyId);
            for (const QString& id : badges)
                story.goals.remove(id);
        }
    });
    return titles;
}

} // namespace kivelle
