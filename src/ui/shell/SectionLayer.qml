import QtQuick
import Kivelle.Ui

// Holds one section page. The page is made on the first visit and then kept;
// while the layer is inactive the page keeps all its state but is not drawn,
// gets no pointer or keyboard input, and its animations are paused (pages
// read `active` from their layer for their own running animations).
Item {
    id: layer

    // The section whose page this layer holds, with the page area's
    // navigation and the sections it has visited.
    required property int section
    required property NavController nav
    required property var visited
    property Component page
    readonly property bool made: visited.indexOf(section) >= 0
    readonly property bool active: nav.section === section && !nav.detailOpen
    // The page, once made.
    readonly property Item pageItem: loader.item as Item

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
        if (!active && layer.pageItem && layer.pageItem.activeFocus)
            layer.pageItem.focus = false
    }
}
