import QtQuick
import Kivelle.Ui

// The look of a transient notice at the bottom of the window: a floating
// 440-wide card with the message, an optional gold action and a close
// button, both reachable with Tab. Which notice is shown, and for how long,
// is the caller's business.
Rectangle {
    id: root

    property string text
    property string actionText
    property uiTexts texts
    signal action()
    signal close()

    // Whether a point of the card lies on one of its buttons.
    function onButton(point) {
        for (const button of [actionButton, closeButton]) {
            if (button.visible && button.contains(root.mapToItem(button, point)))
                return true
        }
        return false
    }

    width: Theme.looks.noticeWidth
    implicitHeight: row.implicitHeight + 2 * Theme.space.xl
    radius: Theme.looks.noticeRadius
    color: Theme.looks.noticeBackground

    Accessible.role: Accessible.AlertMessage
    Accessible.name: text

    Row {
        id: row
        x: Theme.space.xxl
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - Theme.space.xxl - Theme.space.m
        spacing: Theme.space.m

        StyledText {
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - closeButton.width - row.spacing
                   - (actionButton.visible ? actionButton.width + row.spacing : 0)
            textStyle: Theme.looks.noticeText
            text: root.text
            wrapMode: Text.Wrap
        }
        TextAction {
            id: actionButton
            objectName: "noticeAction"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.actionText !== ""
            label: root.actionText
            color: Theme.looks.noticeAction
            onActivate: root.action()
        }
        Focusable {
            id: closeButton
            objectName: "noticeClose"
            anchors.verticalCenter: parent.verticalCenter
            label: root.texts.closeNotice
            radius: Theme.radius.control
            contentWidth: 28
            contentHeight: 28
            onActivate: root.close()
            Icon {
                anchors.centerIn: parent
                name: "close"
                size: Theme.icon.m
                color: Theme.alpha(Theme.looks.noticeText.color, closeButton.hovered ? 1 : 0.7)
            }
            TapHandler { onTapped: closeButton.activate() }
            Hint {
                target: closeButton
                text: closeButton.label
                shown: closeButton.hovered
            }
        }
    }
}
