#pragma once

#include "features/library/library_rules.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace kivelle {

// What the library remembers for the whole run, so that leaving it and
// coming back restores the view: the query as typed, the filters, the sort
// and the scroll offset. Never written to disk. One per QML engine, made by
// the engine on first use and living as long as it.
class LibraryState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    // Mine, ReleaseFilter and Sort as integers, in their declared order.
    Q_PROPERTY(int mine READ mineValue NOTIFY changed)
    Q_PROPERTY(int release READ releaseValue NOTIFY changed)
    Q_PROPERTY(int sort READ sortValue NOTIFY changed)
    Q_PROPERTY(bool filterActive READ filterActive NOTIFY changed)
    // The page's last vertical scroll position, in logical pixels from the top.
    Q_PROPERTY(qreal scrollOffset READ scrollOffset WRITE setScrollOffset NOTIFY scrollOffsetChanged)

public:
    explicit LibraryState(QObject* parent = nullptr);

    const LibraryFilter& filter() const { return m_filter; }
    QString query() const { return m_filter.query; }
    void setQuery(const QString& query);
    Mine mine() const { return m_filter.mine; }
    ReleaseFilter release() const { return m_filter.release; }
    Sort sort() const { return m_filter.sort; }
    int mineValue() const { return int(m_filter.mine); }
    int releaseValue() const { return int(m_filter.release); }
    int sortValue() const { return int(m_filter.sort); }
    bool filterActive() const { return m_filter.active(); }
    qreal scrollOffset() const { return m_scrollOffset; }
    void setScrollOffset(qreal offset);

    // A status pill: selects it; the selected one stays selected.
    Q_INVOKABLE void chooseMine(int mine);
    // A release pill: selects it, or goes back to all when it was selected.
    Q_INVOKABLE void chooseRelease(int release);
    Q_INVOKABLE void chooseSort(int sort);
    // "Сбросить фильтры": empty query, all stories; the sort stays.
    Q_INVOKABLE void resetFilters();

Q_SIGNALS:
    // The query, a filter or the sort changed.
    void changed();
    void scrollOffsetChanged();

private:
    LibraryFilter m_filter;
    qreal m_scrollOffset = 0;
};

} // namespace kivelle
