/*
 * Lays out and draws a chart of monthly bars with a line over them. The box is cut into equal
 * slots, and bars and line points are computed from the slot, the data and reveal alone, without
 * stored layout. Painting and the item's lookups by position use the same slot division, so they
 * agree on where a month lies. The item keeps one painter value; its setters pass a new value to
 * apply(), which repaints and signals only when something differs.
 */
#include "ui/month_chart.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace kivelle {

namespace {

// The three lists may differ in length; a missing month or a negative value counts as 0.
int valueAt(const QList<int>& values, int i)
{
    return i >= 0 && i < values.size() ? std::max(0, values.at(i)) : 0;
}

int maxOf(const QList<int>& values)
{
    int most = 0;
    for (int v : values)
        most = std::max(most, v);
    return most;
}

// A bar with rounded top corners, square at the base line.
QPainterPath barPath(const QRectF& r)
{
    QPainterPath path;
    // The radius is also held to the height, so a low bar does not curve past the base line: 8
    // wide and 2 high gives 2, not 3.
    const qreal radius = std::min(r.width() / 2, std::min(3.0, r.height()));
    path.moveTo(r.bottomLeft());
    path.lineTo(r.left(), r.top() + radius);
    path.quadTo(r.topLeft(), QPointF(r.left() + radius, r.top()));
    path.lineTo(r.right() - radius, r.top());
    path.quadTo(r.topRight(), QPointF(r.right(), r.top() + radius));
    path.lineTo(r.bottomRight());
    path.closeSubpath();
    return path;
}

} // namespace

int MonthChartPainter::barMax() const
{
    // At least 1, so that bar() can divide by it when the lists are empty or all zero.
    return std::max({ 1, maxOf(goals), maxOf(cards) });
}

int MonthChartPainter::lineMax() const
{
    return std::max(1, maxOf(goalsSoFar));
}

QRectF MonthChartPainter::slot(const QRectF& box, int i) const
{
    const int n = std::max(1, count());
    const qreal w = box.width() / n;
    return QRectF(box.left() + i * w, box.top(), w, box.height());
}

int MonthChartPainter::slotAt(qreal x, qreal width, int count)
{
    if (count <= 0 || width <= 0 || x < 0 || x >= width)
        return -1;
    // With width 120 and 12 months, x = 35 gives 35 / 10, so month 3. The clamp catches a quotient
    // rounded up to count near the right edge.
    return std::clamp(int(x / (width / count)), 0, count - 1);
}

qreal MonthChartPainter::barWidth(const QRectF& box) const
{
    const qreal w = slot(box, 0).width();
    // Both bars and their gap share 70% of the slot: a slot of 20 gives (14 - 2) / 2 = 6, one of
    // 50 gives 16.5, cut to 12.
    return std::max(1.0, std::min(kMaxBarWidth, (w * 0.7 - kBarGap) / 2));
}

QRectF MonthChartPainter::bar(const QRectF& box, int i, int value, int side) const
{
    if (value <= 0 || reveal <= 0)
        return {};
    const QRectF s = slot(box, i);
    const qreal bw = barWidth(box);
    // Centres the pair in the slot: with the centre at 10 and bars 6 wide, side 0 starts at 3 and
    // side 1 at 11.
    const qreal left = s.center().x() - bw - kBarGap / 2 + side * (bw + kBarGap);
    const qreal room = std::max(0.0, box.height() - kTopRoom);
    // In a box 110 high the room is 100, so a value of 3 against a maximum of 12 gives 25. The
    // minimum of 1 keeps small values visible.
    const qreal h = std::max(1.0, room * value / barMax() * std::clamp(reveal, 0.0, 1.0));
    return QRectF(left, box.bottom() - h, bw, h);
}

QRectF MonthChartPainter::goalBar(const QRectF& box, int i) const
{
    return bar(box, i, valueAt(goals, i), 0);
}

