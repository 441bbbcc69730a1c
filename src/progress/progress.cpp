/*
 * Tells whether a story has anything recorded, looks up a slot by id, and compares two documents
 * while ignoring stories without records.
 */
#include "progress/progress.h"

#include <algorithm>

namespace kivelle {

bool StoryProgress::isEmpty() const
{
    return goals.isEmpty() && slots.isEmpty() && !favorite && note.isEmpty() && !lastOpened;
}

const Slot* StoryProgress::slot(const QString& id) const
{
    for (const Slot& s : slots) {
        if (s.id == id)
            return &s;
    }
    return nullptr;
}

bool sameRecords(const Progress& a, const Progress& b)
{
    if (a == b)
        return true;
    if (!(a.cards == b.cards))
        return false;
    // Ids keep insertion order, so A, empty B, C matches A, C but not C, A.
    const auto recorded = [](const Progress& p) {
        QStringList ids;
        for (const QString& id : p.stories.keys()) {
            if (!p.stories.find(id)->isEmpty())
                ids << id;
        }
        return ids;
    };
    const QStringList ids = recorded(a);
    if (ids != recorded(b))
        return false;
    // Equal id lists guarantee that both lookups find a story, so neither dereference meets null.
    return std::all_of(ids.begin(), ids.end(),
        [&](const QString& id) { return *a.stories.find(id) == *b.stories.find(id); });
}

} // namespace kivelle
