import QtQuick
import Qt5Compat.GraphicalEffects as Effects
import Kivelle.Ui

// Lines marked `qmllint disable unqualified` use an id from outside their
// delegate (or other component). QML resolves it; the qmllint of Qt 6.4 looks
// up ids only inside one component and takes them for unqualified.

// One story of the library grid: the cover with its number, release and
// favourite marks, the title, the subtitle, the progress bar and its figure.
// Rises under the pointer; a click, Enter or Space opens the story.
HoverLift {
    id: card

    required property string storyId
    required property string numberTag
    required property string title
    required property string logo
    required property bool ongoing
    required property bool favorite
    required property string subtitle
    required property real ratio
    required property string figure
    required property bool finished
    // The tag on the cover of a story still coming out.
    property string ongoingText

    // A small rounded label on the cover: white text on the tint, or on
    // translucent black without one.
    component CoverTag: Rectangle {
        property alias text: tagText.text
        property color tint: "transparent"

        width: tagText.implicitWidth + Theme.space.m * 2
        height: tagText.implicitHeight + 6
        radius: Theme.radius.xl
        color: tint.a > 0 ? Theme.alpha(tint, 0.9) : Theme.alpha("black", 0.55)

        StyledText {
            id: tagText
            anchors.centerIn: parent
            textStyle: Theme.text.labelSmall
            color: "white"
        }
    }

    radius: Theme.radius.card
    label: title

    Rectangle {
        anchors.fill: parent
        radius: Theme.radius.card
        color: Theme.pal.card
        border.width: 1
        border.color: Theme.alpha(Theme.pal.border, 0.7)
    }

    Item {
        id: cover
        objectName: "cover"
        width: parent.width
        height: width / Theme.coverAspect
        // The card's rounded top corners.
        layer.enabled: true
        layer.effect: RoundedMask {
            radii: Qt.vector4d(Theme.radius.card, Theme.radius.card, 0, 0)
        }

        CatalogImage {
            anchors.fill: parent
            name: card.logo
            decodeWidth: 360
            fallback: Component {
                LogoPlaceholder {
                    title: card.title // qmllint disable unqualified
                }
            }
        }

        CoverTag {
            x: Theme.space.l
            y: Theme.space.l
            text: card.numberTag
        }
        CoverTag {
            anchors.right: parent.right
            anchors.rightMargin: Theme.space.l
            y: Theme.space.l
            visible: card.ongoing
            text: card.ongoingText
            tint: Theme.pal.rose
        }
        Icon {
            anchors.right: parent.right
            anchors.rightMargin: Theme.space.l
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Theme.space.m
            visible: card.favorite
            name: "favorite"
            size: Theme.icon.l
            color: Theme.pal.rose
            layer.enabled: visible
            layer.effect: Effects.DropShadow {
                cached: true
                radius: 6
                samples: 13
                color: Theme.alpha("black", 0.5)
                transparentBorder: true
            }
        }
    }

    Column {
        anchors.top: cover.bottom
        anchors.topMargin: Theme.space.xl
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: Theme.space.inset
        anchors.rightMargin: Theme.space.inset
        spacing: Theme.space.xxs

        StyledText {
            width: parent.width
            text: card.title
            textStyle: Theme.text.titleMedium
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        StyledText {
            width: parent.width
            text: card.subtitle
            textStyle: Theme.text.bodySmall
            color: Theme.pal.inkMuted
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    Row {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: Theme.space.inset
        anchors.rightMargin: Theme.space.inset
        anchors.bottomMargin: Theme.space.inset
        spacing: Theme.space.l

        ThinBar {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - parent.spacing - figureText.width
            height: 6
            value: card.ratio
        }
        StyledText {
            id: figureText
            objectName: "figure"
            text: card.figure
            textStyle: Theme.text.labelMedium
            color: card.finished ? Theme.pal.gold : Theme.pal.inkMuted
        }
    }
}
