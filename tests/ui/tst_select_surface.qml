import QtQuick
import QtTest
import Kivelle.Ui

TestCase {
    id: test
    name: "SelectSurface"
    width: 400
    height: 300
    visible: true
    when: windowShown

    Component { id: pillComponent; Pill { text: "Любимые" } }
    Component { id: liftComponent; HoverLift { radius: 12; Rectangle { width: 80; height: 50 } } }

    SignalSpy { id: tapSpy; signalName: "tap" }

    function init() {
        Motion.reduced = true
        Theme.changeDuration = 0
        Theme.mode = "light"
    }
    function cleanup() {
        Motion.reduced = false
        tapSpy.clear()
    }

    function test_looks_data() {
        return [
            { tag: "idle", selected: false, hover: false, content: Theme.pal.inkMuted, fill: Theme.pal.cardHi, border: Theme.pal.border, look: 0 },
            { tag: "hover", selected: false, hover: true, content: Theme.pal.ink, fill: Theme.pal.cardHi, border: Theme.pal.inkFaint, look: 0 },
            { tag: "selected", selected: true, hover: false, content: "white", fill: Theme.pal.cardHi, border: Theme.pal.border, look: 1 },
            { tag: "selected under the pointer", selected: true, hover: true, content: "white", fill: Theme.pal.cardHi, border: Theme.pal.border, look: 1 },
        ]
    }

    function test_looks(data) {
        const pill = createTemporaryObject(pillComponent, test, { selected: data.selected })
        if (data.hover) {
            mouseMove(pill, 10, 10)
            tryCompare(pill, "hovered", true)
        }
        const surface = findChild(pill, "surface")
        verify(Qt.colorEqual(pill.contentColor, data.content), String(pill.contentColor))
        verify(Qt.colorEqual(surface.color, data.fill))
        verify(Qt.colorEqual(surface.border.color, data.border))
        compare(findChild(pill, "selectedLook").opacity, data.look)
    }

    // Hover and clicks reach the whole pill, its padding included.
    function test_pillPointer_data() {
        return [{ tag: "corner of the padding", x: 4, y: 3 }, { tag: "label", x: 30, y: 15 }]
    }

    function test_pillPointer(data) {
        const pill = createTemporaryObject(pillComponent, test)
        tapSpy.target = pill
        mouseMove(pill, data.x, data.y)
        tryCompare(pill, "hovered", true)
        mouseClick(pill, data.x, data.y)
        compare(tapSpy.count, 1)
        // A press released off the pill does not click.
        mousePress(pill, data.x, data.y)
        mouseMove(test, 390, 290)
        mouseRelease(test, 390, 290)
        compare(tapSpy.count, 1)
    }

    function test_hoverLift() {
        const card = createTemporaryObject(liftComponent, test)
        const lift = findChild(card, "lift")
        const shadow = findChild(card, "shadow")
        compare(card.width, 80)
        compare(lift.y, 0)
        mouseMove(card, 10, 10)
        tryCompare(card, "hovered", true)
        compare(lift.y, -4)
        verify(Qt.colorEqual(shadow.color, Theme.alpha(Theme.pal.rose, 0.28)))
        mouseMove(card, 300, 250)
        tryCompare(card, "hovered", false)
        compare(lift.y, 0)
    }

    // The card rises under the pointer, but what takes clicks stays put:
    // a click on its lowest row still lands.
    function test_hoverLiftClick() {
        const card = createTemporaryObject(liftComponent, test)
        tapSpy.target = card
        mouseMove(card, 40, 48)
        tryCompare(card, "hovered", true)
        compare(findChild(card, "lift").y, -4)
        mouseClick(card, 40, 48)
        compare(tapSpy.count, 1)
    }
}
