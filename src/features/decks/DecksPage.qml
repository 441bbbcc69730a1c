import QtQuick
import Kivelle.Ui

// The card decks of the catalog.
Item {
    id: page

    required property NavController nav
    required property NoticeQueue notices

    StyledText {
        x: 32
        y: 28
        text: page.nav.title(NavController.Decks)
        textStyle: Theme.text.headlineMedium
    }
}
