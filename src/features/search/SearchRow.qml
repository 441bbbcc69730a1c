import QtQuick
import Kivelle.Ui
import Kivelle.Features

// One hit of the search palette: picture, title over subtitle, kind. Its
// height is the model's row height. The pointer's selection is the list's:
// it follows the pointer only while the pointer moves.
Rectangle {
    id: row

    required property int index
    required property int kind // a SearchKind
    required property string kindText
    required property string title
    required property string subtitle
    required property string image
    property bool selected: false
    readonly property bool wide: kind === SearchKind.Story || kind === SearchKind.Writer

    signal clicked

    radius: Theme.radius.m
    color: selected ? Theme.pal.roseSoft : Theme.pal.transparent

    TapHandler {
        onTapped: row.clicked()
    }

    Rectangle {
        id: picture
        x: Theme.space.l
        anchors.verticalCenter: parent.verticalCenter
        width: row.wide ? 72 : 40
        height: 36
        radius: row.kind === SearchKind.Romance ? Theme.radius.xl : Theme.radius.s
        color: Theme.pal.cardHi
        clip: true

        HitPicture {
            anchors.fill: parent
            name: row.image
            contain: row.kind === SearchKind.Deck
            radius: parent.radius
        }
    }

    Column {
        anchors.left: picture.right
        anchors.leftMargin: Theme.space.xl
        anchors.right: kindLabel.left
        anchors.rightMargin: Theme.space.xl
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
        id: kindLabel
        anchors.right: parent.right
        anchors.rightMargin: Theme.space.l
        anchors.verticalCenter: parent.verticalCenter
        text: row.kindText
        textStyle: Theme.text.labelSmall
        color: row.selected ? Theme.pal.rose : Theme.pal.inkFaint
    }
}
