/*
 * Connects the painters to Qt Quick: apply() stores a changed painter, and if the picture differs
 * it schedules a repaint and tells QML. paint() later draws the stored painter over the whole item
 * in local coordinates.
 */
#include "ui/painted_items.h"

#include <QPainter>

namespace kivelle {

namespace {

// Compares before assigning, since afterwards the old value is gone. The new one is stored even
// when no repaint is needed.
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
    // replace() must stand first: with `other` on the left, a true value would skip the call and
    // the new painter would not be stored.
    if (replace(m_p, next) || other) {
        update();
        Q_EMIT changed();
    }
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

} // namespace kivelle