QRectF MonthChartPainter::cardBar(const QRectF& box, int i) const
{
    return bar(box, i, valueAt(cards, i), 1);
}

QPointF MonthChartPainter::linePoint(const QRectF& box, int i) const
{
    const qreal room = std::max(0.0, box.height() - kTopRoom);
    // No minimum height here, unlike bar(): a total of 0 lies on the base line.
    const qreal h = room * valueAt(goalsSoFar, i) / lineMax() * std::clamp(reveal, 0.0, 1.0);
    return QPointF(slot(box, i).center().x(), box.bottom() - h);
}

void MonthChartPainter::paint(QPainter* painter, const QRectF& box) const
{
    const int n = count();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    if (highlighted >= 0 && highlighted < n) {
        const QRectF s = slot(box, highlighted).adjusted(1, 0, -1, 0);
        painter->setPen(Qt::NoPen);
        painter->setBrush(highlightColor);
        painter->drawRoundedRect(s, 6, 6);
    }

    // Guide lines at half and full height of the bars' scale, then the base line.
    const qreal room = std::max(0.0, box.height() - kTopRoom);
    QColor guide = baseColor;
    guide.setAlphaF(guide.alphaF() * 0.45);
    painter->setPen(QPen(guide, 1, Qt::DashLine));
    for (qreal f : { 0.5, 1.0 }) {
        // The half pixel centres the 1-wide pen on a pixel row, so antialiasing does not smear it
        // over two.
        const qreal y = std::round(box.bottom() - room * f) + 0.5;
        painter->drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
    }
    painter->setPen(QPen(baseColor, 1));
    painter->drawLine(QPointF(box.left(), box.bottom() - 0.5), QPointF(box.right(), box.bottom() - 0.5));

    painter->setPen(Qt::NoPen);
    for (int i = 0; i < n; ++i) {
        const QRectF g = goalBar(box, i);
        const QRectF c = cardBar(box, i);
        // Bars are empty at reveal 0 too, so every slot then shows its mark.
        if (g.isEmpty() && c.isEmpty()) {
            // An empty month: a small mark on the base line keeps its place.
            const QPointF centre(slot(box, i).center().x(), box.bottom() - 3);
            painter->setBrush(baseColor);
            painter->drawEllipse(centre, 2, 2);
            continue;
        }
        if (!g.isEmpty())
            painter->fillPath(barPath(g), goalColor);
        if (!c.isEmpty())
            painter->fillPath(barPath(c), cardColor);
    }

    // A total that is 0 throughout draws no line. Coming after the bars, the line lies on top of
    // them.
    if (maxOf(goalsSoFar) > 0 && n > 0) {
        QPainterPath line;
        for (int i = 0; i < n; ++i) {
            const QPointF p = linePoint(box, i);
            if (i == 0)
                line.moveTo(p);
            else
                line.lineTo(p);
        }
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(lineColor, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->drawPath(line);
        painter->setPen(Qt::NoPen);
        painter->setBrush(lineColor);
        for (int i = 0; i < n; ++i)
            painter->drawEllipse(
                linePoint(box, i), i == highlighted ? 4.0 : 2.5, i == highlighted ? 4.0 : 2.5);
    }
    painter->restore();
}

MonthChartPaint::MonthChartPaint(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void MonthChartPaint::paint(QPainter* painter)
{
    m_p.paint(painter, QRectF(0, 0, width(), height()));
}

qreal MonthChartPaint::slotCenter(int i) const
{
    // The index is not checked: one outside the months gives a point outside the item, and with no
    // data slot 0 spans the full width.
    return m_p.slot(QRectF(0, 0, width(), height()), i).center().x();
}

void MonthChartPaint::apply(const MonthChartPainter& next)
{
    if (!next.shouldRepaint(m_p))
        return;
    // Stored before the signal, so bindings that react to changed() read the new values.
    m_p = next;
    update();
    Q_EMIT changed();
}

} // namespace kivelle
