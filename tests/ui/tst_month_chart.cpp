/*
 * Paints month charts into an image in memory and checks them two ways: through the geometry the
 * painter reports and through the colour of single pixels. The helpers build a painter with fixed,
 * distinct colours and paint it over one fixed box, so a colour found in the image tells which
 * part of the chart drew it. Hit testing and the repaint decision are checked without painting.
 */
#include "ui/month_chart.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace kivelle;

namespace {

const QColor goal(255, 0, 0);
const QColor card(0, 0, 255);
const QColor line(0, 200, 0);
const QColor base(128, 128, 128);
const QColor highlight(255, 255, 0);
const QRectF box(0, 0, 240, 100);

MonthChartPainter chart(
    QList<int> goals, QList<int> cards, QList<int> soFar, int highlighted = -1, qreal reveal = 1)
{
    // The values are matched by position, and goals, cards and soFar share a type: swapping two of
    // them would still compile.
    return { goals, cards, soFar, highlighted, reveal, goal, card, line, base, highlight };
}

QImage paint(const MonthChartPainter& p)
{
    QImage image(box.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    p.paint(&painter, box);
    return image;
}

int countColour(const QImage& image, const QColor& colour)
{
    // Only exact matches count. Edge pixels blended by antialiasing are left out, so zero means no
    // pixel has the full colour.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == colour;
    return n;
}

QColor at(const QImage& image, QPointF p)
{
    // The point is rounded to the nearest pixel, and the last row is 99, so probes near the base
    // line must stay above box.bottom().
    return image.pixelColor(p.toPoint());
}

} // namespace

class TestMonthChart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void barsAndLine()
    {
        const MonthChartPainter p = chart({ 0, 4, 2, 0 }, { 0, 2, 0, 0 }, { 1, 5, 7, 7 });
        const QImage image = paint(p);
        // The tallest bar reaches the top room; the others are in proportion.
        const QRectF tall = p.goalBar(box, 1);
        QCOMPARE(tall.top(), MonthChartPainter::kTopRoom);
        QCOMPARE(tall.bottom(), box.bottom());
        QCOMPARE(p.goalBar(box, 2).height(), tall.height() / 2);
        // Cards share the goals' scale: 2 against the highest goal of 4 gives half the height.
        QCOMPARE(p.cardBar(box, 1).height(), tall.height() / 2);
        QVERIFY(p.cardBar(box, 1).left() > tall.right());
        QVERIFY(p.goalBar(box, 0).isEmpty());
        QCOMPARE(at(image, tall.center() + QPointF(0, 15)), goal);
        QCOMPARE(at(image, p.cardBar(box, 1).center() + QPointF(0, 10)), card);
        // The line ends at the top room at its highest value, on the slot's centre.
        QCOMPARE(p.linePoint(box, 3), QPointF(box.width() / 8 * 7, MonthChartPainter::kTopRoom));
        QCOMPARE(at(image, p.linePoint(box, 3)), line);
        // Empty months keep a mark on the base line.
        QCOMPARE(at(image, QPointF(p.slot(box, 0).center().x(), box.bottom() - 3)), base);
        QCOMPARE(countColour(image, highlight), 0);
    }

    void emptyAndHidden_data()
    {
        QTest::addColumn<QList<int>>("goals");
        QTest::addColumn<qreal>("reveal");
        QTest::newRow("nothing marked") << QList<int> { 0, 0, 0 } << 1.0;
        QTest::newRow("before it grows") << QList<int> { 3, 1, 2 } << 0.0;
    }

    void emptyAndHidden()
    {
        QFETCH(QList<int>, goals);
        QFETCH(qreal, reveal);
        // soFar is zero in both rows, so the line has no highest value to scale by and must not be
        // drawn.
        const QImage image = paint(chart(goals, { 0, 0, 0 }, { 0, 0, 0 }, -1, reveal));
        QCOMPARE(countColour(image, goal), 0);
        QCOMPARE(countColour(image, line), 0);
        // Every month still has its slot mark.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(at(image, QPointF(box.width() / 6 * (2 * i + 1), box.bottom() - 3)).red() < 255, true);
    }

    void highlightedMonth()
    {
        const MonthChartPainter p = chart({ 1, 0, 0 }, { 0, 0, 0 }, { 1, 1, 1 }, 2);
        const QImage image = paint(p);
        QCOMPARE(at(image, QPointF(p.slot(box, 2).center().x(), 5)), highlight);
        QCOMPARE(at(image, QPointF(p.slot(box, 1).center().x(), 5)), QColor(Qt::white));
    }

    void slotAt_data()
    {
        QTest::addColumn<qreal>("x");
        QTest::addColumn<int>("slot");
        // 240 over 24 slots makes each 10 wide, with the left edge inside and the right edge
        // outside. For -1, truncating -0.1 would give slot 0, so the left side needs its own
        // answer.
        QTest::newRow("left edge") << 0.0 << 0;
        QTest::newRow("inside the first") << 9.9 << 0;
        QTest::newRow("second starts") << 10.0 << 1;
        QTest::newRow("last") << 239.9 << 23;
        QTest::newRow("right of it") << 240.0 << -1;
        QTest::newRow("left of it") << -1.0 << -1;
    }

    void slotAt()
    {
        QFETCH(qreal, x);
        QTEST(MonthChartPainter::slotAt(x, 240, 24), "slot");
        // Without slots there is no width to divide by; the answer is the same -1 as outside the
        // chart.
        QCOMPARE(MonthChartPainter::slotAt(5, 240, 0), -1);
    }

    void repaintsOnlyOnChange()
    {
        const MonthChartPainter a = chart({ 1 }, { 0 }, { 1 });
        MonthChartPainter b = a;
        QVERIFY(!b.shouldRepaint(a));
        b.highlighted = 0;
        QVERIFY(b.shouldRepaint(a));
    }
};

QTEST_GUILESS_MAIN(TestMonthChart)
#include "tst_month_chart.moc"
