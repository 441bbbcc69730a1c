// catalog.json as the catalog repository reads it: the whole parse, then the
// indexes and the image list every view and the installer rely on.

#include "fuzz_check.h"

#include "app/errors.h"
#include "catalog/catalog.h"
#include "catalog/catalog_media.h"

#include <QByteArray>

#include <cstdint>

using namespace kivelle;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Wraps the fuzzer's buffer without copying it, so `bytes` must not be used after this call
    // returns.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    std::shared_ptr<const Catalog> catalog;
    // These two exceptions are the accepted ways to refuse an input. Another type escapes the
    // target and ends the run as a finding.
    try {
        catalog = Catalog::parse(bytes);
    } catch (const TypeError&) {
        return 0;
    } catch (const FormatError&) {
        return 0;
    }
    FUZZ_CHECK(catalog);

    for (const Story& story : catalog->stories()) {
        // Only ids are compared here: with a repeated id the lookup may rightly return another
        // record than `story`.
        const Story* found = catalog->storyById(story.id);
        FUZZ_CHECK(found && found->id == story.id);
        const QStringList ids = story.allGoalIds();
        // Two goals, three achievements and one romance must give six ids, so none may be dropped
        // or merged.
        FUZZ_CHECK(ids.size() == story.goals.size() + story.achievements.size() + story.romances.size());
    }
    for (const Deck& deck : catalog->decks()) {
        const Deck* found = catalog->deckById(deck.id);
        FUZZ_CHECK(found && found->id == deck.id);
    }
    // The later of two records with one id wins.
    if (!catalog->stories().isEmpty()) {
        // Comparing addresses requires the lookup to return the element of the list itself, not an
        // equal copy.
        const Story& last = catalog->stories().constLast();
        FUZZ_CHECK(catalog->storyById(last.id) == &last);
    }
    if (!catalog->decks().isEmpty()) {
        const Deck& last = catalog->decks().constLast();
        FUZZ_CHECK(catalog->deckById(last.id) == &last);
    }

    const QStringList media = catalogMedia(*catalog);
    try {
        const QStringList checked = checkedMedia(*catalog);
        FUZZ_CHECK(checked == media);
        for (const QString& name : checked)
            FUZZ_CHECK(isValidMediaName(name));
    } catch (const FormatError&) {
        // A refusal must have a cause: at least one name has to be invalid, so throwing for an
        // empty list fails too.
        bool bad = false;
        for (const QString& name : media)
            bad = bad || !isValidMediaName(name);
        FUZZ_CHECK(bad);
    }
    return 0;
}
