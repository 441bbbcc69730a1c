#include "ui/focusable_item.h"

#include <QMouseEvent>
#include <QQmlListReference>

namespace kivelle {

namespace {

bool fromKeyboard(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
        || reason == Qt::ShortcutFocusReason;
}

} // namespace

FocusableItem::FocusableItem(QQuickItem* parent)
    : QQuickItem(parent)
{
    setFlag(ItemIsFocusScope);
    setActiveFocusOnTab(true);
    // An item accepts no mouse buttons by default, and mousePressEvent would then not be called.
    setAcceptedMouseButtons(Qt::AllButtons);
}

void FocusableItem::setPadding(qreal padding)
{
    if (m_padding == padding)
        return;
    m_padding = padding;
    place();
    Q_EMIT paddingChanged();
}

// An empty value makes the side follow the general padding again. A side set to the same number as
// the padding is still stored, so it stays as it is when the padding changes later.
void FocusableItem::setSide(std::optional<qreal>& side, std::optional<qreal> value)
{
    if (side == value)
        return;
    side = value;
    place();
    Q_EMIT paddingChanged();
}

QQuickItem* FocusableItem::contentItem()
{
    if (!m_contentItem) {
        m_contentItem = new QQuickItem(this);
        m_ownsContentItem = true;
        // An item made here is complete at once, so the first read of its
        // childrenRect would compute it and signal the change to the very
        // binding that reads it (a binding loop). Start tracking now.
        m_contentItem->childrenRect();
        place();
    }
    return m_contentItem;
}

void FocusableItem::setContentItem(QQuickItem* item)
{
    if (m_contentItem == item)
        return;
    // As on a pane, the item it replaces leaves the scene with its children.
    if (QQuickItem* old = m_contentItem) {
        old->setParentItem(nullptr);
        // Only the default item made by contentItem() is deleted here, once control is back in the
        // event loop; an item that was handed in is left to its QObject parent.
        if (m_ownsContentItem)
            old->deleteLater();
    }
    m_contentItem = item;
    m_ownsContentItem = false;
    if (item) {
        // An item that already has a QObject parent keeps it; only its visual parent changes.
        if (!item->parent())
            item->setParent(this);
        item->setParentItem(this);
    }
    place();
    Q_EMIT contentItemChanged();
}

void FocusableItem::setBackground(QQuickItem* item)
{
    if (m_background == item)
        return;
    if (QQuickItem* old = m_background)
        old->setParentItem(nullptr);
    m_background = item;
    if (item) {
        if (!item->parent())
            item->setParent(this);
        item->setParentItem(this);
        item->setZ(-1); // under the content
    }
    place();
    Q_EMIT backgroundChanged();
}

QQmlListProperty<QObject> FocusableItem::contentData()
{
    // The callbacks find the item through list->object, so no data pointer is passed. Without a
    // clear function the list cannot be emptied through this property.
    return QQmlListProperty<QObject>(this, nullptr, &appendContent, &countContent, &contentAt, nullptr);
}

void FocusableItem::appendContent(QQmlListProperty<QObject>* list, QObject* object)
{
    auto* self = static_cast<FocusableItem*>(list->object);
    // Pointer handlers take the whole view, padding included, and stay when
    // the view sets a content item of its own; the rest goes to the content.
    // Both through an item's own list, so that handlers attach to it.
    QQuickItem* owner = object->inherits("QQuickPointerHandler") ? self : self->contentItem();
    QQmlListReference(owner, "data").append(object);
}

qsizetype FocusableItem::countContent(QQmlListProperty<QObject>* list)
{
    auto* self = static_cast<FocusableItem*>(list->object);
    return QQmlListReference(self->contentItem(), "data").count();
}

QObject* FocusableItem::contentAt(QQmlListProperty<QObject>* list, qsizetype index)
{
    auto* self = static_cast<FocusableItem*>(list->object);
    return QQmlListReference(self->contentItem(), "data").at(index);
}

void FocusableItem::setVisualFocus(bool visualFocus)
{
    if (m_visualFocus == visualFocus)
        return;
    m_visualFocus = visualFocus;
    Q_EMIT visualFocusChanged();
}

void FocusableItem::takeKeyboardFocus()
{
    if (hasActiveFocus())
        setVisualFocus(true);
    else
        forceActiveFocus(Qt::TabFocusReason);
}

void FocusableItem::focusInEvent(QFocusEvent* event)
{
    QQuickItem::focusInEvent(event);
    setVisualFocus(fromKeyboard(event->reason()));
}

void FocusableItem::focusOutEvent(QFocusEvent* event)
{
    QQuickItem::focusOutEvent(event);
    setVisualFocus(false);
}

void FocusableItem::mousePressEvent(QMouseEvent* event)
{
    // The base handler is not called: it would ignore the press and let it travel on to the items
    // below.
    event->accept();
}

void FocusableItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    place();
}

void FocusableItem::place()
{
    // A width of 100 with a padding of 8 puts the content at x = 8 with a width of 84; a width of
    // 10 gives 0 instead of -6. A content item not yet made is not created here.
    if (m_contentItem) {
        m_contentItem->setPosition(QPointF(leftPadding(), topPadding()));
        m_contentItem->setSize(QSizeF(qMax<qreal>(0, width() - leftPadding() - rightPadding()),
            qMax<qreal>(0, height() - topPadding() - bottomPadding())));
    }
    if (m_background) {
        m_background->setPosition(QPointF());
        m_background->setSize(size());
    }
}

} // namespace kivelle
