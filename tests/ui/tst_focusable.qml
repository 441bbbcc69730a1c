import QtQuick
import QtTest
import Kivelle.Ui

// Focus rings on keyboard focus only; Enter and Space activate; accessibility.
TestCase {
    id: test
    name: "Focusable"
    width: 400
    height: 300
    visible: true
    when: windowShown

    Component {
        id: rowComponent
        Row {
            property alias pill: pill
            property alias tile: tile
            property alias lift: lift
            spacing: 10
            Pill { id: pill; text: "Все"; count: 12 }
            GoalTile { id: tile; size: 40; label: "Ключ" }
            HoverLift { id: lift; radius: 12; Rectangle { width: 60; height: 40 } }
        }
    }

    Component {
        id: paneComponent
        Item {
            property alias view: view
            property int pressesBelow: 0
            property int wheelsBelow: 0
            width: 200
            height: 200
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.AllButtons
                onPressed: parent.pressesBelow++
                onWheel: wheel => { parent.wheelsBelow++; wheel.accepted = true }
            }
            Focusable {
                id: view
                property int taps: 0
                padding: 6
                leftPadding: 10
                background: Rectangle { objectName: "background"; color: "black" }
                Rectangle { objectName: "content"; width: 50; height: 30 }
                TapHandler { onTapped: view.taps++ }
            }
        }
    }

    SignalSpy { id: spy; signalName: "activate" }

    function init() {
        failOnWarning(/Binding loop/)
    }

    function cleanup() {
        spy.clear()
    }

    function test_ring_data() {
        return [{ tag: "pill", name: "pill" }, { tag: "tile", name: "tile" }, { tag: "card", name: "lift" }]
    }

    function test_ring(data) {
        const row = createTemporaryObject(rowComponent, test)
        const view = row[data.name]
        const ring = findChild(view, "focusRing")
        // A click neither focuses nor shows the ring.
        mouseClick(view)
        verify(!view.activeFocus)
        verify(!ring.visible)
        // Keyboard traversal does.
        view.forceActiveFocus(Qt.TabFocusReason)
        verify(view.highlight)
        verify(ring.visible)
        // Focus given for any other reason shows no ring.
        row.forceActiveFocus()
        view.forceActiveFocus(Qt.MouseFocusReason)
        verify(view.activeFocus)
        verify(!ring.visible)
    }

    function test_tabTraversal() {
        const row = createTemporaryObject(rowComponent, test)
        row.pill.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Tab)
        verify(row.tile.activeFocus)
        verify(findChild(row.tile, "focusRing").visible)
    }

    function test_activateKeys_data() {
        return [{ tag: "Enter", key: Qt.Key_Return }, { tag: "keypad Enter", key: Qt.Key_Enter }, { tag: "Space", key: Qt.Key_Space }]
    }

    function test_activateKeys(data) {
        const row = createTemporaryObject(rowComponent, test)
        spy.target = row.tile
        row.tile.forceActiveFocus(Qt.TabFocusReason)
        keyClick(data.key)
        compare(spy.count, 1)
    }

    // Laid out as a pane: the content inside the padding, the background
    // under it over the whole view, and the size taken from the content.
    function test_layout() {
        const pane = createTemporaryObject(paneComponent, test)
        const view = pane.view
        compare(view.width, 50 + 10 + 6)
        compare(view.height, 30 + 6 + 6)
        const content = findChild(view, "content")
        const at = content.mapToItem(view, 0, 0)
        compare(at.x, 10)
        compare(at.y, 6)
        const background = findChild(view, "background")
        compare(background.width, view.width)
        compare(background.height, view.height)
        verify(background.z < view.contentItem.z)
        view.leftPadding = undefined
        compare(view.leftPadding, 6)
        compare(view.width, 50 + 6 + 6)
    }

    // Presses of any button stop at the view; the wheel goes on to what is below.
    function test_pressesStop() {
        const pane = createTemporaryObject(paneComponent, test)
        mouseClick(pane.view, 20, 20, Qt.LeftButton)
        mouseClick(pane.view, 20, 20, Qt.RightButton)
        compare(pane.pressesBelow, 0)
        mouseWheel(pane.view, 20, 20, 0, 120)
        compare(pane.wheelsBelow, 1)
        mouseClick(pane, 150, 150)
        compare(pane.pressesBelow, 1)
    }

    // The pointer takes the whole view: hover and clicks count on the
    // padding as on the content.
    function test_pointerOnPadding_data() {
        return [
            { tag: "left padding", x: 3, y: 20 },
            { tag: "top padding", x: 30, y: 2 },
            { tag: "content", x: 30, y: 20 },
        ]
    }

    function test_pointerOnPadding(data) {
        const pane = createTemporaryObject(paneComponent, test)
        const view = pane.view
        verify(!view.hovered)
        mouseMove(view, data.x, data.y)
        tryCompare(view, "hovered", true)
        mouseClick(view, data.x, data.y)
        compare(view.taps, 1)
        mouseMove(pane, 150, 150)
        tryCompare(view, "hovered", false)
    }

    // A view that brings a content item of its own keeps the pointer.
    function test_pointerWithOwnContent() {
        const row = createTemporaryObject(rowComponent, test)
        mouseMove(row.lift, 5, 5)
        tryCompare(row.lift, "hovered", true)
        mouseMove(row.tile, 20, 20)
        tryCompare(row.tile, "hovered", true)
        verify(!row.lift.hovered)
    }

    function test_accessibility() {
        const row = createTemporaryObject(rowComponent, test)
        compare(row.pill.Accessible.role, Accessible.Button)
        compare(row.pill.Accessible.name, "Все, 12")
        compare(row.pill.Accessible.selected, false)
        row.pill.selected = true
        compare(row.pill.Accessible.selected, true)
        compare(findChild(row.pill, "count").text, "12")
        compare(row.tile.Accessible.name, "Ключ")
        compare(row.tile.Accessible.checked, false)
        row.tile.marked = true
        compare(row.tile.Accessible.checked, true)
    }
}
