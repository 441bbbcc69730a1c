import QtQuick
import Kivelle.Ui

// A text button: its label in the text-button style, activated by a click,
// Enter or Space.
Focusable {
    id: root

    property color color: Theme.looks.textButtonText.color

    radius: 10

    StyledText {
        leftPadding: 8
        rightPadding: 8
        topPadding: 4
        bottomPadding: 4
        text: root.label
        textStyle: Theme.looks.textButtonText
        color: root.color
    }
    TapHandler { onTapped: root.activate() }
}
