import QtQuick
import Kivelle.Ui
import Kivelle.Features

// A small choice pill: a path option or a romance line of a slot.
SelectSurface {
    id: pill

    property string text
    property string icon
    property real maxWidth: 10000
    readonly property real iconSize: 13

    radius: 30
    leftPadding: Theme.space.l
    rightPadding: Theme.space.l
    topPadding: 5
    bottomPadding: 5
    fill: Theme.pal.card
    colors: [Theme.alpha(Theme.pal.rose, 0.85), Theme.alpha(Theme.mix(Theme.pal.rose, Theme.pal.violet, 0.5), 0.85)]
    label: text
    width: Math.min(implicitWidth, maxWidth)

    Row {
        id: row
        spacing: Theme.space.xs
        Icon {
            visible: pill.isSelected && pill.icon !== ""
            anchors.verticalCenter: parent.verticalCenter
            name: pill.icon
            size: pill.iconSize
            color: pill.contentColor
        }
        StyledText {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, pill.maxWidth - pill.leftPadding - pill.rightPadding
                            - (pill.isSelected && pill.icon !== "" ? pill.iconSize + row.spacing : 0))
            text: pill.text
            textStyle: Theme.text.labelMedium
            color: pill.contentColor
            maximumLineCount: 1
            elide: Text.ElideRight
        }
    }
}
