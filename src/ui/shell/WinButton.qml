import QtQuick
import Kivelle.Ui

// One button of the title bar.
Focusable {
    id: button

    required property string icon
    property bool danger: false

    signal tapped

    radius: 0
    contentWidth: 46
    contentHeight: 38
    onActivate: tapped()

    Rectangle {
        width: 46
        height: 38
        color: !button.hovered ? Theme.pal.transparent : button.danger ? Theme.pal.danger : Theme.pal.cardHi

        Icon {
            anchors.centerIn: parent
            name: button.icon
            size: 17
            color: button.danger && button.hovered ? Theme.pal.white : Theme.pal.inkMuted
        }
        TapHandler {
            onTapped: button.tapped()
        }
    }

    Hint {
        target: button
        text: button.label
        shown: button.hovered
    }
}
