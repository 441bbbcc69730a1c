import QtQuick
import QtTest
import Kivelle.Ui
import Kivelle.Features

// A romance line's portrait sits in a ring: rose to gold, left to right, when
// the line is marked.
Item {
    id: root
    width: 300
    height: 200

    Component {
        id: tileComponent
        RomanceTile {
            x: 20
            y: 20
            pageModel: null
            goalId: "s1:ll:hero"
            name: "Северин"
            letter: "С"
            tooltip: ""
            badge: ""
            portrait: ""
        }
    }

    TestCase {
        name: "RomanceTile"
        when: windowShown

        function init() {
            failOnWarning(/Binding loop|TypeError|ReferenceError/)
            Motion.reduced = true
        }

        function bandColour(tile) {
            const ring = findChild(tile, "ring")
            verify(ring !== null)
            waitForRendering(tile)
            // Inside the 3-wide band, left and right of the face.
            const left = ring.mapToItem(root, 1.5, ring.height / 2)
            const right = ring.mapToItem(root, ring.width - 1.5, ring.height / 2)
            const image = grabImage(root)
            return [image.pixel(left.x, left.y), image.pixel(right.x, right.y)]
        }

        function near(actual, expected) {
            return Math.abs(actual.r - expected.r) < 0.1 && Math.abs(actual.g - expected.g) < 0.1
                && Math.abs(actual.b - expected.b) < 0.1
        }

        function test_marked_ring_is_rose_to_gold() {
            const tile = createTemporaryObject(tileComponent, root, { marked: true })
            const band = bandColour(tile)
            verify(near(band[0], Theme.pal.rose), "left " + band[0] + " against " + Theme.pal.rose)
            verify(near(band[1], Theme.pal.gold), "right " + band[1] + " against " + Theme.pal.gold)
        }

        function test_unmarked_ring_is_not() {
            const tile = createTemporaryObject(tileComponent, root, { marked: false })
            const band = bandColour(tile)
            verify(!near(band[0], Theme.pal.rose), "left " + band[0])
        }
    }
}
