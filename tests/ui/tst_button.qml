import QtQuick
import QtQuick.Controls
import QtTest
import Kivelle.Ui

// A disabled button fades as a whole, its label and icon with its outline,
// so that it no longer looks clickable. Space, Return and Enter press a
// focused button; its label is its accessible name.
TestCase {
    id: test
    name: "Button"
    width: 400
    height: 300
    visible: true
    when: windowShown

    Component {
        id: buttonComponent
        Button { text: "Гайды"; icon.name: "menu_book" }
    }

    function test_disabled_look_data() {
        return [
            { tag: "outlined", highlighted: false, flat: false },
            { tag: "filled", highlighted: true, flat: false },
            { tag: "text", highlighted: false, flat: true },
        ]
    }

    function test_disabled_look(data) {
        const button = createTemporaryObject(buttonComponent, test, { highlighted: data.highlighted, flat: data.flat })
        // What shows of the label: its own opacity and that of everything above it.
        const label = button.contentItem
        const shown = item => item === null ? 1 : item.opacity * shown(item.parent)
        compare(shown(label), 1)
        button.enabled = false
        verify(shown(label) < 0.5, String(shown(label)))
        verify(shown(button.background) < 0.5, String(shown(button.background)))
    }

    function test_keys_press_it_data() {
        return [
            { tag: "space", key: Qt.Key_Space },
            { tag: "return", key: Qt.Key_Return },
            { tag: "enter", key: Qt.Key_Enter },
        ]
    }

    function test_keys_press_it(data) {
        const button = createTemporaryObject(buttonComponent, test)
        let clicks = 0
        button.clicked.connect(() => ++clicks)
        button.forceActiveFocus(Qt.TabFocusReason)
        keyClick(data.key)
        compare(clicks, 1)
        compare(button.Accessible.name, "Гайды")
    }
}
