import QtQuick
import QtTest
import Kivelle.Ui

TestCase {
    id: test
    name: "CatalogImage"
    width: 300
    height: 300
    visible: true
    when: windowShown

    QtObject {
        id: fakeRepository
        property var calls: []
        property url file: ""
        function image(name) {
            calls.push(name)
            return file
        }
    }

    Component {
        id: imageComponent
        CatalogImage {
            width: 100
            height: 50
            fallback: Component { Rectangle { objectName: "fallback"; color: "red" } }
        }
    }

    function init() {
        fakeRepository.calls = []
        CatalogImages.repository = fakeRepository
    }
    function cleanup() {
        CatalogImages.repository = null
    }

    function test_emptyNameShowsFallback() {
        const view = createTemporaryObject(imageComponent, test, { name: "" })
        verify(view.showingFallback)
        verify(findChild(view, "fallback") !== null)
        compare(fakeRepository.calls.length, 0)
    }

    function test_brokenFileShowsFallback() {
        fakeRepository.file = Qt.resolvedUrl("broken.png")
        const view = createTemporaryObject(imageComponent, test, { name: "broken.png" })
        tryCompare(view, "showingFallback", true)
        compare(fakeRepository.calls[0], "broken.png")
    }

    function test_picture() {
        fakeRepository.file = Qt.resolvedUrl("tiny.png")
        const view = createTemporaryObject(imageComponent, test, { name: "tiny.png", decodeWidth: 40 })
        tryVerify(() => view.shown !== null && view.shown.opacity === 1)
        verify(!view.showingFallback)
        compare(view.shown.sourceSize.width, Math.round(40 * Screen.devicePixelRatio))
    }
}
