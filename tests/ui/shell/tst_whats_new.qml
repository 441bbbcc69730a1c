import QtQuick
import QtQuick.Controls
import QtTest
import Kivelle.Ui
import Kivelle.Shell

// The what's-new dialog: its title, the entries that have something to show
// with their versions, and "Понятно" closing it.
Item {
    id: root
    width: 1000
    height: 700

    WhatsNewDialog {
        id: dialog
    }

    TestCase {
        name: "WhatsNew"
        when: windowShown

        readonly property var entries: [
            { version: "0.1.8+1", subtitle: "15.12.2026", items: [
                { name: "Новое", items: ["Поиск по всему каталогу: Ctrl+K.", "Тёмная и светлая темы."] },
                { name: "Исправлено", items: ["Окно запоминает своё место."] }
            ] },
            { version: "0.1.8", subtitle: "", items: [] },
            { version: "0.1.7", subtitle: "", items: [
                { name: "Улучшено", items: ["Быстрее открывается история с длинным списком ачивок и ЛЛ, даже на старых компьютерах."] }
            ] }
        ]

        function texts(item, found) {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i]
                if (child.text !== undefined && child.visible && child.text !== "")
                    found.push(child.text)
                texts(child, found)
            }
            return found
        }

        function test_shows_entries_with_something_to_show() {
            Motion.reduced = true
            dialog.openWith(entries, "Что нового в Kivelle 0.1.8+1")
            tryCompare(dialog, "opened", true)
            const shown = texts(dialog.contentItem, [])
            verify(shown.indexOf("Что нового в Kivelle 0.1.8+1") >= 0)
            verify(shown.indexOf("0.1.8+1") >= 0)
            verify(shown.indexOf("15.12.2026") >= 0)
            verify(shown.indexOf("0.1.7") >= 0)
            compare(shown.indexOf("0.1.8"), -1) // nothing to show: skipped
            verify(shown.indexOf("Окно запоминает своё место.") >= 0)
            verify(dialog.width <= 560)
            verify(dialog.height <= root.height * 0.8)
        }

        function test_understood_closes() {
            dialog.openWith(entries, "Что нового")
            tryCompare(dialog, "opened", true)
            const button = findChild(dialog.contentItem, "understood")
            mouseClick(button)
            tryCompare(dialog, "visible", false)
        }
    }
}
