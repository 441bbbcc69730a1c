import QtQuick
import Kivelle.Ui

// The page area: the section pages, each made on the first visit of its
// section and kept alive afterwards, and over them the detail page (a story
// or a deck) in a switcher that fades and slides pages in.
Item {
    id: pages

    required property NavController nav
    // The sections that have been current at least once (never a binding:
    // it only grows).
    property var visited: []

    // The page of each section; the screens replace the plain pages.
    readonly property var sectionPages: [
        { section: NavController.Stories, title: "Истории" },
        { section: NavController.Decks, title: "Колоды" },
        { section: NavController.Stats, title: "Статистика" },
        { section: NavController.Settings, title: "Настройки" }
    ]

    clip: true

    function visit() {
        if (visited.indexOf(nav.section) < 0)
            visited = visited.concat([nav.section])
    }

    Component.onCompleted: visit()

    Connections {
        target: pages.nav
        function onChanged() {
            pages.visit()
        }
    }

    Repeater {
        model: pages.sectionPages
        delegate: SectionLayer {
            required property var modelData
            objectName: "layer" + modelData.section
            anchors.fill: parent
            made: pages.visited.indexOf(modelData.section) >= 0
            active: pages.nav.section === modelData.section && !pages.nav.detailOpen
            page: Component {
                PlainPage {
                    title: modelData.title
                }
            }
        }
    }

    DetailSwitcher {
        objectName: "detailSwitcher"
        anchors.fill: parent
        key: pages.nav.detailKey
        storyPage: Component {
            PlainPage {
                property string storyId
                property string focusId
                title: "История " + storyId
            }
        }
        deckPage: Component {
            PlainPage {
                property string deckId
                title: "Колода " + deckId
            }
        }
        nav: pages.nav
    }
}
