import QtQuick
import Kivelle.Ui
import Kivelle.Features

// A small round button showing one icon, with its label as the tooltip.
Focusable {
    id: button

    property string icon
    property real iconSize: 20
    property color iconColor: Theme.pal.inkMuted
    property real box: 36
    readonly property bool hover: hoverHandler.hovered

    signal tapped

    radius: box / 2
    contentWidth: box
    contentHeight: box
    onActivate: if (enabled) tapped()

    Rectangle {
        width: button.box
        height: button.box
        radius: button.box / 2
        color: button.hover && button.enabled ? Theme.pal.cardHi : Theme.alpha(Theme.pal.cardHi, 0)

        Icon {
            anchors.centerIn: parent
            name: button.icon
            size: button.iconSize
            color: button.iconColor
        }
        HoverHandler {
            id: hoverHandler
        }
        TapHandler {
            enabled: button.enabled
            onTapped: button.tapped()
        }
    }

    Hint {
        target: button
        text: button.label
        shown: button.hover
    }
}
