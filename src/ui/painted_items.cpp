#include "ui/painted_items.h"

#include <QPainter>

namespace kivelle {

namespace {

template <typename Painter> bool replace(Painter& current, const Painter& next)
{
    const bool repaint = next.shouldRepaint(current);
    current = next;
    return repaint;
}

} // namespace

RingPaint::RingPaint(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void RingPaint::paint(QPainter* painter)
{
    m_p.paint(painter, QRectF(0, 0, width(), height()));
}

void RingPaint::apply(const RingPainter& next)
{
    // The stroke width and arc colours are fixed per ring; they still take effect
    // at the next paint and repaint when they change.
    const bool other = next.strokeWidth != m_p.strokeWidth || next.arcColors != m_p.arcColors;
    if (replace(m_p, next) || other) {
        update();
        Q_EMIT changed();
    }
}

void RingPaint::setValue(qreal v)
{
    auto next = m_p;
    next.value = v;
    apply(next);
}

void RingPaint::setStrokeWidth(qreal w)
{
    auto next = m_p;
    next.strokeWidth = w;
    apply(next);
}

void RingPaint::setTrackColor(const QColor& c)
{
    auto next = m_p;
    next.trackColor = c;
    apply(next);
}

void RingPaint::setArcColors(const QList<QColor>& c)
{
    auto next = m_p;
    next.arcColors = c;
    apply(next);
}

BarPaint::BarPaint(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void BarPaint::paint(QPainter* painter)
{
    m_p.paint(painter, QRectF(0, 0, width(), height()));
}

void BarPaint::apply(const BarPainter& next)
{
    if (replace(m_p, next)) {
        update();
        Q_EMIT changed();
    }
}

void BarPaint::setValue(qreal v)
{
    auto next = m_p;
    next.value = v;
    apply(next);
}

void BarPaint::setTrackColor(const QColor& c)
{
    auto next = m_p;
    next.trackColor = c;
    apply(next);
}

void BarPaint::setStartColor(const QColor& c)
{
    auto next = m_p;
    next.startColor = c;
    apply(next);
}

void BarPaint::setEndColor(const QColor& c)
{
    auto next = m_p;
    next.endColor = c;
    apply(next);
}

HexPaint::HexPaint(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void HexPaint::paint(QPainter* painter)
{
    m_p.paint(painter, QRectF(0, 0, width(), height()));
}

void HexPaint::apply(const HexPainter& next)
{
    if (replace(m_p, next)) {
        update();
        Q_EMIT changed();
    }
}

void HexPaint::setFillColors(const QList<QColor>& c)
{
    auto next = m_p;
    next.fillColors = c;
    apply(next);
}

void HexPaint::setStrokeColor(const QColor& c)
{
    auto next = m_p;
    next.strokeColor = c;
    apply(next);
}

} // namespace kivelle
