import QtQuick
import QtQuick.Controls
import Kivelle.Ui
import Kivelle.Features

// Lines marked `qmllint disable unqualified` use an id from outside their
// delegate (or other component). QML resolves it; the qmllint of Qt 6.4 looks
// up ids only inside one component and takes them for unqualified.

// The card decks of the catalog: the totals, the remembered filters and a
// grid of deck cards, made as they scroll into view. The whole page scrolls
// as one.
Item {
    id: page

    required property NavController nav
    required property NoticeQueue notices

    // The page's side margins, and the room above and below the empty state.
    readonly property real margin: Theme.space.page
    readonly property real emptyPadding: 40

    DecksModel {
        id: decks
        repo: AppScope.repo
        progress: AppScope.progress
        filters: DecksState
        active: page.visible
        gridWidth: Math.max(0, page.width - 2 * page.margin)
    }

    GridView {
        id: grid
        objectName: "deckGrid"
        x: page.margin
        // Every cell carries the gap after it; the last column's lies beyond
        // the content's right edge.
        width: decks.columns * cellWidth + 0.5
        height: page.height
        cellWidth: decks.tileWidth + decks.gap
        cellHeight: decks.tileHeight + decks.gap
        model: decks.decks
        boundsBehavior: Flickable.StopAtBounds
        activeFocusOnTab: false
        keyNavigationEnabled: false
        ScrollBar.vertical: scrollBar
        // The header settles after the first layout; the page opens at its top.
        KeepAtTop { view: grid }

        header: Column {
            width: decks.gridWidth // qmllint disable unqualified
            topPadding: Theme.space.lead
            bottomPadding: Theme.space.gutter

            Item {
                width: parent.width
                height: Math.max(titles.height, totals.height)
                PageHeading {
                    id: titles
                    anchors.bottom: parent.bottom
                    width: parent.width - totals.width - Theme.space.xxl
                    caption: decks.texts.caption // qmllint disable unqualified
                    title: decks.texts.title // qmllint disable unqualified
                }
                Column {
                    id: totals
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    StyledText {
                        objectName: "cardsTotal"
                        anchors.right: parent.right
                        text: decks.cardsText // qmllint disable unqualified
                        textStyle: Theme.text.titleLarge
                        color: Theme.pal.gold
                    }
                    StyledText {
                        objectName: "decksTotal"
                        anchors.right: parent.right
                        text: decks.decksText // qmllint disable unqualified
                        textStyle: Theme.text.bodySmall
                    }
                }
            }
            Flow {
                width: parent.width
                topPadding: Theme.space.xxl + Theme.space.section
                spacing: Theme.space.m
                Repeater {
                    model: DecksState.kindPills
                    Pill {
                        required property var modelData
                        objectName: "kindPill" + modelData.value
                        text: modelData.text
                        selected: DecksState.kind === modelData.value
                        onTap: DecksState.pickKind(modelData.value)
                    }
                }
                Item {
                    width: 13
                    height: 36
                    Rectangle {
                        anchors.centerIn: parent
                        width: 1
                        height: 26
                        color: Theme.pal.border
                    }
                }
                Repeater {
                    model: DecksState.ownPills
                    Pill {
                        required property var modelData
                        objectName: "ownPill" + modelData.value
                        text: modelData.text
                        selected: DecksState.own === modelData.value
                        onTap: DecksState.pickOwn(modelData.value)
                    }
                }
            }
        }

        footer: Item {
            width: decks.gridWidth // qmllint disable unqualified
            // The last row's gap and 20 more make the 40 below the grid.
            height: decks.decks.count > 0 ? Theme.space.gutter : emptyView.height // qmllint disable unqualified
            EmptyState {
                id: emptyView
                objectName: "emptyFilter"
                visible: decks.decks.count === 0 // qmllint disable unqualified
                width: parent.width
                maxTextWidth: width
                topPadding: page.emptyPadding // qmllint disable unqualified
                bottomPadding: page.emptyPadding // qmllint disable unqualified
                spacing: Theme.space.xl
                title: decks.texts.noneFiltered // qmllint disable unqualified
                actionText: decks.texts.resetFilters // qmllint disable unqualified
                actionName: "resetFilters"
                onAction: DecksState.reset()
            }
        }

        delegate: DeckCard {
            width: decks.tileWidth // qmllint disable unqualified
            height: decks.tileHeight // qmllint disable unqualified
        }
    }

    ScrollBar {
        id: scrollBar
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }

    // One deck of the grid; a click opens it.
    component DeckCard: HoverLift {
        id: card

        required property int index
        required property string deckId
        required property string title
        required property string kindLine
        required property bool complete
        required property real ratio
        required property string countText
        required property string leftText
        required property var fan

        // The accessible name, from the model.
        required label

        objectName: "deck_" + deckId
        radius: Theme.radius.card
        onTap: page.nav.openDeck(deckId) // qmllint disable unqualified
        onActiveFocusChanged: {
            if (activeFocus)
                grid.positionViewAtIndex(index, GridView.Contain) // qmllint disable unqualified
        }

        Rectangle {
            anchors.fill: parent
            radius: card.radius
            color: Theme.pal.card
            border.width: 1
            border.color: card.complete ? Theme.pal.gold : Theme.alpha(Theme.pal.border, 0.7)

            Item {
                id: inner
                anchors.fill: parent
                anchors.margins: Theme.space.inset

                Item {
                    id: preview
                    objectName: "fan"
                    width: inner.width
                    anchors.top: parent.top
                    anchors.bottom: info.top
                    anchors.bottomMargin: Theme.space.l

                    Item {
                        width: 190
                        height: parent.height
                        anchors.horizontalCenter: parent.horizontalCenter
                        Repeater {
                            model: card.fan
                            Item {
                                id: fanCard
                                required property var modelData
                                width: 84
                                height: width / decks.cardAspect // qmllint disable unqualified
                                x: (parent.width - width) / 2 + modelData.x
                                y: (parent.height - height) / 2 + modelData.y
                                rotation: modelData.rotation
                                SoftGlow {
                                    // the card lies on top; only the band it leaves uncovered is filled
                                    hollow: 10
                                    x: 0
                                    y: 4
                                    width: parent.width
                                    height: parent.height
                                    blur: 10
                                    radius: Theme.radius.s
                                    color: Theme.alpha(Theme.pal.black, 0.35)
                                }
                                CatalogImage {
                                    id: picture
                                    anchors.fill: parent
                                    name: fanCard.modelData.image
                                    decodeWidth: fanCard.width
                                    layer.enabled: true
                                    layer.effect: RoundedMask {
                                        radii: Qt.vector4d(Theme.radius.s, Theme.radius.s, Theme.radius.s, Theme.radius.s)
                                    }
                                }
                            }
                        }
                    }
                }

                Column {
                    id: info
                    width: inner.width
                    anchors.bottom: parent.bottom

                    Item {
                        width: parent.width
                        height: Math.max(titleText.height, rosette.size)
                        StyledText {
                            id: titleText
                            width: parent.width - (rosette.visible ? rosette.width + Theme.space.m : 0)
                            text: card.title
                            textStyle: Theme.text.titleMedium
                            elide: Text.ElideRight
                        }
                        Icon {
                            id: rosette
                            objectName: "rosette"
                            visible: card.complete
                            anchors.right: parent.right
                            anchors.verticalCenter: titleText.verticalCenter
                            name: "workspace_premium"
                            size: Theme.icon.l
                            color: Theme.pal.gold
                        }
                    }
                    StyledText {
                        width: parent.width
                        bottomPadding: Theme.space.l
                        text: card.kindLine
                        textStyle: Theme.text.bodySmall
                        elide: Text.ElideRight
                    }
                    Row {
                        width: parent.width
                        spacing: Theme.space.l
                        ThinBar {
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - count.width - parent.spacing
                            height: 6
                            value: card.ratio
                        }
                        StyledText {
                            id: count
                            anchors.verticalCenter: parent.verticalCenter
                            text: card.countText
                            textStyle: Theme.text.labelMedium
                        }
                    }
                    StyledText {
                        visible: card.leftText !== ""
                        width: parent.width
                        topPadding: Theme.space.s
                        text: card.leftText
                        textStyle: Theme.text.labelSmall
                        elide: Text.ElideRight
                    }
                }
            }
        }
    }
}
