import QtQuick
import QtQuick.Templates as T
import Kivelle.Ui

T.MenuItem {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    padding: Theme.space.m
    horizontalPadding: Theme.space.xl
    spacing: Theme.space.l
    font: Theme.looks.menuText.font

    contentItem: Row {
        spacing: control.spacing
        Icon {
            visible: control.icon.name !== "" || control.checkable
            anchors.verticalCenter: parent.verticalCenter
            name: control.checkable ? (control.checked ? "check" : "") : control.icon.name
            size: Theme.icon.m
            color: control.enabled ? Theme.pal.inkMuted : Theme.pal.inkFaint
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            font: control.font
            color: control.enabled ? Theme.looks.menuText.color : Theme.pal.inkFaint
            lineHeightMode: Text.FixedHeight
            lineHeight: Theme.looks.menuText.lineHeight
        }
    }

    background: Rectangle {
        implicitWidth: 180
        implicitHeight: 36
        radius: Theme.radius.row
        color: Theme.pal.roseSoft
        opacity: control.highlighted || control.down ? 1 : 0
    }
}
