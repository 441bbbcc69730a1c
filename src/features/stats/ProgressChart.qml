import QtQuick
import Kivelle.Ui
import Kivelle.Features

// Lines marked `qmllint disable unqualified` use an id from outside their
// delegate (or other component). QML resolves it; the qmllint of Qt 6.4 looks
// up ids only inside one component and takes them for unqualified.

// Progress over the last 24 months: goals and cards per month as bars, the
// running total of goals as a line. The pointer or the arrow keys pick a
// month, whose figures show above its slot.
Panel {
    id: root

    ProgressChartModel {
        id: months
        objectName: "chartModel"
        repo: AppScope.repo
        progress: AppScope.progress
        active: root.visible
    }
    readonly property alias months: months

    Column {
        width: root.availableWidth
        spacing: Theme.space.inset

        SectionTitle {
            width: parent.width
            caption: months.texts.caption
            title: months.texts.title
            trailing: Row {
                spacing: Theme.space.xxl
                Legend { color: Theme.pal.rose; text: months.texts.goals }
                Legend { color: Theme.pal.violet; text: months.texts.cards }
                Legend { color: Theme.pal.gold; text: months.texts.goalsSoFar; line: true }
                StyledText {
                    objectName: "undated"
                    visible: text !== ""
                    anchors.verticalCenter: parent.verticalCenter
                    text: months.undatedText
                    textStyle: Theme.text.labelMedium
                }
            }
        }

        Focusable {
            id: chart
            objectName: "chart"
            width: parent.width
            height: 150
            radius: Theme.radius.s
            label: months.accessibleName
            Accessible.role: Accessible.Chart
            onActiveFocusChanged: {
                if (activeFocus && months.current < 0)
                    months.current = months.count - 1
                else if (!activeFocus && !pointer.containsMouse)
                    months.current = -1
            }
            Keys.onLeftPressed: event => event.accepted = months.key(event.key)
            Keys.onRightPressed: event => event.accepted = months.key(event.key)
            Keys.onPressed: event => {
                if (event.key === Qt.Key_Home || event.key === Qt.Key_End)
                    event.accepted = months.key(event.key)
            }

            MonthChartPaint {
                id: paint
                objectName: "chartPaint"
                anchors.fill: parent
                goals: months.goals
                cards: months.cards
                goalsSoFar: months.goalsSoFar
                highlighted: months.current
                goalColor: Theme.pal.rose
                cardColor: Theme.pal.violet
                lineColor: Theme.pal.gold
                baseColor: Theme.pal.border
                highlightColor: Theme.alpha(Theme.pal.rose, Theme.dark ? 0.16 : 0.08)
                NumberAnimation on reveal {
                    from: 0
                    to: 1
                    duration: Motion.motion(700)
                    easing.type: Easing.OutCubic
                }
            }

            MouseArea {
                id: pointer
                anchors.fill: parent
                hoverEnabled: true
                acceptedButtons: Qt.NoButton
                onMouseXChanged: {
                    if (containsMouse)
                        months.current = paint.slotAt(mouseX)
                }
                onContainsMouseChanged: {
                    if (containsMouse)
                        months.current = paint.slotAt(mouseX)
                    else if (!chart.activeFocus)
                        months.current = -1
                }
            }

            // The current month's figures, above its slot.
            Rectangle {
                objectName: "monthTip"
                visible: months.current >= 0
                z: 10
                width: tipColumn.width + 2 * tipColumn.x
                height: tipColumn.height + 2 * tipColumn.y
                y: -height - Theme.space.s
                x: Math.max(0, Math.min(chart.width - width, paint.slotCenter(months.current) - width / 2))
                radius: Theme.looks.tooltipRadius
                color: Theme.looks.tooltipBackground
                border.width: 1
                border.color: Theme.looks.tooltipBorder
                Column {
                    id: tipColumn
                    x: Theme.space.l
                    y: 7
                    StyledText {
                        objectName: "monthTitle"
                        text: months.currentTitle
                        textStyle: Theme.looks.tooltipText
                    }
                    StyledText {
                        objectName: "monthText"
                        text: months.currentText
                        textStyle: Theme.looks.tooltipText
                    }
                }
            }
        }

        // The months' short names, and the year under January and the first month.
        Row {
            width: parent.width
            Repeater {
                model: months.count
                Column {
                    id: month
                    required property int index
                    width: chart.width / Math.max(1, months.count) // qmllint disable unqualified
                    StyledText {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: months.monthLabels[month.index] ?? "" // qmllint disable unqualified
                        textStyle: Theme.text.labelSmall
                        color: month.index === months.current ? Theme.pal.ink : Theme.pal.inkFaint // qmllint disable unqualified
                    }
                    StyledText {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: months.yearLabels[month.index] ?? "" // qmllint disable unqualified
                        textStyle: Theme.text.labelSmall
                        color: Theme.pal.gold
                    }
                }
            }
        }
    }

    // A legend entry: a swatch (or a short line) and its word.
    component Legend: Row {
        id: legend
        property color color
        property string text
        property bool line: false
        spacing: Theme.space.s
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: legend.line ? 14 : 10
            height: legend.line ? 2 : 10
            radius: legend.line ? 1 : 3
            color: legend.color
        }
        StyledText {
            anchors.verticalCenter: parent.verticalCenter
            text: legend.text
            textStyle: Theme.text.labelMedium
        }
    }
}
