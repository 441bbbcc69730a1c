import QtQuick
import QtQuick.Templates as T
import Kivelle.Ui

// A multi-line text field with the text field's look. Tab and Shift+Tab
// move the focus on, as in any form, instead of writing a tab.
T.TextArea {
    id: control

    function moveFocus(forward) {
        const next = nextItemInFocusChain(forward)
        if (next && next !== control)
            next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
    }

    Keys.onTabPressed: event => {
        event.accepted = true
        moveFocus(!(event.modifiers & Qt.ShiftModifier))
    }
    Keys.onBacktabPressed: event => {
        event.accepted = true
        moveFocus(false)
    }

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
    wrapMode: TextEdit.Wrap

    Text {
        id: placeholder
        objectName: "placeholder"
        x: control.leftPadding
        y: control.topPadding
        width: control.width - (control.leftPadding + control.rightPadding)
        height: control.height - (control.topPadding + control.bottomPadding)
        text: control.placeholderText
        font: Theme.looks.fieldHint.font
        color: control.placeholderTextColor
        visible: !control.length && !control.preeditText
        // The hint wraps as the text does; cut only where the field ends.
        wrapMode: control.wrapMode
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
