import QtQuick
import Kivelle.Ui

// A one-line search field in the field look: the search glyph at the left, a
// hint while it is empty, and room at the right for what the page puts there
// (a clear button, a key label), laid out against the whole field; a page
// that puts something there widens rightPadding for it. Made of plain items,
// so that a page showing it in the window's first frame needs no Qt Quick
// Controls.
//
// The field is a focus scope: focusing it focuses its text, and `Keys`
// handlers on it see the keys the text leaves (arrows up and down, Return,
// Enter, Escape).
FocusScope {
    id: field

    property alias text: input.text
    // The typed text's style; the hint always has the field hint's.
    property var textStyle: Theme.text.bodyLarge
    property color iconColor: Theme.pal.inkMuted
    property string hint
    // The accessible name; the hint is the description.
    property string label
    // The text's room: between the side paddings; the top and bottom ones
    // give the field its height around the line when none is set.
    property real leftPadding: Theme.space.inset + Theme.icon.l + Theme.space.l
    property real rightPadding: Theme.space.l
    property real topPadding: 0
    property real bottomPadding: 0
    // Views at the right end.
    default property alias trailing: trailingArea.data

    // Typed or pasted by the user, not set.
    signal textEdited

    implicitWidth: 200
    implicitHeight: input.implicitHeight + topPadding + bottomPadding

    // Whatever in the field had the focus last, focusing the field again
    // starts in the text.
    onActiveFocusChanged: if (!activeFocus) input.focus = true

    Rectangle {
        anchors.fill: parent
        radius: Theme.looks.fieldRadius
        color: Theme.looks.fieldFill
        border.color: field.activeFocus ? Theme.looks.fieldFocusBorder : Theme.looks.fieldBorder
        border.width: field.activeFocus ? Theme.looks.fieldFocusBorderWidth : 1

        // A press beside the line of text, on the glyph or in the paddings,
        // focuses it too.
        TapHandler {
            onPressedChanged: if (pressed) input.forceActiveFocus(Qt.MouseFocusReason)
        }
        HoverHandler {
            cursorShape: Qt.IBeamCursor
        }
    }
    Icon {
        x: Theme.space.inset
        anchors.verticalCenter: parent.verticalCenter
        name: "search"
        size: Theme.icon.l
        color: field.iconColor
    }
    TextInput {
        id: input
        objectName: "searchInput"
        x: field.leftPadding
        width: field.width - field.leftPadding - field.rightPadding
        // Centred on a whole pixel, as the glyph.
        anchors.verticalCenter: parent.verticalCenter
        focus: true
        font: field.textStyle.font
        color: field.textStyle.color
        selectionColor: Theme.pal.roseSoft
        selectedTextColor: Theme.pal.ink
        selectByMouse: true
        clip: true
        activeFocusOnTab: true
        Accessible.role: Accessible.EditableText
        Accessible.name: field.label
        Accessible.description: field.hint
        onTextEdited: field.textEdited()

        StyledText {
            id: hintText
            objectName: "hint"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            visible: input.text === "" && input.preeditText === ""
            text: field.hint
            textStyle: Theme.looks.fieldHint
            elide: Text.ElideRight
        }
    }
    Item {
        id: trailingArea
        anchors.fill: parent
    }
}
