import QtQuick
import Kivelle.Ui

// The look of a transient notice at the bottom of the window: a floating
// 440-wide card with the message and an optional gold action. Which notice is
// shown, and for how long, is the caller's business.
Rectangle {
    id: root

    property string text
    property string actionText
    signal action()

    width: Theme.looks.noticeWidth
    implicitHeight: row.implicitHeight + 24
    radius: Theme.looks.noticeRadius
    color: Theme.looks.noticeBackground

    Accessible.role: Accessible.AlertMessage
    Accessible.name: text

    Row {
        id: row
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 16 - 8
        spacing: 8

        StyledText {
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - (actionButton.visible ? actionButton.width + row.spacing : 0)
            textStyle: Theme.looks.noticeText
            text: root.text
            wrapMode: Text.Wrap
        }
        TextAction {
            id: actionButton
            anchors.verticalCenter: parent.verticalCenter
            visible: root.actionText !== ""
            label: root.actionText
            color: Theme.looks.noticeAction
            onActivate: root.action()
        }
    }
}
