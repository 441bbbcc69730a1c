import QtQuick
import QtQuick.Templates as T
import Kivelle.Ui

// Dark on light (light on dark in the dark theme), shown after the pointer rests 350 ms.
T.ToolTip {
    id: control

    x: parent ? (parent.width - implicitWidth) / 2 : 0
    y: -implicitHeight - Theme.space.s
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)
    margins: Theme.space.s
    horizontalPadding: Theme.space.l
    verticalPadding: Theme.space.s
    delay: Theme.looks.tooltipDelay
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent | T.Popup.CloseOnReleaseOutsideParent

    contentItem: Text {
        text: control.text
        font: Theme.looks.tooltipText.font
        color: Theme.looks.tooltipText.color
        lineHeightMode: Text.FixedHeight
        lineHeight: Theme.looks.tooltipText.lineHeight
        wrapMode: Text.Wrap
    }

    background: Rectangle {
        radius: Theme.looks.tooltipRadius
        color: Theme.looks.tooltipBackground
        border.width: 1
        border.color: Theme.looks.tooltipBorder
    }
}
