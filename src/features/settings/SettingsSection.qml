import QtQuick
import Kivelle.Ui

// A titled block of the settings page: a panel with the title, an optional
// note in small type, then the block's content.
Panel {
    id: section

    property string title
    property string note
    default property alias content: body.data

    Column {
        width: section.availableWidth
        spacing: 0

        StyledText {
            width: parent.width
            text: section.title
            textStyle: Theme.text.titleLarge
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
        }
        StyledText {
            visible: section.note !== ""
            width: parent.width
            topPadding: Theme.space.xs
            text: section.note
            textStyle: Theme.text.bodySmall
            wrapMode: Text.Wrap
        }
        Column {
            id: body
            width: parent.width
            topPadding: Theme.space.inset
            spacing: 0
        }
    }
}
