import QtQuick
import Kivelle.Ui

// The program's one window: frameless, with the shell as its whole content.
// Its size, place and close are handled by KivelleApp.
Window {
    id: window

    title: "Kivelle"
    flags: Qt.Window | Qt.FramelessWindowHint
    color: "#170B1D"
    minimumWidth: 1000
    minimumHeight: 660
    visible: false

    Binding {
        target: Theme
        property: "mode"
        // The settings name the modes in the same order: system, light, dark.
        value: [Theme.System, Theme.Light, Theme.Dark][AppScope.settings.theme]
    }
    Binding {
        target: Motion
        property: "reduced"
        value: AppScope.settings.reduceMotion
    }

    // Catalog pictures come from the repository.
    Binding {
        target: CatalogImages
        property: "repository"
        value: AppScope.repo
    }

    Shell {
        anchors.fill: parent
    }
}
