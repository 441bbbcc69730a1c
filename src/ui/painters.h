#pragma once

#include <QColor>
#include <QList>
#include <QRectF>

class QPainter;

namespace kivelle {

// The progress ring: a full track and, from the top clockwise, an arc of
// `value` × a full turn with round ends in a sweep of the three arc colours.
struct RingPainter {
    qreal value = 0; // the animated fraction; clamped to 0…1 when drawn
    qreal strokeWidth = 8;
    QColor trackColor;
    QList<QColor> arcColors; // three colours, start/middle/end of the sweep

    void paint(QPainter* painter, const QRectF& box) const;
    // Whether a change from `old` needs a repaint: any field differs.
    bool shouldRepaint(const RingPainter& old) const;
    friend bool operator==(const RingPainter&, const RingPainter&) = default;
};

// The thin progress bar: a strip with fully rounded ends, its background and,
// from the left, the rose-to-gold fill of `value` × width.
struct BarPainter {
    qreal value = 0; // clamped to 0…1 when drawn
    QColor trackColor;
    QColor startColor;
    QColor endColor;

    void paint(QPainter* painter, const QRectF& box) const;
    bool shouldRepaint(const BarPainter& old) const;
    friend bool operator==(const BarPainter&, const BarPainter&) = default;
};

// The hexagonal badge: pointy top and bottom, vertical sides, filled with a
// top-left to bottom-right gradient and outlined.
struct HexPainter {
    QList<QColor> fillColors;
    QColor strokeColor;

    void paint(QPainter* painter, const QRectF& box) const;
    bool shouldRepaint(const HexPainter& old) const;
    friend bool operator==(const HexPainter&, const HexPainter&) = default;
};

} // namespace kivelle
