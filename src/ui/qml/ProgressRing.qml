import QtQuick
import Kivelle.Ui

// A circular progress ring with a centre slot (children are centred).
Item {
    id: root

    property real value: 0
    property real size: 120
    property real stroke: 10
    default property alias content: centre.data

    readonly property real shownValue: ring.value

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size

    RingPaint {
        id: ring
        property bool ready: false
        anchors.fill: parent
        value: Math.max(0, Math.min(1, root.value))
        strokeWidth: root.stroke
        trackColor: Theme.alpha(Theme.pal.border, 0.7)
        arcColors: [Theme.pal.rose, Theme.pal.gold, Theme.pal.rose]
        Behavior on value {
            enabled: ring.ready
            NumberAnimation { duration: Motion.motion(600); easing.type: Easing.OutCubic }
        }
        Component.onCompleted: ready = true
    }

    Item {
        id: centre
        anchors.centerIn: parent
        width: childrenRect.width
        height: childrenRect.height
    }
}
