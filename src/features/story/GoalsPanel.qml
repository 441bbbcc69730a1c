import QtQuick
import Kivelle.Ui
import Kivelle.Features

// Lines marked `qmllint disable unqualified` use an id from outside their
// delegate (or other component). QML resolves it; the qmllint of Qt 6.4 looks
// up ids only inside one component and takes them for unqualified.

// The story's special goals and plot achievements.
Panel {
    id: panel

    required property StoryPageModel pageModel
    property string highlightedId
    readonly property var info: pageModel.panels

    // A right click, or the menu key, on a goal: open its slot menu at a
    // point of the window.
    signal slotMenuRequested(string goalId, point at)

    function openMenuFor(tile, goalId) {
        slotMenuRequested(goalId, tile.mapToItem(null, tile.width / 2, tile.height / 2))
    }


    Column {
        width: panel.availableWidth
        spacing: 0

        SectionTitle {
            width: parent.width
            caption: panel.pageModel.texts.goalsCaption
            title: panel.pageModel.texts.goalsTitle
            trailing: StyledText {
                text: panel.info.goalsHint
                textStyle: Theme.text.bodySmall
                color: Theme.pal.inkMuted
            }
        }
        Item { width: 1; height: 18 }
        Flow {
            x: -4
            width: parent.width + 8
            spacing: 14
            Repeater {
                model: panel.pageModel.goals
                delegate: Item {
                    id: goal
                    required property string goalId
                    required property string name
                    required property string kind
                    required property bool marked
                    required property string tooltip
                    // 96 wide columns 22 apart, lines 14 apart.
                    width: 96 + 8
                    height: labeled.height

                    Column {
                        id: labeled
                        x: 4
                        width: 96
                        spacing: 8 - 3
                        Flash {
                            anchors.horizontalCenter: parent.horizontalCenter
                            on: panel.highlightedId === goal.goalId // qmllint disable unqualified
                            GoalTile {
                                id: tile
                                objectName: "goal:" + goal.goalId
                                size: 64
                                marked: goal.marked
                                label: goal.tooltip
                                Accessible.name: goal.name
                                Accessible.description: goal.tooltip
                                onTap: panel.pageModel.toggleGoal(goal.goalId) // qmllint disable unqualified
                                onSecondary: at => panel.slotMenuRequested(goal.goalId, at)
                                Keys.onMenuPressed: panel.openMenuFor(tile, goal.goalId) // qmllint disable unqualified
                                Keys.onReleased: event => {
                                    if (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier)) {
                                        event.accepted = true
                                        panel.openMenuFor(tile, goal.goalId)
                                    }
                                }
                                GoalIcon {
                                    anchors.centerIn: parent
                                    kind: goal.kind
                                    size: 58
                                }
                            }
                        }
                        StyledText {
                            width: parent.width
                            text: goal.name
                            textStyle: Theme.text.labelSmall
                            lineHeight: Theme.text.labelSmall.size * 1.25
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                        }
                    }
                }
            }
        }

        Row {
            topPadding: 22
            spacing: 10
            StyledText {
                anchors.bottom: parent.bottom
                text: panel.pageModel.texts.achievementsTitle
                textStyle: Theme.text.titleLarge
            }
            StyledText {
                anchors.bottom: parent.bottom
                visible: text !== ""
                text: panel.info.achievementsCount
                textStyle: Theme.text.titleSmall
                color: Theme.pal.gold
            }
        }
        Item { width: 1; height: 12 }
        StyledText {
            width: parent.width
            visible: text !== ""
            text: panel.info.achievementsEmpty
            textStyle: Theme.text.bodySmall
            color: Theme.pal.inkMuted
            wrapMode: Text.Wrap
        }
        Flow {
            x: -3
            width: parent.width + 6
            spacing: 12 - 6
            Repeater {
                model: panel.pageModel.achievements
                delegate: Flash {
                    id: achievement
                    required property string goalId
                    required property string label
                    required property string icon
                    required property bool marked
                    required property string tooltip
                    on: panel.highlightedId === goalId // qmllint disable unqualified

                    GoalTile {
                        id: atile
                        objectName: "goal:" + achievement.goalId
                        size: 72
                        marked: achievement.marked
                        label: achievement.tooltip
                        Accessible.name: achievement.label
                        Accessible.description: achievement.tooltip
                        onTap: panel.pageModel.toggleGoal(achievement.goalId) // qmllint disable unqualified
                        onSecondary: at => panel.slotMenuRequested(achievement.goalId, at)
                        Keys.onMenuPressed: panel.openMenuFor(atile, achievement.goalId) // qmllint disable unqualified
                        Keys.onReleased: event => {
                            if (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier)) {
                                event.accepted = true
                                panel.openMenuFor(atile, achievement.goalId)
                            }
                        }
                        CatalogImage {
                            anchors.fill: parent
                            name: achievement.icon
                            fit: Image.PreserveAspectFit
                            fallback: Component {
                                StyledText {
                                    text: achievement.label // qmllint disable unqualified
                                    textStyle: Theme.text.labelSmall
                                    horizontalAlignment: Text.AlignHCenter
                                    verticalAlignment: Text.AlignVCenter
                                    wrapMode: Text.Wrap
                                    maximumLineCount: 3
                                    elide: Text.ElideRight
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
