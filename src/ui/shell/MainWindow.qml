import QtQuick

// The program's one window: frameless and, when made, empty. KivelleApp makes
// the shell before the window and then puts it in, and handles the window's
// size, place and close.
Window {
    title: "Kivelle"
    flags: Qt.Window | Qt.FramelessWindowHint
    color: "#170B1D"
    minimumWidth: 1000
    minimumHeight: 660
    visible: false
}
