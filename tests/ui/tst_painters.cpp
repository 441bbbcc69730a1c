/*
 * Checks the hand-drawn parts of the interface by painting them into small images and sampling
 * single pixels, and checks the icon choice and the glow's fall-off by value. Painted colours are
 * compared with a tolerance, since smoothed edges and gradients rarely give exact values. The
 * sample points are worked out from the geometry, so changing an image size, a stroke width or a
 * ring value means working them out again.
 */
#include "ui/goal_icon.h"
#include "ui/painters.h"
#include "ui/palette.h"
#include "ui/soft_glow.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace kivelle;

namespace {

// Each colour fills a different channel, so a sampled pixel shows directly which of them it came
// from and in what mix.
const QColor track(0, 0, 255);
const QColor rose(255, 0, 0);
const QColor gold(0, 255, 0);

// A stroke of 10 inside a 100 pixel square covers radii 40 to 50, which puts the centre line at
// radius 45.
QImage paintRing(qreal value)
{
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    RingPainter { value, 10, track, { rose, gold, rose } }.paint(&painter, QRectF(0, 0, 100, 100));
    return image;
}

// Compares channel by channel and ignores alpha; one channel outside the tolerance is enough to
// fail.
bool near(QColor a, QColor b, int tolerance = 40)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

// Lets a RingPainter be stored in a test data column. The macro has to stand outside any
// namespace, hence the qualified name.
Q_DECLARE_METATYPE(kivelle::RingPainter)

class TstPainters : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void ring_data();
    void ring();
    void ringRepaint_data();
    void ringRepaint();
    void bar();
    void hexagon();
    void goalIcons_data();
    void goalIcons();
    void glowStrength_data();
    void glowStrength();
};

void TstPainters::ring_data()
{
    // Points on the ring's centre line (radius 45 around 50, 50).
    QTest::addColumn<qreal>("value");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("zero draws only the track") << 0.0 << QPoint(95, 50) << track;
    // Samples the top of the ring, where an arc would begin, so even a short stray arc would show.
    QTest::newRow("negative draws only the track") << -0.5 << QPoint(50, 5) << track;
    // The arc starts at the top and runs clockwise, so this point lies just before its end. The
    // colours are spread over the full circle, not over the arc: a quarter of the way round is
    // halfway from rose to gold, about (128, 128, 0).
    QTest::newRow("quarter: right side is arc") << 0.25 << QPoint(95, 46) << QColor(128, 128, 0);
    QTest::newRow("quarter: left side is track") << 0.25 << QPoint(5, 50) << track;
    QTest::newRow("half: bottom is gold") << 0.5 << QPoint(52, 95) << gold;
    // 1.4 is drawn as 1. The point is about 0.74 of the way round, roughly halfway from gold back
    // to rose.
    QTest::newRow("over one is a full ring") << 1.4 << QPoint(5, 54) << QColor(128, 128, 0);
    QTest::newRow("centre stays empty") << 1.0 << QPoint(50, 50) << QColor(Qt::white);
}

void TstPainters::ring()
{
    QFETCH(qreal, value);
    QFETCH(QPoint, point);
    QFETCH(QColor, expected);
    const QColor actual = paintRing(value).pixelColor(point);
    QVERIFY2(near(actual, expected), qPrintable(actual.name()));
}

void TstPainters::ringRepaint_data()
{
    // Every field of the ring is drawn: a change to any one repaints it.
    QTest::addColumn<RingPainter>("next");
    QTest::addColumn<bool>("repaint");
    // Has to equal the old painter built in ringRepaint(), or the row without a change would no
    // longer test equality.
    const RingPainter same { 0.5, 10, track, { rose, gold, rose } };
    QTest::newRow("nothing changed") << same << false;
    RingPainter next = same;
    next.value = 0.6;
    QTest::newRow("value") << next << true;
    // Starting again from the unchanged ring keeps every row to a single difference, so a field
    // left out of the comparison fails its own row.
    next = same;
    next.strokeWidth = 12;
    QTest::newRow("stroke width") << next << true;
    next = same;
    next.trackColor = Qt::black;
    QTest::newRow("track colour") << next << true;
    next = same;
    next.arcColors[1] = track;
    QTest::newRow("middle arc colour") << next << true;
    next = same;
    next.arcColors.removeLast();
    QTest::newRow("fewer arc colours") << next << true;
}

void TstPainters::ringRepaint()
{
    QFETCH(RingPainter, next);
    QFETCH(bool, repaint);
    const RingPainter old { 0.5, 10, track, { rose, gold, rose } };
    // The question is put to the new painter, with the previous one as the argument.
    QCOMPARE(next.shouldRepaint(old), repaint);
}

void TstPainters::bar()
{
    QImage image(100, 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before any pixel is read.
        QPainter painter(&image);
        BarPainter { 0.5, track, rose, gold }.paint(&painter, QRectF(0, 0, 100, 10));
    }
    QVERIFY(near(image.pixelColor(8, 5), rose, 60)); // start of the fill
    // The fill ends at x = 50, so this pixel is about 0.97 of the way along it and almost pure
    // gold. A gradient stretched over all 100 pixels would be only half gold here and would miss
    // the tolerance.
    QVERIFY(near(image.pixelColor(48, 5), gold, 60)); // its end: the gradient spans the bar
    QVERIFY(near(image.pixelColor(75, 5), track, 10)); // background
    QVERIFY(near(image.pixelColor(0, 0), Qt::white, 10)); // clipped corner

    image.fill(Qt::white);
    {
        QPainter painter(&image);
        BarPainter { -1, track, rose, gold }.paint(&painter, QRectF(0, 0, 100, 10));
    }
    // A negative value draws no fill: the pixel that was rose in the first pass now shows the
    // track.
    QVERIFY(near(image.pixelColor(8, 5), track, 10));
}

