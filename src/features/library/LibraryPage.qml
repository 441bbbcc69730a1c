import QtQuick
import Kivelle.Ui

// The library: every story of the catalog.
Item {
    id: page

    required property NavController nav
    required property NoticeQueue notices

    StyledText {
        x: 32
        y: 28
        text: page.nav.title(NavController.Stories)
        textStyle: Theme.text.headlineMedium
    }
}
