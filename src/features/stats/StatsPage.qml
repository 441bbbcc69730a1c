import QtQuick
import Kivelle.Ui

// The statistics of the whole catalog.
Item {
    id: page

    required property NavController nav
    required property NoticeQueue notices

    StyledText {
        x: 32
        y: 28
        text: page.nav.title(NavController.Stats)
        textStyle: Theme.text.headlineMedium
    }
}
