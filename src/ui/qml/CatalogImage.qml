import QtQuick
import Kivelle.Ui

// A catalog picture by file name: decoded off the UI thread at decodeWidth ×
// the device pixel ratio, faded in once ready, the fallback when there is no
// name or the picture cannot be loaded.
Item {
    id: root

    property string name
    property int fit: Image.PreserveAspectCrop // cover; Image.PreserveAspectFit for contain
    property Component fallback: null
    property real decodeWidth: 0

    readonly property url source: name !== "" ? CatalogImages.source(name, CatalogImages.generation) : ""
    readonly property bool showingFallback: name === "" || failed
    property bool failed: false
    property Image shown: null

    clip: true
    onSourceChanged: load()
    Component.onCompleted: load()

    function load() {
        failed = false
        const next = shown === first ? second : first
        next.opacity = 0
        next.source = source
        if (source == "") {
            if (shown)
                shown.source = ""
            shown = null
            return
        }
        settle(next, true)
    }

    // Called when `img` has a new status; `atOnce` when it is checked right
    // after the source was set (a cached picture is ready at once, no fade).
    function settle(img, atOnce) {
        if (img.source != source || img === shown)
            return
        if (img.status === Image.Ready) {
            const previous = shown
            shown = img
            fade.stop()
            if (atOnce || Motion.motion(260) === 0) {
                img.opacity = 1
            } else {
                fade.target = img
                fade.start()
            }
            if (previous && previous !== img)
                previous.source = ""
        } else if (img.status === Image.Error) {
            failed = true
            if (shown)
                shown.source = ""
            shown = null
        }
    }

    NumberAnimation {
        id: fade
        property: "opacity"
        from: 0
        to: 1
        duration: Motion.motion(260)
    }

    Image {
        id: first
        objectName: "first"
        anchors.fill: parent
        asynchronous: true
        fillMode: root.fit
        sourceSize.width: root.decodeWidth > 0 ? Math.round(root.decodeWidth * Screen.devicePixelRatio) : undefined
        opacity: 0
        visible: source != "" && !root.failed
        z: root.shown === first ? 0 : 1
        onStatusChanged: root.settle(first, false)
    }
    Image {
        id: second
        objectName: "second"
        anchors.fill: parent
        asynchronous: true
        fillMode: root.fit
        sourceSize.width: root.decodeWidth > 0 ? Math.round(root.decodeWidth * Screen.devicePixelRatio) : undefined
        opacity: 0
        visible: source != "" && !root.failed
        z: root.shown === second ? 0 : 1
        onStatusChanged: root.settle(second, false)
    }

    Loader {
        anchors.fill: parent
        active: root.showingFallback && root.fallback !== null
        sourceComponent: root.fallback
    }
}
