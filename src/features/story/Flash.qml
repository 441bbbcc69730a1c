import QtQuick
import Kivelle.Ui
import Kivelle.Features

// A rounded gold frame around its child while `on`, fading over 300 ms.
Item {
    id: root

    property bool on: false
    default property alias content: holder.data
    // The room between the frame and the child.
    readonly property real margin: 3

    implicitWidth: holder.childrenRect.width + 2 * margin
    implicitHeight: holder.childrenRect.height + 2 * margin

    Rectangle {
        objectName: "flashFrame"
        anchors.fill: parent
        radius: Theme.radius.l
        color: Theme.pal.transparent
        border.width: 2
        border.color: root.on ? Theme.pal.gold : Theme.alpha(Theme.pal.gold, 0)
        Behavior on border.color { ColorAnimation { duration: Motion.motion(300) } }
    }
    Item {
        id: holder
        x: root.margin
        y: root.margin
        width: childrenRect.width
        height: childrenRect.height
    }
}
