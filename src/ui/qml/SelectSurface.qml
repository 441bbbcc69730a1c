import QtQuick
import Kivelle.Ui

// A selectable surface with rounded corners and hover and selected looks.
// Children are the content; they take `contentColor` for their text and icons.
Focusable {
    id: root

    property var colors: undefined // gradient of the selected look; rose to rose-violet when absent
    property var fill: undefined // idle background; cardHi when absent
    property string tooltip
    property real insets: 0
    readonly property bool isSelected: selected === true

    readonly property color targetContentColor: isSelected ? Theme.pal.white : hovered ? Theme.pal.ink : Theme.pal.inkMuted
    property color contentColor: targetContentColor
    Behavior on contentColor { ColorAnimation { duration: Motion.motion(150) } }

    signal tap()

    selected: false
    label: ""
    padding: insets
    Accessible.name: label !== "" ? label : tooltip
    onActivate: tap()

    background: Rectangle {
        objectName: "surface"
        radius: root.radius
        color: root.hovered && !root.isSelected ? Theme.pal.cardHi : (root.fill !== undefined ? root.fill : Theme.pal.cardHi)
        border.width: 1
        border.color: root.hovered && !root.isSelected ? Theme.pal.inkFaint : Theme.pal.border
        Behavior on color { ColorAnimation { duration: Motion.motion(150) } }
        Behavior on border.color { ColorAnimation { duration: Motion.motion(150) } }

        Rectangle {
            objectName: "selectedLook"
            anchors.fill: parent
            radius: root.radius
            opacity: root.isSelected ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: Motion.motion(150); easing.type: Easing.OutCubic } }
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop {
                    position: 0
                    color: root.colors !== undefined ? root.colors[0] : Theme.pal.rose
                }
                GradientStop {
                    position: 1
                    color: root.colors !== undefined ? root.colors[root.colors.length - 1]
                                                     : Theme.mix(Theme.pal.rose, Theme.pal.violet, 0.55)
                }
            }
        }
    }

    TapHandler {
        onTapped: root.tap()
    }

    Hint {
        target: root
        text: root.tooltip
        shown: root.hovered
    }
}
