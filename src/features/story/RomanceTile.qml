import QtQuick
import Kivelle.Ui
import Kivelle.Features

// Lines marked `qmllint disable unqualified` use an id from outside their
// delegate (or other component). QML resolves it; the qmllint of Qt 6.4 looks
// up ids only inside one component and takes them for unqualified.

// One love-interest line: a round portrait (or its letter) in a ring, and
// its name under it.
Flash {
    id: tile

    required property StoryPageModel pageModel
    property string highlightedId
    required property string goalId
    required property string name
    required property string letter
    required property string tooltip
    required property string badge
    required property string portrait
    required property bool marked
    // The portrait's diameter, inside a ring 3 wide.
    readonly property real faceSize: 68

    on: highlightedId === goalId

    Column {
        width: 92
        spacing: Theme.space.m

        GoalTile {
            objectName: "romance:" + tile.goalId
            anchors.horizontalCenter: parent.horizontalCenter
            size: 76
            marked: tile.marked
            label: tile.tooltip
            Accessible.name: tile.name
            Accessible.description: tile.tooltip
            glow: Theme.pal.rose
            onTap: tile.pageModel.toggleGoal(tile.goalId)
            badge: tile.badge !== "" ? badgeComponent : null

            Rectangle {
                // The ring: 3 around the face.
                anchors.centerIn: parent
                width: tile.faceSize + 6
                height: width
                radius: width / 2
                objectName: "ring"
                color: tile.marked ? Theme.pal.transparent : Theme.pal.border

                // Marked: rose to gold, left to right. (A gradient chosen by a
                // binding is not drawn; a child shown or hidden is.)
                Rectangle {
                    anchors.fill: parent
                    radius: parent.radius
                    visible: tile.marked
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: Theme.pal.rose }
                        GradientStop { position: 1; color: Theme.pal.gold }
                    }
                }

                Item {
                    id: face
                    anchors.centerIn: parent
                    width: tile.faceSize
                    height: tile.faceSize
                    layer.enabled: true
                    layer.effect: RoundedMask {
                        radii: Qt.vector4d(width / 2, width / 2, width / 2, width / 2)
                    }
                    CatalogImage {
                        anchors.fill: parent
                        name: tile.portrait
                        decodeWidth: tile.faceSize
                        fallback: Component {
                            Rectangle {
                                gradient: Gradient {
                                    orientation: Gradient.Horizontal
                                    GradientStop { position: 0; color: Theme.pal.violet }
                                    GradientStop { position: 1; color: Theme.pal.rose }
                                }
                                Text {
                                    anchors.centerIn: parent
                                    text: tile.letter // qmllint disable unqualified
                                    color: Theme.pal.white
                                    font: Theme.font("Playfair", 0.42 * tile.faceSize, 700) // qmllint disable unqualified
                                    renderType: Text.QtRendering
                                }
                            }
                        }
                    }
                }
            }
        }
        StyledText {
            width: parent.width
            text: tile.name
            textStyle: Theme.text.labelMedium
            lineHeight: Theme.text.labelMedium.size * 1.2
            color: tile.marked ? Theme.pal.ink : Theme.pal.inkMuted
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }

    Component {
        id: badgeComponent
        Rectangle {
            width: badgeText.implicitWidth + 2 * Theme.space.s
            height: badgeText.implicitHeight + 2 * Theme.space.xxs
            radius: Theme.radius.row
            color: Theme.pal.violet
            StyledText {
                id: badgeText
                anchors.centerIn: parent
                text: tile.badge // qmllint disable unqualified
                textStyle: Theme.text.labelSmall
                color: Theme.pal.white
            }
        }
    }
}
