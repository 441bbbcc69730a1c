import QtQuick
import QtTest
import Kivelle.Ui
import Kivelle.Shell
import Kivelle.Features

// The decks page and the deck detail in the page area, on the built-in
// catalog with no progress: open a deck from the grid, mark it whole, tick a
// card, and the notice's undo offer no longer undoes anything.
Item {
    id: root
    width: 1000
    height: 800

    ShellController {
        id: controller
    }

    Component {
        id: pagesComponent
        Pages {
            anchors.fill: parent
            nav: controller.nav
            notices: controller.notices
        }
    }

    TestCase {
        name: "DecksPages"
        when: windowShown

        property Item pages

        function init() {
            failOnWarning(/Binding loop|TypeError|ReferenceError/)
            Motion.reduced = true
            DecksState.reset()
            controller.nav.go(NavController.Decks)
            pages = createTemporaryObject(pagesComponent, root)
        }

        function cleanup() {
            controller.nav.back()
            controller.notices.dismiss()
        }

        function deckCard(id) {
            let card = null
            tryVerify(() => (card = findChild(pages, "deck_" + id)) !== null)
            return card
        }

        function test_open_mark_tick_and_stale_undo() {
            mouseClick(deckCard("d3"))
            compare(controller.nav.deckId, "d3")
            const detail = findChild(pages, "detailSwitcher").current
            verify(detail !== null)
            waitForRendering(detail)
            compare(findChild(detail, "deckTitle").text, "Колода 3")
            compare(findChild(detail, "deckCount").text, "0/6")

            const whole = findChild(detail, "wholeDeck")
            compare(whole.text, "Отметить всю колоду")
            mouseClick(whole)
            compare(findChild(detail, "deckCount").text, "6/6")
            compare(whole.text, "Снять все карты")
            compare(controller.notices.text, "Колода отмечена целиком")
            compare(controller.notices.actionText, "Отменить")

            const card = findChild(detail, "card_d3:c1")
            mouseClick(card, card.width / 2, 75)
            compare(findChild(detail, "deckCount").text, "5/6")
            const mark = AppScope.progress.undoMark

            controller.notices.act() // the notice's "Отменить"
            compare(AppScope.progress.undoMark, mark)
            compare(findChild(detail, "deckCount").text, "5/6")

            // Back on the grid by a click on "Все колоды"; the deck card
            // shows the change made meanwhile.
            mouseClick(findChild(detail, "backButton"))
            compare(controller.nav.deckId, "")
            compare(deckCard("d3").countText, "5/6")
            compare(findChild(pages, "cardsTotal").text, "5 из 25 карт")
        }

        function test_undo_offer_right_after_marking() {
            mouseClick(deckCard("d7"))
            const detail = findChild(pages, "detailSwitcher").current
            const before = AppScope.progress.undoMark
            mouseClick(findChild(detail, "wholeDeck"))
            compare(findChild(detail, "deckCount").text, "6/6")
            controller.notices.act()
            compare(findChild(detail, "deckCount").text, "0/6")
            compare(AppScope.progress.undoMark, before)
        }

        function test_keyboard_opens_a_deck() {
            const card = deckCard("d12")
            card.forceActiveFocus(Qt.TabFocusReason)
            verify(card.visualFocus)
            keyClick(Qt.Key_Space)
            compare(controller.nav.deckId, "d12")
        }

        function test_filters_empty_view_and_reset() {
            const complete = findChild(pages, "ownPill2")
            mouseClick(complete)
            compare(DecksState.own, DecksState.Complete)
            const empty = findChild(pages, "emptyFilter")
            tryVerify(() => empty.visible)
            mouseClick(findChild(pages, "resetFilters"))
            compare(DecksState.own, DecksState.All)
            verify(!empty.visible)
            deckCard("d3")
            // An own pill clicked twice goes back to all decks; a kind pill stays.
            mouseClick(findChild(pages, "ownPill1"))
            mouseClick(findChild(pages, "ownPill1"))
            compare(DecksState.own, DecksState.All)
            mouseClick(findChild(pages, "kindPill1"))
            mouseClick(findChild(pages, "kindPill1"))
            compare(DecksState.kind, DecksState.Roulette)
        }

        function test_missing_deck() {
            const before = AppScope.progress.undoMark
            controller.nav.openDeck("gone")
            const detail = findChild(pages, "detailSwitcher").current
            verify(findChild(detail, "missingDeck").visible)
            compare(AppScope.progress.undoMark, before)
        }
    }
}
