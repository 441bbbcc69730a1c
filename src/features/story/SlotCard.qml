import QtQuick
import QtQuick.Controls
import Kivelle.Ui
import Kivelle.Features

// Lines marked `qmllint disable unqualified` use an id from outside their
// delegate (or other component). QML resolves it; the qmllint of Qt 6.4 looks
// up ids only inside one component and takes them for unqualified.

// One playthrough as an editable card. The card lives as long as its slot:
// the text fields hold what the user sees, and a change of the store
// replaces their text only while the user is not typing.
Rectangle {
    id: card

    required property StoryPageModel pageModel
    required property NoticeQueue notices
    required property string slotId
    required property string title
    required property string note
    required property int statusIndex
    required property int episode
    required property string episodeText
    required property bool canDecrease
    required property var pathRows
    required property var romancePills

    readonly property color statusColor: [Theme.pal.violet, Theme.pal.rose, Theme.pal.gold][statusIndex]
    // Set while the field's text is being put in step with the slot.
    property bool syncing: false

    objectName: "slot:" + slotId
    implicitHeight: body.implicitHeight
    height: implicitHeight
    radius: 18
    color: Theme.alpha(Theme.pal.cardHi, 0.55)
    border.width: 1
    border.color: Theme.pal.border

    // Every change of a field: the user counts as typing for a while, and
    // the slot takes the text at once, silently.
    function typed() {
        typingTimer.restart()
    }

    function putText(field, text) {
        if (field.text === text)
            return
        const caret = field.cursorPosition
        syncing = true
        field.text = text
        syncing = false
        field.cursorPosition = Math.min(caret, text.length)
        if (!field.activeFocus && field === titleField)
            titleField.ensureVisible(0)
    }

    // A rebuild with the slot as the store has it.
    function sync() {
        if (typingTimer.running)
            return
        putText(titleField, title)
        putText(noteField, note)
    }

    Component.onCompleted: {
        putText(titleField, title)
        putText(noteField, note)
    }
    Component.onDestruction: typingTimer.stop()

    Timer {
        id: typingTimer
        objectName: "typingTimer"
        interval: card.pageModel.typingMs
    }
    Connections {
        target: card.pageModel
        function onRevisionChanged() {
            card.sync()
        }
    }

    // The status stripe, rounded with the card's top corners.
    Item {
        width: parent.width
        height: 4
        clip: true
        Rectangle {
            width: parent.width
            height: 40
            radius: card.radius
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: card.statusColor }
                GradientStop { position: 1; color: Theme.alpha(card.statusColor, 0.2) }
            }
        }
    }

    Column {
        id: body
        x: 16
        width: parent.width - 32
        topPadding: 4 + 10
        bottomPadding: 16

        Row {
            width: parent.width
            TextField {
                id: titleField
                objectName: "titleField"
                width: parent.width - deleteButton.width
                anchors.verticalCenter: parent.verticalCenter
                leftPadding: 0
                font: Theme.text.titleLarge.font
                placeholderText: card.pageModel.texts.slotTitleHint
                background: null
                Accessible.name: card.pageModel.texts.slotTitleHint
                selectByMouse: true
                // A long title shows its beginning while it is not edited.
                onWidthChanged: if (!activeFocus) ensureVisible(0)
                onActiveFocusChanged: if (!activeFocus) ensureVisible(0)
                onTextEdited: {
                    card.typed()
                    card.pageModel.typeTitle(card.slotId, text)
                }
            }
            IconButton {
                id: deleteButton
                objectName: "deleteSlot"
                anchors.verticalCenter: parent.verticalCenter
                icon: "delete_outline"
                iconColor: Theme.pal.inkFaint
                label: card.pageModel.texts.deleteSlot
                onTapped: card.pageModel.removeSlot(card.slotId, card.notices)
            }
        }

        // The status selector.
        Item { width: 1; height: 4 }
        Rectangle {
            width: parent.width
            height: 38
            radius: 19
            color: Theme.pal.card
            border.width: 1
            border.color: Theme.pal.border
            Row {
                anchors.fill: parent
                Repeater {
                    model: card.pageModel.statusLabels
                    delegate: Focusable {
                        id: segment
                        required property string modelData
                        required property int index
                        readonly property bool chosen: card.statusIndex === index // qmllint disable unqualified
                        objectName: "status" + index
                        width: parent.width / 3
                        height: 38
                        contentWidth: width
                        contentHeight: 38
                        radius: 19
                        label: modelData
                        selected: chosen
                        onActivate: card.pageModel.setSlotStatus(card.slotId, index) // qmllint disable unqualified
                        Rectangle {
                            x: 3
                            y: 3
                            width: segment.width - 6
                            height: 32
                            radius: 16
                            color: segment.chosen ? Theme.alpha(card.statusColor, 0.22) : Theme.alpha(Theme.pal.card, 0) // qmllint disable unqualified
                            border.width: segment.chosen ? 1 : 0
                            border.color: Theme.pal.border
                            StyledText {
                                anchors.centerIn: parent
                                width: Math.min(implicitWidth, parent.width - 8)
                                text: segment.modelData
                                textStyle: Theme.text.labelLarge
                                color: segment.chosen ? Theme.pal.ink : Theme.pal.inkMuted
                                elide: Text.ElideRight
                            }
                        }
                        TapHandler { onTapped: segment.activate() }
                    }
                }
            }
        }

        Item { width: 1; height: 10 }
        EpisodeStepper {
            pageModel: card.pageModel
            episode: card.episode
            episodeText: card.episodeText
            canDecrease: card.canDecrease
            onStepped: value => card.pageModel.setSlotEpisode(card.slotId, value)
        }

        // The option of each choice axis.
        Column {
            visible: card.pageModel.panels.hasPaths
            width: parent.width
            topPadding: 14
            StyledText {
                text: card.pageModel.texts.path
                textStyle: Theme.text.labelLarge
                color: Theme.pal.inkMuted
            }
            Repeater {
                model: card.pathRows
                delegate: Flow {
                    id: axisRow
                    required property var modelData
                    width: parent.width
                    topPadding: 6
                    spacing: 6
                    Repeater {
                        model: axisRow.modelData
                        delegate: MiniPill {
                            required property var modelData
                            maxWidth: axisRow.width // qmllint disable unqualified
                            text: modelData.label
                            tooltip: modelData.tooltip
                            selected: modelData.selected
                            onTap: card.pageModel.togglePath(card.slotId, modelData.axis, modelData.option) // qmllint disable unqualified
                        }
                    }
                }
            }
        }

        // The romance lines finished in this playthrough.
        Column {
            visible: card.pageModel.panels.hasRomance
            width: parent.width
            topPadding: 14
            spacing: 6
            StyledText {
                text: card.pageModel.texts.slotRomance
                textStyle: Theme.text.labelLarge
                color: Theme.pal.inkMuted
            }
            Flow {
                id: romanceRow
                width: parent.width
                spacing: 6
                Repeater {
                    model: card.romancePills
                    delegate: MiniPill {
                        required property var modelData
                        maxWidth: romanceRow.width // qmllint disable unqualified
                        text: modelData.label
                        tooltip: modelData.tooltip
                        selected: modelData.selected
                        icon: "favorite"
                        onTap: card.pageModel.toggleSlotRomance(card.slotId, modelData.line) // qmllint disable unqualified
                    }
                }
            }
        }

        Item { width: 1; height: 14 }
        // The notes: two to six lines, scrolling beyond.
        Flickable {
            id: noteScroll
            readonly property real lines: Theme.text.bodyMedium.lineHeight
            width: parent.width
            height: Math.max(2 * lines + 20, Math.min(6 * lines + 20, noteField.implicitHeight))
            contentWidth: width
            contentHeight: noteField.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            TextArea.flickable: TextArea {
                id: noteField
                objectName: "noteField"
                placeholderText: card.pageModel.texts.noteHint
                Accessible.name: card.pageModel.texts.noteHint
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                onTextChanged: {
                    if (card.syncing)
                        return
                    card.typed()
                    card.pageModel.typeNote(card.slotId, text)
                }
            }
        }
    }
}
