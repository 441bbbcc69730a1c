/*
 * Paints small decorative pictures with QPainter and takes each varying choice from a random
 * stream seeded by the picture's name. drawImage() builds one generator from the name and passes
 * it by reference to the painter for the requested kind, which gets its canvas from imageSize(),
 * picks a pair of accents first and then paints from back to front. The path helpers return
 * outlines for the caller to fill, while the glow, vignette and sparkle helpers paint directly and
 * leave their own pen and brush set on the painter. All draws advance the same state, so adding,
 * removing or moving one changes what later draws return, and with that the pictures of names
 * already in use.
 */
#include "catalog_art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <array>
#include <cmath>
#include <cstdint>

namespace kivelle::art {
namespace {

// Colours of the program's two palettes; the pictures use nothing else
// (mixes of these, and white).
namespace dark {
const QColor bgDeep { 0x0F, 0x07, 0x14 };
const QColor bg { 0x17, 0x0B, 0x1D };
const QColor ink { 0xF7, 0xEC, 0xF4 };
const QColor rose { 0xD9, 0x3F, 0x86 };
const QColor gold { 0xED, 0xC0, 0x71 };
const QColor violet { 0x9D, 0x6B, 0xEA };
const QColor green { 0x6B, 0xD9, 0xA8 };
const QColor red { 0xFF, 0x7A, 0x8A };
} // namespace dark
namespace light {
const QColor rose { 0xC4, 0x2F, 0x74 };
const QColor roseSoft { 0xFB, 0xE0, 0xEC };
const QColor gold { 0x9A, 0x65, 0x16 };
const QColor goldSoft { 0xF8, 0xEB, 0xD3 };
const QColor violet { 0x74, 0x46, 0xC4 };
const QColor green { 0x1E, 0x8F, 0x62 };
const QColor red { 0xC9, 0x30, 0x4A };
} // namespace light
const QColor white { 0xFF, 0xFF, 0xFF };

// A small generator with a fixed algorithm (SplitMix64 seeded by FNV-1a), so
// that a name draws the same picture on every machine and compiler.
class Random {
public:
    explicit Random(const QString& seed)
    {
        // The hash runs over the UTF-8 bytes, so names that differ only in case or in a space get
        // unrelated seeds.
        std::uint64_t hash = 14695981039346656037ull;
        for (const char byte : seed.toUtf8()) {
            // Plain char is signed on some platforms; without the cast, bytes of non-ASCII letters
            // would be sign-extended and flip the upper bits of the hash there.
            hash ^= static_cast<unsigned char>(byte);
            hash *= 1099511628211ull;
        }
        m_state = hash;
    }

