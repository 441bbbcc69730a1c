#include "ui/shell/shell_paint.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QRadialGradient>
#include <QSGSimpleTextureNode>

namespace kivelle {

void paintShellBackground(
    QPainter& painter, const QSizeF& size, const QColor& inner, const QColor& middle, const QColor& outer)
{
    // Alignment (x, y) lies at ((x + 1) / 2 × width, (y + 1) / 2 × height).
    const QPointF centre((0.9 + 1) / 2 * size.width(), (-1.1 + 1) / 2 * size.height());
    QRadialGradient gradient(centre, 1.4 * std::min(size.width(), size.height()));
    gradient.setColorAt(0, inner);
    gradient.setColorAt(0.55, middle);
    gradient.setColorAt(1, outer);
    painter.fillRect(QRectF(QPointF(), size), gradient);
}

ShellBackground::ShellBackground(QQuickItem* parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void ShellBackground::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        m_dirty = true;
        update();
    }
}

QSGNode* ShellBackground::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    if (width() <= 0 || height() <= 0) {
        delete old;
        return nullptr;
    }
    auto* node = static_cast<QSGSimpleTextureNode*>(old);
    if (!node) {
        node = new QSGSimpleTextureNode;
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        m_dirty = true;
    }
    if (m_dirty) {
        m_dirty = false;
        const QSize small(
            std::max(2, int(width() / kTextureScale)), std::max(2, int(height() / kTextureScale)));
        QImage image(small, QImage::Format_RGB32);
        QPainter painter(&image);
        paintShellBackground(painter, QSizeF(small), m_inner, m_middle, m_outer);
        painter.end();
        node->setTexture(window()->createTextureFromImage(image));
    }
    node->setRect(boundingRect());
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
    painter->drawText(QPointF(0, (height() - metrics.height()) / 2 + metrics.ascent()), m_text);
}

void GradientText::relayout()
{
    const QFontMetricsF metrics(m_font);
    setImplicitSize(std::ceil(metrics.horizontalAdvance(m_text)), std::ceil(metrics.height()));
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
