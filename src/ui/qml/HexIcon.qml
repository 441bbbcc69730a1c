import QtQuick
import Qt5Compat.GraphicalEffects
import Kivelle.Ui

// Lines marked `qmllint disable unqualified` use an id from outside their
// delegate (or other component). QML resolves it; the qmllint of Qt 6.4 looks
// up ids only inside one component and takes them for unqualified.

// A hexagonal badge with one to three white icons.
Item {
    id: root

    property string icon
    property var colors: [Theme.pal.rose, Theme.pal.gold]
    property real size: 58
    property int count: 1

    readonly property real iconSize: (count === 1 ? 0.44 : 0.36) * size

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size

    HexPaint {
        anchors.fill: parent
        fillColors: root.colors
        strokeColor: Theme.alpha(Theme.pal.gold, 0.9)
    }

    Repeater {
        model: Math.max(1, Math.min(3, root.count))
        delegate: Icon {
            required property int index
            readonly property real d: index - (root.count - 1) / 2 // qmllint disable unqualified
            name: root.icon // qmllint disable unqualified
            size: root.iconSize // qmllint disable unqualified
            color: Theme.pal.white
            x: (root.size - width) / 2 + d * root.iconSize * 0.42 // qmllint disable unqualified
            y: (root.size - height) / 2 // qmllint disable unqualified
            rotation: d * 0.35 * 180 / Math.PI
            layer.enabled: root.count > 1 // qmllint disable unqualified
            layer.effect: DropShadow {
                cached: true
                radius: 3
                samples: 7
                color: Theme.pal.black
                transparentBorder: true
            }
        }
    }
}
