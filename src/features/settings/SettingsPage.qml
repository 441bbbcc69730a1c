import QtQuick
import Kivelle.Ui

// The settings. The page's content, with the controls, dialogs and file
// pickers it needs, is loaded when the page is first made, so that nothing of
// it is compiled with the window.
Item {
    id: page

    required property NavController nav
    required property NoticeQueue notices

    // The shell starts the downloaded setup program.
    signal restartAndUpdateRequested()

    Loader {
        id: content
        objectName: "settingsContent"
        anchors.fill: parent
        focus: true
        Component.onCompleted: setSource("qrc:/qt/qml/Kivelle/Features/settings/SettingsContent.qml",
                                         { nav: page.nav, notices: page.notices })
    }

    Connections {
        target: content.item
        function onRestartAndUpdateRequested() {
            page.restartAndUpdateRequested()
        }
    }
}
