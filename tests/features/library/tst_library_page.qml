import QtQuick
import QtTest
import Kivelle.Ui
import Kivelle.Shell
import Kivelle.Features

// The library page over the built-in catalog: cards open their story, the
// keyboard reaches and moves between cards, and the remembered state comes
// back with a new page.
Item {
    id: root
    width: 1000
    height: 800

    ShellController {
        id: controller
    }

    Component {
        id: pageComponent
        LibraryPage {
            anchors.fill: parent
            nav: controller.nav
            notices: controller.notices
        }
    }

    TestCase {
        name: "LibraryPage"
        when: windowShown

        property Item page
        property Item grid

        function init() {
            failOnWarning(/Binding loop|TypeError|ReferenceError/)
            Motion.reduced = true
            CatalogImages.repository = AppScope.repo
            LibraryState.resetFilters()
            LibraryState.chooseSort(0)
            LibraryState.scrollOffset = 0
            controller.nav.go(NavController.Stories)
            controller.nav.back()
            makePage()
        }

        function makePage() {
            page = createTemporaryObject(pageComponent, root)
            grid = findChild(page, "storyGrid")
            tryVerify(() => grid.count > 0)
        }

        function test_click_on_a_card_opens_its_story() {
            const card = grid.itemAtIndex(1)
            verify(card !== null)
            const id = card.storyId
            mouseClick(card)
            compare(controller.nav.storyId, id)
            compare(controller.nav.detailKey, "story/" + id)
            compare(controller.nav.focus, "")
        }

        function test_keyboard_moves_between_cards_and_opens_one() {
            const first = grid.itemAtIndex(0)
            first.forceActiveFocus(Qt.TabFocusReason)
            verify(first.highlight)
            keyClick(Qt.Key_Right)
            compare(grid.keyIndex, 1)
            const second = grid.itemAtIndex(1)
            verify(second.activeFocus)
            verify(second.highlight)
            keyClick(Qt.Key_Left)
            verify(first.activeFocus)
            keyClick(Qt.Key_Right)
            const id = second.storyId
            keyClick(Qt.Key_Space)
            compare(controller.nav.storyId, id)
        }

        function test_tab_reaches_search_pills_sort_and_a_card() {
            const search = findChild(page, "search")
            search.forceActiveFocus(Qt.TabFocusReason)
            const reached = []
            for (let i = 0; i < 14; ++i) {
                keyClick(Qt.Key_Tab)
                const item = root.Window.window.activeFocusItem
                reached.push(item.objectName !== "" ? item.objectName : item.label)
            }
            verify(reached.indexOf("sortButton") >= 0, reached)
            verify(reached.indexOf("mine0") >= 0, reached)
            verify(reached.indexOf("release1") >= 0, reached)
            verify(reached.indexOf(grid.itemAtIndex(0).title) >= 0, reached)
        }

        function test_state_comes_back_with_a_new_page() {
            const search = findChild(page, "search")
            search.forceActiveFocus()
            keyClick("1")
            keyClick("4")
            compare(LibraryState.query, "14")
            mouseClick(findChild(page, "release1"))
            LibraryState.chooseSort(3)
            const shown = grid.count
            page.destroy()
            wait(0)
            makePage()
            compare(findChild(page, "search").text, "14")
            compare(grid.count, shown)
            compare(findChild(page, "countLine").text, "Найдено: " + shown)
            const clear = findChild(page, "clearSearch")
            verify(clear.visible)
            mouseClick(clear)
            compare(LibraryState.query, "")
            compare(findChild(page, "search").text, "")
            verify(!clear.visible)
        }

        function test_scroll_position_comes_back() {
            grid.contentY = grid.originY + 300
            fuzzyCompare(LibraryState.scrollOffset, 300, 1)
            LibraryState.chooseSort(1) // a new order keeps the position
            fuzzyCompare(grid.contentY - grid.originY, 300, 1)
            page.destroy()
            wait(0)
            makePage()
            fuzzyCompare(grid.contentY - grid.originY, 300, 1)
        }

        function test_page_at_its_top_stays_there_when_the_controls_change() {
            // A query hides the recent strip; a narrow page then wraps the
            // pills onto more lines, and the controls grow.
            LibraryState.query = "а"
            tryVerify(() => findChild(page, "countLine").text.startsWith("Найдено"))
            waitForRendering(grid)
            grid.positionViewAtBeginning()
            const header = grid.headerItem
            const wide = header.height
            root.width = 640
            try {
                tryVerify(() => header.height > wide)
                compare(grid.contentY, grid.originY)
                compare(LibraryState.scrollOffset, 0)
                root.width = 1000
                tryCompare(header, "height", wide)
                compare(grid.contentY, grid.originY)
            } finally {
                root.width = 1000
            }
        }

        function test_page_scrolled_down_is_not_pulled_to_the_top() {
            grid.contentY = grid.originY + 600
            const header = grid.headerItem
            const wide = header.height
            root.width = 640
            try {
                tryVerify(() => header.height !== wide)
                verify(grid.contentY - grid.originY > 0, grid.contentY - grid.originY)
            } finally {
                root.width = 1000
            }
        }

        function test_sort_menu_sets_the_order() {
            const button = findChild(page, "sortButton")
            const menu = findChild(page, "sortMenu")
            mouseClick(button)
            tryVerify(() => menu.opened)
            const row = findChild(menu.contentItem, "sort2")
            compare(row.label, "Недавно открытые")
            mouseClick(row)
            compare(LibraryState.sort, 2)
            tryVerify(() => !menu.visible)
            compare(findChild(menu.contentItem, "sort2").selected, true)
        }

        function test_release_pill_toggles_back_and_empty_view_resets() {
            const ongoing = findChild(page, "release1")
            mouseClick(ongoing)
            compare(LibraryState.release, 1)
            mouseClick(findChild(page, "release1"))
            compare(LibraryState.release, 0)
            LibraryState.query = "такой истории нет"
            compare(grid.count, 0)
            const reset = findChild(page, "resetFilters")
            tryVerify(() => reset.visible)
            mouseClick(reset)
            compare(LibraryState.query, "")
            verify(grid.count > 0)
            compare(findChild(page, "countLine").text, "Все истории · " + grid.count)
        }
    }
}
