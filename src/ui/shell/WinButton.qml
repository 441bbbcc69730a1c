import QtQuick
import QtQuick.Controls
import Kivelle.Ui

// One button of the title bar.
Item {
    id: button

    required property string label
    required property string icon
    property bool danger: false
    readonly property bool hover: hoverHandler.hovered

    signal tapped

    width: 46
    height: 38
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: tapped()
    Keys.onReturnPressed: tapped()
    Keys.onEnterPressed: tapped()
    Keys.onSpacePressed: tapped()

    Rectangle {
        anchors.fill: parent
        color: !button.hover ? "transparent" : button.danger ? "#C42B3C" : Theme.pal.cardHi
    }
    Icon {
        anchors.centerIn: parent
        name: button.icon
        size: 17
        color: button.danger && button.hover ? "white" : Theme.pal.inkMuted
    }
    // The keyboard focus ring.
    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.color: Theme.pal.gold
        border.width: 2
        visible: button.activeFocus
    }

    HoverHandler {
        id: hoverHandler
    }
    TapHandler {
        onTapped: button.tapped()
    }
    ToolTip.visible: hover
    ToolTip.delay: Theme.looks.tooltipDelay
    ToolTip.text: label
}
