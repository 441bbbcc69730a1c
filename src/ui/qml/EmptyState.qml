import QtQuick
import QtQuick.Controls
import Kivelle.Ui

// What a page shows in place of an empty list or a missing record: an
// optional picture, a title, an optional line and one outlined button.
Column {
    id: root

    // Icon font name of the picture; none when empty.
    property string icon
    property string title
    property string line
    property string actionText
    // The button's object name (tests find it by it).
    property string actionName
    // The title wraps beyond this width.
    property real maxTextWidth: Infinity

    signal action()

    spacing: Theme.space.s

    Icon {
        visible: root.icon !== ""
        anchors.horizontalCenter: parent.horizontalCenter
        name: root.icon
        size: 48
        color: Theme.pal.inkFaint
    }
    StyledText {
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, root.maxTextWidth)
        text: root.title
        textStyle: Theme.text.titleMedium
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }
    StyledText {
        visible: root.line !== ""
        anchors.horizontalCenter: parent.horizontalCenter
        text: root.line
        textStyle: Theme.text.bodyMedium
        color: Theme.pal.inkMuted
    }
    // A little more room above the button under a line.
    Item {
        visible: root.line !== ""
        width: 1
        height: Theme.space.s
    }
    Button {
        objectName: root.actionName
        anchors.horizontalCenter: parent.horizontalCenter
        text: root.actionText
        onClicked: root.action()
    }
}
