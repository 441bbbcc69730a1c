/*
 * Draws a blurred rounded rectangle as a mesh of concentric outlines whose vertex colours fade by
 * a Gaussian falloff. The setters and a change of size mark the mesh dirty and ask for a repaint;
 * updatePaintNode() then rebuilds it, and otherwise hands back the old node untouched. strength()
 * gives the fade at a distance from the edge and reach() says where the outermost ring lies. The
 * mesh node and vertex helpers are shared with other painted items through the header.
 */
#include "ui/soft_glow.h"

#include <QSGGeometryNode>
#include <QSGVertexColorMaterial>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kivelle {

namespace {

constexpr int kCornerSteps = 8; // segments per quarter circle
constexpr int kRings = 10; // steps of the fade
// Each corner has both ends of its arc, hence the + 1: 4 × 9 = 36 points. The straight sides are
// simply the gaps between neighbouring corners.
constexpr int kOutlinePoints = 4 * (kCornerSteps + 1);

// The outline of `rect` with its corners rounded by `radius`, clockwise from
// the top left corner's left end, kOutlinePoints points.
void outline(const QRectF& rect, qreal radius, QPointF* out)
{
    // At most half the shorter side, or the corner arcs would overlap: a 40 × 20 box asked for 15
    // gets 10. A negative radius becomes 0, a sharp corner of coinciding points, so the point
    // count stays the same.
    radius = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    const QPointF centres[4] = {
        { rect.left() + radius, rect.top() + radius },
        { rect.right() - radius, rect.top() + radius },
        { rect.right() - radius, rect.bottom() - radius },
        { rect.left() + radius, rect.bottom() - radius },
    };
    for (int corner = 0; corner < 4; ++corner) {
        for (int step = 0; step <= kCornerSteps; ++step) {
            // With y growing downwards, π points left and 1.5 π up, so corner 0 runs from its left
            // end to its top and each next corner starts a quarter turn on.
            const qreal angle = std::numbers::pi * (1 + corner * 0.5 + 0.5 * step / kCornerSteps);
            *out++ = centres[corner] + radius * QPointF(std::cos(angle), std::sin(angle));
        }
    }
}

} // namespace

QSGGeometryNode* colouredMeshNode()
{
    auto* node = new QSGGeometryNode;
    auto* geometry = new QSGGeometry(
        QSGGeometry::defaultAttributes_ColoredPoint2D(), 0, 0, QSGGeometry::UnsignedShortType);
    geometry->setDrawingMode(QSGGeometry::DrawTriangles);
    node->setGeometry(geometry);
    node->setFlag(QSGNode::OwnsGeometry);
    node->setMaterial(new QSGVertexColorMaterial);
    node->setFlag(QSGNode::OwnsMaterial);
    return node;
}

void setColouredVertex(
    QSGGeometry::ColoredPoint2D& vertex, const QPointF& at, const QColor& color, qreal strength)
{
    // Premultiplied: red 200 of an opaque colour at strength 0.5 is stored as 100, with alpha 128.
    const qreal a = color.alphaF() * strength;
    vertex.set(float(at.x()), float(at.y()), uchar(std::lround(color.red() * a)),
        uchar(std::lround(color.green() * a)), uchar(std::lround(color.blue() * a)),
        uchar(std::lround(255 * a)));
}

SoftGlow::SoftGlow(QQuickItem* parent)
    : QQuickItem(parent)
{
    // Without this flag the scene graph does not call updatePaintNode().
    setFlag(ItemHasContents);
}

// The upper tail of the normal distribution. A blur of 10 gives a sigma of 6.27, so 6.27 outside
// the edge about 0.16 of the colour is left. Without blur the edge is hard, and the edge itself
// counts as inside.
qreal SoftGlow::strength(qreal distance, qreal blur)
{
    const qreal sigma = 0.57735 * blur + 0.5;
    if (blur <= 0)
        return distance <= 0 ? 1 : 0;
    return 0.5 * std::erfc(distance / (sigma * std::numbers::sqrt2));
}

// For a blur of 10 this is 18.8, where strength() is down to about 0.001, so the mesh can end
// there without a visible rim.
qreal SoftGlow::reach(qreal blur)
{
    return blur <= 0 ? 0 : 3 * (0.57735 * blur + 0.5);
}

void SoftGlow::setField(qreal& field, qreal value)
{
    if (qFuzzyCompare(field, value))
        return;
    field = value;
    m_dirty = true;
    update();
    Q_EMIT changed();
}

void SoftGlow::setBlur(qreal blur)
{
    setField(m_blur, std::max<qreal>(0, blur));
}

