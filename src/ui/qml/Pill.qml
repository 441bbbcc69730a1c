import QtQuick
import Kivelle.Ui

// A filter or choice pill: optional icon, label and optional count.
SelectSurface {
    id: root

    property string text
    property string icon
    property var count: undefined // optional integer

    radius: 40
    leftPadding: Theme.space.inset
    rightPadding: Theme.space.inset
    topPadding: Theme.space.m
    bottomPadding: Theme.space.m
    label: count !== undefined ? text + ", " + count : text

    Row {
        spacing: Theme.space.s
        Icon {
            visible: root.icon !== ""
            anchors.verticalCenter: parent.verticalCenter
            name: root.icon
            size: Theme.icon.s
            color: root.contentColor
        }
        StyledText {
            anchors.verticalCenter: parent.verticalCenter
            textStyle: Theme.withSize(Theme.text.labelLarge, 13)
            color: root.contentColor
            text: root.text
        }
        StyledText {
            objectName: "count"
            visible: root.count !== undefined
            anchors.verticalCenter: parent.verticalCenter
            textStyle: Theme.text.labelSmall
            color: Theme.alpha(root.contentColor, 0.7)
            text: root.count !== undefined ? String(root.count) : ""
        }
    }
}
