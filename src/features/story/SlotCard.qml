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
    // The status stripe's thickness and the status selector's height.
    readonly property real stripe: 4
    readonly property real selectorHeight: 38
    // Set while the field's text is being put in step with the slot.
    property bool syncing: false

    objectName: "slot:" + slotId
    implicitHeight: body.implicitHeight
    height: implicitHeight
    radius: Theme.radius.card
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

    Component.onCompleted: sync()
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
        height: card.stripe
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
        x: Theme.space.xxl
        width: parent.width - 2 * Theme.space.xxl
        topPadding: card.stripe + Theme.space.l
        bottomPadding: Theme.space.xxl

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
        Item { width: 1; height: Theme.space.xs }
        Rectangle {
            width: parent.width
            height: card.selectorHeight
            radius: height / 2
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
                        height: card.selectorHeight // qmllint disable unqualified
                        contentWidth: width
                        contentHeight: height
                        radius: height / 2
                        label: modelData
                        selected: chosen
                        onActivate: card.pageModel.setSlotStatus(card.slotId, index) // qmllint disable unqualified
                        Rectangle {
                            x: 3
                            y: 3
                            width: segment.width - 6
                            height: segment.height - 6
                            radius: height / 2
                            color: segment.chosen ? Theme.alpha(card.statusColor, 0.22) : Theme.alpha(Theme.pal.card, 0) // qmllint disable unqualified
                            border.width: segment.chosen ? 1 : 0
                            border.color: Theme.pal.border
                            StyledText {
                                anchors.centerIn: parent
                                width: Math.min(implicitWidth, parent.width - 2 * Theme.space.xs)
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

        Item { width: 1; height: Theme.space.l }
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
            topPadding: Theme.space.inset
            spacing: Theme.space.s
            Caption {
                text: card.pageModel.texts.path
            }
            Repeater {
                model: card.pathRows
                delegate: PillRow {
                    required property var modelData
                    pills: modelData
                    onPicked: pill => card.pageModel.togglePath(card.slotId, pill.axis, pill.option) // qmllint disable unqualified
                }
            }
        }

        // The romance lines finished in this playthrough.
        Column {
            visible: card.pageModel.panels.hasRomance
            width: parent.width
            topPadding: Theme.space.inset
            spacing: Theme.space.s
            Caption {
                text: card.pageModel.texts.slotRomance
            }
            PillRow {
                pills: card.romancePills
                icon: "favorite"
                onPicked: pill => card.pageModel.toggleSlotRomance(card.slotId, pill.line)
            }
        }

        Item { width: 1; height: Theme.space.inset }
        // The notes: two to six lines, scrolling beyond.
        Flickable {
            id: noteScroll
            readonly property real lines: Theme.text.bodyMedium.lineHeight
            width: parent.width
            readonly property real paddings: noteField.topPadding + noteField.bottomPadding
            height: Math.max(2 * lines + paddings, Math.min(6 * lines + paddings, noteField.implicitHeight))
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

    component Caption: StyledText {
        textStyle: Theme.text.labelLarge
        color: Theme.pal.inkMuted
    }

    // A line of choice pills; a click on one hands it to `picked`.
    component PillRow: Flow {
        id: row
        property var pills
        property string icon
        signal picked(var pill)

        width: parent.width
        spacing: Theme.space.s
        Repeater {
            model: row.pills
            delegate: MiniPill {
                required property var modelData
                maxWidth: row.width // qmllint disable unqualified
                text: modelData.label
                tooltip: modelData.tooltip
                selected: modelData.selected
                icon: row.icon // qmllint disable unqualified
                onTap: row.picked(modelData) // qmllint disable unqualified
            }
        }
    }
}
