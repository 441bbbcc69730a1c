import QtQuick
import Kivelle.Ui

// A round, clickable goal badge: coloured and glowing when marked, grey when
// not. The tile never changes `marked` itself; the caller does in onTap.
// Children are the badge face.
Focusable {
    id: root

    default property alias face: faceHolder.data
    property real size: 64
    property var glow: undefined // colour; gold when absent
    property Component badge: null

    // Held down by the left button and still under the pointer.
    readonly property bool pressed: press.pressed && hovered

    readonly property color glowColor: glow !== undefined ? glow : Theme.pal.gold
    readonly property real checkSize: Math.max(0.28 * size, 16)
    readonly property real tileScale: pressed ? 0.92 : hovered ? 1.07 : 1.0
    readonly property bool isMarked: marked === true

    signal tap()
    signal secondary(point position)

    marked: false
    radius: size / 2
    contentWidth: size
    contentHeight: size
    onActivate: tap()

    contentItem: Item {
        // Here, not on the square: the area that takes clicks keeps its size
        // while the square scales.
        TapHandler {
            id: press
            onTapped: root.tap()
        }
        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: eventPoint => root.secondary(parent.mapToItem(null, eventPoint.position))
        }
        Hint {
            target: root
            text: root.label
            shown: root.hovered
        }

        Item {
            id: square
            objectName: "square"
            width: root.size
            height: root.size
            scale: root.tileScale
            Behavior on scale {
                NumberAnimation { duration: Motion.motion(160); easing.type: Easing.OutBack; easing.overshoot: 1.2 }
            }

            SoftGlow {
                objectName: "glow"
                readonly property real circle: 0.8 * root.size + 2
                anchors.centerIn: parent
                width: circle
                height: circle
                blur: 0.32 * root.size
                radius: circle / 2
                color: Theme.alpha(root.glowColor, 0.45)
                opacity: root.isMarked ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: Motion.motion(320) } }
            }

            Item {
                id: faceHolder
                anchors.fill: parent
            }
            ShaderEffectSource {
                id: faceTexture
                anchors.fill: parent
                sourceItem: faceHolder
                hideSource: true
                visible: false
            }

            // 1 while the marked face is shown, 0 for the grey one; cross-faded.
            property real markedness: root.isMarked ? 1 : 0
            Behavior on markedness { NumberAnimation { duration: Motion.motion(260) } }

            ShaderEffect {
                objectName: "colourFace"
                anchors.fill: parent
                property variant source: faceTexture
                opacity: square.markedness
                visible: opacity > 0
            }
            ShaderEffect {
                objectName: "greyFace"
                anchors.fill: parent
                property variant source: faceTexture
                fragmentShader: "qrc:/qt/qml/Kivelle/Ui/shaders/grey.frag.qsb"
                opacity: (1 - square.markedness) * (root.hovered ? 0.75 : 0.42)
                visible: opacity > 0
            }

            Rectangle {
                objectName: "check"
                visible: root.isMarked
                width: root.checkSize
                height: width
                x: root.size + 2 - width
                y: root.size + 2 - height
                radius: width / 2
                gradient: RoseGold {}
                border.width: 2
                border.color: Theme.pal.bg
                Icon {
                    anchors.centerIn: parent
                    name: "check"
                    size: 0.66 * parent.width
                    color: Theme.pal.white
                    // The tile scales; distance fields stay sharp at any scale.
                    renderType: Text.QtRendering
                }
            }

            Loader {
                x: -4
                y: -4
                sourceComponent: root.badge
            }
        }
    }
}
