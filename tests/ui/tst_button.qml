import QtQuick
import QtQuick.Controls
import QtTest
import Kivelle.Ui

// A disabled button fades as a whole, its label and icon with its outline,
// so that it no longer looks clickable.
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
}
