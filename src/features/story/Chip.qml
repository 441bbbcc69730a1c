import QtQuick
import Kivelle.Ui
import Kivelle.Features

// A header chip: plain, or tinted with `tone` ("rose" or "gold").
Rectangle {
    id: chip

    property string text
    property string tone
    readonly property bool tinted: tone !== ""
    readonly property color toneColor: tone === "gold" ? Theme.pal.gold : Theme.pal.rose

    implicitWidth: label.implicitWidth + 2 * Theme.space.xl
    implicitHeight: label.implicitHeight + 10
    radius: Theme.radius.xl
    color: tinted ? Theme.alpha(toneColor, 0.18) : Theme.alpha(Theme.pal.cardHi, 0.85)
    border.width: 1
    border.color: tinted ? toneColor : Theme.pal.border

    StyledText {
        id: label
        anchors.centerIn: parent
        text: chip.text
        textStyle: Theme.text.labelMedium
        color: chip.tinted ? chip.toneColor : Theme.pal.ink
    }
}
