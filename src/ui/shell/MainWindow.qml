import QtQuick
import QtQuick.Window

// The program's one window: frameless. KivelleApp makes the shell before it,
// puts the shell in, and handles the window's size, place and close.
Window {
    title: "Kivelle"
    flags: Qt.Window | Qt.FramelessWindowHint
    color: "#170B1D"
    minimumWidth: 1000
    minimumHeight: 660
    visible: false
}
