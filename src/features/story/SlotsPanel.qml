import QtQuick
import QtQuick.Controls
import Kivelle.Ui
import Kivelle.Features

// Lines marked `qmllint disable unqualified` use an id from outside their
// delegate (or other component). QML resolves it; the qmllint of Qt 6.4 looks
// up ids only inside one component and takes them for unqualified.

// The user's playthroughs of the story, as editable cards.
Panel {
    id: panel

    required property StoryPageModel pageModel
    required property NoticeQueue notices

    Column {
        width: panel.availableWidth
        spacing: Theme.space.xxl

        SectionTitle {
            width: parent.width
            caption: panel.pageModel.texts.slotsCaption
            title: panel.pageModel.texts.slotsTitle
            trailing: Button {
                objectName: "newSlotButton"
                highlighted: true
                icon.name: "add"
                text: panel.pageModel.texts.newSlot
                onClicked: panel.pageModel.addSlot()
            }
        }

        Rectangle {
            objectName: "noSlots"
            visible: panel.pageModel.slots.count === 0
            width: parent.width
            height: emptyRow.implicitHeight + 2 * Theme.space.gutter
            radius: Theme.radius.l
            color: Theme.alpha(Theme.pal.cardHi, 0.5)
            border.width: 1
            border.color: Theme.pal.border
            Row {
                id: emptyRow
                x: Theme.space.gutter
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 2 * Theme.space.gutter
                spacing: Theme.space.inset
                Icon {
                    id: emptyIcon
                    anchors.verticalCenter: parent.verticalCenter
                    name: "bookmark_add"
                    size: 30
                    color: Theme.pal.inkFaint
                }
                StyledText {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - emptyIcon.width - parent.spacing
                    text: panel.pageModel.texts.noSlots
                    textStyle: Theme.text.bodyMedium
                    color: Theme.pal.inkMuted
                    wrapMode: Text.Wrap
                }
            }
        }

        Flow {
            id: cards
            objectName: "slotCards"
            visible: panel.pageModel.slots.count > 0
            width: parent.width
            spacing: Theme.space.xxl
            readonly property real cardWidth: panel.pageModel.cardWidth(width)
            Repeater {
                model: panel.pageModel.slots
                delegate: SlotCard {
                    width: cards.cardWidth // qmllint disable unqualified
                    pageModel: panel.pageModel // qmllint disable unqualified
                    notices: panel.notices // qmllint disable unqualified
                }
            }
        }
    }
}
