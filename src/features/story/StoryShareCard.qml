import QtQuick
import Kivelle.Ui
import Kivelle.Features

// Lines marked `qmllint disable unqualified` use an id from outside their
// delegate (or other component). QML resolves it; the qmllint of Qt 6.4 looks
// up ids only inside one component and takes them for unqualified.

// A story's card to share: its cover, number and title, its ring with the
// percentage, its goal counts and the program's name.
ShareCardFrame {
    id: card

    // The story page's header figures (StoryPageModel.hero) and the card's
    // goal counts (ShareController.figures).
    required property var info
    required property var figures
    readonly property real coverWidth: 520

    readonly property CatalogImage picture: coverBox.picture
    ready: picture.name === "" || picture.failed || (picture.shown !== null && picture.shown.opacity === 1)

    StoryCover {
        id: coverBox
        objectName: "cardCover"
        width: card.coverWidth
        height: Math.round(card.coverWidth / Theme.coverAspect)
        logo: card.info.logo ?? ""
        title: card.info.title ?? ""
        decodeWidth: card.coverWidth
    }

    Column {
        y: coverBox.height + 26
        width: coverBox.width
        spacing: Theme.space.xs
        StyledText {
            objectName: "cardCaption"
            text: card.info.chips && card.info.chips.length > 0 ? card.info.chips[0].text : ""
            textStyle: Theme.text.titleSmall
            color: Theme.pal.gold
        }
        StyledText {
            objectName: "cardTitle"
            width: parent.width
            text: card.info.title ?? ""
            textStyle: Theme.withSize(Theme.text.displaySmall, 40)
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }

    Column {
        id: figuresColumn
        x: 600
        width: parent.width - x
        spacing: 34

        ProgressRing {
            objectName: "cardRing"
            anchors.horizontalCenter: parent.horizontalCenter
            size: 250
            stroke: 18
            value: card.info.ratio ?? 0
            Column {
                StyledText {
                    objectName: "cardPercent"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: card.info.percent ?? ""
                    textStyle: Theme.withSize(Theme.text.displaySmall, 58)
                    color: Theme.pal.gold
                }
                StyledText {
                    objectName: "cardDone"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: card.info.doneText ?? ""
                    textStyle: Theme.text.titleMedium
                    color: Theme.pal.inkMuted
                }
            }
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: Theme.space.xxl
            Repeater {
                model: card.figures
                Rectangle {
                    id: figure
                    required property var modelData
                    width: (figuresColumn.width - 2 * Theme.space.xxl) / 3 // qmllint disable unqualified
                    height: 92
                    radius: Theme.radius.card
                    color: Theme.pal.card
                    border.width: 1
                    border.color: Theme.alpha(Theme.pal.border, 0.8)
                    Column {
                        anchors.centerIn: parent
                        spacing: Theme.space.xxs
                        StyledText {
                            objectName: "cardFigure"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: figure.modelData.text
                            textStyle: Theme.text.headlineSmall
                        }
                        StyledText {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: figure.modelData.label
                            textStyle: Theme.text.labelMedium
                        }
                    }
                }
            }
        }
    }
}
