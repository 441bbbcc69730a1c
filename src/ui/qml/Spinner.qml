import QtQuick
import Kivelle.Ui

// A small spinning progress circle: a quarter arc turning round.
Item {
    id: spinner

    property real size: 16
    property real stroke: 2
    property color color: Theme.pal.rose

    implicitWidth: size
    implicitHeight: size
    Accessible.role: Accessible.ProgressBar
    Accessible.ignored: !visible

    RingPaint {
        id: arc
        anchors.fill: parent
        value: 0.28
        strokeWidth: spinner.stroke
        trackColor: "transparent"
        arcColors: [spinner.color, spinner.color, spinner.color]

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: Motion.motion(900)
            loops: Animation.Infinite
            // With motion off the arc stands still rather than spin at no duration.
            running: spinner.visible && duration > 0
        }
    }
}
