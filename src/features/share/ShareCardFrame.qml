import QtQuick
import Kivelle.Ui

// The frame of a card to share, 1200 × 630: the page's background under a
// rose-to-gold line, the program's name at the bottom left and its line at the
// bottom right; the card's content fills the rest.
Rectangle {
    id: frame

    // The content is drawn completely (pictures loaded): the card may be taken.
    property bool ready: true
    property string programName
    property string programLine
    default property alias content: body.data
    // The room left and right of the content, the name and the line.
    readonly property real margin: 56
    readonly property real contentTop: 48

    width: 1200
    height: 630
    gradient: Gradient {
        orientation: Gradient.Vertical
        GradientStop { position: 0; color: Theme.pal.bg }
        GradientStop { position: 1; color: Theme.mix(Theme.pal.bgDeep, Theme.pal.violet, Theme.dark ? 0.12 : 0.06) }
    }

    // The accent line along the top, rose to gold.
    Rectangle {
        width: frame.width
        height: 6
        gradient: RoseGold {}
    }

    Item {
        id: body
        x: frame.margin
        y: frame.contentTop
        width: frame.width - 2 * frame.margin
        height: frame.height - frame.contentTop - 96
    }

    Rectangle {
        x: frame.margin
        y: frame.height - 82
        width: frame.width - 2 * frame.margin
        height: 1
        color: Theme.alpha(Theme.pal.border, 0.9)
    }
    Text {
        objectName: "programName"
        x: frame.margin
        y: frame.height - 68
        text: frame.programName
        font: Theme.font("Marck", 40)
        color: Theme.pal.rose
        lineHeightMode: Text.FixedHeight
        lineHeight: 44
    }
    StyledText {
        anchors.right: parent.right
        anchors.rightMargin: frame.margin
        y: frame.height - 56
        text: frame.programLine
        textStyle: Theme.text.titleSmall
    }
}
