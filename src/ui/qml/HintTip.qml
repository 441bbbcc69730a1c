import QtQuick
import QtQuick.Controls
import Kivelle.Ui

// The tooltip of a Hint, over the hint's button.
Item {
    id: root

    required property Hint hint
    readonly property alias tip: tip

    ToolTip {
        id: tip
        parent: root.hint.target
        visible: root.hint.wanted && root.hint.text !== ""
        text: root.hint.text
        delay: Theme.looks.tooltipDelay
    }
}
