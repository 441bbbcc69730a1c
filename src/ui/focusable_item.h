#pragma once

#include <QPointer>
#include <QQmlListProperty>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace kivelle {

// The base of every clickable view (Focusable.qml): a pane made of plain
// items, so that the window's first frame needs no Qt Quick Controls.
//
// It holds its children in `contentItem`, placed inside the padding, and a
// `background` under them that fills it; pointer handlers among the children
// attach to the view itself, so they cover the padding too. It takes part in Tab traversal but a
// click does not focus it; `visualFocus` is true while it has the active
// focus from the keyboard (Tab, Backtab or a shortcut). Presses of any button
// stop here, as on a pane, so views below never see them; the wheel passes.
class FocusableItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool visualFocus READ visualFocus NOTIFY visualFocusChanged)
    Q_PROPERTY(qreal padding READ padding WRITE setPadding NOTIFY paddingChanged)
    Q_PROPERTY(
        qreal leftPadding READ leftPadding WRITE setLeftPadding RESET resetLeftPadding NOTIFY paddingChanged)
    Q_PROPERTY(qreal rightPadding READ rightPadding WRITE setRightPadding RESET resetRightPadding NOTIFY
            paddingChanged)
    Q_PROPERTY(
        qreal topPadding READ topPadding WRITE setTopPadding RESET resetTopPadding NOTIFY paddingChanged)
    Q_PROPERTY(qreal bottomPadding READ bottomPadding WRITE setBottomPadding RESET resetBottomPadding NOTIFY
            paddingChanged)
    Q_PROPERTY(QQuickItem* contentItem READ contentItem WRITE setContentItem NOTIFY contentItemChanged)
    Q_PROPERTY(QQuickItem* background READ background WRITE setBackground NOTIFY backgroundChanged)
    Q_PROPERTY(QQmlListProperty<QObject> contentData READ contentData)
    Q_CLASSINFO("DefaultProperty", "contentData")

public:
    explicit FocusableItem(QQuickItem* parent = nullptr);

    bool visualFocus() const { return m_visualFocus; }
    // Takes the focus as Tab gives it, with the ring; a view that has the
    // focus already (e.g. the one a popup focused as it opened) shows it.
    Q_INVOKABLE void takeKeyboardFocus();

    qreal padding() const { return m_padding; }
    void setPadding(qreal padding);
    qreal leftPadding() const { return m_left.value_or(m_padding); }
    void setLeftPadding(qreal padding) { setSide(m_left, padding); }
    void resetLeftPadding() { setSide(m_left, std::nullopt); }
    qreal rightPadding() const { return m_right.value_or(m_padding); }
    void setRightPadding(qreal padding) { setSide(m_right, padding); }
    void resetRightPadding() { setSide(m_right, std::nullopt); }
    qreal topPadding() const { return m_top.value_or(m_padding); }
    void setTopPadding(qreal padding) { setSide(m_top, padding); }
    void resetTopPadding() { setSide(m_top, std::nullopt); }
    qreal bottomPadding() const { return m_bottom.value_or(m_padding); }
    void setBottomPadding(qreal padding) { setSide(m_bottom, padding); }
    void resetBottomPadding() { setSide(m_bottom, std::nullopt); }

    // The default content item is made on first use.
    QQuickItem* contentItem();
    void setContentItem(QQuickItem* item);
    QQuickItem* background() const { return m_background; }
    void setBackground(QQuickItem* item);

    QQmlListProperty<QObject> contentData();

Q_SIGNALS:
    void visualFocusChanged();
    void paddingChanged();
    void contentItemChanged();
    void backgroundChanged();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void setSide(std::optional<qreal>& side, std::optional<qreal> value);
    void setVisualFocus(bool visualFocus);
    void place();

    static void appendContent(QQmlListProperty<QObject>* list, QObject* object);
    static qsizetype countContent(QQmlListProperty<QObject>* list);
    static QObject* contentAt(QQmlListProperty<QObject>* list, qsizetype index);

    qreal m_padding = 0;
    std::optional<qreal> m_left, m_right, m_top, m_bottom;
    QPointer<QQuickItem> m_contentItem;
    bool m_ownsContentItem = false;
    QPointer<QQuickItem> m_background;
    bool m_visualFocus = false;
};

} // namespace kivelle
