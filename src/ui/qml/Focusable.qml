import QtQuick
import Kivelle.Ui

// Keyboard focus, activation and accessibility for a clickable view: takes
// part in Tab traversal (a click does not focus it), Enter and Space activate,
// a gold ring shows while it has the keyboard focus, and it describes itself
// as a button with its label, selected and ticked states. `hovered` is true
// while the pointer is over it.
FocusableItem {
    id: root

    property string label
    property var selected: undefined // optional bool
    property var marked: undefined // optional bool: the ticked state
    property real radius: 0
    readonly property bool highlight: visualFocus
    readonly property alias hovered: pointer.hovered
    property real contentWidth: contentItem ? contentItem.childrenRect.width : 0
    property real contentHeight: contentItem ? contentItem.childrenRect.height : 0

    signal activate()

    implicitWidth: Math.max(background ? background.implicitWidth : 0, contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(background ? background.implicitHeight : 0, contentHeight + topPadding + bottomPadding)

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            event.accepted = true
            root.activate()
        }
    }

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.focusable: true
    Accessible.selectable: selected !== undefined
    Accessible.selected: selected === true
    Accessible.checkable: marked !== undefined
    Accessible.checked: marked === true
    Accessible.onPressAction: root.activate()

    HoverHandler {
        id: pointer
        cursorShape: Qt.PointingHandCursor
    }

    Rectangle {
        objectName: "focusRing"
        parent: root
        z: 100
        anchors.fill: parent
        radius: root.radius
        color: Theme.pal.transparent
        border.width: 2
        border.color: Theme.pal.gold
        visible: root.highlight
    }
}
