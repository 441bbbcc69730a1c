import QtQuick
import QtQuick.Templates as T
import Kivelle.Ui

// Outlined by default; `highlighted` gives the filled rose button, `flat` the
// text button. A disabled button fades as a whole: outline, label and icon.
// Space, Return and Enter press it; its label is its accessible name.
T.Button {
    id: control

    readonly property var look: highlighted ? Theme.looks.filledButtonText
                                            : flat ? Theme.looks.textButtonText : Theme.looks.outlinedButtonText

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    padding: Theme.space.l
    horizontalPadding: flat ? Theme.space.xl : Theme.space.section
    spacing: Theme.space.s
    font: look.font
    icon.width: Theme.icon.m
    icon.height: Theme.icon.m
    icon.color: look.color
    opacity: enabled ? 1 : 0.45

    Accessible.name: text
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Row {
        spacing: control.spacing
        Icon {
            visible: control.icon.name !== ""
            anchors.verticalCenter: parent.verticalCenter
            name: control.icon.name
            size: Theme.icon.m
            color: control.look.color
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            font: control.font
            color: control.look.color
            lineHeightMode: Text.FixedHeight
            lineHeight: control.look.lineHeight
            verticalAlignment: Text.AlignVCenter
        }
    }

    background: Rectangle {
        implicitWidth: 64
        implicitHeight: 40
        radius: Theme.looks.buttonRadius
        color: control.highlighted ? Theme.pal.rose : Theme.pal.transparent
        border.width: control.highlighted || control.flat ? 0 : 1
        border.color: Theme.pal.border

        // The pressed splash and the hover tint.
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: control.highlighted ? Theme.pal.white : Theme.pal.rose
            opacity: control.down ? 0.16 : control.hovered ? 0.07 : 0
        }
        Rectangle {
            anchors.fill: parent
            anchors.margins: -3
            radius: parent.radius + 3
            color: Theme.pal.transparent
            border.width: 2
            border.color: Theme.pal.gold
            visible: control.visualFocus
        }
    }
}
