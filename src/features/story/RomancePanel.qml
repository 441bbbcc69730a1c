import QtQuick
import Kivelle.Ui
import Kivelle.Features

// The story's love-interest lines, grouped by line, each markable as played
// to 100 %.
Panel {
    id: panel

    required property StoryPageModel pageModel
    property string highlightedId

    Column {
        width: panel.availableWidth

        SectionTitle {
            width: parent.width
            caption: panel.pageModel.texts.romanceCaption
            title: panel.pageModel.texts.romanceTitle
            trailing: StyledText {
                objectName: "romanceHeading"
                text: panel.pageModel.panels.romanceHeading
                textStyle: Theme.text.labelLarge
                color: Theme.pal.gold
            }
        }
        Repeater {
            model: panel.pageModel.romanceGroups
            delegate: Column {
                id: group
                required property string caption
                required property QtObject lines
                width: panel.availableWidth
                topPadding: 16

                StyledText {
                    visible: group.caption !== ""
                    bottomPadding: 10
                    text: group.caption
                    textStyle: Theme.text.titleSmall
                }
                Flow {
                    width: parent.width
                    spacing: 16 - 6
                    Repeater {
                        model: group.lines
                        delegate: RomanceTile {
                            pageModel: panel.pageModel
                            highlightedId: panel.highlightedId
                        }
                    }
                }
            }
        }
    }
}
