import QtQuick
import QtQuick.Templates as T
import Kivelle.Ui

// A card surface with rounded corners and a border; children inside `insets`.
T.Pane {
    property real insets: Theme.space.gutter

    padding: insets
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, contentHeight + topPadding + bottomPadding)
    background: Rectangle {
        color: Theme.pal.card
        radius: Theme.radius.xl
        border.width: 1
        border.color: Theme.alpha(Theme.pal.border, 0.8)
    }
}
