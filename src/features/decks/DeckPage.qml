import QtQuick
import Kivelle.Ui

// One deck's cards.
Item {
    id: page

    required property NavController nav
    required property NoticeQueue notices
    required property string deckId

    StyledText {
        x: 32
        y: 28
        text: "Колода " + page.deckId
        textStyle: Theme.text.headlineMedium
    }
}
