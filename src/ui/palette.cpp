/*
 * Holds the light and dark colour tables and blends palettes between them. Each Palette carries
 * its own copy of a table, so lerp() builds a new one and leaves both sources unchanged.
 */
#include "ui/palette.h"

#include <cmath>

namespace kivelle {

namespace {

// Values are 0xAARRGGBB and matched to Palette::Field by position alone, so a new field needs its
// value at the same place in both tables.
constexpr Palette::Colors lightColors {
    0xFFFBF3F7,
    0xFFF3E4EE,
    0xFFFFFFFF,
    0xFFF7EBF2,
    0xFFE9D2E0,
    0xFF2B1431,
    0xFF6F5577,
    0xFF7F6A87,
    0xFFC42F74,
    0xFFFBE0EC,
    0xFF9A6516,
    0xFFF8EBD3,
    0xFF7446C4,
    0xFF1E8F62,
    0xFFC9304A,
    0xFFEDE1E9,
};

constexpr Palette::Colors darkColors {
    0xFF170B1D,
    0xFF0F0714,
    0xFF221229,
    0xFF2E1937,
    0xFF432651,
    0xFFF7ECF4,
    0xFFC8AECB,
    0xFF8E7495,
    0xFFD93F86,
    0xFF4A1E3C,
    0xFFEDC071,
    0xFF4A3520,
    0xFF9D6BEA,
    0xFF6BD9A8,
    0xFFFF7A8A,
    0xFF1B0F21,
};

int lerpChannel(int a, int b, double t)
{
    // Expects t from 0 to 1; beyond that a channel can leave 0…255, and qRgba() keeps only its low
    // eight bits. From 251 to 23 at 0.5 gives 137.
    return static_cast<int>(std::lround(a + (b - a) * t));
}

} // namespace

QRgb lerpRgba(QRgb a, QRgb b, double t)
{
    return qRgba(lerpChannel(qRed(a), qRed(b), t), lerpChannel(qGreen(a), qGreen(b), t),
        lerpChannel(qBlue(a), qBlue(b), t), lerpChannel(qAlpha(a), qAlpha(b), t));
}

Palette::Palette()
    : m_colors(lightColors)
{ }

Palette::Palette(const Colors& colors)
    : m_colors(colors)
{ }

Palette Palette::light()
{
    return Palette(lightColors);
}

Palette Palette::dark()
{
    return Palette(darkColors);
}

Palette Palette::lerp(const std::optional<Palette>& other, double t) const
{
    // With no palette to blend towards, t has no effect.
    if (!other)
        return *this;
    Colors mixed;
    for (int i = 0; i < FieldCount; ++i)
        mixed[i] = lerpRgba(m_colors[i], other->m_colors[i], t);
    return Palette(mixed);
}

} // namespace kivelle
