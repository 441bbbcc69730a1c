import QtQuick
import QtQuick.Controls
import Kivelle.Ui
import Kivelle.Features

// Lines marked `qmllint disable unqualified` use an id from outside their
// delegate (or other component). QML resolves it; the qmllint of Qt 6.4 looks
// up ids only inside one component and takes them for unqualified.

// The statistics of the whole catalog: the share of all goals reached, the
// tiles by kind of goal, the stories that are almost done and a bar for every
// started story. The page scrolls as one; the story bars are made as they
// scroll into view.
Item {
    id: page

    required property NavController nav
    required property NoticeQueue notices

    // The page's side margins and the room below the story bars.
    readonly property real margin: Theme.space.page
    readonly property real bottomSpace: 40
    // The gap above each titled block under the chart.
    readonly property real titleGap: 26
    readonly property real contentWidth: Math.max(0, width - 2 * margin)

    StatsModel {
        id: stats
        repo: AppScope.repo
        progress: AppScope.progress
        active: page.visible
        tilesWidth: page.contentWidth
    }

    ListView {
        id: list
        objectName: "storyList"
        x: page.margin
        width: page.contentWidth
        height: page.height
        model: stats.started
        boundsBehavior: Flickable.StopAtBounds
        activeFocusOnTab: false
        keyNavigationEnabled: false
        ScrollBar.vertical: scrollBar

        // The header grows as its figures arrive and when the tiles wrap; a
        // view at the top stays there.
        KeepAtTop { view: list }

        // The panel around the story bars, behind them.
        Panel {
            parent: list.contentItem
            z: -1
            visible: list.headerItem !== null && list.footerItem !== null
            y: list.headerItem ? list.headerItem.y + list.headerItem.height - Theme.space.inset : 0
            width: list.width
            height: list.footerItem ? list.footerItem.y + list.footerItem.height - page.bottomSpace - y : 0
        }

        header: Column {
            width: list.width // qmllint disable unqualified
            topPadding: Theme.space.lead
            bottomPadding: Theme.space.xl + Theme.space.inset

            PageHeading {
                width: parent.width
                bottomPadding: Theme.space.gutter
                caption: stats.texts.caption // qmllint disable unqualified
                title: page.nav.title(NavController.Stats) // qmllint disable unqualified
            }

            Panel {
                width: parent.width
                // Two children: the pane takes its height from the figures.
                contentHeight: summary.implicitHeight
                Row {
                    id: summary
                    spacing: 28
                    ProgressRing {
                        size: 130
                        stroke: 10
                        value: stats.ratio // qmllint disable unqualified
                        Column {
                            StyledText {
                                objectName: "percent"
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: stats.percent // qmllint disable unqualified
                                textStyle: Theme.text.titleLarge
                                color: Theme.pal.gold
                            }
                            StyledText {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: stats.texts.overall // qmllint disable unqualified
                                textStyle: Theme.text.labelSmall
                            }
                        }
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: Theme.space.s
                        StyledText {
                            text: stats.goalsText // qmllint disable unqualified
                            textStyle: Theme.text.titleLarge
                        }
                        StyledText {
                            objectName: "storiesLine"
                            text: stats.storiesText // qmllint disable unqualified
                            textStyle: Theme.text.bodyMedium
                            color: Theme.pal.inkMuted
                        }
                    }
                }
                ShareButton {
                    id: share
                    anchors.right: parent.right
                    anchors.top: parent.top
                    controller: ShareController {
                        repo: AppScope.repo
                        progress: AppScope.progress
                        notices: page.notices // qmllint disable unqualified
                    }
                    card: Component {
                        StatsShareCard {
                            overview: stats // qmllint disable unqualified
                            title: share.controller.texts.statsTitle // qmllint disable unqualified
                            programName: share.controller.texts.programName // qmllint disable unqualified
                            programLine: share.controller.texts.programLine // qmllint disable unqualified
                        }
                    }
                }
            }

            Flow {
                objectName: "tiles"
                // A little slack, so that rounding never wraps a full row.
                width: parent.width + 0.5
                topPadding: Theme.space.xxl
                bottomPadding: Theme.space.xxl
                spacing: Theme.space.xxl
                Repeater {
                    model: stats.tiles // qmllint disable unqualified
                    StatTile {
                        width: stats.tileWidth // qmllint disable unqualified
                    }
                }
            }
            ProgressChart {
                objectName: "progressChart"
                width: parent.width
            }

            Column {
                objectName: "almostDone"
                visible: chips.count > 0
                width: parent.width
                topPadding: page.titleGap // qmllint disable unqualified
                SectionTitle {
                    width: parent.width
                    caption: stats.texts.almostDoneCaption // qmllint disable unqualified
                    title: stats.texts.almostDoneTitle // qmllint disable unqualified
                }
                Flow {
                    width: parent.width
                    topPadding: Theme.space.xl
                    spacing: Theme.space.xl
                    Repeater {
                        id: chips
                        model: stats.almostDone // qmllint disable unqualified
                        Chip {}
                    }
                }
            }

            Item { width: 1; height: page.titleGap } // qmllint disable unqualified
            SectionTitle {
                width: parent.width
                caption: stats.texts.storiesCaption // qmllint disable unqualified
                title: stats.texts.storiesTitle // qmllint disable unqualified
            }
        }

        delegate: StoryBar {}

        footer: Column {
            width: list.width // qmllint disable unqualified
            bottomPadding: Theme.space.inset + page.bottomSpace // qmllint disable unqualified
            StyledText {
                objectName: "invitation"
                visible: list.count === 0 // qmllint disable unqualified
                x: Theme.space.gutter
                width: parent.width - 2 * Theme.space.gutter
                topPadding: Theme.space.section
                bottomPadding: Theme.space.section
                text: stats.texts.noneStarted // qmllint disable unqualified
                textStyle: Theme.text.bodyMedium
                color: Theme.pal.inkMuted
                wrapMode: Text.Wrap
            }
        }
    }

    ScrollBar {
        id: scrollBar
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }

    // A tile by kind of goal: icon and label, value over total, a bar.
    component StatTile: Panel {
        id: tile

        required property string label
        required property string glyph
        required property string accent
        required property string goalKind
        required property int value
        required property int total
        required property real ratio
        // The side of the kind's picture.
        readonly property real badge: 30

        insets: Theme.space.xxl

        Column {
            width: tile.availableWidth
            Row {
                width: parent.width
                spacing: Theme.space.l
                Item {
                    width: tile.badge
                    height: tile.badge
                    anchors.verticalCenter: parent.verticalCenter
                    Icon {
                        visible: tile.goalKind === ""
                        anchors.centerIn: parent
                        name: tile.glyph
                        size: 28
                        color: tile.accent !== "" ? Theme.pal[tile.accent] : Theme.pal.gold
                    }
                    Loader {
                        active: tile.goalKind !== ""
                        anchors.centerIn: parent
                        sourceComponent: GoalIcon {
                            kind: tile.goalKind // qmllint disable unqualified
                            size: tile.badge // qmllint disable unqualified
                        }
                    }
                }
                StyledText {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - tile.badge - Theme.space.l
                    text: tile.label
                    textStyle: Theme.text.titleSmall
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            Row {
                topPadding: Theme.space.xl
                bottomPadding: Theme.space.m
                StyledText {
                    id: valueText
                    text: String(tile.value)
                    textStyle: Theme.text.headlineSmall
                }
                StyledText {
                    anchors.baseline: valueText.baseline
                    text: stats.texts.outOf + tile.total // qmllint disable unqualified
                    textStyle: Theme.text.bodyMedium
                    color: Theme.pal.inkMuted
                }
            }
            ThinBar {
                width: parent.width
                height: 5
                value: tile.ratio
            }
        }
    }

    // A story that is almost done; a click opens it.
    component Chip: Focusable {
        id: chip

        required property string storyId
        required property string title
        // The accessible name, from the model.
        required label

        objectName: "chip_" + storyId
        radius: Theme.radius.m
        leftPadding: Theme.space.xl
        rightPadding: Theme.space.inset
        topPadding: Theme.space.m
        bottomPadding: Theme.space.m
        onActivate: page.nav.openStory(storyId) // qmllint disable unqualified
        background: Rectangle {
            radius: chip.radius
            color: Theme.pal.cardHi
            border.width: 1
            border.color: Theme.pal.border
        }
        Row {
            spacing: Theme.space.s
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "flag"
                size: Theme.icon.s
                color: Theme.pal.gold
            }
            StyledText {
                anchors.verticalCenter: parent.verticalCenter
                text: chip.title
                textStyle: Theme.text.labelLarge
            }
        }
        TapHandler { onTapped: chip.activate() }
    }

    // One started story: number and title, its bar, done over total.
    component StoryBar: Focusable {
        id: bar

        required property int index
        required property string storyId
        required property string title
        required property real ratio
        required property string countText
        required property bool finished
        required property string tooltip
        // The accessible name, from the model.
        required label

        // The widths of the title and of the count at the end.
        readonly property real titleWidth: 260
        readonly property real countWidth: 92

        objectName: "bar_" + storyId
        width: ListView.view.width
        height: 36
        radius: Theme.radius.row
        onActivate: page.nav.openStory(storyId) // qmllint disable unqualified
        onActiveFocusChanged: {
            if (activeFocus)
                ListView.view.positionViewAtIndex(index, ListView.Contain)
        }

        Hint {
            target: bar
            text: bar.tooltip
            shown: bar.hovered
        }

        Item {
            x: Theme.space.gutter
            width: bar.width - 2 * Theme.space.gutter
            height: bar.height

            Rectangle {
                anchors.fill: parent
                anchors.leftMargin: -Theme.space.m
                anchors.rightMargin: -Theme.space.m
                radius: Theme.radius.row
                color: Theme.pal.rose
                opacity: tap.pressed ? 0.16 : bar.hovered ? 0.07 : 0
            }
            StyledText {
                id: name
                width: bar.titleWidth
                anchors.verticalCenter: parent.verticalCenter
                text: bar.title
                textStyle: Theme.text.bodyMedium
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            ThinBar {
                x: bar.titleWidth + Theme.space.xl
                width: parent.width - bar.titleWidth - Theme.space.xl - bar.countWidth
                height: 8
                anchors.verticalCenter: parent.verticalCenter
                value: bar.ratio
            }
            StyledText {
                x: parent.width - bar.countWidth
                width: bar.countWidth
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignRight
                text: bar.countText
                textStyle: Theme.text.labelLarge
                color: bar.finished ? Theme.pal.gold : Theme.pal.inkMuted
            }
        }
        TapHandler {
            id: tap
            onTapped: bar.activate()
        }
    }
}
