import QtQuick
import Kivelle.Ui

// The settings.
Item {
    id: page

    required property NavController nav
    required property NoticeQueue notices

    StyledText {
        x: 32
        y: 28
        text: page.nav.title(NavController.Settings)
        textStyle: Theme.text.headlineMedium
    }
}
