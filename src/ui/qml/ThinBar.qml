import QtQuick
import Kivelle.Ui

// A thin progress bar with rounded ends, filled rose to gold from the left.
Item {
    id: root

    property real value: 0
    readonly property real shownValue: bar.value

    implicitHeight: 6
    implicitWidth: 120

    BarPaint {
        id: bar
        property bool ready: false
        anchors.fill: parent
        value: Math.max(0, Math.min(1, root.value))
        trackColor: Theme.alpha(Theme.pal.border, 0.6)
        startColor: Theme.pal.rose
        endColor: Theme.pal.gold
        Behavior on value {
            enabled: bar.ready
            NumberAnimation { duration: Motion.motion(500); easing.type: Easing.OutCubic }
        }
        Component.onCompleted: ready = true
    }
}
