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

    // Like the repository, image() answers from state that a binding cannot
    // see into (a call into C++ registers no dependency): the state here is
    // a plain object, changed in place. `generation` is the only property
    // that tells of a catalog switch.
    QtObject {
        id: fakeRepository
        property var calls: []
        property url file: ""
        property int generation: 0
        readonly property var catalog: ({ generation: 0 })
        function image(name) {
            calls.push(name)
            return catalog.generation === 0 ? file : file + "?g=" + catalog.generation
        }
        function switchCatalog() {
            catalog.generation += 1
            generation = catalog.generation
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
        fakeRepository.catalog.generation = 0
        fakeRepository.generation = 0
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

    // A view that stays alive asks again after a catalog switch, under the
    // same name, and shows the new catalog's picture.
    function test_followsCatalogSwitch() {
        fakeRepository.file = Qt.resolvedUrl("tiny.png")
        const view = createTemporaryObject(imageComponent, test, { name: "tiny.png" })
        tryVerify(() => view.shown !== null && view.shown.opacity === 1)
        compare(fakeRepository.calls.length, 1)
        fakeRepository.switchCatalog()
        compare(fakeRepository.calls.length, 2)
        compare(String(view.source), String(Qt.resolvedUrl("tiny.png")) + "?g=1")
        tryVerify(() => view.shown !== null && String(view.shown.source) === String(view.source))
        verify(!view.showingFallback)
    }
}
