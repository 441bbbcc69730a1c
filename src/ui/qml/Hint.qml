import QtQuick
import Kivelle.Ui

// A button's tooltip, made the first time it is wanted and kept from then
// on: until then, neither it nor the controls it is built from are loaded.
// It shows while the pointer rests on the button, and while the button has
// the keyboard focus.
Loader {
    id: hint

    objectName: "hint"
    required property Item target
    property string text
    // Hovered: the tooltip follows after the theme's delay.
    property bool shown: false
    // Shown, or the target has the keyboard focus (a focus ring).
    readonly property bool wanted: shown || ((target as Focusable)?.highlight ?? false)

    asynchronous: true
    onWantedChanged: {
        if (wanted && !item && status !== Loader.Loading)
            setSource(Qt.resolvedUrl("HintTip.qml"), { hint: hint })
    }
}
