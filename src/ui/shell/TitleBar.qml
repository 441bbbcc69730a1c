import QtQuick
import Kivelle.Ui
import Kivelle.Shell

// The window's own title bar: a drag area with the product name, then the
// minimise, maximise and close buttons. What the buttons ask of the window
// goes out as signals.
Item {
    id: bar

    readonly property Window window: Window.window as Window
    readonly property bool maximized: window && window.visibility === Window.Maximized
    property shellTexts texts

    signal minimizeRequested
    signal maximizeToggleRequested
    signal closeRequested

    height: 38

    Item {
        id: dragArea
        anchors.left: parent.left
        anchors.right: buttons.left
        height: parent.height

        DragHandler {
            target: null
            grabPermissions: PointerHandler.CanTakeOverFromAnything
            onActiveChanged: if (active) bar.window.startSystemMove()
        }
        TapHandler {
            onDoubleTapped: bar.maximizeToggleRequested()
        }

        // The name painted with the rose-to-gold gradient over its own box.
        GradientText {
            id: product
            x: Theme.space.section
            anchors.verticalCenter: parent.verticalCenter
            width: implicitWidth
            height: implicitHeight
            text: "Kivelle"
            font.family: "Marck"
            font.pixelSize: 22
            from: Theme.pal.rose
            to: Theme.pal.gold
        }

        StyledText {
            anchors.left: product.right
            anchors.leftMargin: Theme.space.l
            anchors.verticalCenter: product.verticalCenter
            text: bar.texts.tagline
            textStyle: Theme.text.labelSmall
        }
    }

    Row {
        id: buttons
        anchors.right: parent.right
        height: parent.height

        WinButton {
            label: bar.texts.minimize
            icon: "remove"
            onTapped: bar.minimizeRequested()
        }
        WinButton {
            label: bar.texts.maximize
            icon: bar.maximized ? "filter_none" : "crop_square"
            onTapped: bar.maximizeToggleRequested()
        }
        WinButton {
            label: bar.texts.close
            icon: "close"
            danger: true
            onTapped: bar.closeRequested()
        }
    }
}
