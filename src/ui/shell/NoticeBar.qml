import QtQuick
import Kivelle.Ui

// The notice on screen, at the bottom of the window. Its close button and
// its action are reachable with Tab; a notice that waits for the user also
// goes away with a click anywhere else on it. Each request names the notice
// it was meant for, so a click never reaches the notice that follows.
Item {
    id: bar

    required property NoticeQueue notices

    objectName: "noticeBar"
    width: content.item ? content.item.width : 0
    height: content.item ? content.item.implicitHeight : 0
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
            height: bar.height
            text: bar.notices.text
            actionText: bar.notices.actionText
            onAction: bar.notices.act(bar.notices.serial)
            onClose: bar.notices.dismiss(bar.notices.serial)

            TapHandler {
                // The notice under the pointer when it went down.
                property int serialAtPress: 0
                enabled: bar.notices.actionText !== ""
                onPressedChanged: if (pressed) serialAtPress = bar.notices.serial
                onTapped: point => {
                    if (!card.onButton(point.position))
                        bar.notices.dismiss(serialAtPress)
                }
            }
        }
    }
}
