/*
 * Tells whether a story has anything to write, and finds slots by id.
 */
#include "progress/progress.h"

namespace kivelle {

bool StoryProgress::isEmpty() const
{
    // A field left out here is lost on encoding when set alone.
    return goals.isEmpty() && slots.isEmpty() && !favorite && note.isEmpty() && !lastOpened;
}

const Slot* StoryProgress::slot(const QString& id) const
{
    for (const Slot& s : slots) {
        // First match wins; the pointer lasts only until `slots` changes.
        if (s.id == id)
            return &s;
    }
    return nullptr;
}

} // namespace kivelle
