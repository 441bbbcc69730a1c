import QtQuick
import Kivelle.Ui

// A clickable card that rises by 4 and casts a rose shadow under the pointer.
// Children are the card.
Focusable {
    id: root

    signal tap()

    onActivate: tap()
    contentWidth: card.childrenRect.width
    contentHeight: card.childrenRect.height

    contentItem: Item {
        // Here, not on the card: the area that takes clicks stays in place
        // while the card rises.
        TapHandler {
            onTapped: root.tap()
        }

        Item {
            id: lift
            objectName: "lift"
            width: parent.width
            height: parent.height
            y: root.hovered ? -4 : 0
            Behavior on y { NumberAnimation { duration: Motion.motion(200); easing.type: Easing.OutCubic } }

            SoftGlow {
                // The card lies on top, 8 higher: deeper than 10 inside the
                // shadow's box (8 and a soft edge), all of it is hidden.
                hollow: 10
                objectName: "shadow"
                x: 0
                y: 8
                width: parent.width
                height: parent.height
                blur: root.hovered ? 26 : 12
                radius: root.radius
                color: root.hovered ? Theme.alpha(Theme.pal.rose, 0.28) : Theme.alpha(Theme.pal.black, 0.18)
                Behavior on blur { NumberAnimation { duration: Motion.motion(200); easing.type: Easing.OutCubic } }
                Behavior on color { ColorAnimation { duration: Motion.motion(200); easing.type: Easing.OutCubic } }
            }

            Item {
                id: card
                anchors.fill: parent
            }
        }
    }
    default property alias cardContent: card.data
}
