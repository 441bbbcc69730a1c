import QtQuick
import QtTest
import Kivelle.Ui
import Kivelle.Shell
import Kivelle.Features

// The stats page on the built-in catalog: a first start shows zeros and the
// invitation; the tiles stand two to a row at 1000 of width.
Item {
    id: root
    width: 1064 // 1000 of content between the page's margins
    height: 1300 // the first story bar shows below the tiles and the chart

    ShellController {
        id: controller
    }

    Component {
        id: pageComponent
        StatsPage {
            anchors.fill: parent
            nav: controller.nav
            notices: controller.notices
        }
    }

    // Marks cards the way the deck page does.
    DeckDetailModel {
        id: deck
        repo: AppScope.repo
        progress: AppScope.progress
        deckId: "d3"
    }

    // Marks goals the way the story page does.
    StoryPageModel {
        id: story
        repo: AppScope.repo
        progress: AppScope.progress
        storyId: "s003"
    }

    TestCase {
        name: "StatsPage"
        when: windowShown

        function init() {
            failOnWarning(/Binding loop|TypeError|ReferenceError/)
        }

        function test_first_start_and_tiles() {
            Motion.reduced = true
            const page = createTemporaryObject(pageComponent, root)
            waitForRendering(page)
            compare(findChild(page, "percent").text, "0%")
            compare(findChild(page, "storiesLine").text.indexOf("Историй начато: 0 из "), 0)
            verify(findChild(page, "invitation").visible)
            verify(!findChild(page, "almostDone").visible)

            const tiles = findChild(page, "tiles")
            compare(tiles.children.length, 9) // eight tiles and their repeater
            const first = tiles.children[0]
            const second = tiles.children[1]
            const third = tiles.children[2]
            compare(second.y, first.y)
            verify(third.y > first.y)
            compare(third.x, 0)

            deck.markWholeDeck()
            compare(tiles.children[7].value, 6)
            verify(findChild(page, "invitation").visible) // cards start no story
        }

        // A started story gets its bar, as wide as the list (and no binding
        // loop warning as the bar is made).
        function test_story_bar() {
            Motion.reduced = true
            const page = createTemporaryObject(pageComponent, root)
            story.markAll(controller.notices)
            // The new row's bar is made as the list lays itself out.
            tryVerify(() => findChild(page, "bar_s003") !== null)
            const bar = findChild(page, "bar_s003")
            waitForRendering(page)
            compare(bar.width, page.contentWidth)
            compare(bar.height, 36)
            verify(!findChild(page, "invitation").visible)
        }
    }
}
