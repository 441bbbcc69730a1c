import QtQuick
import Kivelle.Ui

// The notice on screen, at the bottom of the window. A notice that waits for
// the user goes away with its action, or with a click anywhere else on it.
Item {
    id: bar

    required property NoticeQueue notices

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
            height: bar.height
            text: bar.notices.text
            actionText: bar.notices.actionText
            onAction: bar.notices.act()

            TapHandler {
                enabled: bar.notices.actionText !== ""
                onTapped: bar.notices.dismiss()
            }
        }
    }
}
