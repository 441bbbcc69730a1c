import QtQuick
import QtQuick.Controls
import QtQuick.Window

// Tells the user that the program could not start, and why.
Window {
    id: window

    property string message

    title: "Kivelle"
    width: 480
    height: 200
    color: "#170B1D"
    visible: true
    flags: Qt.Dialog

    Column {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 16

        Text {
            width: parent.width
            text: "Kivelle не удалось запустить."
            color: "#F6E9F2"
            font.pixelSize: 17
            font.bold: true
        }
        Text {
            width: parent.width
            text: window.message
            color: "#F6E9F2"
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }
        Button {
            anchors.right: parent.right
            text: "Закрыть"
            onClicked: Qt.exit(1)
        }
    }

    onClosing: Qt.exit(1)
}
