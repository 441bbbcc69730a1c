#include "ui/painters.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kivelle {

namespace {

void setStops(QGradient& gradient, const QList<QColor>& colors)
{
    if (colors.isEmpty())
        return;
    if (colors.size() == 1) {
        gradient.setColorAt(0, colors.first());
        gradient.setColorAt(1, colors.first());
        return;
    }
    for (qsizetype i = 0; i < colors.size(); ++i)
        gradient.setColorAt(qreal(i) / qreal(colors.size() - 1), colors[i]);
}

} // namespace

void RingPainter::paint(QPainter* painter, const QRectF& box) const
{
    const qreal w = strokeWidth;
    const QRectF ring = box.adjusted(w / 2, w / 2, -w / 2, -w / 2);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(trackColor, w));
    painter->drawEllipse(ring);

    const qreal v = std::clamp(value, 0.0, 1.0);
    if (v > 0) {
        // Qt's sweep runs counter-clockwise from its angle; the colours are
        // symmetric about the top (start = end), so starting at the top (90°)
        // gives the same picture as a clockwise sweep.
        QConicalGradient sweep(ring.center(), 90);
        setStops(sweep, arcColors);
        QPen pen(QBrush(sweep), w, Qt::SolidLine, Qt::RoundCap);
        painter->setPen(pen);
        // Qt angles: 1/16 degree, positive counter-clockwise; clockwise from the top.
        painter->drawArc(ring, 90 * 16, -qRound(v * 360 * 16));
    }
    painter->restore();
}

// Every field takes part in the picture: the generated comparison sees them
// all, also those added later.
bool RingPainter::shouldRepaint(const RingPainter& old) const
{
    return !(old == *this);
}

void BarPainter::paint(QPainter* painter, const QRectF& box) const
{
    const qreal h = box.height();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(box, h, h);
    painter->setClipPath(clip);
    painter->fillRect(box, trackColor);
    const qreal v = std::clamp(value, 0.0, 1.0);
    if (v > 0) {
        // The gradient spans the bar itself, left to right.
        const QRectF bar(box.left(), box.top(), box.width() * v, h);
        QLinearGradient gradient(bar.left(), bar.center().y(), bar.right(), bar.center().y());
        gradient.setColorAt(0, startColor);
        gradient.setColorAt(1, endColor);
        painter->fillRect(bar, gradient);
    }
    painter->restore();
}

bool BarPainter::shouldRepaint(const BarPainter& old) const
{
    return !(old == *this);
}

void HexPainter::paint(QPainter* painter, const QRectF& box) const
{
    const qreal shorter = std::min(box.width(), box.height());
    const qreal r = 0.98 * shorter / 2;
    const QPointF c = box.center();
    QPainterPath hex;
    for (int k = 0; k < 6; ++k) {
        const qreal a = k * std::numbers::pi / 3 + std::numbers::pi / 6;
        const QPointF corner(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (k == 0)
            hex.moveTo(corner);
        else
            hex.lineTo(corner);
    }
    hex.closeSubpath();

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    setStops(gradient, fillColors);
    painter->fillPath(hex, gradient);
    painter->strokePath(hex, QPen(strokeColor, 0.05 * shorter, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter->restore();
}

bool HexPainter::shouldRepaint(const HexPainter& old) const
{
    return !(old == *this);
}

} // namespace kivelle
