import QtQuick
import Kivelle.Ui
import Kivelle.Features

// The favourite toggle of the story header.
Focusable {
    id: button

    property bool favorite: false
    property string tooltip

    signal tapped

    label: tooltip
    marked: favorite
    radius: Theme.looks.buttonRadius
    padding: 13
    onActivate: tapped()
    onFavoriteChanged: pop.restart()

    background: Rectangle {
        radius: Theme.looks.buttonRadius
        color: button.favorite ? Theme.pal.roseSoft : (button.hovered ? Theme.alpha(Theme.pal.rose, 0.07) : Theme.alpha(Theme.pal.roseSoft, 0))
        border.width: 1
        border.color: button.favorite ? Theme.pal.rose : Theme.pal.border
    }

    Icon {
        id: heart
        name: button.favorite ? "favorite" : "favorite_border"
        size: Theme.icon.l
        color: button.favorite ? Theme.pal.rose : Theme.pal.inkMuted
        renderType: Text.QtRendering
        NumberAnimation {
            id: pop
            target: heart
            property: "scale"
            from: 0.6
            to: 1
            duration: Motion.motion(200)
            easing.type: Easing.OutBack
        }
    }

    TapHandler {
        onTapped: button.tapped()
    }
    Hint {
        target: button
        text: button.tooltip
        shown: button.hovered
    }
}
