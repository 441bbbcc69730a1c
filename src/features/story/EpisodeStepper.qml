import QtQuick
import Kivelle.Ui
import Kivelle.Features

// The current episode with a minus and a plus.
Rectangle {
    id: stepper

    required property StoryPageModel pageModel
    property int episode: 0
    property string episodeText
    property bool canDecrease: false

    signal stepped(int episode)

    implicitWidth: row.implicitWidth + 2 * Theme.space.xs
    implicitHeight: row.implicitHeight + 2 * Theme.space.xs
    radius: Theme.radius.m
    color: Theme.pal.card
    border.width: 1
    border.color: Theme.pal.border

    Row {
        id: row
        anchors.centerIn: parent
        IconButton {
            objectName: "episodeMinus"
            anchors.verticalCenter: parent.verticalCenter
            icon: "remove"
            label: stepper.pageModel.texts.previousEpisode
            enabled: stepper.canDecrease
            iconColor: enabled ? Theme.pal.ink : Theme.pal.inkFaint
            onTapped: stepper.stepped(stepper.episode - 1)
        }
        Column {
            width: 74
            anchors.verticalCenter: parent.verticalCenter
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: stepper.pageModel.texts.episode
                font: Theme.font("Marck", 14)
                color: Theme.pal.gold
                lineHeightMode: Text.FixedHeight
                lineHeight: 14
            }
            StyledText {
                objectName: "episodeText"
                anchors.horizontalCenter: parent.horizontalCenter
                text: stepper.episodeText
                textStyle: Theme.text.titleMedium
            }
        }
        IconButton {
            objectName: "episodePlus"
            anchors.verticalCenter: parent.verticalCenter
            icon: "add"
            label: stepper.pageModel.texts.nextEpisode
            iconColor: Theme.pal.ink
            onTapped: stepper.stepped(stepper.episode + 1)
        }
    }
}
