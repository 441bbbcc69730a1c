import QtQuick
import QtQuick.Controls
import Kivelle.Ui
import Kivelle.Features

// Lines marked `qmllint disable unqualified` use an id from outside their
// delegate (or other component). QML resolves it; the qmllint of Qt 6.4 looks
// up ids only inside one component and takes them for unqualified.

// One deck: its facts, its figures and all of its cards, each ticked off by a
// click; the whole deck can be marked or cleared at once.
Item {
    id: page

    required property NavController nav
    required property NoticeQueue notices
    required property string deckId

    // The body's left margin, and the room below it.
    readonly property real bodyX: 28
    readonly property real bottomSpace: 40

    DeckDetailModel {
        id: detail
        repo: AppScope.repo
        progress: AppScope.progress
        notices: page.notices
        deckId: page.deckId
    }

    EmptyState {
        objectName: "missingDeck"
        visible: !detail.found
        anchors.centerIn: parent
        spacing: Theme.space.xl
        title: detail.texts.missing
        actionText: detail.texts.allDecks
        onAction: page.nav.back()
    }

    Flickable {
        id: flick
        visible: detail.found
        anchors.fill: parent
        contentWidth: width
        contentHeight: body.y + body.height + page.bottomSpace
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: body
            x: page.bodyX
            y: Theme.space.xxl
            width: flick.width - page.bodyX - 32

            TextAction {
                objectName: "backButton"
                label: detail.texts.allDecks
                icon: "arrow_back"
                color: Theme.pal.inkMuted
                onActivate: page.nav.back()
            }

            Item { width: 1; height: Theme.space.m }

            Item {
                width: parent.width
                height: Math.max(facts.height, ring.height)
                Column {
                    id: facts
                    anchors.bottom: parent.bottom
                    width: parent.width - ring.width - Theme.space.xxl
                    PageHeading {
                        width: parent.width
                        caption: detail.kindText
                        title: detail.title
                        titleName: "deckTitle"
                    }
                    Flow {
                        width: parent.width
                        topPadding: Theme.space.s
                        spacing: Theme.space.inset
                        StyledText {
                            visible: text !== ""
                            text: detail.priceText
                            textStyle: Theme.text.bodyMedium
                        }
                        StyledText {
                            visible: text !== ""
                            text: detail.fortuneText
                            textStyle: Theme.text.bodyMedium
                        }
                    }
                    StyledText {
                        visible: detail.saleText !== ""
                        width: parent.width
                        topPadding: Theme.space.xs
                        text: detail.saleText
                        textStyle: Theme.text.bodySmall
                        wrapMode: Text.Wrap
                    }
                }
                ProgressRing {
                    id: ring
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    size: 96
                    stroke: 8
                    value: detail.ratio
                    StyledText {
                        objectName: "deckCount"
                        text: detail.countText
                        textStyle: Theme.text.titleLarge
                        color: Theme.pal.gold
                    }
                }
            }

            Item { width: 1; height: Theme.space.xxl }

            Row {
                spacing: Theme.space.xxl
                Button {
                    objectName: "wholeDeck"
                    text: detail.wholeDeckText
                    icon.name: detail.wholeDeckIcon
                    onClicked: detail.markWholeDeck()
                }
                StyledText {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !detail.complete
                    text: detail.leftText
                    textStyle: Theme.text.bodyMedium
                }
            }

            Flow {
                objectName: "cards"
                width: parent.width
                topPadding: Theme.space.lead
                spacing: Theme.space.section
                Repeater {
                    model: detail.cards
                    CardTile {}
                }
            }
        }
    }

    // One card of the deck: its picture on a goal tile, its number and cost.
    component CardTile: Column {
        id: tile

        required property int index
        required property string cardId
        required property string image
        required property bool owned
        required property string label
        required property string caption
        required property string accessibleName

        objectName: "card_" + cardId
        width: 150
        spacing: Theme.space.s

        GoalTile {
            size: tile.width
            glow: Theme.pal.rose
            marked: tile.owned
            label: tile.label
            Accessible.name: tile.accessibleName
            onTap: detail.toggle(tile.index) // qmllint disable unqualified

            Item {
                anchors.fill: parent
                Rectangle {
                    id: face
                    anchors.centerIn: parent
                    width: 112
                    height: width / detail.cardAspect // qmllint disable unqualified
                    radius: Theme.radius.row
                    color: Theme.pal.cardHi
                    CatalogImage {
                        id: picture
                        anchors.fill: parent
                        visible: tile.image !== ""
                        name: tile.image
                        decodeWidth: face.width
                        layer.enabled: visible
                        layer.effect: RoundedMask {
                            radii: Qt.vector4d(face.radius, face.radius, face.radius, face.radius) // qmllint disable unqualified
                        }
                    }
                }
            }
        }
        StyledText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: tile.caption
            textStyle: Theme.text.labelMedium
            color: tile.owned ? Theme.pal.ink : Theme.pal.inkMuted
            wrapMode: Text.Wrap
        }
    }
}
