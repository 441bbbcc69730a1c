import QtQuick
import Kivelle.Ui

// A text button: its label in the text-button style, after an icon of size
// 18 when `icon` names one, activated by a click, Enter or Space.
Focusable {
    id: root

    property color color: Theme.looks.textButtonText.color
    property string icon: ""

    radius: Theme.radius.row

    Row {
        leftPadding: root.icon !== "" ? Theme.space.xs : Theme.space.m
        rightPadding: Theme.space.m
        topPadding: Theme.space.xs
        bottomPadding: Theme.space.xs
        spacing: Theme.space.xs
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.icon !== ""
            name: root.icon
            size: Theme.icon.m
            color: root.color
        }
        StyledText {
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            textStyle: Theme.looks.textButtonText
            color: root.color
        }
    }
    TapHandler { onTapped: root.activate() }
}
