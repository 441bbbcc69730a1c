import QtQuick
import Kivelle.Ui

// A button: filled (rose), outlined or text, with an
// optional icon before its label; `busy` shows a spinner instead of the icon.
Focusable {
    id: button

    enum Kind { Filled, Outlined, Text }

    property int kind: ActionButton.Outlined
    property string icon
    property string trailingIcon
    property bool busy: false

    readonly property var look: kind === ActionButton.Filled ? Theme.looks.filledButtonText
                              : kind === ActionButton.Text ? Theme.looks.textButtonText
                              : Theme.looks.outlinedButtonText

    radius: Theme.looks.buttonRadius
    readonly property real sidePadding: kind === ActionButton.Text ? Theme.space.l : Theme.space.section

    leftPadding: sidePadding
    rightPadding: sidePadding
    topPadding: Theme.space.l
    bottomPadding: Theme.space.l
    opacity: enabled ? 1 : 0.45
    Accessible.name: label

    background: Rectangle {
        radius: button.radius
        color: button.kind === ActionButton.Filled ? Theme.pal.rose : "transparent"
        border.width: button.kind === ActionButton.Outlined ? 1 : 0
        border.color: Theme.pal.border

        // Hover and press tint.
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: button.kind === ActionButton.Filled ? Theme.pal.card : Theme.pal.rose
            opacity: tap.pressed ? 0.16 : button.hovered ? 0.07 : 0
        }
    }

    Row {
        spacing: Theme.space.s
        Item {
            visible: button.icon !== "" || button.busy
            anchors.verticalCenter: parent.verticalCenter
            width: Theme.icon.m
            height: Theme.icon.m
            Icon {
                anchors.centerIn: parent
                visible: !button.busy
                name: button.icon
                size: Theme.icon.m
                color: button.look.color
            }
            Spinner {
                objectName: "busySpinner"
                anchors.centerIn: parent
                visible: button.busy
                size: 16
                stroke: 2
                color: button.look.color
            }
        }
        StyledText {
            anchors.verticalCenter: parent.verticalCenter
            text: button.label
            textStyle: button.look
        }
        Icon {
            visible: button.trailingIcon !== ""
            anchors.verticalCenter: parent.verticalCenter
            name: button.trailingIcon
            size: Theme.icon.s
            color: button.look.color
        }
    }

    TapHandler {
        id: tap
        onTapped: button.activate()
    }
}
