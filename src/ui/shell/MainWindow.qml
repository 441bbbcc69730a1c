import QtQuick

// The program's one window, empty when made: KivelleApp makes the shell
// before it, puts the shell in, and sets the window's flags, title, colour,
// sizes and place, and handles its close.
Window {
    visible: false
}
