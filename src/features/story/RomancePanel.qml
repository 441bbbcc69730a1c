import QtQuick
import Kivelle.Ui
import Kivelle.Features

// Lines marked `qmllint disable unqualified` use an id from outside their
// delegate (or other component). QML resolves it; the qmllint of Qt 6.4 looks
// up ids only inside one component and takes them for unqualified.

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
                width: panel.availableWidth // qmllint disable unqualified
                topPadding: Theme.space.xxl

                StyledText {
                    visible: group.caption !== ""
                    bottomPadding: Theme.space.l
                    text: group.caption
                    textStyle: Theme.text.titleSmall
                }
                Flow {
                    width: parent.width
                    spacing: Theme.space.xxl - 6
                    Repeater {
                        model: group.lines
                        delegate: RomanceTile {
                            pageModel: panel.pageModel // qmllint disable unqualified
                            highlightedId: panel.highlightedId // qmllint disable unqualified
                        }
                    }
                }
            }
        }
    }
}
