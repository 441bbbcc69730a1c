import QtQuick

// Keeps a list or grid view at its top while its header changes height: a
// view that showed its top shows it still, whether the header grew (filters
// wrapping, a strip coming back) or shrank. A view scrolled down keeps its
// place. Use as `KeepAtTop { view: grid }` inside the view.
QtObject {
    id: root

    required property Flickable view
    // Whether the view showed its top before the last change of its origin.
    property bool atTop: true

    readonly property Connections watch: Connections {
        target: root.view
        // The origin moves first when the header changes; the content
        // position has not been touched yet, so `atTop` still tells where
        // the view was.
        function onOriginYChanged() {
            if (root.atTop && root.view.contentY !== root.view.originY)
                root.view.contentY = root.view.originY
        }
        function onContentYChanged() {
            root.atTop = root.view.contentY - root.view.originY < 1
        }
    }
}
