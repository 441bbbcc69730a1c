import QtQuick
import QtQuick.Controls
import Kivelle.Ui
import Kivelle.Features

// A story's page: its header, goals, romance lines and playthroughs, where
// the user records progress. The page state belongs to one story; the focus
// id is brought into view and framed once, when the page is made.
Item {
    id: page

    required property NavController nav
    required property NoticeQueue notices
    required property string storyId
    // The goal or romance line to bring into view, or empty.
    property string focusId
    // The tile framed in gold for a moment after the page opened.
    property string highlightedId
    property bool firstFrameDone: false
    // The room left and right of the header's content and of the panels.
    readonly property real margin: Theme.space.page
    readonly property alias model: pageModel

    // After the first frame: the last-opened time, the debug scroll and the focus.
    function firstFrame() {
        if (firstFrameDone)
            return
        firstFrameDone = true
        pageModel.touch()
        if (!pageModel.found)
            return
        const debug = pageModel.debugScroll()
        if (debug !== undefined)
            scroller.contentY = pageModel.clampScroll(debug, scroller.contentHeight, scroller.height)
        if (focusId === "")
            return
        const panel = pageModel.focusAnchor(focusId) === "romance" && romancePanel.visible ? romancePanel : goalsPanel
        scrollTo.to = pageModel.focusScroll(panels.y + panel.y, scroller.contentHeight, scroller.height)
        scrollTo.start()
        highlightedId = focusId
        highlightTimer.start()
    }

    Connections {
        target: page.Window.window
        enabled: !page.firstFrameDone
        function onFrameSwapped() {
            page.firstFrame()
        }
    }
    Timer {
        id: highlightTimer
        interval: pageModel.highlightMs
        onTriggered: page.highlightedId = ""
    }
    NumberAnimation {
        id: scrollTo
        target: scroller
        property: "contentY"
        duration: Motion.motion(400)
        easing.type: Easing.OutCubic
    }

    // A story the catalog does not have.
    EmptyState {
        objectName: "missingStory"
        visible: !pageModel.found
        anchors.centerIn: parent
        spacing: Theme.space.xxl
        title: pageModel.texts.missing
        actionText: pageModel.texts.toStories
        actionName: "toStories"
        onAction: page.nav.back()
    }

    Flickable {
        id: scroller
        objectName: "storyScroll"
        anchors.fill: parent
        visible: pageModel.found
        contentWidth: width
        contentHeight: column.height + 48
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            width: scroller.width

            Hero {
                width: parent.width
                margin: page.margin
                pageModel: pageModel
                notices: page.notices
                nav: page.nav
            }
            Column {
                id: panels
                x: page.margin
                width: parent.width - 2 * page.margin
                topPadding: Theme.space.xxxl
                spacing: Theme.space.gutter

                GoalsPanel {
                    id: goalsPanel
                    objectName: "goalsPanel"
                    width: parent.width
                    pageModel: pageModel
                    highlightedId: page.highlightedId
                    onSlotMenuRequested: (goalId, at) => slotMenu.openFor(goalId, at, page)
                }
                RomancePanel {
                    id: romancePanel
                    objectName: "romancePanel"
                    visible: pageModel.panels.hasRomance === true
                    width: parent.width
                    pageModel: pageModel
                    highlightedId: page.highlightedId
                }
                SlotsPanel {
                    objectName: "slotsPanel"
                    width: parent.width
                    pageModel: pageModel
                    notices: page.notices
                }
            }
        }
    }

    SlotMenu {
        id: slotMenu
        pageModel: pageModel
    }

    // Made last, so that it is destroyed after the views bound to it.
    StoryPageModel {
        id: pageModel
        repo: AppScope.repo
        progress: AppScope.progress
        storyId: page.storyId
    }
}
