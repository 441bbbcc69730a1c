import QtQuick
import QtQuick.Shapes
import Qt5Compat.GraphicalEffects as Effects
import Kivelle.Ui

// Where a story logo is missing: a violet-to-rose block with the title.
Item {
    id: root

    property string title

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeWidth: -1
            fillGradient: LinearGradient {
                x1: 0
                y1: 0
                x2: root.width
                y2: root.height
                GradientStop { position: 0; color: Theme.mix(Theme.pal.violet, Theme.darkPalette.bgDeep, 0.35) }
                GradientStop { position: 1; color: Theme.mix(Theme.pal.rose, Theme.darkPalette.bgDeep, 0.45) }
            }
            PathLine { x: root.width; y: 0 }
            PathLine { x: root.width; y: root.height }
            PathLine { x: 0; y: root.height }
            PathLine { x: 0; y: 0 }
        }
    }

    Text {
        anchors.fill: parent
        anchors.margins: 16
        text: root.title
        color: Theme.pal.white
        font: Theme.font("Marck", 26)
        lineHeightMode: Text.FixedHeight
        lineHeight: 26 * 1.1
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        renderType: Text.QtRendering
        layer.enabled: true
        layer.effect: Effects.DropShadow {
            cached: true
            radius: 8
            samples: 17
            color: Theme.pal.black
            transparentBorder: true
        }
    }
}
