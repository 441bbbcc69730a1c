import QtQuick
import Kivelle.Ui
import Kivelle.Features

// Lines marked `qmllint disable unqualified` use an id from outside their
// delegate (or other component). QML resolves it; the qmllint of Qt 6.4 looks
// up ids only inside one component and takes them for unqualified.

// The stats page's card to share: the ring of all goals reached with its
// figures, and the tiles' figures by kind of goal.
ShareCardFrame {
    id: card

    // The stats page's model: its figures are the card's.
    required property StatsModel overview
    property string title
    // Where the tiles' grid starts, right of the ring.
    readonly property real gridX: 470

    Column {
        width: 420
        spacing: Theme.space.lead
        StyledText {
            objectName: "cardTitle"
            text: card.title
            textStyle: Theme.withSize(Theme.text.displaySmall, 40)
        }
        ProgressRing {
            objectName: "cardRing"
            size: 250
            stroke: 18
            value: card.overview.ratio
            Column {
                StyledText {
                    objectName: "cardPercent"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: card.overview.percent
                    textStyle: Theme.withSize(Theme.text.displaySmall, 52)
                    color: Theme.pal.gold
                }
                StyledText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: card.overview.goalsText
                    textStyle: Theme.text.titleMedium
                    color: Theme.pal.inkMuted
                }
            }
        }
        StyledText {
            objectName: "cardStories"
            width: parent.width
            text: card.overview.storiesText
            textStyle: Theme.text.bodyMedium
            color: Theme.pal.inkMuted
            wrapMode: Text.Wrap
        }
    }

    Grid {
        id: grid
        x: card.gridX
        y: Theme.space.m
        columns: 2
        spacing: Theme.space.inset
        Repeater {
            model: card.overview.tiles
            Rectangle {
                id: tile
                required property string label
                required property int value
                required property int total
                required property real ratio
                width: (card.width - 112 - card.gridX - grid.spacing) / 2 // qmllint disable unqualified
                height: 100
                radius: Theme.radius.card
                color: Theme.pal.card
                border.width: 1
                border.color: Theme.alpha(Theme.pal.border, 0.8)
                Column {
                    x: Theme.space.section
                    y: Theme.space.inset
                    width: parent.width - 2 * Theme.space.section
                    spacing: Theme.space.s
                    StyledText {
                        width: parent.width
                        text: tile.label
                        textStyle: Theme.text.titleSmall
                        elide: Text.ElideRight
                    }
                    StyledText {
                        objectName: "cardTile"
                        text: tile.value + card.overview.texts.outOf + tile.total // qmllint disable unqualified
                        textStyle: Theme.text.headlineSmall
                    }
                    ThinBar {
                        width: parent.width
                        height: 5
                        value: tile.ratio
                    }
                }
            }
        }
    }
}
