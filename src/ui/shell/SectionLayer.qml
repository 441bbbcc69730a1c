import QtQuick

// Holds one section page. The page is made on the first visit and then kept;
// while the layer is inactive the page keeps all its state but is not drawn,
// gets no pointer or keyboard input, and its animations are paused (pages
// read `active` from their layer for their own running animations).
Item {
    id: layer

    // The section whose page this layer holds, in the page area `area`.
    required property int section
    required property Item area
    property Component page
    readonly property bool made: area.visited.indexOf(section) >= 0
    readonly property bool active: area.nav.section === section && !area.nav.detailOpen
    // The page, once made.
    readonly property Item pageItem: loader.item

    objectName: "layer" + section
    anchors.fill: parent
    visible: active
    enabled: active

    Loader {
        id: loader
        anchors.fill: parent
        active: layer.made
        sourceComponent: layer.page
    }

    onActiveChanged: {
        // A page left behind gives up the keyboard focus.
        if (!active && loader.item && loader.item.activeFocus)
            loader.item.focus = false
    }
}
