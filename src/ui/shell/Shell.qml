import QtQuick
import Kivelle.Ui
import Kivelle.Shell

// The window content: background, title bar, update banner, sidebar and page
// area, the shortcuts and the notices; it also carries the settings' theme,
// motion and the catalog's pictures to the singletons.
FocusScope {
    id: shell

    // What the window's application connects to: the controller's signals
    // ask the window to close, minimise, maximise or end.
    readonly property ShellController controller: shellController
    readonly property NavController nav: shellController.nav
    // The shortcuts act while the keyboard focus is in the shell or on the
    // window itself (where a closed popup leaves it): not while the palette
    // or a dialog, which lie over the shell, has the focus, so that their own
    // keys (Escape closes them) reach them.
    readonly property bool keysFree: {
        const item = Window.activeFocusItem
        return shell.activeFocus || !item || item === Window.contentItem
    }

    anchors.fill: parent
    focus: true

    Binding {
        target: Theme
        property: "mode"
        value: AppScope.settings.theme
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

    // The palette and the dialog are made when first needed.
    function search() {
        palette.active = true
        // The palette is loaded by its URL, so that nothing of it is compiled
        // before it is first wanted: its type is not known here.
        if (palette.item)
            palette.item.openPalette() // qmllint disable type
    }

    function leaveFieldOrGoBack() {
        const item = Window.activeFocusItem
        if (shellController.isInTextField(item)) {
            leaveField(item)
            return
        }
        shellController.nav.back()
    }

    // The shell itself takes the focus, as at start. The field and every
    // focus scope between it and the shell let go of their focus first: a
    // scope given the active focus hands it on to the child that holds its
    // focus, which would be the field again.
    function leaveField(item) {
        for (let it = item; it && it !== shell; it = it.parent)
            it.focus = false
        shell.forceActiveFocus()
    }

    // Wherever the keyboard focus goes, the pages scroll to show it.
    FocusInView {
        scope: shell
    }

    ShellController {
        id: shellController

        scope: AppScope
        onSearchRequested: shell.search()
        onWhatsNewRequested: (entries, title) => {
            whatsNew.active = true
            if (whatsNew.item)
                whatsNew.item.openWith(entries, title)
        }
        Component.onCompleted: startDebugDrivers()
    }

    // Runs once the first frame is on screen.
    Connections {
        target: shell.Window.window
        function onFrameSwapped() {
            target = null
            // Qt.callLater is a method; Qt 6.4's type description lists it as a
            // property.
            Qt.callLater(shellController.firstFrame) // qmllint disable type
        }
    }

    ShellBackground {
        anchors.fill: parent
        // The page colour mixed 10 % towards rose.
        inner: Theme.mix(Theme.pal.bg, Theme.pal.rose, 0.1)
        middle: Theme.pal.bg
        outer: Theme.pal.bgDeep
    }

    Column {
        anchors.fill: parent

        TitleBar {
            id: titleBar
            width: parent.width
            onMinimizeRequested: shellController.minimizeRequested()
            onMaximizeToggleRequested: shellController.maximizeToggleRequested()
            onCloseRequested: shellController.closeRequested()
        }

        UpdateBanner {
            id: banner
            width: parent.width
            ready: shellController.programReady
            releaseVersion: shellController.releaseVersion
            onRestartRequested: shellController.restartAndUpdate()
        }

        Row {
            width: parent.width
            height: parent.height - titleBar.height - banner.height

            Sidebar {
                id: sidebar
                height: parent.height
                nav: shellController.nav
                onSearch: shell.search()
            }

            Pages {
                width: parent.width - sidebar.width
                height: parent.height
                nav: shellController.nav
                notices: shellController.notices
                // The same restart as the banner's.
                onRestartAndUpdateRequested: shellController.restartAndUpdate()
            }
        }
    }

    NoticeBar {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.space.gutter
        notices: shellController.notices
    }

    // The mouse's back button anywhere over the window; other buttons pass.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.BackButton
        onPressed: shellController.nav.back()
    }

    Shortcut {
        sequences: ["Ctrl+K", "Ctrl+F"]
        autoRepeat: true
        enabled: shell.keysFree
        onActivated: shell.search()
    }
    Shortcut {
        sequence: "Ctrl+Z"
        autoRepeat: true
        enabled: shell.keysFree
        onActivated: shellController.undo()
    }
    Shortcut {
        sequence: "Escape"
        autoRepeat: true
        enabled: shell.keysFree
        onActivated: shell.leaveFieldOrGoBack()
    }
    Shortcut {
        sequence: "Alt+Backspace"
        autoRepeat: true
        enabled: shell.keysFree
        onActivated: shellController.nav.back()
    }
    Shortcut {
        sequence: "Ctrl+1"
        autoRepeat: true
        enabled: shell.keysFree
        onActivated: shellController.nav.go(NavController.Stories)
    }
    Shortcut {
        sequence: "Ctrl+2"
        autoRepeat: true
        enabled: shell.keysFree
        onActivated: shellController.nav.go(NavController.Decks)
    }
    Shortcut {
        sequence: "Ctrl+3"
        autoRepeat: true
        enabled: shell.keysFree
        onActivated: shellController.nav.go(NavController.Stats)
    }

    // Loaded by file name, so that neither they nor what they use are
    // compiled before they are first needed.
    Loader {
        id: palette
        active: false
        source: "qrc:/qt/qml/Kivelle/Features/search/SearchPalette.qml"
        onLoaded: item.nav = shellController.nav
    }

    Loader {
        id: whatsNew
        active: false
        source: "qrc:/qt/qml/Kivelle/Ui/qml/WhatsNewDialog.qml"
    }
}
