import QtQuick
import QtQuick.Controls
import Kivelle.Ui

// A modal question: the title, the body, the cancel button and the action as
// a filled button. Answers once: yes by the action, no by anything else that
// closes it.
Popup {
    id: dialog

    property string title
    property string body
    property string action
    property string cancelLabel
    property bool answeredYes: false
    // The width of the question's texts.
    readonly property real textWidth: 420

    signal answered(bool yes)

    function ask(newTitle, newBody, newAction) {
        title = newTitle
        body = newBody
        action = newAction
        answeredYes = false
        open()
    }

    parent: Overlay.overlay
    modal: true
    dim: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    x: Math.round((parent.width - width) / 2)
    y: Math.round((parent.height - height) / 2)
    padding: Theme.space.xxxl

    onOpened: cancelButton.forceActiveFocus(Qt.TabFocusReason)
    onClosed: answered(answeredYes)

    Overlay.modal: Rectangle {
        color: Theme.alpha(Theme.pal.black, 0.45)
    }

    background: Rectangle {
        radius: Theme.looks.dialogRadius
        color: Theme.looks.dialogBackground
        border.width: 1
        border.color: Theme.looks.dialogBorder
    }

    contentItem: layout

    // Made with the dialog rather than deferred: its parts refer to each
    // other by id.
    readonly property Column layout: Column {
        spacing: Theme.space.inset
        Accessible.role: Accessible.Dialog
        Accessible.name: dialog.title

        StyledText {
            width: dialog.textWidth
            text: dialog.title
            textStyle: Theme.text.titleLarge
            wrapMode: Text.Wrap
        }
        StyledText {
            width: dialog.textWidth
            text: dialog.body
            textStyle: Theme.text.bodyMedium
            wrapMode: Text.Wrap
        }
        Row {
            anchors.right: parent.right
            spacing: Theme.space.l
            ActionButton {
                id: cancelButton
                objectName: "confirmNo"
                label: dialog.cancelLabel
                onActivate: dialog.close()
            }
            ActionButton {
                objectName: "confirmYes"
                kind: ActionButton.Filled
                label: dialog.action
                onActivate: {
                    dialog.answeredYes = true
                    dialog.close()
                }
            }
        }
    }
}
