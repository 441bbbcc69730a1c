#pragma once

#include <QColor>
#include <QQuickItem>
#include <QSGGeometry>
#include <QtQml/qqmlregistration.h>

class QSGGeometryNode;

namespace kivelle {

// An empty node for triangles of coloured vertices (premultiplied colours,
// 16-bit indices) that owns its geometry and material. Blending colours
// between vertices is far cheaper for a software rasteriser than sampling a
// texture or running a shader per pixel.
QSGGeometryNode* colouredMeshNode();
// Sets one vertex of such a node: at `at`, in `color` with its alpha scaled
// by `strength`, premultiplied as the scene graph expects.
void setColouredVertex(
    QSGGeometry::ColoredPoint2D& vertex, const QPointF& at, const QColor& color, qreal strength = 1);

// The shadow or glow of a rounded rectangle: the item's box with corners of
// `radius`, in `color`, blurred by `blur` (a Gaussian of sigma 0.57735 × blur
// + 0.5, as shadows are specified). Drawn as rings of coloured vertices at
// steps of the blur, which a software rasteriser fills far faster than a
// shader or a blurred texture. With `hollow` > 0 nothing deeper than that
// inside the box is drawn: the middle is left to an opaque thing on top.
class SoftGlow : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal blur READ blur WRITE setBlur NOTIFY changed)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(qreal hollow READ hollow WRITE setHollow NOTIFY changed)

public:
    explicit SoftGlow(QQuickItem* parent = nullptr);

    qreal blur() const { return m_blur; }
    qreal radius() const { return m_radius; }
    QColor color() const { return m_color; }
    qreal hollow() const { return m_hollow; }
    void setBlur(qreal blur);
    void setRadius(qreal radius);
    void setColor(const QColor& color);
    void setHollow(qreal depth);

    // The share of the colour at `distance` outside the box's edge (negative:
    // inside) for a blur of `blur`: one half at the edge, towards 1 inside
    // and towards 0 outside.
    static qreal strength(qreal distance, qreal blur);
    // How far beyond the edge the shadow is drawn: three sigmas.
    static qreal reach(qreal blur);

Q_SIGNALS:
    void changed();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void setField(qreal& field, qreal value);

    qreal m_blur = 0;
    qreal m_radius = 0;
    QColor m_color = Qt::black;
    qreal m_hollow = 0;
    bool m_dirty = true;
};

} // namespace kivelle
