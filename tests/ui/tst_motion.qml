import QtQuick
import QtTest
import Kivelle.Ui

// Animated values: reduced motion makes every change immediate; values are clamped.
TestCase {
    id: test
    name: "Motion"
    width: 400
    height: 400
    visible: true
    when: windowShown

    Component { id: ringComponent; ProgressRing { size: 80; stroke: 8 } }
    Component { id: barComponent; ThinBar { width: 200; height: 6 } }

    function cleanup() {
        Motion.reduced = false
    }

    function test_motion() {
        compare(Motion.motion(600), 600)
        Motion.reduced = true
        compare(Motion.motion(600), 0)
    }

    function test_values_data() {
        return [
            { tag: "ring", component: ringComponent, first: 0.2, next: 0.8 },
            { tag: "bar", component: barComponent, first: 0.2, next: 0.8 },
        ]
    }

    function test_values(data) {
        const view = createTemporaryObject(data.component, test, { value: data.first })
        // Shown at once on first appearance.
        compare(view.shownValue, data.first)

        // Animated normally…
        view.value = data.next
        verify(view.shownValue < data.next)
        tryCompare(view, "shownValue", data.next, 3000)

        // …and in one step with reduced motion.
        Motion.reduced = true
        view.value = data.first
        compare(view.shownValue, data.first)
    }

    function test_clamp_data() {
        return [
            { tag: "ring over 1", component: ringComponent, value: 1.4, shown: 1 },
            { tag: "ring negative", component: ringComponent, value: -0.3, shown: 0 },
            { tag: "bar negative", component: barComponent, value: -1, shown: 0 },
        ]
    }

    function test_clamp(data) {
        const view = createTemporaryObject(data.component, test, { value: data.value })
        compare(view.shownValue, data.shown)
    }
}
