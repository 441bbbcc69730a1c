import QtQuick
import QtQuick.Templates as T
import Kivelle.Ui

// Filled with cardHi, dense, rounded; a rose border while focused.
T.TextField {
    id: control

    implicitWidth: implicitBackgroundWidth + leftInset + rightInset
                   || Math.max(contentWidth, placeholder.implicitWidth) + leftPadding + rightPadding
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding,
                             placeholder.implicitHeight + topPadding + bottomPadding)
    padding: Theme.space.l
    leftPadding: Theme.space.inset
    rightPadding: Theme.space.inset
    font: Theme.text.bodyMedium.font
    color: Theme.pal.ink
    selectionColor: Theme.alpha(Theme.pal.rose, 0.35)
    selectedTextColor: Theme.pal.ink
    placeholderTextColor: Theme.looks.fieldHint.color
    verticalAlignment: TextInput.AlignVCenter

    Text {
        id: placeholder
        x: control.leftPadding
        y: control.topPadding
        width: control.width - (control.leftPadding + control.rightPadding)
        height: control.height - (control.topPadding + control.bottomPadding)
        text: control.placeholderText
        font: Theme.looks.fieldHint.font
        color: control.placeholderTextColor
        verticalAlignment: control.verticalAlignment
        visible: !control.length && !control.preeditText
        elide: Text.ElideRight
        renderType: control.renderType
    }

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 40
        radius: Theme.looks.fieldRadius
        color: Theme.looks.fieldFill
        border.width: control.activeFocus ? Theme.looks.fieldFocusBorderWidth : 1
        border.color: control.activeFocus ? Theme.looks.fieldFocusBorder : Theme.looks.fieldBorder
    }
}
