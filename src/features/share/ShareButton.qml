import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Kivelle.Ui
import Kivelle.Features

// The share button: a menu that saves the card as a picture or copies it. The
// card is made when asked for and drawn off-screen: it lies in a holder of
// no size that clips it, so nothing of it shows in the window, while
// grabToImage draws the card itself, whole.
Button {
    id: root

    required property ShareController controller
    // The card to draw (a ShareCardFrame).
    property Component card

    // What to do with the picture once the card is drawn.
    property var pending: null
    readonly property alias cardItem: cardLoader.item
    readonly property real rowHeight: 48

    objectName: "shareButton"
    height: 46
    text: controller.texts.button
    icon.name: "share"
    onClicked: menu.popup(root, 0, root.height)

    // Draws the card and hands its picture to `action`.
    function render(action) {
        pending = action
        prepare()
        take()
    }

    // Makes the card, off-screen.
    function prepare() {
        cardLoader.active = true
    }

    function take() {
        const item = cardLoader.item as ShareCardFrame
        if (!item || !item.ready || !pending)
            return
        const action = pending
        pending = null
        item.grabToImage(result => {
            action(result.image)
            cardLoader.active = false
        }, root.controller.cardSize)
    }

    Menu {
        id: menu
        objectName: "shareMenu"
        // As wide as its widest row.
        width: Math.max(implicitWidth, saveItem.implicitWidth + leftPadding + rightPadding,
                        copyItem.implicitWidth + leftPadding + rightPadding)
        MenuItem {
            id: saveItem
            objectName: "shareSave"
            implicitHeight: root.rowHeight
            text: root.controller.texts.save
            icon.name: "image"
            onTriggered: {
                saveDialog.selectedFile = saveDialog.currentFolder + "/" + root.controller.suggestedName()
                saveDialog.open()
            }
        }
        MenuItem {
            id: copyItem
            objectName: "shareCopy"
            implicitHeight: root.rowHeight
            text: root.controller.texts.copy
            icon.name: "content_copy"
            onTriggered: root.render(image => root.controller.copyImage(image))
        }
    }

    FileDialog {
        id: saveDialog
        objectName: "shareDialog"
        parentWindow: root.Window.window
        title: root.controller.texts.dialogTitle
        currentFolder: root.controller.startFolder
        fileMode: FileDialog.SaveFile
        acceptLabel: root.controller.texts.saveLabel
        nameFilters: [root.controller.texts.pngFiles]
        onAccepted: {
            const file = selectedFile
            root.render(image => root.controller.saveImage(image, file))
        }
    }

    Item {
        objectName: "cardHolder"
        width: 0
        height: 0
        clip: true
        Loader {
            id: cardLoader
            active: false
            sourceComponent: root.card
            onLoaded: root.take()
        }
        Connections {
            target: cardLoader.item
            ignoreUnknownSignals: true
            function onReadyChanged() { root.take() }
        }
    }
}
