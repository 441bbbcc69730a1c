import QtQuick
import QtQuick.Controls
import QtTest

// The multi-line field's hint wraps as its text would, rather than being cut
// to one line; Tab and Shift+Tab move the focus out of it, as in a form.
TestCase {
    id: test
    name: "TextArea"
    width: 400
    height: 300
    visible: true
    when: windowShown

    Component {
        id: areaComponent
        TextArea {
            width: 220
            placeholderText: "Заметки: выборы, что не забыть, где остановились…"
        }
    }

    Component {
        id: formComponent
        Column {
            property alias before: before
            property alias area: area
            property alias after: after
            TextField { id: before; width: 200 }
            TextArea { id: area; width: 200; text: "заметка" }
            TextField { id: after; width: 200 }
        }
    }

    function test_tab_moves_the_focus_data() {
        return [
            { tag: "Tab", key: Qt.Key_Tab, modifiers: Qt.NoModifier, to: "after" },
            { tag: "Shift+Tab", key: Qt.Key_Tab, modifiers: Qt.ShiftModifier, to: "before" },
            { tag: "Backtab", key: Qt.Key_Backtab, modifiers: Qt.ShiftModifier, to: "before" },
        ]
    }

    function test_tab_moves_the_focus(data) {
        const form = createTemporaryObject(formComponent, test)
        form.area.forceActiveFocus()
        form.area.cursorPosition = 3
        keyClick(data.key, data.modifiers)
        verify(form[data.to].activeFocus)
        compare(form.area.text, "заметка")
    }

    function test_hint_wraps() {
        const area = createTemporaryObject(areaComponent, test)
        const hint = findChild(area, "placeholder")
        verify(hint !== null)
        verify(hint.lineCount > 1, "lines " + hint.lineCount)
        verify(!hint.truncated)
        verify(area.implicitHeight >= hint.implicitHeight + area.topPadding + area.bottomPadding)
    }
}
