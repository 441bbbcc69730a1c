import QtQuick
import QtQuick.Controls
import Kivelle.Ui

// The tooltip of a Hint, over the hint's button.
Item {
    required property Hint hint
    readonly property alias tip: tip

    ToolTip {
        id: tip
        parent: hint.target
        visible: hint.wanted && hint.text !== ""
        text: hint.text
        delay: Theme.looks.tooltipDelay
    }
}
