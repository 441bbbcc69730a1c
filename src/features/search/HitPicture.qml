import QtQuick
import Kivelle.Ui
import Kivelle.Features

// Lines marked `qmllint disable unqualified` use an id from outside their
// delegate (or other component). QML resolves it; the qmllint of Qt 6.4 looks
// up ids only inside one component and takes them for unqualified.

// The picture of a search hit from the catalog's media, clipped to the box's
// corners; the box beneath shows through when there is none or it cannot be
// loaded.
Item {
    id: picture

    property string name
    property bool contain: false
    property real radius: Theme.radius.s

    CatalogImage {
        anchors.fill: parent
        name: picture.name
        fit: picture.contain ? Image.PreserveAspectFit : Image.PreserveAspectCrop
        decodeWidth: picture.width
        layer.enabled: true
        layer.effect: RoundedMask {
            radii: Qt.vector4d(picture.radius, picture.radius, picture.radius, picture.radius) // qmllint disable unqualified
        }
    }
}
