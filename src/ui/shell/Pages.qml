import QtQuick
import Kivelle.Ui
import Kivelle.Features

// The page area: the section pages, each made on the first visit of its
// section and kept alive afterwards, and over them the detail page (a story
// or a deck) in a switcher that fades and slides pages in.
Item {
    id: pages

    required property NavController nav
    required property NoticeQueue notices
    // The sections that have been current at least once (never a binding:
    // it only grows).
    property var visited: []

    // The settings page's "Перезапустить и обновить".
    signal restartAndUpdateRequested()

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

    SectionLayer {
        section: NavController.Stories
        area: pages
        page: Component {
            LibraryPage {
                nav: pages.nav
                notices: pages.notices
            }
        }
    }
    SectionLayer {
        section: NavController.Decks
        area: pages
        page: Component {
            DecksPage {
                nav: pages.nav
                notices: pages.notices
            }
        }
    }
    SectionLayer {
        section: NavController.Stats
        area: pages
        page: Component {
            StatsPage {
                nav: pages.nav
                notices: pages.notices
            }
        }
    }
    SectionLayer {
        section: NavController.Settings
        area: pages
        page: Component {
            SettingsPage {
                nav: pages.nav
                notices: pages.notices
                onRestartAndUpdateRequested: pages.restartAndUpdateRequested()
            }
        }
    }

    DetailSwitcher {
        objectName: "detailSwitcher"
        anchors.fill: parent
        key: pages.nav.detailKey
        storyPage: Component {
            StoryPage {
                nav: pages.nav
                notices: pages.notices
            }
        }
        deckPage: Component {
            DeckPage {
                nav: pages.nav
                notices: pages.notices
            }
        }
        nav: pages.nav
    }
}
