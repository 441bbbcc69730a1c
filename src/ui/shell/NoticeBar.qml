import QtQuick
import Kivelle.Ui

// Lines marked `qmllint disable unqualified` use an id from outside their
// delegate (or other component). QML resolves it; the qmllint of Qt 6.4 looks
// up ids only inside one component and takes them for unqualified.

// The notice on screen, at the bottom of the window. Its close button and
// its action are reachable with Tab; a notice that waits for the user also
// goes away with a click anywhere else on it. Each request names the notice
// it was meant for, so a click never reaches the notice that follows.
Item {
    id: bar

    required property NoticeQueue notices

    objectName: "noticeBar"
    width: content.item ? (content.item as Item).width : 0
    height: content.item ? (content.item as Item).implicitHeight : 0
    visible: opacity > 0
    opacity: notices.showing ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: Motion.motion(160) } }

    // The card exists only while a notice shows or fades: nothing of it is
    // laid out at start.
    Loader {
        id: content
        active: bar.visible
        sourceComponent: Notice {
            id: card
            objectName: "notice"
            height: bar.height // qmllint disable unqualified
            text: bar.notices.text // qmllint disable unqualified
            actionText: bar.notices.actionText // qmllint disable unqualified
            onAction: bar.notices.act(bar.notices.serial) // qmllint disable unqualified
            onClose: bar.notices.dismiss(bar.notices.serial) // qmllint disable unqualified

            TapHandler {
                // The notice under the pointer when it went down.
                property int serialAtPress: 0
                enabled: bar.notices.actionText !== "" // qmllint disable unqualified
                onPressedChanged: if (pressed) serialAtPress = bar.notices.serial // qmllint disable unqualified
                onTapped: point => {
                    if (!card.onButton(point.position))
                        bar.notices.dismiss(serialAtPress)
                }
            }
        }
    }
}
