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
        text: "Настройки"
        textStyle: Theme.text.headlineMedium
    }
}
