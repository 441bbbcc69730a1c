// settings.json as it is read at start. What was read must be written back
// and read again to the same settings.

#include "fuzz_check.h"

#include "app/settings_store.h"

#include <QByteArray>

#include <cstdint>

using namespace kivelle;

namespace {

bool sameSettings(const SettingsStore& a, const SettingsStore& b)
{
    return a.theme() == b.theme() && a.reduceMotion() == b.reduceMotion()
        && a.lastSeenVersion() == b.lastSeenVersion() && a.window() == b.window();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    // Never loaded nor saved: the folder is not touched.
    SettingsStore read(QStringLiteral("/nonexistent"));
    read.apply(bytes);

    const QByteArray written = read.toJson();
    SettingsStore again(QStringLiteral("/nonexistent"));
    again.apply(written);
    FUZZ_CHECK(sameSettings(read, again));
    FUZZ_CHECK(again.toJson() == written);
    return 0;
}
