import QtQuick
import QtTest
import Kivelle.Ui

// The search field: inside a focus scope that takes the focus it is the one
// focused, and focusing it focuses its text; a click anywhere in its box
// focuses it, but not one on what the page put at its right end; Tab goes on
// through that; the hint shows only while nothing is typed.
TestCase {
    id: test
    name: "SearchField"
    width: 400
    height: 200
    visible: true
    when: windowShown

    Component {
        id: formComponent
        FocusScope {
            property alias field: field
            property alias clear: clear
            property alias after: after
            width: 400
            height: 120
            SearchField {
                id: field
                focus: true
                width: 300
                height: 48
                label: "Поиск"
                hint: "Название или номер"
                rightPadding: 50
                Focusable {
                    id: clear
                    objectName: "clear"
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    width: 32
                    height: 32
                    label: "Очистить"
                    onActivate: field.clear()
                }
            }
            Focusable {
                id: after
                y: 60
                width: 40
                height: 40
                label: "Дальше"
            }
        }
    }

    function makeForm() {
        const form = createTemporaryObject(formComponent, test)
        verify(form !== null)
        return form
    }

    function test_scope_gives_the_field_the_focus() {
        const form = makeForm()
        verify(!form.field.activeFocus)
        form.forceActiveFocus()
        verify(form.field.activeFocus)
        keyClick("1")
        keyClick("4")
        compare(form.field.text, "14")
    }

    function test_hint_only_while_empty() {
        const form = makeForm()
        const hint = findChild(form.field, "hint")
        verify(hint !== null)
        compare(hint.text, "Название или номер")
        const input = findChild(form.field, "searchInput")
        compare(input.Accessible.name, "Поиск")
        compare(input.Accessible.description, "Название или номер")
        verify(hint.visible)
        // The hint and the text, clipped, stay between the paddings, clear
        // of the glyph and the button.
        const left = hint.mapToItem(form.field, 0, 0).x
        compare(left, form.field.leftPadding)
        verify(left + hint.width <= form.clear.x)
        verify(input.clip)
        compare(input.mapToItem(form.field, 0, 0).x, form.field.leftPadding)
        compare(input.width, form.field.width - form.field.leftPadding - form.field.rightPadding)
        form.field.forceActiveFocus()
        keyClick("x")
        verify(!hint.visible)
        keyClick(Qt.Key_Backspace)
        compare(form.field.text, "")
        verify(hint.visible)
    }

    function test_click_focuses_the_field_data() {
        return [
            { tag: "on the text", x: 150, y: 24, focused: true },
            { tag: "on the glyph", x: 24, y: 24, focused: true },
            { tag: "near the top edge", x: 150, y: 3, focused: true },
            { tag: "on the button", x: 300 - 8 - 16, y: 24, focused: false },
        ]
    }

    function test_click_focuses_the_field(data) {
        const form = makeForm()
        form.after.forceActiveFocus()
        mouseClick(form.field, data.x, data.y)
        compare(form.field.activeFocus, data.focused)
    }

    function test_tab_goes_through_the_right_end() {
        const form = makeForm()
        form.forceActiveFocus()
        keyClick(Qt.Key_Tab)
        verify(form.clear.activeFocus)
        keyClick(Qt.Key_Tab)
        verify(form.after.activeFocus)
        keyClick(Qt.Key_Tab, Qt.ShiftModifier)
        verify(form.clear.activeFocus)
        keyClick(Qt.Key_Tab, Qt.ShiftModifier)
        verify(form.field.activeFocus)
        verify(findChild(form.field, "searchInput").activeFocus)

        // Left from the button, the field takes the focus back in its text.
        keyClick(Qt.Key_Tab)
        verify(form.clear.activeFocus)
        form.after.forceActiveFocus()
        form.field.forceActiveFocus()
        verify(findChild(form.field, "searchInput").activeFocus)
    }
}
