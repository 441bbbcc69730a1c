#pragma once

#include "ui/palette.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace kivelle {

// What a special goal's hexagon shows for its kind: the icon glyph (an icon
// font ligature), the two gradient colours and how many copies of the glyph.
struct GoalIconSpec {
    Q_GADGET
    QML_VALUE_TYPE(goalIconSpec)
    Q_PROPERTY(QString glyph MEMBER glyph)
    Q_PROPERTY(QList<QColor> colors MEMBER colors)
    Q_PROPERTY(int count MEMBER count)
public:
    QString glyph;
    QList<QColor> colors;
    int count = 1;
    friend bool operator==(const GoalIconSpec&, const GoalIconSpec&) = default;
};

GoalIconSpec goalIcon(const QString& kind, const Palette& pal);

// goalIcon for QML: GoalIcons.spec(kind, Theme.pal).
class GoalIcons : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE kivelle::GoalIconSpec spec(const QString& kind, const kivelle::Palette& pal) const
    {
        return goalIcon(kind, pal);
    }
};

} // namespace kivelle
