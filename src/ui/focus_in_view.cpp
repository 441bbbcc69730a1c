/*
 * Keeps the item with active focus visible inside a scope by scrolling the flickable views around
 * it. Setting the scope follows its window, and each change of that window's active focus item
 * leads to show, which walks from the item up to the scope. At each scrolling view on the way,
 * positionToShow works out the new position for one axis at a time.
 */
#include "ui/focus_in_view.h"

#include <QQuickWindow>

#include <algorithm>
#include <cmath>

namespace kivelle {

namespace {

bool isScrollingView(const QQuickItem* item)
{
    // Matched by class name because the class sits in Qt's private headers; derived views such as
    // ListView match too.
    return item->inherits("QQuickFlickable");
}

// Scrolls one axis of `view` ("contentX" or "contentY") to show the span.
void scrollAxis(QQuickItem* view, const char* position, const char* origin, const char* contentSize,
    qreal viewSize, qreal start, qreal end, qreal margin)
{
    const qreal size = view->property(contentSize).toReal();
    if (size <= viewSize)
        return; // nothing to scroll on this axis
    const qreal now = view->property(position).toReal();
    const qreal wanted = FocusInView::positionToShow(
        start, end, now, viewSize, view->property(origin).toReal(), size, margin);
    if (std::abs(wanted - now) >= 0.5)
        view->setProperty(position, wanted);
}

} // namespace

FocusInView::FocusInView(QObject* parent)
    : QObject(parent)
{ }

void FocusInView::setScope(QQuickItem* scope)
{
    if (m_scope == scope)
        return;
    // The old scope's connection must go first, or its window changes would still redirect the
    // focus watch.
    QObject::disconnect(m_windowConnection);
    m_scope = scope;
    if (scope) {
        m_windowConnection = connect(scope, &QQuickItem::windowChanged, this, &FocusInView::watch);
        watch(scope->window());
    } else {
        watch(nullptr);
    }
    Q_EMIT scopeChanged();
}

void FocusInView::setMargin(qreal margin)
{
    if (m_margin == margin)
        return;
    m_margin = margin;
    Q_EMIT marginChanged();
}

void FocusInView::watch(QQuickWindow* window)
{
    QObject::disconnect(m_focusConnection);
    if (window)
        m_focusConnection
            = connect(window, &QQuickWindow::activeFocusItemChanged, this, &FocusInView::focusMoved);
}

void FocusInView::focusMoved()
{
    if (!m_scope || !m_scope->window())
        return;
    QQuickItem* item = m_scope->window()->activeFocusItem();
    if (item && m_scope->isAncestorOf(item))
        show(item, m_scope, m_margin);
}

qreal FocusInView::positionToShow(
    qreal start, qreal end, qreal position, qreal viewSize, qreal origin, qreal contentSize, qreal margin)
{
    qreal wanted = position;
    const bool overlaps = end > position && start < position + viewSize;
    if (end - start + 2 * margin > viewSize) {
        // Longer than the view: its start, unless some of it shows already.
        if (!overlaps)
            wanted = start - margin;
    } else if (end + margin > position + viewSize) {
        // With a view of 100 at position 0, a margin of 10 and a span of 120 to 150, this gives
        // 60, so 60 to 160 shows.
        wanted = end + margin - viewSize;
    } else if (start - margin < position) {
        wanted = start - margin;
    }
    // The origin need not be zero, as in a ListView, so the range starts there; the max keeps the
    // bounds in order for clamp when the content is shorter than the view.
    const qreal last = origin + std::max<qreal>(0, contentSize - viewSize);
    return std::clamp(wanted, origin, last);
}

void FocusInView::show(QQuickItem* item, const QQuickItem* scope, qreal margin)
{
    // What must show: the item, then each scrolling view that holds it.
    QQuickItem* shown = item;
    for (QQuickItem* above = item->parentItem(); above && above != scope; above = above->parentItem()) {
        if (!isScrollingView(above))
            continue;
        auto* content = above->property("contentItem").value<QQuickItem*>();
        if (!content || !content->isAncestorOf(shown))
            continue; // e.g. the view's own scroll bar
        const QRectF rect = shown->mapRectToItem(content, QRectF(0, 0, shown->width(), shown->height()));
        scrollAxis(
            above, "contentX", "originX", "contentWidth", above->width(), rect.left(), rect.right(), margin);
        scrollAxis(above, "contentY", "originY", "contentHeight", above->height(), rect.top(), rect.bottom(),
            margin);
        // The next view out has to show this whole view, whose place there does not depend on how
        // far its own content was just scrolled.
        shown = above;
    }
}

} // namespace kivelle
