// progress.json and every file that import or restore reads. Whatever
// decodes must encode and decode to the same document, in both layouts.

#include "fuzz_check.h"

#include "app/errors.h"
#include "progress/progress.h"

#include <QByteArray>

#include <cstdint>

using namespace kivelle;

namespace {

// The document as writing leaves it: stories with nothing recorded are not
// written, so they do not come back.
Progress withoutEmptyStories(const Progress& progress)
{
    Progress written;
    for (const QString& id : progress.stories.keys()) {
        const StoryProgress& story = *progress.stories.find(id);
        if (!story.isEmpty())
            written.stories.insert(id, story);
    }
    written.cards = progress.cards;
    return written;
}

Progress decodeAgain(const QByteArray& bytes)
{
    try {
        return Progress::decode(bytes);
    } catch (const Error& e) {
        std::fprintf(stderr, "an encoded document does not decode: %s\n%s\n", e.what(), bytes.constData());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    Progress progress;
    try {
        progress = Progress::decode(bytes);
    } catch (const FormatError&) { // also NewerSchemaException
        return 0;
    } catch (const TypeError&) {
        return 0;
    }

    const Progress expected = withoutEmptyStories(progress);
    const QByteArray indented = progress.encode(1);
    const Progress fromIndented = decodeAgain(indented);
    FUZZ_CHECK(fromIndented == expected);
    FUZZ_CHECK(fromIndented.encode(1) == indented);

    const QByteArray compact = progress.encode();
    const Progress fromCompact = decodeAgain(compact);
    FUZZ_CHECK(fromCompact == expected);
    FUZZ_CHECK(fromCompact.encode() == compact);
    return 0;
}
