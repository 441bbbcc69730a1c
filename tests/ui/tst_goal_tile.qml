import QtQuick
import QtTest
import Kivelle.Ui

TestCase {
    id: test
    name: "GoalTile"
    width: 400
    height: 400
    visible: true
    when: windowShown

    Component {
        id: tileComponent
        Rectangle {
            property alias tile: tile
            width: 200
            height: 200
            color: "white"
            GoalTile {
                id: tile
                x: 50
                y: 50
                size: 100
                label: "Чёрное зеркало"
                Rectangle { anchors.fill: parent; color: "#FF0000" }
            }
        }
    }

    SignalSpy { id: tapSpy; signalName: "tap" }
    SignalSpy { id: secondarySpy; signalName: "secondary" }

    function init() {
        Motion.reduced = true
    }
    function cleanup() {
        Motion.reduced = false
        tapSpy.clear()
        secondarySpy.clear()
    }

    function part(item, name) {
        return findChild(item, name)
    }

    function test_checkSize_data() {
        return [
            { tag: "40 raised to 16", size: 40, check: 16 },
            { tag: "150", size: 150, check: 42 },
        ]
    }

    function test_checkSize(data) {
        const tile = createTemporaryObject(tileComponent, test).tile
        tile.size = data.size
        tile.marked = true
        const check = part(tile, "check")
        verify(check.visible)
        fuzzyCompare(check.width, data.check, 0.001)
        // Its bottom-right corner sits 2 outside the tile's.
        fuzzyCompare(check.x + check.width, data.size + 2, 0.001)
    }

    // Interface text is drawn natively; the check mark grows with the tile,
    // so its glyph keeps distance fields and stays sharp while scaled.
    function test_textRendering() {
        const text = createTemporaryQmlObject("import Kivelle.Ui; StyledText { text: 'Ы' }", test)
        compare(text.renderType, Text.NativeRendering)
        const tile = createTemporaryObject(tileComponent, test).tile
        tile.marked = true
        compare(part(tile, "check").children[0].renderType, Text.QtRendering)
    }

    function test_pointerStates() {
        const tile = createTemporaryObject(tileComponent, test).tile
        const square = part(tile, "square")
        const grey = part(tile, "greyFace")
        compare(grey.opacity, 0.42)
        mouseMove(tile, 50, 50)
        tryCompare(tile, "hovered", true)
        compare(grey.opacity, 0.75)
        compare(square.scale, 1.07)
        mousePress(tile, 50, 50)
        compare(square.scale, 0.92)
        // Leaving ends both the hover and the press: a press dragged out never
        // leaves it shrunk.
        mouseMove(tile, 150, 150)
        tryCompare(tile, "hovered", false)
        verify(!tile.pressed)
        compare(square.scale, 1)
        mouseRelease(tile, 150, 150)
    }

    function test_markedSwitchesAtOnce() {
        const tile = createTemporaryObject(tileComponent, test).tile
        tile.marked = true
        compare(part(tile, "colourFace").opacity, 1)
        compare(part(tile, "greyFace").opacity, 0)
        compare(part(tile, "glow").opacity, 1)
        tile.marked = false
        compare(part(tile, "glow").opacity, 0)
        verify(!part(tile, "check").visible)
    }

    function test_clicks() {
        const tile = createTemporaryObject(tileComponent, test).tile
        tapSpy.target = tile
        secondarySpy.target = tile
        mouseClick(tile, 30, 40, Qt.RightButton)
        compare(tapSpy.count, 0)
        compare(secondarySpy.count, 1)
        // The position is in the window: the tile sits at 50, 50 in its parent.
        const p = secondarySpy.signalArguments[0][0]
        const expected = tile.mapToItem(null, 30, 40)
        compare(p.x, expected.x)
        compare(p.y, expected.y)
        mouseClick(tile, 50, 50)
        compare(tapSpy.count, 1)
    }

    function test_greyFace() {
        const holder = createTemporaryObject(tileComponent, test)
        const tile = holder.tile
        waitForRendering(holder)
        let image = grabImage(holder)
        // Red 255 turns to 0.2126 × 255 ≈ 54; at 0.42 over white: 148 + 22.8.
        const grey = image.pixel(100, 100)
        verify(Math.abs(grey.r * 255 - 170.7) < 4, "grey " + grey)
        fuzzyCompare(grey.r, grey.g, 0.01)
        fuzzyCompare(grey.g, grey.b, 0.01)

        tile.marked = true
        waitForRendering(holder)
        image = grabImage(holder)
        const colour = image.pixel(100, 100)
        fuzzyCompare(colour.r, 1, 0.02)
        fuzzyCompare(colour.g, 0, 0.02)
    }
}
