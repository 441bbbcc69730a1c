import QtQuick
import Kivelle.Ui
import Kivelle.Features

// One hit of the search palette: picture, title over subtitle, kind.
Rectangle {
    id: row

    required property int index
    required property string kind
    required property string title
    required property string subtitle
    required property string image
    property bool selected: false
    readonly property bool wide: kind === "История" || kind === "Сценарист"

    signal hovered
    signal clicked

    height: 52
    radius: 12
    color: selected ? Theme.pal.roseSoft : "transparent"

    HoverHandler {
        onHoveredChanged: if (hovered) row.hovered()
    }
    TapHandler {
        onTapped: row.clicked()
    }

    Rectangle {
        id: picture
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: row.wide ? 72 : 40
        height: 36
        radius: row.kind === "ЛЛ" ? 20 : 8
        color: Theme.pal.cardHi
        clip: true

        HitPicture {
            anchors.fill: parent
            name: row.image
            contain: row.kind === "Колода"
            radius: parent.radius
        }
    }

    Column {
        anchors.left: picture.right
        anchors.leftMargin: 12
        anchors.right: kindText.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter

        StyledText {
            width: parent.width
            text: row.title
            textStyle: Theme.text.labelLarge
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        StyledText {
            width: parent.width
            text: row.subtitle
            textStyle: Theme.text.bodySmall
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    StyledText {
        id: kindText
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        text: row.kind
        textStyle: Theme.text.labelSmall
        color: row.selected ? Theme.pal.rose : Theme.pal.inkFaint
    }
}
