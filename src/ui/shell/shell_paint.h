#pragma once

#include <QColor>
#include <QFont>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class QPainter;

namespace kivelle {

// The window's background: a radial gradient centred just above the top
// right corner, at (0.9, −1.1) in alignment coordinates, with a radius of
// 1.4 × the shorter side, through `inner` at 0, `middle` at 0.55 and `outer`
// at 1 and beyond. The colour at `point` of an area of `size`.
QColor shellBackgroundAt(
    const QPointF& point, const QSizeF& size, const QColor& inner, const QColor& middle, const QColor& outer);

// Drawn as a grid of coloured corners: blending colours between vertices is
// far cheaper for a software rasteriser than sampling a stretched texture,
// and the gradient is smooth enough that the two look the same.
class ShellBackground : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor inner MEMBER m_inner WRITE setInner NOTIFY colorsChanged)
    Q_PROPERTY(QColor middle MEMBER m_middle WRITE setMiddle NOTIFY colorsChanged)
    Q_PROPERTY(QColor outer MEMBER m_outer WRITE setOuter NOTIFY colorsChanged)

public:
    explicit ShellBackground(QQuickItem* parent = nullptr);

    void setInner(const QColor& color);
    void setMiddle(const QColor& color);
    void setOuter(const QColor& color);

Q_SIGNALS:
    void colorsChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void set(QColor& field, const QColor& color);

    QColor m_inner, m_middle, m_outer;
    bool m_dirty = true;
};

// One line of text filled with a left-to-right gradient over its own box.
class GradientText : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text MEMBER m_text WRITE setText NOTIFY changed)
    Q_PROPERTY(QFont font MEMBER m_font WRITE setFont NOTIFY changed)
    Q_PROPERTY(QColor from MEMBER m_from WRITE setFrom NOTIFY changed)
    Q_PROPERTY(QColor to MEMBER m_to WRITE setTo NOTIFY changed)

public:
    explicit GradientText(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;

    void setText(const QString& text);
    void setFont(const QFont& font);
    void setFrom(const QColor& color);
    void setTo(const QColor& color);

Q_SIGNALS:
    void changed();

private:
    void relayout();

    QString m_text;
    QFont m_font;
    QColor m_from, m_to;
};

} // namespace kivelle