void TstPainters::hexagon()
{
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        HexPainter { { rose, gold }, track }.paint(&painter, QRectF(0, 0, 100, 100));
    }
    // Pointy top and bottom: the corners left and right of the top stay empty.
    QVERIFY(near(image.pixelColor(10, 10), Qt::white, 10));
    QVERIFY(near(image.pixelColor(90, 90), Qt::white, 10));
    // Outline at the top corner, vertical sides at x = 50 ± 42.4.
    QVERIFY(near(image.pixelColor(50, 3), track, 60));
    // The left side lies at 50 − 42.4 = 7.6, so pixel column 8 falls on the outline.
    QVERIFY(near(image.pixelColor(8, 50), track, 60));
    // Filled top-left to bottom-right.
    QVERIFY(near(image.pixelColor(25, 30), QColor(200, 55, 0), 60));
    // Along the diagonal of the square this pixel is (75 + 70) / 200, about 0.73 of the way, so
    // gold outweighs rose; the pixel above is at about 0.28 and shows the reverse. The wide
    // tolerance leaves room for where exactly the gradient begins and ends.
    QVERIFY(near(image.pixelColor(75, 70), QColor(55, 200, 0), 60));
}

void TstPainters::goalIcons_data()
{
    // Has to be the same palette that goalIcons() passes in, because several expected colours are
    // read from it.
    const Palette p = Palette::light();
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("glyph");
    QTest::addColumn<QColor>("first");
    QTest::addColumn<QColor>("second");
    QTest::addColumn<int>("count");
    QTest::newRow("mirror") << "mirror"
                            << "blur_circular" << QColor(0x3B, 0x33, 0x46) << QColor(0x0E, 0x0A, 0x12) << 1;
    QTest::newRow("wardrobe") << "wardrobe"
                              << "checkroom" << p.gold() << QColor(0xB3, 0x71, 0x2A) << 1;
    QTest::newRow("badge1") << "badge1"
                            << "key" << p.violet() << p.rose() << 1;
    QTest::newRow("badge2") << "badge2"
                            << "key" << p.violet() << p.rose() << 2;
    QTest::newRow("badge3") << "badge3"
                            << "key" << p.violet() << p.rose() << 3;
    // A kind that is not recognised falls back to a single star instead of giving an empty icon.
    QTest::newRow("other") << "whatever"
                           << "star" << p.rose() << p.gold() << 1;
}

void TstPainters::goalIcons()
{
    QFETCH(QString, kind);
    QFETCH(QString, glyph);
    QFETCH(QColor, first);
    QFETCH(QColor, second);
    QFETCH(int, count);
    const GoalIconSpec spec = goalIcon(kind, Palette::light());
    QCOMPARE(spec.glyph, glyph);
    // The order counts too: swapping the two colours fails the comparison.
    QCOMPARE(spec.colors, (QList<QColor> { first, second }));
    QCOMPARE(spec.count, count);
}

// A blur of 26 is a Gaussian of sigma 15.5: half the colour at the edge, the
// usual error-function fall-off either side of it, nothing beyond 3 sigma.
void TstPainters::glowStrength_data()
{
    QTest::addColumn<qreal>("blur");
    QTest::addColumn<qreal>("distance");
    QTest::addColumn<qreal>("expected");
    QTest::newRow("edge") << 26.0 << 0.0 << 0.5;
    // Distance is measured outwards from the edge and is negative inside. One sigma out leaves the
    // normal distribution's tail, 0.1587, and one sigma in gives the remainder, 1 − 0.1587 =
    // 0.8413.
    QTest::newRow("one sigma out") << 26.0 << 15.5 << 0.1587;
    QTest::newRow("one sigma in") << 26.0 << -15.5 << 0.8413;
    QTest::newRow("three sigmas out") << 26.0 << 46.5 << 0.0013;
    // Without blur the edge is hard: full strength one unit inside and none one unit outside.
    QTest::newRow("no blur, inside") << 0.0 << -1.0 << 1.0;
    QTest::newRow("no blur, outside") << 0.0 << 1.0 << 0.0;
}

void TstPainters::glowStrength()
{
    QFETCH(qreal, blur);
    QFETCH(qreal, distance);
    QFETCH(qreal, expected);
    // The margin of 0.001 absorbs the rounding of sigma to 15.5 and of the expected values to four
    // digits.
    QVERIFY2(std::abs(SoftGlow::strength(distance, blur) - expected) < 0.001,
        qPrintable(QString::number(SoftGlow::strength(distance, blur))));
    // Does not depend on the row. The reach is three sigmas, 3 × 15.51 = 46.53, and the margin is
    // narrow enough to tell that from 3 × 15.5 = 46.5.
    QVERIFY(std::abs(SoftGlow::reach(26) - 3 * 15.51) < 0.01);
}

QTEST_MAIN(TstPainters)
#include "tst_painters.moc"
