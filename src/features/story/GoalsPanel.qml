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

    // The width of a goal's column, its name under its tile.
    readonly property real goalWidth: 96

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
        Item { width: 1; height: Theme.space.section }
        Flow {
            x: -Theme.space.xs
            width: parent.width + 2 * Theme.space.xs
            spacing: Theme.space.inset
            Repeater {
                model: panel.pageModel.goals
                delegate: Column {
                    id: goal
                    required property string goalId
                    required property string name
                    required property string kind
                    required property bool marked
                    required property string tooltip
                    // Columns 22 apart, lines 14 apart.
                    leftPadding: Theme.space.xs
                    rightPadding: Theme.space.xs
                    spacing: Theme.space.m - 3
                    Flash {
                        anchors.horizontalCenter: parent.horizontalCenter
                        on: panel.highlightedId === goal.goalId // qmllint disable unqualified
                        PanelGoal {
                            goalId: goal.goalId
                            name: goal.name
                            size: 64
                            marked: goal.marked
                            label: goal.tooltip
                            GoalIcon {
                                anchors.centerIn: parent
                                kind: goal.kind
                                size: 58
                            }
                        }
                    }
                    StyledText {
                        width: panel.goalWidth // qmllint disable unqualified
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

        Row {
            topPadding: Theme.space.lead
            spacing: Theme.space.l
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
        Item { width: 1; height: Theme.space.xl }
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
            spacing: Theme.space.xl - 6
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

                    PanelGoal {
                        goalId: achievement.goalId
                        name: achievement.label
                        size: 72
                        marked: achievement.marked
                        label: achievement.tooltip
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

    // A goal's tile: a click marks it; a right click, the menu key or
    // Shift+F10 opens its slot menu.
    component PanelGoal: GoalTile {
        id: tile
        required property string goalId
        required property string name

        function openMenu() {
            panel.slotMenuRequested(goalId, mapToItem(null, width / 2, height / 2)) // qmllint disable unqualified
        }

        objectName: "goal:" + goalId
        Accessible.name: name
        Accessible.description: label
        onTap: panel.pageModel.toggleGoal(goalId) // qmllint disable unqualified
        onSecondary: at => panel.slotMenuRequested(goalId, at) // qmllint disable unqualified
        Keys.onMenuPressed: openMenu()
        Keys.onReleased: event => {
            if (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier)) {
                event.accepted = true
                tile.openMenu()
            }
        }
    }
}
