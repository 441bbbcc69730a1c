import QtQuick
import Kivelle.Ui
import Kivelle.Shell

// Lines marked `qmllint disable unqualified` use an id from outside their
// delegate (or other component). QML resolves it; the qmllint of Qt 6.4 looks
// up ids only inside one component and takes them for unqualified.

// The column of section buttons at the left, with the search button on top
// and the settings at the bottom. The lit button follows the section alone.
Rectangle {
    id: sidebar

    required property NavController nav
    property shellTexts texts

    signal search

    width: 92
    color: Theme.alpha(Theme.pal.bgDeep, 0.55)

    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: Theme.alpha(Theme.pal.border, 0.6)
    }

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        y: Theme.space.inset

        NavButton {
            icon: "search"
            label: sidebar.texts.search
            hint: "Ctrl+K"
            onTapped: sidebar.search()
        }
        Item { width: 1; height: Theme.space.l }
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 36
            height: 1
            color: Theme.pal.border
        }
        Item { width: 1; height: Theme.space.l }
        Repeater {
            model: [
                { icon: "menu_book", label: sidebar.nav.title(NavController.Stories), section: NavController.Stories },
                { icon: "style", label: sidebar.nav.title(NavController.Decks), section: NavController.Decks },
                { icon: "bar_chart", label: sidebar.nav.title(NavController.Stats), section: NavController.Stats }
            ]
            delegate: NavButton {
                required property var modelData
                icon: modelData.icon
                label: modelData.label
                selected: sidebar.nav.section === modelData.section // qmllint disable unqualified
                onTapped: sidebar.nav.go(modelData.section) // qmllint disable unqualified
            }
        }
    }

    NavButton {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.space.inset
        icon: "tune"
        label: sidebar.nav.title(NavController.Settings)
        selected: sidebar.nav.section === NavController.Settings
        onTapped: sidebar.nav.go(NavController.Settings)
    }
}
