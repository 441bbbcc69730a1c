import QtQuick
import QtQuick.Controls
import Kivelle.Ui

// The notice on screen, at the bottom of the window: its text, its action
// when it has one, and a close button for notices that wait for the user.
Rectangle {
    id: bar

    required property NoticeQueue notices

    width: Math.min(Theme.looks.noticeWidth, parent ? parent.width - 40 : Theme.looks.noticeWidth)
    height: content.implicitHeight + 24
    radius: Theme.looks.noticeRadius
    color: Theme.looks.noticeBackground
    visible: opacity > 0
    opacity: notices.showing ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: Motion.motion(160) } }
    Accessible.role: Accessible.AlertMessage
    Accessible.name: notices.text

    // Swallows clicks so that nothing beneath the notice reacts.
    MouseArea {
        anchors.fill: parent
        enabled: bar.visible
    }

    Row {
        id: content
        x: 16
        y: 12
        width: parent.width - 32
        spacing: 8

        StyledText {
            id: message
            width: parent.width - (action.visible ? action.width + 8 : 0) - (close.visible ? close.width + 8 : 0)
            anchors.verticalCenter: parent.verticalCenter
            text: bar.notices.text
            textStyle: Theme.looks.noticeText
            wrapMode: Text.Wrap
        }
        Button {
            id: action
            visible: bar.notices.actionText !== ""
            anchors.verticalCenter: parent.verticalCenter
            flat: true
            text: bar.notices.actionText
            contentItem: StyledText {
                text: action.text
                textStyle: Theme.looks.textButtonText
                color: Theme.looks.noticeAction
            }
            background: null
            onClicked: bar.notices.act()
        }
        Button {
            id: close
            visible: bar.notices.actionText !== ""
            anchors.verticalCenter: parent.verticalCenter
            flat: true
            Accessible.name: "Закрыть"
            contentItem: Icon {
                name: "close"
                size: 18
                color: Theme.looks.noticeText.color
            }
            background: null
            onClicked: bar.notices.dismiss()
        }
    }
}
