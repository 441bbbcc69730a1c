import QtQuick
import Kivelle.Ui
import Kivelle.Features

// Lines marked `qmllint disable unqualified` use an id from outside their
// delegate (or other component). QML resolves it; the qmllint of Qt 6.4 looks
// up ids only inside one component and takes them for unqualified.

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
        nav: pages.nav
        visited: pages.visited
        page: Component {
            LibraryPage {
                nav: pages.nav // qmllint disable unqualified
                notices: pages.notices // qmllint disable unqualified
            }
        }
    }
    SectionLayer {
        section: NavController.Decks
        nav: pages.nav
        visited: pages.visited
        page: Component {
            DecksPage {
                nav: pages.nav // qmllint disable unqualified
                notices: pages.notices // qmllint disable unqualified
            }
        }
    }
    SectionLayer {
        section: NavController.Stats
        nav: pages.nav
        visited: pages.visited
        page: Component {
            StatsPage {
                nav: pages.nav // qmllint disable unqualified
                notices: pages.notices // qmllint disable unqualified
            }
        }
    }
    SectionLayer {
        section: NavController.Settings
        nav: pages.nav
        visited: pages.visited
        page: Component {
            SettingsPage {
                nav: pages.nav // qmllint disable unqualified
                notices: pages.notices // qmllint disable unqualified
                onRestartAndUpdateRequested: pages.restartAndUpdateRequested() // qmllint disable unqualified
            }
        }
    }

    DetailSwitcher {
        objectName: "detailSwitcher"
        anchors.fill: parent
        key: pages.nav.detailKey
        storyPage: Component {
            StoryPage {
                nav: pages.nav // qmllint disable unqualified
                notices: pages.notices // qmllint disable unqualified
            }
        }
        deckPage: Component {
            DeckPage {
                nav: pages.nav // qmllint disable unqualified
                notices: pages.notices // qmllint disable unqualified
            }
        }
        nav: pages.nav
    }
}
