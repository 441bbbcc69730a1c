import QtQuick
import QtQuick.Window
import Kivelle.Ui

// The window content: background, title bar, update banner, sidebar and page
// area, the shortcuts and the notices.
FocusScope {
    id: shell

    readonly property NavController nav: controller.nav

    focus: true

    function search() {
        palette.openPalette()
    }

    function leaveFieldOrGoBack() {
        const item = Window.activeFocusItem
        if (controller.isInTextField(item)) {
            shell.forceActiveFocus()
            return
        }
        controller.nav.back()
    }

    ShellController {
        id: controller

        onSearchRequested: shell.search()
        onWhatsNewRequested: (entries, title) => whatsNew.openWith(entries, title)
        Component.onCompleted: {
            attach()
            startDebugDrivers()
        }
    }

    // Runs once the first frame is on screen.
    Connections {
        target: shell.Window.window
        function onFrameSwapped() {
            target = null
            Qt.callLater(controller.firstFrame)
        }
    }

    ShellBackground {
        anchors.fill: parent
    }

    Column {
        anchors.fill: parent

        TitleBar {
            id: titleBar
            width: parent.width
        }

        UpdateBanner {
            id: banner
            width: parent.width
            onRestartRequested: controller.restartAndUpdate()
        }

        Row {
            width: parent.width
            height: parent.height - titleBar.height - banner.height

            Sidebar {
                id: sidebar
                height: parent.height
                nav: controller.nav
                onSearch: shell.search()
            }

            Pages {
                width: parent.width - sidebar.width
                height: parent.height
                nav: controller.nav
            }
        }
    }

    NoticeBar {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20
        notices: controller.notices
    }

    // The mouse's back button anywhere over the window; other buttons pass.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.BackButton
        onPressed: controller.nav.back()
    }

    Shortcut {
        sequences: ["Ctrl+K", "Ctrl+F"]
        autoRepeat: true
        onActivated: shell.search()
    }
    Shortcut {
        sequence: "Ctrl+Z"
        autoRepeat: true
        onActivated: controller.undo()
    }
    Shortcut {
        sequence: "Escape"
        autoRepeat: true
        onActivated: shell.leaveFieldOrGoBack()
    }
    Shortcut {
        sequence: "Alt+Backspace"
        autoRepeat: true
        onActivated: controller.nav.back()
    }
    Shortcut {
        sequence: "Ctrl+1"
        autoRepeat: true
        onActivated: controller.nav.go(NavController.Stories)
    }
    Shortcut {
        sequence: "Ctrl+2"
        autoRepeat: true
        onActivated: controller.nav.go(NavController.Decks)
    }
    Shortcut {
        sequence: "Ctrl+3"
        autoRepeat: true
        onActivated: controller.nav.go(NavController.Stats)
    }

    SearchPalette {
        id: palette
        nav: controller.nav
    }

    WhatsNewDialog {
        id: whatsNew
    }
}