void SoftGlow::setRadius(qreal radius)
{
    setField(m_radius, std::max<qreal>(0, radius));
}

void SoftGlow::setHollow(qreal depth)
{
    setField(m_hollow, std::max<qreal>(0, depth));
}

void SoftGlow::setColor(const QColor& color)
{
    if (m_color == color)
        return;
    m_color = color;
    m_dirty = true;
    update();
    Q_EMIT changed();
}

void SoftGlow::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Vertices are in the item's own coordinates, so a mere move needs no new mesh.
    if (newGeometry.size() != oldGeometry.size()) {
        m_dirty = true;
        update();
    }
}

QSGNode* SoftGlow::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    // Nothing to see: the old node is deleted here, and a later call that finds none builds a
    // fresh one and marks it dirty.
    if (width() <= 0 || height() <= 0 || m_color.alpha() == 0) {
        delete old;
        return nullptr;
    }
    auto* node = static_cast<QSGGeometryNode*>(old);
    if (!node) {
        node = colouredMeshNode();
        m_dirty = true;
    }
    if (!m_dirty)
        return node;
    m_dirty = false;

    const QRectF rect = boundingRect();
    const qreal outside = reach(m_blur);
    // Inside, the rings go as deep as the blur reaches, the band allows and
    // the box's half size permits; a box deeper than that is filled solid
    // from its centre unless it is hollow.
    const qreal halfSize = std::min(rect.width(), rect.height()) / 2;
    // Going deeper than half the shorter side would turn the innermost outline inside out.
    qreal inside = std::min(outside, halfSize);
    if (m_hollow > 0)
        inside = std::min(inside, m_hollow);
    const bool filled = m_hollow <= 0 || m_hollow >= halfSize;
    // Without blur there is no fade, so a single outline at the edge is enough.
    const int rings = outside > 0 ? kRings : 0;

    const int innerPoints = filled ? 1 : 0;
    // Filled and blurred, that makes 1 + 11 × 36 = 397 vertices and 108 + 2160 = 2268 indices. The
    // loops below must write exactly these counts, and vertex numbers must fit 16 bits.
    const int vertexCount = innerPoints + (rings + 1) * kOutlinePoints;
    const int indexCount = (filled ? 3 * kOutlinePoints : 0) + rings * 6 * kOutlinePoints;
    QSGGeometry* geometry = node->geometry();
    geometry->allocate(vertexCount, indexCount);

    QSGGeometry::ColoredPoint2D* vertex = geometry->vertexDataAsColoredPoint2D();
    // The centre has the strength of the innermost ring, so the fan between them is one flat
    // colour.
    if (filled)
        setColouredVertex(*vertex++, rect.center(), m_color, strength(-inside, m_blur));
    QPointF points[kOutlinePoints];
    // With 10 inside and 20 outside, ring 0 lies at −10, ring 5 at 5 and ring 10 at 20.
    for (int ring = 0; ring <= rings; ++ring) {
        // From `inside` within the edge out to `outside` beyond it.
        const qreal d = rings > 0 ? -inside + (inside + outside) * ring / rings : 0;
        // The radius changes by the same distance as the box, which keeps the rings parallel;
        // where it would fall below 0, outline() makes the corner sharp.
        outline(rect.adjusted(-d, -d, d, d), m_radius + d, points);
        const qreal s = strength(d, m_blur);
        for (const QPointF& p : points)
            setColouredVertex(*vertex++, p, m_color, s);
    }

    quint16* index = geometry->indexDataAsUShort();
    // Joins two rings by two triangles per pair of neighbouring points. This relies on point i
    // lying at the same place in both outlines; the modulo closes the last point to the first.
    const auto quads = [&index](int inner, int outer) {
        for (int i = 0; i < kOutlinePoints; ++i) {
            const int j = (i + 1) % kOutlinePoints;
            for (int k : { inner + i, outer + i, outer + j, inner + i, outer + j, inner + j })
                *index++ = quint16(k);
        }
    };
    if (filled) {
        // A fan from the centre, vertex 0, to the innermost ring, which starts at vertex 1.
        for (int i = 0; i < kOutlinePoints; ++i) {
            *index++ = 0;
            *index++ = quint16(1 + i);
            *index++ = quint16(1 + (i + 1) % kOutlinePoints);
        }
    }
    for (int ring = 0; ring < rings; ++ring)
        quads(innerPoints + ring * kOutlinePoints, innerPoints + (ring + 1) * kOutlinePoints);
    // Tells the renderer that the geometry changed; it would otherwise keep drawing the previous
    // data.
    node->markDirty(QSGNode::DirtyGeometry);
    return node;
}

} // namespace kivelle
