import QtQuick
import QtQuick.Shapes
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

    // The title and its shadow, drawn once into a layer of their own. The
    // shadow is a copy of the title drawn at a quarter of its size and
    // scaled up smoothly: a blur of about 8 for the cost of a small texture.
    Item {
        id: box
        anchors.fill: parent
        anchors.margins: 16 - 8
        layer.enabled: true

        ShaderEffectSource {
            id: shadowSource
            sourceItem: label
            sourceRect: Qt.rect(-8, -8, box.width, box.height)
            // Qt.size() gives a QSizeF, which QML converts to this QSize; the
            // linter of Qt 6.4 takes the two for incompatible.
            textureSize: Qt.size(Math.max(1, Math.ceil(box.width / 4)), Math.max(1, Math.ceil(box.height / 4))) // qmllint disable type
            smooth: true
            visible: false
        }
        ShaderEffect {
            anchors.fill: parent
            property variant source: shadowSource
            property size texel: Qt.size(1 / shadowSource.textureSize.width, 1 / shadowSource.textureSize.height)
            // Thin strokes drawn small cover more of their texels than a
            // blur of the full-size title would: a lighter black matches it.
            property color color: Theme.alpha(Theme.pal.black, 0.6)
            fragmentShader: "qrc:/qt/qml/Kivelle/Ui/shaders/soft_shadow.frag.qsb"
        }
        Text {
            id: label
            anchors.fill: parent
            anchors.margins: 8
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
        }
    }
}
