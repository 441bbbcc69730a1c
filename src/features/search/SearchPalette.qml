import QtQuick
import QtQuick.Controls
import Kivelle.Ui
import Kivelle.Features

// Lines marked `qmllint disable unqualified` use an id from outside their
// delegate (or other component). QML resolves it; the qmllint of Qt 6.4 looks
// up ids only inside one component and takes them for unqualified.

// The search palette: a floating panel over the dimmed window. The hits
// follow every keystroke, the arrows move the selection, Enter opens it.
Popup {
    id: popup

    property NavController nav
    // The panel grows with its hits up to this height.
    readonly property real maxHeight: 520

    objectName: "searchPalette"
    function openPalette() {
        if (!opened)
            open()
    }

    parent: Overlay.overlay
    modal: true
    focus: true
    dim: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 0
    width: 640
    height: Math.min(maxHeight, panel.implicitHeight)
    x: Math.round((parent.width - width) / 2)
    // -0.55 in alignment coordinates: above the middle.
    y: Math.round((parent.height - height) * (1 - 0.55) / 2)

    // The dark layer fades in while the panel scales.
    Overlay.modal: Rectangle {
        objectName: "paletteDim"
        color: Theme.alpha(Theme.pal.black, 0.5)
        Behavior on opacity { NumberAnimation { duration: Motion.motion(180) } }
    }

    enter: Transition {
        ParallelAnimation {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Motion.motion(180) }
            NumberAnimation { property: "scale"; from: 0.97; to: 1; duration: Motion.motion(180) }
        }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; to: 0; duration: Motion.motion(120) }
    }

    // Every opening starts empty, with the field focused from its first
    // frame: keys typed while the panel still scales in land in the field.
    onAboutToShow: {
        field.text = ""
        hitModel.start()
        panel.pointerAt = undefined
        field.forceActiveFocus()
    }

    function openHit(row) {
        close()
        hitModel.open(row, nav)
    }

    SearchPaletteModel {
        id: hitModel
        objectName: "paletteHits"
        repo: AppScope.repo
    }

    background: backdrop
    contentItem: panel

    // Both are made with the palette rather than deferred: their parts refer
    // to each other by id.
    readonly property Item backdrop: Item {
        SoftGlow {
            anchors.fill: frame
            anchors.topMargin: Theme.space.xxl
            anchors.bottomMargin: -Theme.space.xxl
            blur: 40
            radius: frame.radius
            color: Theme.alpha(Theme.pal.black, 0.45)
        }
        Rectangle {
            id: frame
            anchors.fill: parent
            radius: Theme.radius.dialog
            color: Theme.pal.card
            border.color: Theme.pal.border
            border.width: 1
        }
    }

    readonly property Item panelItem: Item {
        id: panel
        implicitHeight: field.height + below.height + Theme.space.inset * 3
        clip: true

        // Where the pointer was last seen over the panel, in the window.
        // Rows that appear or scroll under a resting pointer report it again
        // at the same place: only a pointer that moves selects the row under
        // it.
        property var pointerAt
        HoverHandler {
            onPointChanged: {
                const at = point.scenePosition
                const seen = panel.pointerAt
                if (!hovered || (seen !== undefined && seen.x === at.x && seen.y === at.y))
                    return
                panel.pointerAt = at
                if (seen === undefined || !list.visible)
                    return
                const p = list.mapFromItem(null, at.x, at.y)
                if (p.x < 0 || p.y < 0 || p.x >= list.width || p.y >= list.height)
                    return
                const row = list.indexAt(p.x + list.contentX, p.y + list.contentY)
                if (row >= 0)
                    hitModel.selected = row
            }
        }

        SearchField {
            id: field
            objectName: "paletteField"
            // The palette's focus goes to the field as soon as it shows.
            focus: true
            x: Theme.space.inset
            y: Theme.space.inset
            width: parent.width - Theme.space.inset * 2
            rightPadding: 48
            topPadding: Theme.space.xl
            bottomPadding: Theme.space.xl
            textStyle: Theme.text.titleMedium
            iconColor: Theme.pal.rose
            label: hitModel.texts.field
            hint: hitModel.texts.fieldHint
            onTextEdited: {
                hitModel.query = text
                list.contentY = 0
            }
            Keys.onDownPressed: list.contentY = hitModel.move(1, list.contentY, list.height)
            Keys.onUpPressed: list.contentY = hitModel.move(-1, list.contentY, list.height)
            Keys.onReturnPressed: if (hitModel.count > 0) popup.openHit(hitModel.selected)
            Keys.onEnterPressed: if (hitModel.count > 0) popup.openHit(hitModel.selected)
            Keys.onEscapePressed: popup.close()

            StyledText {
                anchors.right: parent.right
                anchors.rightMargin: Theme.space.inset
                anchors.verticalCenter: parent.verticalCenter
                text: hitModel.texts.closeKey
                textStyle: Theme.text.labelSmall
            }
        }

        Item {
            id: below
            x: Theme.space.inset
            y: field.y + field.height + Theme.space.inset
            width: parent.width - Theme.space.inset * 2
            height: field.text === "" ? emptyHint.implicitHeight
                  : hitModel.count === 0 ? nothing.implicitHeight
                  : Math.min(list.contentHeight, popup.maxHeight - y - Theme.space.inset)

            StyledText {
                id: emptyHint
                visible: field.text === ""
                width: parent.width
                wrapMode: Text.Wrap
                text: hitModel.texts.help
                textStyle: Theme.text.bodySmall
            }
            StyledText {
                id: nothing
                visible: field.text !== "" && hitModel.count === 0
                text: hitModel.texts.nothingFound
                textStyle: Theme.text.bodyMedium
                color: Theme.pal.inkMuted
            }
            ListView {
                id: list
                objectName: "paletteList"
                anchors.fill: parent
                visible: field.text !== "" && hitModel.count > 0
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: hitModel
                delegate: SearchRow {
                    width: list.width // qmllint disable unqualified
                    height: hitModel.rowHeight // qmllint disable unqualified
                    selected: index === hitModel.selected // qmllint disable unqualified
                    onClicked: popup.openHit(index) // qmllint disable unqualified
                }
                ScrollBar.vertical: ScrollBar {}
            }
        }
    }
}
