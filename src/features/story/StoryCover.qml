import QtQuick
import Kivelle.Ui
import Kivelle.Features

// A story's cover with rounded corners: its logo, or its title on a
// placeholder where there is no picture.
Item {
    id: cover

    property string logo
    property string title
    required property real decodeWidth
    readonly property alias picture: image

    layer.enabled: true
    layer.effect: RoundedMask {
        radii: Qt.vector4d(Theme.radius.card, Theme.radius.card, Theme.radius.card, Theme.radius.card)
    }
    CatalogImage {
        id: image
        anchors.fill: parent
        name: cover.logo
        decodeWidth: cover.decodeWidth
        fallback: Component {
            LogoPlaceholder { title: cover.title } // qmllint disable unqualified
        }
    }
}
