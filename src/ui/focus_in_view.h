#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace kivelle {

// Keeps the keyboard focus in view: whenever the focus moves to an item
// inside `scope`, every scrolling view around that item scrolls, innermost
// first, so that the item shows with `margin` around it; an outer view shows
// the whole of the inner view that holds the item. Scrolling jumps. An item
// larger than its view that already shows in part stays where it is (a long
// text field keeps its own place).
class FocusInView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* scope READ scope WRITE setScope NOTIFY scopeChanged)
    Q_PROPERTY(qreal margin READ margin WRITE setMargin NOTIFY marginChanged)

public:
    explicit FocusInView(QObject* parent = nullptr);

    QQuickItem* scope() const { return m_scope; }
    void setScope(QQuickItem* scope);
    qreal margin() const { return m_margin; }
    void setMargin(qreal margin);

    // Brings `item` into view in every scrolling view between it and `scope`.
    static void show(QQuickItem* item, const QQuickItem* scope, qreal margin);

    // The scroll position that shows the span [start, end) of the content in
    // a view `viewSize` long at `position`, with `margin` on both sides,
    // within the positions from `origin` to origin + contentSize - viewSize.
    // A span longer than the view that overlaps it keeps the position; one
    // that does not overlap is shown from its start.
    static qreal positionToShow(qreal start, qreal end, qreal position, qreal viewSize, qreal origin,
        qreal contentSize, qreal margin);

Q_SIGNALS:
    void scopeChanged();
    void marginChanged();

private:
    void watch(QQuickWindow* window);
    void focusMoved();

    QPointer<QQuickItem> m_scope;
    qreal m_margin = 24;
    QMetaObject::Connection m_windowConnection;
    QMetaObject::Connection m_focusConnection;
};

} // namespace kivelle
