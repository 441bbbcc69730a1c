import QtQuick
import QtQuick.Controls
import Kivelle.Ui
import Kivelle.Features

// Lines marked `qmllint disable unqualified` use an id from outside their
// delegate (or other component). QML resolves it; the qmllint of Qt 6.4 looks
// up ids only inside one component and takes them for unqualified.

// The library: every story of the catalog in a grid, with the search field,
// the filters, the sort, the recently opened stories and the overall figure.
// The query, filters, sort and scroll position live in LibraryState and
// outlive the page.
Item {
    id: page

    required property NavController nav
    required property NoticeQueue notices

    readonly property real margin: Theme.space.page
    // A card of the recent strip.
    readonly property real recentWidth: 380
    // Above and below the empty view.
    readonly property real emptyPadding: 60

    function openStory(id) {
        page.nav.openStory(id)
    }

    // ---- private views ---------------------------------------------------

    // One card of the recent strip: the cover on the left, the title, bar and
    // percentage on the right.
    component RecentCard: HoverLift {
        id: recentCard

        required property string storyId
        required property string title
        required property string logo
        required property real ratio
        required property string percent

        height: 92
        radius: Theme.radius.l
        label: title

        Rectangle {
            anchors.fill: parent
            radius: Theme.radius.l
            color: Theme.pal.card
            border.width: 1
            border.color: Theme.alpha(Theme.pal.border, 0.7)
        }
        // The cover fills the card's height at the cover aspect, inside the
        // card's rounded left corners.
        Item {
            id: recentCover
            height: parent.height
            width: height * Theme.coverAspect
            layer.enabled: true
            layer.effect: RoundedMask {
                radii: Qt.vector4d(Theme.radius.l, 0, 0, Theme.radius.l)
            }
            CatalogImage {
                anchors.fill: parent
                name: recentCard.logo
                decodeWidth: 200
                fallback: Component {
                    LogoPlaceholder {
                        title: recentCard.title // qmllint disable unqualified
                    }
                }
            }
        }
        Column {
            anchors.left: recentCover.right
            anchors.leftMargin: Theme.space.inset
            anchors.right: parent.right
            anchors.rightMargin: Theme.space.inset
            anchors.verticalCenter: parent.verticalCenter
            spacing: Theme.space.m

            StyledText {
                width: parent.width
                text: recentCard.title
                textStyle: Theme.text.titleSmall
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            ThinBar {
                width: parent.width
                height: 5
                value: recentCard.ratio
            }
            StyledText {
                text: recentCard.percent
                textStyle: Theme.text.labelMedium
                color: Theme.pal.inkMuted
            }
        }
    }

    // The overall figure: percentage and goals to the left of a ring.
    component OverallChip: Row {
        id: chipRow

        property real ratio
        property string percent
        property string line

        spacing: Theme.space.xl

        Column {
            anchors.verticalCenter: parent.verticalCenter
            StyledText {
                anchors.right: parent.right
                text: chipRow.percent
                textStyle: Theme.text.headlineSmall
                color: Theme.pal.gold
            }
            StyledText {
                anchors.right: parent.right
                text: chipRow.line
                textStyle: Theme.text.bodySmall
                color: Theme.pal.inkMuted
            }
        }
        ProgressRing {
            size: 48
            stroke: 5
            value: chipRow.ratio
            Icon {
                name: "favorite"
                size: Theme.icon.m
                color: Theme.pal.rose
            }
        }
    }

    // ---- model -----------------------------------------------------------

    // It builds once, when the last of its inputs is set.
    LibraryPageModel {
        id: library
        availableWidth: Math.max(0, page.width - 2 * page.margin)
        state: LibraryState
        repo: AppScope.repo
        progress: AppScope.progress
    }

    // ---- the page: one scrolling grid whose header holds the controls --------

    GridView {
        id: grid
        objectName: "storyGrid"

        // Set once the remembered position has been restored.
        property bool restored: false
        // The card Tab reaches and arrow keys move from. The view's own
        // current item is not used: it would take the focus from the
        // search field whenever the rows change.
        property int keyIndex: 0

        function moveFocus(target) {
            if (target < 0 || target >= count)
                return
            positionViewAtIndex(target, GridView.Contain)
            const card = itemAtIndex(target)
            if (card)
                card.forceActiveFocus(Qt.TabFocusReason) // and it becomes keyIndex
            else
                keyIndex = target
        }

        anchors.fill: parent
        anchors.leftMargin: page.margin
        // Each cell carries the gutter on its right, so the last one's
        // hangs into the right margin.
        anchors.rightMargin: page.margin - Theme.space.gutter
        cellWidth: library.cellWidth
        cellHeight: library.cellHeight
        model: library.stories
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        keyNavigationEnabled: false
        highlightFollowsCurrentItem: false
        activeFocusOnTab: false
        currentIndex: -1
        onCurrentIndexChanged: if (currentIndex !== -1) currentIndex = -1
        onCountChanged: keyIndex = Math.max(0, Math.min(keyIndex, count - 1))

        onContentYChanged: if (restored) LibraryState.scrollOffset = contentY - originY
        // The controls grow and shrink (the recent strip, wrapping pills); a
        // page at its top stays there.
        KeepAtTop { view: grid }
        Component.onCompleted: {
            // Only a page that comes back moves: a move shows the scroll bar.
            forceLayout()
            if (LibraryState.scrollOffset > 0)
                contentY = originY + Math.min(LibraryState.scrollOffset, Math.max(0, contentHeight - height))
            restored = true
        }

        ScrollBar.vertical: ScrollBar {
            parent: page
            x: page.width - width
            height: page.height
        }

        header: Column {
            id: controls
            width: grid.width - Theme.space.gutter // qmllint disable unqualified
            topPadding: 28
            bottomPadding: Theme.space.xxl
            spacing: Theme.space.section

            // 1. Accent line and title; the overall figure on the right.
            Item {
                width: parent.width
                height: Math.max(titles.height, chip.height)
                PageHeading {
                    id: titles
                    anchors.bottom: parent.bottom
                    width: parent.width - chip.width - Theme.space.xxl
                    caption: library.texts.caption // qmllint disable unqualified
                    title: page.nav.title(NavController.Stories) // qmllint disable unqualified
                    titleStyle: Theme.text.headlineMedium
                }
                OverallChip {
                    id: chip
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    ratio: library.overallRatio // qmllint disable unqualified
                    percent: library.overallPercent // qmllint disable unqualified
                    line: library.overallLine // qmllint disable unqualified
                }
            }

            // 2. The search field and the sort button.
            Item {
                width: parent.width
                height: 48

                SearchField {
                    id: search
                    objectName: "search"
                    anchors.left: parent.left
                    anchors.right: sortButton.left
                    anchors.rightMargin: Theme.space.xl
                    height: parent.height
                    rightPadding: clear.visible ? clear.width + Theme.space.m + Theme.space.l : Theme.space.l
                    text: LibraryState.query
                    label: library.texts.search // qmllint disable unqualified
                    hint: library.texts.searchHint // qmllint disable unqualified
                    onTextEdited: LibraryState.query = text

                    Focusable {
                        id: clear
                        objectName: "clearSearch"
                        anchors.right: parent.right
                        anchors.rightMargin: Theme.space.m
                        anchors.verticalCenter: parent.verticalCenter
                        visible: LibraryState.query !== ""
                        width: 32
                        height: 32
                        radius: Theme.radius.l
                        label: library.texts.clear // qmllint disable unqualified
                        onActivate: LibraryState.query = ""
                        Icon {
                            anchors.centerIn: parent
                            name: "close"
                            size: Theme.icon.m
                            color: clear.hovered ? Theme.pal.ink : Theme.pal.inkMuted
                        }
                        TapHandler { onTapped: clear.activate() }
                        Hint {
                            target: clear
                            text: library.texts.clear // qmllint disable unqualified
                            shown: clear.hovered
                        }
                    }
                }

                SelectSurface {
                    id: sortButton
                    objectName: "sortButton"
                    anchors.right: parent.right
                    height: parent.height
                    radius: Theme.looks.fieldRadius
                    leftPadding: Theme.space.inset
                    rightPadding: Theme.space.xxl
                    label: library.texts.sort + ": " + library.sortLabel // qmllint disable unqualified
                    tooltip: library.texts.sort // qmllint disable unqualified
                    onTap: sortMenu.open()
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: Theme.space.m
                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "swap_vert"
                            size: Theme.icon.l
                            color: sortButton.contentColor
                        }
                        StyledText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: library.sortLabel // qmllint disable unqualified
                            textStyle: Theme.withSize(Theme.text.labelLarge, 13)
                            color: sortButton.contentColor
                        }
                    }

                    Popup {
                        id: sortMenu
                        objectName: "sortMenu"
                        parent: sortButton // not its content, which is inset
                        y: sortButton.height + Theme.space.s
                        x: sortButton.width - width
                        padding: Theme.space.s
                        focus: true
                        // Each opening focuses the current sort; opened from
                        // the keyboard, it shows its focus ring, as the
                        // button did, and closing gives the focus back to
                        // the button.
                        property bool fromKeyboard: false
                        function currentRow() {
                            return sortRows.itemAt(library.sortRows.findIndex(row => row.current)) // qmllint disable unqualified
                        }
                        onAboutToShow: {
                            fromKeyboard = sortButton.highlight
                            const row = currentRow()
                            if (row)
                                row.focus = true
                        }
                        onOpened: {
                            const row = currentRow()
                            if (fromKeyboard && row)
                                row.takeKeyboardFocus()
                        }
                        onClosed: {
                            if (fromKeyboard)
                                sortButton.takeKeyboardFocus()
                        }
                        background: Rectangle {
                            radius: Theme.looks.menuRadius
                            color: Theme.looks.menuBackground
                            border.width: 1
                            border.color: Theme.looks.menuBorder
                        }
                        contentItem: sortList

                        // Made with the menu rather than deferred: the menu finds
                        // its rows by id.
                        readonly property Column sortList: Column {
                            Repeater {
                                id: sortRows
                                model: library.sortRows.length // qmllint disable unqualified
                                delegate: Focusable {
                                    id: sortRow
                                    required property int index
                                    readonly property var modelData: library.sortRows[index] // qmllint disable unqualified
                                    objectName: "sort" + modelData.value
                                    width: 240
                                    height: 48
                                    radius: Theme.radius.row
                                    label: modelData.label
                                    selected: modelData.current
                                    onActivate: {
                                        LibraryState.chooseSort(modelData.value)
                                        sortMenu.close()
                                    }
                                    Keys.onUpPressed: sortRow.nextItemInFocusChain(false).forceActiveFocus(Qt.TabFocusReason)
                                    Keys.onDownPressed: sortRow.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                                    background: Rectangle {
                                        radius: Theme.radius.row
                                        color: Theme.pal.roseSoft
                                        opacity: sortRow.hovered ? 1 : 0
                                    }
                                    Row {
                                        anchors.verticalCenter: parent.verticalCenter
                                        leftPadding: Theme.space.l
                                        spacing: Theme.space.l
                                        Icon {
                                            anchors.verticalCenter: parent.verticalCenter
                                            width: Theme.icon.xl
                                            name: sortRow.modelData.current ? "check" : ""
                                            size: Theme.icon.l
                                            color: Theme.pal.rose
                                        }
                                        StyledText {
                                            anchors.verticalCenter: parent.verticalCenter
                                            text: sortRow.modelData.label
                                            textStyle: Theme.looks.menuText
                                        }
                                    }
                                    TapHandler { onTapped: sortRow.activate() }
                                }
                            }
                        }
                    }
                }
            }

            // 3. The status pills, a divider, the release pills.
            Flow {
                width: parent.width
                spacing: Theme.space.m

                // The pills stay while their rows change, so that one
                // keeps the focus when it is chosen.
                Repeater {
                    model: library.mineRows.length // qmllint disable unqualified
                    delegate: Pill {
                        required property int index
                        readonly property var row: library.mineRows[index] // qmllint disable unqualified
                        objectName: "mine" + row.value
                        text: row.label
                        icon: row.icon
                        count: row.count
                        selected: row.selected
                        onTap: LibraryState.chooseMine(row.value)
                    }
                }
                Item {
                    width: 1
                    height: releasePillHeight.height
                    Rectangle {
                        anchors.centerIn: parent
                        width: 1
                        height: 26
                        color: Theme.pal.border
                    }
                }
                Repeater {
                    model: library.releaseRows.length // qmllint disable unqualified
                    delegate: Pill {
                        required property int index
                        readonly property var row: library.releaseRows[index] // qmllint disable unqualified
                        objectName: "release" + row.value
                        text: row.label
                        selected: row.selected
                        onTap: LibraryState.chooseRelease(row.value)
                    }
                }
                // Sizes the divider's cell like a pill.
                Pill {
                    id: releasePillHeight
                    visible: false
                    text: library.texts.recentAll // qmllint disable unqualified
                }
            }

            // 4. The recently opened stories, while no filter is active.
            Column {
                width: parent.width
                visible: library.showRecent // qmllint disable unqualified
                spacing: Theme.space.xl
                StyledText {
                    text: library.texts.recentTitle // qmllint disable unqualified
                    textStyle: Theme.text.titleMedium
                }
                ListView {
                    id: recentStrip
                    objectName: "recentStrip"
                    width: parent.width
                    height: 112
                    orientation: ListView.Horizontal
                    spacing: Theme.space.inset
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    // Six cards at most, all of them made, so that Tab
                    // reaches each one (the shell scrolls it into view).
                    cacheBuffer: count * (page.recentWidth + spacing) // qmllint disable unqualified
                    model: library.showRecent ? library.recent : null // qmllint disable unqualified
                    delegate: RecentCard {
                        width: page.recentWidth // qmllint disable unqualified
                        onTap: page.openStory(storyId) // qmllint disable unqualified
                        Keys.onTabPressed: recentStrip.tabFrom(index, 1) // qmllint disable unqualified
                        Keys.onBacktabPressed: recentStrip.tabFrom(index, -1) // qmllint disable unqualified
                        required property int index
                    }
                    ScrollBar.horizontal: ScrollBar {}

                    // Tab goes through the cards in the strip's order. Left to
                    // itself it would follow the order the cards were made in,
                    // which depends on when the list grew and what was in view.
                    function tabFrom(index: int, step: int) {
                        const next = itemAtIndex(index + step);
                        if (next) {
                            next.forceActiveFocus(Qt.TabFocusReason);
                            return;
                        }
                        // Past either end: on to the first control outside the strip.
                        let item = itemAtIndex(index);
                        for (let i = 0; i < 100 && item && item.parent === contentItem; ++i)
                            item = item.nextItemInFocusChain(step > 0);
                        if (item)
                            item.forceActiveFocus(step > 0 ? Qt.TabFocusReason : Qt.BacktabFocusReason);
                    }
                }
            }

            // 5. The count line.
            StyledText {
                objectName: "countLine"
                text: library.countLine // qmllint disable unqualified
                textStyle: Theme.text.labelLarge
                color: Theme.pal.inkMuted
            }
        }

        delegate: StoryCard {
            width: library.tileWidth // qmllint disable unqualified
            height: library.tileHeight // qmllint disable unqualified
            ongoingText: library.texts.ongoing // qmllint disable unqualified
            activeFocusOnTab: index === grid.keyIndex // qmllint disable unqualified
            onTap: page.openStory(storyId) // qmllint disable unqualified
            Keys.onLeftPressed: grid.moveFocus(index - 1) // qmllint disable unqualified
            Keys.onRightPressed: grid.moveFocus(index + 1) // qmllint disable unqualified
            Keys.onUpPressed: grid.moveFocus(index - library.columns) // qmllint disable unqualified
            Keys.onDownPressed: grid.moveFocus(index + library.columns) // qmllint disable unqualified
            onActiveFocusChanged: {
                if (activeFocus) {
                    grid.keyIndex = index // qmllint disable unqualified
                    grid.positionViewAtIndex(index, GridView.Contain)
                }
            }
            required property int index
        }

        // The empty view, or the space under the last row.
        footer: Item {
            width: grid.width - Theme.space.gutter // qmllint disable unqualified
            height: library.empty ? empty.height : Theme.space.gutter // qmllint disable unqualified
            // When nothing matches: a picture, two lines and the reset button.
            EmptyState {
                id: empty
                visible: library.empty // qmllint disable unqualified
                anchors.horizontalCenter: parent.horizontalCenter
                topPadding: page.emptyPadding // qmllint disable unqualified
                bottomPadding: page.emptyPadding // qmllint disable unqualified
                spacing: Theme.space.l
                icon: "travel_explore"
                title: library.texts.nothingFound // qmllint disable unqualified
                line: library.texts.tryAnother // qmllint disable unqualified
                actionText: library.texts.resetFilters // qmllint disable unqualified
                actionName: "resetFilters"
                onAction: LibraryState.resetFilters()
            }
        }
    }
}
