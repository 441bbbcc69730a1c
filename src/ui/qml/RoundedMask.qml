import QtQuick

// A layer effect that keeps its source inside a box with rounded corners,
// each corner with its own radius: x top left, y top right, z bottom right,
// w bottom left. One pass over the layer, without a mask texture; use as
// `layer.effect: RoundedMask { radii: Qt.vector4d(18, 18, 0, 0) }`.
ShaderEffect {
    property vector4d radii: Qt.vector4d(0, 0, 0, 0)
    property variant source
    readonly property size boxSize: Qt.size(width, height)

    fragmentShader: "qrc:/qt/qml/Kivelle/Ui/shaders/rounded.frag.qsb"
}
