/*
 * Declares three items that each hold one painter as their entire drawing state. Getters read its
 * fields; a setter builds a changed copy with withField() and passes it to apply(), which compares
 * it with the stored one. Setting an equal value therefore causes neither a repaint nor a signal.
 * The properties of an item share one changed() signal, so bindings to any of them are evaluated
 * again when one changes.
 */
#pragma once

#include "ui/painters.h"

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace kivelle {

// Thin Qt Quick items around the painters: properties in, repaint only when a
// painted value changed.

// A copy of `painter` with one field set: what a setter hands to apply().
template <typename Painter, typename T, typename V>
Painter withField(Painter painter, T Painter::*field, const V& value)
{
    // The painter came in by value, so the item's own stays as it was and apply() still has the
    // old state to compare with.
    painter.*field = value;
    return painter;
}

// The stroke is drawn inside the item's bounds: at 100 × 100 with a stroke of 8, the ellipse is
// inset by 4 on each side and measures 92 across.
class RingPaint : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal value READ value WRITE setValue NOTIFY changed)
    Q_PROPERTY(qreal strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY changed)
    Q_PROPERTY(QColor trackColor READ trackColor WRITE setTrackColor NOTIFY changed)
    Q_PROPERTY(QList<QColor> arcColors READ arcColors WRITE setArcColors NOTIFY changed)

public:
    explicit RingPaint(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;

    qreal value() const { return m_p.value; }
    // The value is stored as given and clamped only when drawn: 1.5 reads back as 1.5 but shows a
    // full ring.
    void setValue(qreal v) { apply(withField(m_p, &RingPainter::value, v)); }
    qreal strokeWidth() const { return m_p.strokeWidth; }
    void setStrokeWidth(qreal w) { apply(withField(m_p, &RingPainter::strokeWidth, w)); }
    QColor trackColor() const { return m_p.trackColor; }
    void setTrackColor(const QColor& c) { apply(withField(m_p, &RingPainter::trackColor, c)); }
    QList<QColor> arcColors() const { return m_p.arcColors; }
    // The colours are spread evenly over the full turn, three of them at 0, 0.5 and 1, so a
    // partial arc shows only the first part of the sweep. A single colour fills the arc evenly.
    void setArcColors(const QList<QColor>& c) { apply(withField(m_p, &RingPainter::arcColors, c)); }

Q_SIGNALS:
    void changed();

private:
    void apply(const RingPainter& next);
    // Written only by apply(); a direct write would change the picture without a repaint or a
    // signal.
    RingPainter m_p;
};

// The fill is measured from the item's width: 200 wide at value 0.25 gives a fill of 50, clipped
// to the rounded strip.
class BarPaint : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal value READ value WRITE setValue NOTIFY changed)
    Q_PROPERTY(QColor trackColor READ trackColor WRITE setTrackColor NOTIFY changed)
    Q_PROPERTY(QColor startColor READ startColor WRITE setStartColor NOTIFY changed)
    Q_PROPERTY(QColor endColor READ endColor WRITE setEndColor NOTIFY changed)

public:
    explicit BarPaint(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;

    qreal value() const { return m_p.value; }
    void setValue(qreal v) { apply(withField(m_p, &BarPainter::value, v)); }
    QColor trackColor() const { return m_p.trackColor; }
    void setTrackColor(const QColor& c) { apply(withField(m_p, &BarPainter::trackColor, c)); }
    QColor startColor() const { return m_p.startColor; }
    void setStartColor(const QColor& c) { apply(withField(m_p, &BarPainter::startColor, c)); }
    QColor endColor() const { return m_p.endColor; }
    // This colour sits at the right end of the fill, not of the item, so the whole gradient shows
    // even at a small value.
    void setEndColor(const QColor& c) { apply(withField(m_p, &BarPainter::endColor, c)); }

Q_SIGNALS:
    void changed();

private:
    void apply(const BarPainter& next);
    BarPainter m_p;
};

class HexPaint : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<QColor> fillColors READ fillColors WRITE setFillColors NOTIFY changed)
    Q_PROPERTY(QColor strokeColor READ strokeColor WRITE setStrokeColor NOTIFY changed)

public:
    explicit HexPaint(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;

    QList<QColor> fillColors() const { return m_p.fillColors; }
    // The stops run along the diagonal of the item's box, so in a wide item the hexagon's corners
    // do not reach the first and last colours.
    void setFillColors(const QList<QColor>& c) { apply(withField(m_p, &HexPainter::fillColors, c)); }
    QColor strokeColor() const { return m_p.strokeColor; }
    void setStrokeColor(const QColor& c) { apply(withField(m_p, &HexPainter::strokeColor, c)); }

Q_SIGNALS:
    void changed();

private:
    void apply(const HexPainter& next);
    HexPainter m_p;
};

} // namespace kivelle
