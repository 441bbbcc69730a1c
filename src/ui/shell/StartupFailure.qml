import QtQuick
import QtQuick.Controls
import Kivelle.Ui
import Kivelle.Shell

// Tells the user that the program could not start, and why. Shown by
// showStartupFailure() once the theme is set.
Window {
    id: window

    property string message
    property shellTexts texts

    title: "Kivelle"
    width: 480
    height: column.implicitHeight + 2 * Theme.space.xxxl
    color: Theme.pal.card
    visible: false
    flags: Qt.Dialog

    Column {
        id: column
        x: Theme.space.xxxl
        y: Theme.space.xxxl
        width: parent.width - 2 * Theme.space.xxxl
        spacing: Theme.space.xxl

        StyledText {
            width: parent.width
            text: window.texts.startFailed
            textStyle: Theme.text.titleLarge
            wrapMode: Text.Wrap
        }
        StyledText {
            width: parent.width
            text: window.message
            textStyle: Theme.text.bodyMedium
            wrapMode: Text.Wrap
        }
        Button {
            anchors.right: parent.right
            text: window.texts.close
            highlighted: true
            onClicked: Qt.exit(1)
        }
    }

    onClosing: Qt.exit(1)
}
