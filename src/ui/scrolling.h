#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace kivelle {

// Scroll arithmetic of the views.
class Scrolling : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Where a scrolling view of `viewHeight` over content of `contentHeight`
    // must stand so that the span top..bottom (content coordinates) shows
    // with a margin; contentY itself when it already shows.
    Q_INVOKABLE static double contentYToShow(
        double top, double bottom, double contentY, double viewHeight, double contentHeight);
};

} // namespace kivelle
