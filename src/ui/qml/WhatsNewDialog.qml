import QtQuick
import QtQuick.Controls
import Kivelle.Ui

// The what's-new dialog: a title, the changelog entries (scrolling when
// long) and a button that closes it. Esc or a click outside also closes it.
Popup {
    id: dialog

    property var entries: []
    property string title: ""
    property uiTexts texts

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
    width: Math.min(560, parent.width - 2 * Theme.space.xxxl)
    x: Math.round((parent.width - width) / 2)
    y: Math.round((parent.height - height) / 2)
    padding: Theme.space.xxxl

    Overlay.modal: Rectangle {
        color: Theme.alpha(Theme.pal.black, 0.5)
    }

    background: Rectangle {
        radius: Theme.radius.dialog
        color: Theme.pal.card
        border.color: Theme.looks.dialogBorder
        border.width: 1
    }

    contentItem: body

    // Made with the dialog rather than deferred: its parts refer to each
    // other by id.
    readonly property Column body: Column {
        spacing: Theme.space.inset

        StyledText {
            id: heading
            width: parent.width
            text: dialog.title
            textStyle: Theme.text.titleLarge
            wrapMode: Text.Wrap
        }
        Flickable {
            id: scroller
            width: parent.width
            // At most 80 % of the window for the whole dialog.
            height: Math.min(changes.height, (dialog.parent ? dialog.parent.height : 0) * 0.8 - dialog.topPadding - dialog.bottomPadding
                                             - heading.height - footer.height - 2 * parent.spacing)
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
                objectName: "understood"
                anchors.right: parent.right
                text: dialog.texts.understood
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
