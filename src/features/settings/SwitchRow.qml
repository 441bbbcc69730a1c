import QtQuick
import Kivelle.Ui

// A row with a title, a line under it and an on/off switch at its end; the
// whole row toggles.
Focusable {
    id: row

    property string title
    property string line
    property bool checked: false

    signal toggled(bool value)

    label: title
    marked: checked
    radius: Theme.radius.m
    topPadding: Theme.space.xs
    bottomPadding: Theme.space.xs
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: checked
    onActivate: toggled(!checked)

    Item {
        width: row.width - row.leftPadding - row.rightPadding
        height: Math.max(texts.height, track.height)

        Column {
            id: texts
            width: parent.width - track.width - Theme.space.xxl
            anchors.verticalCenter: parent.verticalCenter
            StyledText {
                width: parent.width
                text: row.title
                textStyle: Theme.text.titleMedium
                wrapMode: Text.Wrap
            }
            StyledText {
                width: parent.width
                text: row.line
                textStyle: Theme.text.bodySmall
                wrapMode: Text.Wrap
            }
        }
        Rectangle {
            id: track
            objectName: "switchTrack"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 44
            height: 24
            radius: height / 2
            color: row.checked ? Theme.pal.rose : Theme.pal.cardHi
            border.width: 1
            border.color: row.checked ? Theme.pal.rose : Theme.pal.border
            Behavior on color { ColorAnimation { duration: Motion.motion(150) } }

            Rectangle {
                width: 18
                height: 18
                radius: height / 2
                y: 3
                x: row.checked ? parent.width - width - 3 : 3
                color: row.checked ? Theme.pal.card : Theme.pal.inkMuted
                Behavior on x { NumberAnimation { duration: Motion.motion(150); easing.type: Easing.OutCubic } }
            }
        }
    }

    TapHandler {
        onTapped: row.activate()
    }
}
