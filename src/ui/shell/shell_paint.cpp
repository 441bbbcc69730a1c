/*
 * Paints two pieces of the shell in different ways: the background hands a mesh of coloured
 * triangles to the scene graph, the gradient text draws through QPainter. A new colour or size of
 * the background only marks the mesh dirty and asks for an update; updatePaintNode() then rebuilds
 * it, taking each corner's colour from shellBackgroundAt().
 */
#include "ui/shell/shell_paint.h"

#include "ui/palette.h"
#include "ui/soft_glow.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QSGGeometryNode>
#include <QSGMaterial>

#include <cmath>

namespace kivelle {

namespace {

QColor mixed(const QColor& a, const QColor& b, qreal t)
{
    return QColor::fromRgba(lerpRgba(a.rgba(), b.rgba(), t));
}

} // namespace

QColor shellBackgroundAt(
    const QPointF& point, const QSizeF& size, const QColor& inner, const QColor& middle, const QColor& outer)
{
    // Alignment (x, y) lies at ((x + 1) / 2 × width, (y + 1) / 2 × height).
    const QPointF centre((0.9 + 1) / 2 * size.width(), (-1.1 + 1) / 2 * size.height());
    // For 1360 × 860 the centre is (1292, −43) and the radius 1204. The bottom left corner is
    // about 1576 away, t ≈ 1.31, so it is plain outer.
    const qreal radius = 1.4 * std::min(size.width(), size.height());
    // An empty area would divide by zero below.
    if (radius <= 0)
        return outer;
    const qreal t = std::hypot(point.x() - centre.x(), point.y() - centre.y()) / radius;
    constexpr qreal kMiddle = 0.55;
    if (t <= kMiddle)
        return mixed(inner, middle, t / kMiddle);
    // Each stretch is rescaled to 0..1: t = 0.775 gives 0.225 / 0.45 = 0.5, halfway from middle to
    // outer.
    if (t < 1)
        return mixed(middle, outer, (t - kMiddle) / (1 - kMiddle));
    return outer;
}

ShellBackground::ShellBackground(QQuickItem* parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void ShellBackground::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // The vertices are in item coordinates, so a mere move keeps the mesh.
    if (newGeometry.size() != oldGeometry.size()) {
        m_dirty = true;
        update();
    }
}

QSGNode* ShellBackground::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    // An empty item gives up its node; the next non-empty size makes a new one.
    if (width() <= 0 || height() <= 0) {
        delete old;
        return nullptr;
    }
    auto* node = static_cast<QSGGeometryNode*>(old);
    if (!node) {
        node = colouredMeshNode();
        // Every colour of the gradient is opaque: nothing beneath to blend with.
        node->material()->setFlag(QSGMaterial::Blending, false);
        // A new node has no mesh yet, even when an earlier node was filled and the flag cleared.
        m_dirty = true;
    }
    if (m_dirty) {
        m_dirty = false;
        // A grid of cells with the exact colour at every corner; the colours
        // between corners are blended linearly, which a smooth gradient
        // cannot tell apart from the exact one at this cell size.
        const QSizeF size = boundingRect().size();
        QSGGeometry* geometry = node->geometry();
        constexpr int kColumns = 48;
        constexpr int kRows = 32;
        // 49 × 33 = 1617 corners are shared by 1536 cells of two triangles, 9216 indices in all;
        // the corner count has to fit a 16-bit index.
        geometry->allocate((kColumns + 1) * (kRows + 1), kColumns * kRows * 6);
        QSGGeometry::ColoredPoint2D* vertex = geometry->vertexDataAsColoredPoint2D();
        for (int row = 0; row <= kRows; ++row) {
            for (int column = 0; column <= kColumns; ++column) {
                const QPointF at(size.width() * column / kColumns, size.height() * row / kRows);
                setColouredVertex(*vertex++, at, shellBackgroundAt(at, size, m_inner, m_middle, m_outer));
            }
        }
        quint16* index = geometry->indexDataAsUShort();
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                // For row 1, column 2, topLeft is 51 and bottomLeft 100, giving the triangles 51,
                // 52, 100 and 52, 101, 100.
                const auto topLeft = quint16(row * (kColumns + 1) + column);
                const auto bottomLeft = quint16(topLeft + kColumns + 1);
                for (quint16 i : { topLeft, quint16(topLeft + 1), bottomLeft, quint16(topLeft + 1),
                         quint16(bottomLeft + 1), bottomLeft })
                    *index++ = i;
            }
        }
        node->markDirty(QSGNode::DirtyGeometry);
    }
    return node;
}

void ShellBackground::set(QColor& field, const QColor& color)
{
    if (field == color)
        return;
    field = color;
    m_dirty = true;
    update();
    Q_EMIT colorsChanged();
}

void ShellBackground::setInner(const QColor& color)
{
    set(m_inner, color);
}

void ShellBackground::setMiddle(const QColor& color)
{
    set(m_middle, color);
}

void ShellBackground::setOuter(const QColor& color)
{
    set(m_outer, color);
}

GradientText::GradientText(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void GradientText::paint(QPainter* painter)
{
    QLinearGradient gradient(0, 0, width(), 0);
    gradient.setColorAt(0, m_from);
    gradient.setColorAt(1, m_to);
    painter->setRenderHint(QPainter::TextAntialiasing);
    painter->setFont(m_font);
    painter->setPen(QPen(QBrush(gradient), 0));
    const QFontMetricsF metrics(m_font);
    // drawText() takes the baseline: with height 40, line height 24 and ascent 18 it lies at 8 +
    // 18 = 26, which centres the line.
    painter->drawText(QPointF(0, (height() - metrics.height()) / 2 + metrics.ascent()), m_text);
}

void GradientText::relayout()
{
    const QFontMetricsF metrics(m_font);
    setImplicitSize(std::ceil(metrics.horizontalAdvance(m_text)), std::ceil(metrics.height()));
    // Asked for explicitly: a new text can measure the same as the old one, and the unchanged size
    // would not cause a repaint.
    update();
    Q_EMIT changed();
}

void GradientText::setText(const QString& text)
{
    if (m_text != text) {
        m_text = text;
        relayout();
    }
}

void GradientText::setFont(const QFont& font)
{
    if (m_font != font) {
        m_font = font;
        relayout();
    }
}

void GradientText::setFrom(const QColor& color)
{
    if (m_from != color) {
        m_from = color;
        // Colours do not change the measure, so a repaint is enough.
        update();
        Q_EMIT changed();
    }
}

void GradientText::setTo(const QColor& color)
{
    if (m_to != color) {
        m_to = color;
        update();
        Q_EMIT changed();
    }
}

} // namespace kivelle