    // The state only moves on by a constant, and the shifts and multiplications scramble a copy of
    // it for the result. The arithmetic relies on unsigned 64-bit wrap-around, so the types must
    // stay unsigned.
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Keeps the top 53 bits, as many as a double holds exactly, and scales them by 2^-53. The
    // result starts at 0 and stays below 1.
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    double range(double low, double high) { return low + (high - low) * unit(); }
    // Gives 0 to count - 1. The count must be above zero, because the remainder would otherwise
    // divide by zero.
    int below(int count) { return static_cast<int>(next() % static_cast<std::uint64_t>(count)); }
    // As unit() stays below 1, a probability of 1 always succeeds and 0 never does. Either way one
    // draw is used up.
    bool chance(double probability) { return unit() < probability; }

private:
    std::uint64_t m_state;
};

// Blends each channel, alpha included, in a straight line: t = 0 gives a, t = 1 gives b. Red
// values 217 and 255 at t = 0.5 give 236. The clamp keeps a channel valid if t falls outside 0 to
// 1.
QColor mix(const QColor& a, const QColor& b, double t)
{
    const auto channel = [t](int x, int y) { return qBound(0, qRound(x + (y - x) * t), 255); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()),
        channel(a.alpha(), b.alpha()));
}

// Takes the colour by value, so the shared palette constants stay unchanged. It replaces the alpha
// and does not scale the one already there.
QColor alpha(QColor c, int a)
{
    c.setAlpha(a);
    return c;
}

// Two accents that go well together: the main one and its partner.
struct Mood {
    QColor main;
    QColor partner;
};

Mood pickMood(Random& rnd)
{
    static const std::array<Mood, 10> moods { {
        { dark::rose, dark::gold },
        { dark::rose, dark::violet },
        { dark::violet, dark::rose },
        { dark::violet, dark::gold },
        { light::rose, dark::gold },
        { light::violet, dark::rose },
        { dark::red, dark::gold },
        { light::green, dark::gold },
        { dark::violet, dark::green },
        { light::red, dark::violet },
    } };
    // The range follows the table's size, so a row can be added without touching this line, but
    // the remainder then changes and existing names may land on other moods.
    return moods[rnd.below(static_cast<int>(moods.size()))];
}

// Alternates between the outer and inner radius over twice as many vertices as points: 5 points
// make 10 vertices, 36 degrees apart. The quarter turn taken off puts the first tip straight up at
// turn 0, since y grows downwards.
QPainterPath starPath(QPointF centre, double outer, double inner, int points, double turn)
{
    QPainterPath path;
    for (int i = 0; i < points * 2; ++i) {
        const double r = (i % 2 == 0) ? outer : inner;
        const double angle = turn + M_PI * i / points - M_PI / 2;
        const QPointF point = centre + QPointF(r * std::cos(angle), r * std::sin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

// The first corner points straight up at turn 0, so 4 corners give a diamond standing on its tip
// rather than an upright square.
QPainterPath polygonPath(QPointF centre, double radius, int corners, double turn)
{
    QPainterPath path;
    for (int i = 0; i < corners; ++i) {
        const double angle = turn + 2 * M_PI * i / corners - M_PI / 2;
        const QPointF point = centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

// Two mirrored curves run from the lower tip, 0.95 of size below c, up to the notch, 0.35 above
// it, and back down. Size is therefore a scale and not an exact radius.
QPainterPath heartPath(QPointF c, double size)
{
    QPainterPath path;
    path.moveTo(c + QPointF(0, size * 0.95));
    path.cubicTo(c + QPointF(-size * 1.25, size * 0.1), c + QPointF(-size * 0.85, -size * 0.95),
        c + QPointF(0, -size * 0.35));
    path.cubicTo(c + QPointF(size * 0.85, -size * 0.95), c + QPointF(size * 1.25, size * 0.1),
        c + QPointF(0, size * 0.95));
    return path;
}

// Cuts a slightly smaller disc, shifted by bite towards angle, out of the full one. The bite must
// exceed a tenth of the radius: the cut reaches bite + 0.9 * radius from c, and if that stays
// within the disc the result is a closed ring instead of a crescent.
QPainterPath crescentPath(QPointF c, double radius, double bite, double angle)
{
    QPainterPath disc;
    disc.addEllipse(c, radius, radius);
    QPainterPath cut;
    cut.addEllipse(c + QPointF(bite * std::cos(angle), bite * std::sin(angle)), radius * 0.9, radius * 0.9);
    return disc.subtracted(cut);
}

QPainterPath flowerPath(QPointF c, double length, double width, int petals, double turn)
{
    QPainterPath flower;
    for (int i = 0; i < petals; ++i) {
        QPainterPath petal;
        // The petal stands on the origin and reaches up by its full length, so rotating it about
        // the origin swings it around its base.
        petal.addEllipse(QPointF(0, -length / 2), width / 2, length / 2);
        QTransform t;
        // QTransform applies the later call to the points first, so the petal is rotated at the
        // origin and then moved to c. Swapping the two calls would swing the petals around the
        // canvas corner.
        t.translate(c.x(), c.y());
        t.rotateRadians(turn + 2 * M_PI * i / petals);
        // Uniting merges the petals where they overlap near the centre. Merely adding them to one
        // path would let those overlaps cancel out under the default odd-even fill.
        flower = flower.united(t.map(petal));
    }
    return flower;
}

// Falls to a third of the strength at 45% of the radius and to nothing at the rim, so no edge
// shows. The gradient stays on the painter as its brush; set a new brush before drawing another
// shape.
void softGlow(QPainter& p, QPointF centre, double radius, const QColor& colour, int strength)
{
    QRadialGradient glow(centre, radius);
    glow.setColorAt(0, alpha(colour, strength));
    glow.setColorAt(0.45, alpha(colour, strength / 3));
    glow.setColorAt(1, alpha(colour, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, radius, radius);
}

void vignette(QPainter& p, const QRectF& area, int strength)
{
    // The radius is half the diagonal, so full strength is reached exactly in the corners. On a
    // 673 by 318 cover it is about 372, and the inner 60%, about 223 pixels, stays clear; the
    // middle of the top edge, 159 pixels away, is not darkened at all.
    QRadialGradient shade(area.center(), std::hypot(area.width(), area.height()) / 2);
    shade.setColorAt(0, alpha(dark::bgDeep, 0));
    shade.setColorAt(0.6, alpha(dark::bgDeep, 0));
    shade.setColorAt(1, alpha(dark::bgDeep, strength));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawRect(area);
}

void sparkle(QPainter& p, QPointF c, double size, const QColor& colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(starPath(c, size, size * 0.28, 4, 0));
}

// A horizon line for one layer of the landscape, closed along the bottom.
enum class Land { Hills, Peaks, Town, Sea };

QPainterPath horizon(Land land, Random& rnd, double width, double height, double base, int layer)
{
    QPainterPath path(QPointF(0, height));
    // Layers further forward get flatter outlines: at a height of 318 the amplitude is about 29,
    // 22 and 16 for layers 0, 1 and 2. From layer 5 on it would be negative and turn the relief
    // upside down.
    const double amplitude = height * (0.09 - 0.02 * layer);
    switch (land) {
    case Land::Hills:
    case Land::Sea: {
        const double f1 = rnd.range(0.004, 0.009), f2 = rnd.range(0.012, 0.022), f3 = rnd.range(0.03, 0.05);
        const double p1 = rnd.range(0, 6.3), p2 = rnd.range(0, 6.3), p3 = rnd.range(0, 6.3);
        const double scale = land == Land::Sea ? 0.35 : 1.0;
        // Samples the wave every 4 pixels and allows for one step past the width, so the outline
        // reaches the right edge even when the width is no multiple of 4.
        for (double x = 0; x <= width + 4; x += 4) {
            const double y = base
                - scale * amplitude
                    * (std::sin(x * f1 + p1) + 0.45 * std::sin(x * f2 + p2) + 0.15 * std::sin(x * f3 + p3));
            path.lineTo(x, y);
        }
        break;
    }
    case Land::Peaks: {
        double x = -20;
        path.lineTo(x, base);
        // Starts and ends outside the picture so that no slope breaks off at an edge. Peaks rise
        // at least 0.6 of the amplitude and valleys at most 0.5, so a valley always lies lower
        // than the peaks beside it.
        while (x < width + 20) {
            const double step = rnd.range(40, 110);
            const double peak = base - amplitude * rnd.range(0.6, 2.6);
            path.lineTo(x + step * rnd.range(0.35, 0.65), peak);
            x += step;
            path.lineTo(x, base - amplitude * rnd.range(0, 0.5));
        }
        break;
    }
    case Land::Town: {
        double x = -10;
        // Each pass draws one house: up the left wall, over the roof, and down to just below the
        // base. The next house starts at the same x, so the row stands wall to wall.
        while (x < width + 10) {
            const double step = rnd.range(16, 54);
            const double top = base - amplitude * rnd.range(0.4, 3.2);
            path.lineTo(x, top);
            switch (rnd.below(4)) {
            case 0: // pointed roof or spire
                path.lineTo(x + step / 2, top - rnd.range(8, 34));
                break;
            case 1: // dome
                path.quadTo(x + step / 2, top - step * 0.7, x + step, top);
                break;
            // Two of the four draws end here, so about half of the houses keep a flat roof.
            default:
                break;
            }
            path.lineTo(x + step, top);
            x += step;
            path.lineTo(x, base + amplitude * 0.2);
        }
        break;
    }
    }
    path.lineTo(width, height);
    path.closeSubpath();
    return path;
}

QImage drawCover(Random& rnd)
{
    const QSize size = imageSize(ImageKind::Cover);
    const double w = size.width(), h = size.height();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const Mood mood = pickMood(rnd);
    const bool night = rnd.chance(0.6);

    // Sky: deep at the top, the main accent in the middle, a glowing horizon.
    QLinearGradient sky(w * rnd.range(0.2, 0.8), 0, w * rnd.range(0.2, 0.8), h);
    const QColor horizonGlow = mix(mood.partner, white, night ? 0.1 : 0.35);
    sky.setColorAt(0, mix(dark::bgDeep, mood.main, night ? 0.2 : 0.45));
    sky.setColorAt(0.55, mix(dark::bg, mood.main, night ? 0.6 : 0.85));
    sky.setColorAt(1, mix(mood.main, horizonGlow, 0.75));
    // The image starts with undefined pixels, and this opaque fill is what initialises them, so it
    // must come before anything translucent.
    p.fillRect(image.rect(), sky);

    for (int i = 0, n = 2 + rnd.below(3); i < n; ++i)
        softGlow(p, QPointF(rnd.range(0, w), rnd.range(0, h * 0.7)), rnd.range(90, 240),
            i % 2 ? mood.partner : mood.main, rnd.below(60) + 50);

    if (night) {
        for (int i = 0, n = 40 + rnd.below(60); i < n; ++i) {
            p.setPen(Qt::NoPen);
            // Stars keep to the upper 62%. The land is painted later and covers those that a high
            // peak or roof reaches.
            p.setBrush(alpha(dark::ink, 60 + rnd.below(170)));
            const double r = rnd.range(0.5, 1.7);
            p.drawEllipse(QPointF(rnd.range(0, w), rnd.range(0, h * 0.62)), r, r);
        }
    }

    // The moon or the sun, with its halo.
    const QPointF orb(rnd.range(w * 0.12, w * 0.88), rnd.range(h * 0.18, h * 0.5));
    const double radius = rnd.range(20, 44);
    softGlow(p, orb, radius * 4.5, horizonGlow, 150);
    p.setPen(Qt::NoPen);
    // Must follow softGlow(), which leaves its own gradient as the brush.
    p.setBrush(mix(mood.partner, white, 0.6));
    if (night && rnd.chance(0.6))
        p.drawPath(crescentPath(orb, radius, radius * 0.55, rnd.range(-2.4, -0.7)));
    else
        p.drawEllipse(orb, radius, radius);

    // Three layers of land, paler towards the back.
    const Land land = static_cast<Land>(rnd.below(4));
    for (int layer = 0; layer < 3; ++layer) {
        const double base = h * (0.66 + 0.1 * layer) + rnd.range(-8, 8);
        // With a sea, the backmost layer becomes a mountainous far shore and the two in front of
        // it are water.
        const Land shape = (land == Land::Sea && layer > 0) ? Land::Sea
            : (land == Land::Sea)                           ? Land::Peaks
                                                            : land;
        const QColor far = mix(mood.main, horizonGlow, 0.3);
        // Each nearer layer moves further towards the deep background colour: 42%, 69% and 96% of
        // the way.
        const QColor colour = mix(far, dark::bgDeep, 0.42 + 0.27 * layer);
        p.setBrush(colour);
        p.drawPath(horizon(shape, rnd, w, h, base, layer));
        // The windows go on before the front row is painted, so its houses hide the ones they
        // overlap.
        if (land == Land::Town && layer == 1) {
            // Lit windows of the middle row of houses.
            for (int i = 0, n = 18 + rnd.below(22); i < n; ++i) {
                p.setBrush(alpha(mix(dark::gold, white, 0.3), 90 + rnd.below(120)));
                p.drawRect(QRectF(rnd.range(0, w), base - rnd.range(-6, h * 0.12), 3, 4));
            }
        }
        if (land == Land::Sea && layer == 1) {
            // The orb's path on the water.
            for (int i = 0, n = 14 + rnd.below(10); i < n; ++i) {
                // Strokes spread out, widen and fade as i grows. The alpha drops by 8 per stroke
                // and is held at 20 from i = 17, where 150 - 136 would give 14. The front wave,
                // painted next, hides the strokes that run beneath it.
                const double y = base + 6 + i * rnd.range(3, 6);
                const double half = rnd.range(6, 30) * (1 + i * 0.08);
                p.setBrush(alpha(horizonGlow, qMax(20, 150 - i * 8)));
                p.drawRoundedRect(QRectF(orb.x() - half + rnd.range(-10, 10), y, half * 2, 1.6), 0.8, 0.8);
            }
        }
    }

    // Floating sparks and petals in the partner colour.
    for (int i = 0, n = 6 + rnd.below(12); i < n; ++i)
        sparkle(p, QPointF(rnd.range(0, w), rnd.range(0, h)), rnd.range(2, 6),
            alpha(mix(mood.partner, white, 0.5), 80 + rnd.below(140)));

    // A soft diagonal sheen and a vignette tie it together.
    QLinearGradient sheen(0, 0, w, h);
    sheen.setColorAt(0, alpha(white, 0));
    sheen.setColorAt(0.5, alpha(white, 18));
    sheen.setColorAt(1, alpha(white, 0));
    p.fillRect(image.rect(), sheen);
    vignette(p, image.rect(), 150);
    return image;
}

QImage drawAchievementIcon(Random& rnd)
{
    const QSize size = imageSize(ImageKind::AchievementIcon);
    const double s = size.width();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // The area outside the rounded tile is never painted, so it has to be cleared to transparent
    // first.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const Mood mood = pickMood(rnd);
    const QRectF tile(4, 4, s - 8, s - 8);
    const double corner = s * 0.19;

    QPainterPath shape;
    shape.addRoundedRect(tile, corner, corner);
    // Everything up to setClipping(false) is cut to the rounded tile, which lets the rays and the
    // glow overshoot freely.
    p.setClipPath(shape);
    QRadialGradient back(QPointF(s * 0.35, s * 0.3), s * 1.05);
    back.setColorAt(0, mix(mood.main, white, 0.25));
    back.setColorAt(1, mix(mood.main, dark::bgDeep, 0.6));
    p.fillRect(tile, back);

    if (rnd.chance(0.6)) { // rays from the centre
        // The count is always even, from 12 to 22, and the loop fills every second wedge, so
        // filled and empty wedges alternate all the way round. With 12 there are six filled wedges
        // of 30 degrees.
        const int rays = 12 + 2 * rnd.below(6);
        const double turn = rnd.range(0, M_PI);
        for (int i = 0; i < rays; i += 2) {
            QPainterPath ray(QPointF(s / 2, s / 2));
            // The arc's circle has the full tile width as its radius, so the wedges reach past the
            // corners. Qt counts arc angles anticlockwise in degrees, hence the minus signs for a
            // clockwise turn.
            ray.arcTo(QRectF(-s / 2, -s / 2, 2 * s, 2 * s), -qRadiansToDegrees(turn + 2 * M_PI * i / rays),
                -360.0 / rays);
            ray.closeSubpath();
            p.fillPath(ray, alpha(white, 22));
        }
    }
    softGlow(p, QPointF(s / 2, s / 2), s * 0.45, mood.partner, 120);

    const QPointF centre(s / 2, s / 2 + 2);
    const double r = s * rnd.range(0.27, 0.32);
    QPainterPath emblem;
    switch (rnd.below(7)) {
    case 0:
        emblem = starPath(centre, r, r * rnd.range(0.42, 0.58), 5 + rnd.below(4), 0);
        break;
    case 1:
        emblem = polygonPath(centre, r, 6, 0);
        break;
    case 2:
        emblem = crescentPath(centre, r * 0.95, r * 0.6, rnd.range(-2.6, -0.5));
        break;
    case 3:
        emblem = heartPath(centre, r * 0.82);
        break;
    case 4:
        emblem = flowerPath(centre, r * 1.05, r * 0.42, 5 + rnd.below(4), rnd.range(0, 1));
        break;
    case 5: {
        emblem.addEllipse(centre, r, r);
        QPainterPath hole;
        hole.addEllipse(centre, r * 0.55, r * 0.55);
        // The hole is really cut out of the path, so the shadow, the metal fill and the outline
        // all follow the ring and the dot inside it.
        emblem = emblem.subtracted(hole);
        QPainterPath core;
        core.addEllipse(centre, r * 0.3, r * 0.3);
        emblem = emblem.united(core);
        break;
    }
    default:
        emblem = polygonPath(centre, r * 1.1, 4, 0);
        break;
    }

    p.setPen(Qt::NoPen);
    // Painted before the emblem and 3 pixels lower, so it shows mainly as a soft edge beneath it.
    p.fillPath(emblem.translated(0, 3), alpha(dark::bgDeep, 90));
    QLinearGradient metal(centre.x(), centre.y() - r, centre.x(), centre.y() + r);
    const bool golden = rnd.chance(0.6);
    metal.setColorAt(0, golden ? light::goldSoft : white);
    metal.setColorAt(1, golden ? dark::gold : light::roseSoft);
    p.fillPath(emblem, metal);
    p.setPen(QPen(alpha(mix(mood.main, dark::bgDeep, 0.4), 160), 1.6));
    // The glow is still the current brush, and drawPath() would fill the emblem with it over the
    // metal. The rim at the end relies on this empty brush too.
    p.setBrush(Qt::NoBrush);
    p.drawPath(emblem);

    // A gloss over the top and a thin gold rim.
    QPainterPath gloss;
    gloss.addEllipse(QPointF(s / 2, s * 0.05), s * 0.62, s * 0.34);
    p.fillPath(gloss.intersected(shape), alpha(white, 26));
    p.setClipping(false);
    p.setPen(QPen(alpha(dark::gold, 210), 3));
    // The rim is inset by 4 pixels and its corner radius shrinks by the same 4, which keeps its
    // curve parallel to the tile's edge.
    p.drawRoundedRect(tile.adjusted(4, 4, -4, -4), corner - 4, corner - 4);
    return image;
}

QImage drawPortrait(Random& rnd)
{
    const QSize size = imageSize(ImageKind::Portrait);
    const double s = size.width();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const Mood mood = pickMood(rnd);

    QLinearGradient back(0, 0, s, s);
    back.setColorAt(0, mix(mood.main, dark::bgDeep, 0.25));
    back.setColorAt(1, mix(mood.partner, dark::bgDeep, 0.55));
    p.fillRect(image.rect(), back);
    for (int i = 0, n = 5 + rnd.below(5); i < n; ++i) { // blurred lights behind
        const double r = rnd.range(10, 34);
        p.setPen(Qt::NoPen);
        p.setBrush(alpha(mix(i % 2 ? mood.partner : mood.main, white, 0.45), 25 + rnd.below(45)));
        p.drawEllipse(QPointF(rnd.range(0, s), rnd.range(0, s * 0.8)), r, r);
    }

    const double cx = s / 2 + rnd.range(-10, 10);
    const double cy = s * 0.42 + rnd.range(-6, 6);
    const double rx = rnd.range(32, 38), ry = rnd.range(40, 46);
    softGlow(p, QPointF(cx, cy), s * 0.55, mix(mood.partner, white, 0.3), 150);

    QPainterPath figure;
    figure.addEllipse(QPointF(cx, cy), rx, ry);
    figure.addRect(QRectF(cx - rx * 0.42, cy + ry * 0.6, rx * 0.84, ry * 0.8));
    QPainterPath shoulders;
    const double top = cy + ry * 1.25;
    const double spread = rnd.range(88, 110);
    // The shoulders begin and end 2 pixels below the picture, so no gap opens along the bottom
    // edge.
    shoulders.moveTo(cx - spread - 20, s + 2);
    shoulders.cubicTo(cx - spread, top + 10, cx - rx * 1.2, top - 4, cx, top - 6);
    shoulders.cubicTo(cx + rx * 1.2, top - 4, cx + spread, top + 10, cx + spread + 20, s + 2);
    shoulders.closeSubpath();
    figure = figure.united(shoulders);

    // The hair is merged into the figure and shares its one fill, so the styles differ by outline
    // and not by colour.
    QPainterPath hair;
    hair.setFillRule(Qt::WindingFill); // overlapping curls add up instead of cancelling
    switch (rnd.below(4)) {
    case 0: // short
        hair.addEllipse(QPointF(cx, cy - ry * 0.22), rx * 1.1, ry * 0.88);
        break;
    case 1: { // long, falling to the shoulders
        hair.addEllipse(QPointF(cx, cy - ry * 0.15), rx * 1.15, ry * 0.98);
        QPainterPath fall(QPointF(cx - rx * 1.15, cy - ry * 0.15));
        fall.cubicTo(
            cx - rx * 1.2, cy + ry * 0.6, cx - rx * 1.55, cy + ry * 1.2, cx - rx * 1.3, cy + ry * 1.45);
        fall.quadTo(cx, cy + ry * 1.2, cx + rx * 1.3, cy + ry * 1.45);
        fall.cubicTo(
            cx + rx * 1.55, cy + ry * 1.2, cx + rx * 1.2, cy + ry * 0.6, cx + rx * 1.15, cy - ry * 0.15);
        fall.closeSubpath();
        hair = hair.united(fall);
        break;
    }
    case 2: // gathered up
        hair.addEllipse(QPointF(cx, cy - ry * 0.18), rx * 1.08, ry * 0.9);
        hair.addEllipse(QPointF(cx + rnd.range(-12, 12), cy - ry * 1.12), rx * 0.5, rx * 0.5);
        break;
    default: // curls
        hair.addEllipse(QPointF(cx, cy - ry * 0.2), rx * 1.02, ry * 0.8);
        for (int i = 0; i < 9; ++i) {
            // Nine circles run in steps of 22.5 degrees from the left side over the top to the
            // right; i = 4 sits at the crown.
            const double angle = M_PI + M_PI * i / 8;
            hair.addEllipse(QPointF(cx + rx * 0.95 * std::cos(angle), cy + ry * 0.8 * std::sin(angle)),
                rx * 0.42, rx * 0.42);
        }
        break;
    }
    figure = figure.united(hair.simplified());

    p.setPen(Qt::NoPen);
    // A light copy shifted 3 pixels sideways and 2 up goes down first. The dark body then covers
    // all but a thin bright edge, which looks like light from the upper left or right.
    p.fillPath(figure.translated(rnd.chance(0.5) ? -3 : 3, -2), alpha(mix(mood.partner, white, 0.55), 220));
    QLinearGradient body(0, cy - ry, 0, s);
    body.setColorAt(0, mix(dark::bgDeep, mood.main, 0.22));
    body.setColorAt(1, dark::bgDeep);
    p.fillPath(figure, body);

    vignette(p, image.rect(), 130);
    return image;
}

QImage drawCardFace(Random& rnd)
{
    const QSize size = imageSize(ImageKind::CardFace);
    const double w = size.width(), h = size.height();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const Mood mood = pickMood(rnd);

    // A gold-to-accent frame around a deep panel.
    const QRectF outer(1, 1, w - 2, h - 2);
    QLinearGradient frame(0, 0, w, h);
    frame.setColorAt(0, mix(mood.main, white, 0.15));
    frame.setColorAt(1, dark::gold);
    p.setPen(Qt::NoPen);
    p.setBrush(frame);
    p.drawRoundedRect(outer, 14, 14);

    const QRectF panel = outer.adjusted(8, 8, -8, -8);
    QPainterPath panelPath;
    panelPath.addRoundedRect(panel, 9, 9);
    QLinearGradient deep(0, panel.top(), 0, panel.bottom());
    deep.setColorAt(0, mix(mood.main, dark::bgDeep, 0.35));
    deep.setColorAt(1, mix(mood.partner, dark::bgDeep, 0.7));
    p.fillPath(panelPath, deep);
    // The clip stays on to the end. It rounds off the corners of the bottom band and the gloss,
    // which are filled as plain rectangles.
    p.setClipPath(panelPath);

    // A faint lattice of diamonds behind the motif.
    const double cell = rnd.range(16, 26);
    p.setBrush(alpha(white, 14));
    for (double y = panel.top(); y < panel.bottom() + cell; y += cell)
        for (double x = panel.left() + (static_cast<int>(y / cell) % 2) * cell / 2; x < panel.right() + cell;
             x += cell)
            p.drawPath(polygonPath(QPointF(x, y), cell * 0.28, 4, 0));

    // Sits above the middle of the card to leave room for the band at the bottom.
    const QPointF centre(w / 2, h * 0.44);
    softGlow(p, centre, w * 0.55, mix(mood.partner, white, 0.3), 170);
    const QColor near = alpha(mix(mood.main, white, 0.35), 200);
    const QColor bright = alpha(mix(mood.partner, white, 0.45), 230);
    switch (rnd.below(4)) {
    case 0: { // a double flower
        const int petals = 6 + rnd.below(7);
        const double turn = rnd.range(0, M_PI);
        p.fillPath(flowerPath(centre, w * 0.36, w * 0.13, petals, turn), near);
        // Turning the smaller flower by half a petal step places its petals over the gaps of the
        // larger one. The stars and the gems below use the same half step.
        p.fillPath(flowerPath(centre, w * 0.24, w * 0.1, petals, turn + M_PI / petals), bright);
        break;
    }
    case 1: { // a star over a star
        const int points = 5 + rnd.below(4);
        p.fillPath(starPath(centre, w * 0.36, w * 0.17, points, M_PI / points), near);
        p.fillPath(starPath(centre, w * 0.27, w * 0.12, points, 0), bright);
        break;
    }
    case 2: { // a heart in a ring of petals
        p.fillPath(flowerPath(centre, w * 0.36, w * 0.07, 16, 0), alpha(near, 120));
        p.fillPath(heartPath(centre, w * 0.2), bright);
        break;
    }
    default: { // nested gems
        const int corners = rnd.chance(0.5) ? 6 : 4;
        // From the outside in, the radii are 0.36, 0.27 and 0.18 of the width, so each gem leaves
        // a rim of the one beneath it visible.
        for (int i = 0; i < 3; ++i)
            p.fillPath(polygonPath(centre, w * (0.36 - 0.09 * i), corners, i * M_PI / corners),
                i % 2 ? bright : near);
        break;
    }
    }
    // The gradient reaches further than the disc drawn with it, so the disc's edge stops short of
    // the full dark gold.
    QRadialGradient core(centre, w * 0.09);
    core.setColorAt(0, light::goldSoft);
    core.setColorAt(1, dark::gold);
    p.setBrush(core);
    p.drawEllipse(centre, w * 0.07, w * 0.07);

    // A plain band at the bottom with a gem in its middle.
    const QRectF band(panel.left(), panel.bottom() - 40, panel.width(), 40);
    p.fillRect(band, alpha(dark::bgDeep, 120));
    p.setBrush(dark::gold);
    p.drawPath(polygonPath(band.center(), 7, 4, 0));
    for (const QPointF corner : { panel.topLeft() + QPointF(12, 12), panel.topRight() + QPointF(-12, 12) })
        p.drawPath(polygonPath(corner, 5, 4, 0));

    // Fades out halfway along the diagonal. The last stop's colour continues beyond it, so the
    // rest of the panel gets no gloss.
    QLinearGradient gloss(0, 0, w, h * 0.6);
    gloss.setColorAt(0, alpha(white, 40));
    gloss.setColorAt(0.5, alpha(white, 0));
    p.fillRect(panel, gloss);
    return image;
}

} // namespace

// The one place that sets each kind's pixel size. Many measures in the painters are fixed pixels,
// such as the card's 8-pixel frame or the moon's radius, so changing a size here does not scale
// the whole picture.
QSize imageSize(ImageKind kind)
{
    switch (kind) {
    case ImageKind::Cover:
        return { 673, 318 };
    case ImageKind::AchievementIcon:
        return { 160, 160 };
    case ImageKind::Portrait:
        return { 240, 240 };
    case ImageKind::CardFace:
        return { 218, 286 };
    }
    // Reached only by a value outside the enumeration, and gives an invalid QSize.
    return {};
}

// The generator is seeded by the name alone, and every painter's first draw picks the mood, so one
// name gets the same pair of accents in all kinds. A kind outside the enumeration yields a null
// image.
QImage drawImage(ImageKind kind, const QString& name)
{
    Random rnd(name);
    switch (kind) {
    case ImageKind::Cover:
        return drawCover(rnd);
    case ImageKind::AchievementIcon:
        return drawAchievementIcon(rnd);
    case ImageKind::Portrait:
        return drawPortrait(rnd);
    case ImageKind::CardFace:
        return drawCardFace(rnd);
    }
    return {};
}

} // namespace kivelle::art
