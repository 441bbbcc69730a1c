import QtQuick
import QtQuick.Controls
import QtTest

// The multi-line field's hint wraps as its text would, rather than being cut
// to one line.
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

    function test_hint_wraps() {
        const area = createTemporaryObject(areaComponent, test)
        const hint = findChild(area, "placeholder")
        verify(hint !== null)
        verify(hint.lineCount > 1, "lines " + hint.lineCount)
        verify(!hint.truncated)
        verify(area.implicitHeight >= hint.implicitHeight + area.topPadding + area.bottomPadding)
    }
}
