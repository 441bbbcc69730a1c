import QtQuick
import QtTest
import Kivelle.Ui
import Kivelle.Shell

// The page area: section pages made on the first visit and kept alive, the
// inactive ones hidden and out of reach, the detail page switched on top.
Item {
    id: root
    width: 800
    height: 600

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
        name: "Pages"
        when: windowShown

        property Item pages

        function sectionLayer(section) {
            return findChild(pages, "layer" + section)
        }

        function init() {
            Motion.reduced = true
            controller.nav.go(NavController.Stories)
            pages = createTemporaryObject(pagesComponent, root)
        }

        function test_only_visited_sections_are_made() {
            verify(sectionLayer(NavController.Stories).pageItem !== null)
            compare(sectionLayer(NavController.Decks).pageItem, null)
            compare(sectionLayer(NavController.Stats).pageItem, null)
            compare(sectionLayer(NavController.Settings).pageItem, null)
            controller.nav.go(NavController.Stats)
            verify(sectionLayer(NavController.Stats).pageItem !== null)
            compare(sectionLayer(NavController.Decks).pageItem, null)
        }

        function test_left_section_keeps_its_page_out_of_reach() {
            const library = sectionLayer(NavController.Stories).pageItem
            library.objectName = "as left"
            controller.nav.go(NavController.Decks)
            const left = sectionLayer(NavController.Stories)
            compare(left.visible, false)
            compare(left.enabled, false)
            controller.nav.go(NavController.Stories)
            compare(sectionLayer(NavController.Stories).pageItem, library)
            compare(library.objectName, "as left")
            verify(sectionLayer(NavController.Stories).visible)
        }

        function test_detail_page_covers_the_section() {
            const switcher = findChild(pages, "detailSwitcher")
            compare(switcher.current, null)
            controller.nav.openStory("s1")
            verify(switcher.current !== null)
            compare(switcher.current.opacity, 1) // reduced motion: in one frame
            compare(switcher.current.x, 0)
            compare(sectionLayer(NavController.Stories).visible, false)
            const story = switcher.current
            controller.nav.openStory("s1", "g2") // the same story keeps its page
            compare(switcher.current, story)
            controller.nav.back()
            compare(switcher.current, null)
            verify(sectionLayer(NavController.Stories).visible)
        }

        function test_detail_page_slides_in_with_motion() {
            Motion.reduced = false
            const switcher = findChild(pages, "detailSwitcher")
            controller.nav.openDeck("d1")
            const page = switcher.current
            verify(page.x > 0)
            tryCompare(page, "x", 0)
            tryCompare(page, "opacity", 1)
        }
    }
}
