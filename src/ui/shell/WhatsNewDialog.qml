import QtQuick
import QtQuick.Controls
import Kivelle.Ui

// The what's-new dialog: a title, the changelog entries (scrolling when
// long) and "Понятно". Esc or a click outside also closes it.
Popup {
    id: dialog

    property var entries: []
    property string title: ""

    function openWith(newEntries, newTitle) {
        entries = newEntries
        title = newTitle
        open()
    }

    parent: Overlay.overlay
    modal: true
    dim: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: Math.min(560, parent.width - 48)
    height: Math.min(implicitHeight, parent.height * 0.8)
    x: Math.round((parent.width - width) / 2)
    y: Math.round((parent.height - height) / 2)
    padding: 24

    Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.5)
    }

    background: Rectangle {
        radius: 22
        color: Theme.pal.card
        border.color: Theme.looks.dialogBorder
        border.width: 1
    }

    contentItem: Column {
        spacing: 14

        StyledText {
            width: parent.width
            text: dialog.title
            textStyle: Theme.text.titleLarge
            wrapMode: Text.Wrap
        }
        Flickable {
            id: scroller
            width: parent.width
            height: Math.min(changes.height, dialog.availableHeight - y - footer.height - 14)
            contentHeight: changes.height
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ChangelogView {
                id: changes
                width: scroller.width
                entries: dialog.entries
                showVersions: true
            }
        }
        Item {
            id: footer
            width: parent.width
            height: okButton.implicitHeight

            Button {
                id: okButton
                anchors.right: parent.right
                text: "Понятно"
                highlighted: true
                onClicked: dialog.close()
                contentItem: StyledText {
                    text: okButton.text
                    textStyle: Theme.looks.filledButtonText
                    horizontalAlignment: Text.AlignHCenter
                }
                background: Rectangle {
                    implicitWidth: 110
                    implicitHeight: 40
                    radius: Theme.looks.buttonRadius
                    color: okButton.down ? Qt.darker(Theme.pal.rose, 1.1) : Theme.pal.rose
                }
            }
        }
    }
}
