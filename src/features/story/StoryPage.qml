import QtQuick
import Kivelle.Ui

// A story's page.
Item {
    id: page

    required property NavController nav
    required property NoticeQueue notices
    required property string storyId
    // The goal or romance line to bring into view, or empty.
    property string focusId

    StyledText {
        x: 32
        y: 28
        text: "История " + page.storyId
        textStyle: Theme.text.headlineMedium
    }
}
