/*
 * Maps a goal's kind to a glyph, two gradient colours and a glyph count by exact, case-sensitive
 * comparison; the palette's colours are copied into the result, so another palette needs another
 * call.
 */
#include "ui/goal_icon.h"

namespace kivelle {

GoalIconSpec goalIcon(const QString& kind, const Palette& pal)
{
    const auto key = QStringLiteral("key");
    if (kind == QLatin1String("mirror"))
        return { QStringLiteral("blur_circular"),
            { QColor::fromRgba(0xFF3B3346), QColor::fromRgba(0xFF0E0A12) }, 1 };
    if (kind == QLatin1String("wardrobe"))
        return { QStringLiteral("checkroom"), { pal.gold(), QColor::fromRgba(0xFFB3712A) }, 1 };
    if (kind == QLatin1String("badge1"))
        return { key, { pal.violet(), pal.rose() }, 1 };
    if (kind == QLatin1String("badge2"))
        return { key, { pal.violet(), pal.rose() }, 2 };
    if (kind == QLatin1String("badge3"))
        return { key, { pal.violet(), pal.rose() }, 3 };
    // A kind matched by none of the tests above still gets a drawable spec.
    return { QStringLiteral("star"), { pal.rose(), pal.gold() }, 1 };
}

} // namespace kivelle
