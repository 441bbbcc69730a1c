import QtQuick
import Kivelle.Ui
import Kivelle.Features

// A rounded gold frame around its child while `on`, fading over 300 ms.
Item {
    id: root

    property bool on: false
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width + 6
    implicitHeight: holder.childrenRect.height + 6

    Rectangle {
        objectName: "flashFrame"
        anchors.fill: parent
        radius: 16
        color: "transparent"
        border.width: 2
        border.color: root.on ? Theme.pal.gold : Theme.alpha(Theme.pal.gold, 0)
        Behavior on border.color { ColorAnimation { duration: Motion.motion(300) } }
    }
    Item {
        id: holder
        x: 3
        y: 3
        width: childrenRect.width
        height: childrenRect.height
    }
}
