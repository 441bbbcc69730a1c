import QtQuick
import Qt5Compat.GraphicalEffects
import Kivelle.Ui

// The picture of a search hit from the catalog's media, clipped to the box's
// corners; the box beneath shows through when there is none or it cannot be
// loaded.
Item {
    id: picture

    property string name
    property bool contain: false
    property real radius: 8

    Image {
        id: image
        anchors.fill: parent
        visible: false
        source: picture.name !== "" ? AppScope.repo.image(picture.name) : ""
        sourceSize.width: picture.width * 2
        fillMode: picture.contain ? Image.PreserveAspectFit : Image.PreserveAspectCrop
        asynchronous: true
        cache: true
    }
    Rectangle {
        id: mask
        anchors.fill: parent
        radius: picture.radius
        visible: false
    }
    OpacityMask {
        anchors.fill: parent
        visible: image.status === Image.Ready
        source: image
        maskSource: mask
    }
}
