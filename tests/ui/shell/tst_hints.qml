import QtQuick
import QtTest
import Kivelle.Ui
import Kivelle.Shell

// The hints of the sidebar and title bar buttons: a tooltip after the pointer
// rests on the button, gone when it leaves.
Item {
    id: root
    width: 400
    height: 300

    Row {
        y: 150
        NavButton { id: nav; icon: "search"; label: "Поиск"; hint: "Ctrl+K" }
        NavButton { id: plain; icon: "style"; label: "Колоды" }
        WinButton { id: close; icon: "close"; label: "Закрыть"; danger: true }
    }

    TestCase {
        name: "Hints"
        when: windowShown

        function shownTip(button) {
            const hint = findChild(button, "hint")
            return hint && hint.item ? hint.item.tip : null
        }

        function test_hint_data() {
            return [
                { tag: "section button", button: nav, text: "Ctrl+K" },
                { tag: "window button", button: close, text: "Закрыть" },
            ]
        }

        function test_hint(data) {
            mouseMove(data.button, data.button.width / 2, data.button.height / 2)
            tryVerify(() => shownTip(data.button) && shownTip(data.button).visible, 3000)
            compare(shownTip(data.button).text, data.text)
            // Drawn by the program's controls style.
            compare(shownTip(data.button).horizontalPadding, 10)
            compare(shownTip(data.button).contentItem.color, Theme.looks.tooltipText.color)
            mouseMove(root, 5, 5)
            tryVerify(() => !shownTip(data.button).visible, 3000)
        }

        function test_no_hint_without_text() {
            mouseMove(plain, plain.width / 2, plain.height / 2)
            wait(Theme.looks.tooltipDelay + 300)
            const tip = shownTip(plain)
            verify(!tip || !tip.visible)
            mouseMove(root, 5, 5)
        }
    }
}
