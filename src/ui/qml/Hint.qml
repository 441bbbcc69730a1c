import QtQuick
import Kivelle.Ui

// A button's tooltip, made on the first hover and kept from then on: until a
// hint is first wanted, neither it nor the controls it is built from are
// loaded.
Loader {
    id: hint

    objectName: "hint"
    required property Item target
    property string text
    // Hovered: the tooltip follows after the theme's delay.
    property bool shown: false

    asynchronous: true
    onShownChanged: {
        if (shown && !item && status !== Loader.Loading)
            setSource(Qt.resolvedUrl("HintTip.qml"), { hint: hint })
    }
}
