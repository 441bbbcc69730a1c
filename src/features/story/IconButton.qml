import QtQuick
import Kivelle.Ui
import Kivelle.Features

// A small round button showing one icon, with its label as the tooltip.
Focusable {
    id: button

    property string icon
    property real iconSize: Theme.icon.l
    property color iconColor: Theme.pal.inkMuted
    property real box: 36

    signal tapped

    radius: box / 2
    contentWidth: box
    contentHeight: box
    onActivate: if (enabled) tapped()

    Rectangle {
        width: button.box
        height: button.box
        radius: button.box / 2
        color: button.hovered && button.enabled ? Theme.pal.cardHi : Theme.alpha(Theme.pal.cardHi, 0)

        Icon {
            anchors.centerIn: parent
            name: button.icon
            size: button.iconSize
            color: button.iconColor
        }
        TapHandler {
            enabled: button.enabled
            onTapped: button.tapped()
        }
    }

    Hint {
        target: button
        text: button.label
        shown: button.hovered
    }
}
