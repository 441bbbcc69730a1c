import QtQuick
import QtQuick.Controls
import Kivelle.Ui
import Kivelle.Features

// The story's "more" menu: mark every goal, or clear every mark.
IconButton {
    id: root

    required property StoryPageModel pageModel
    required property NoticeQueue notices
    readonly property real rowHeight: 48

    objectName: "storyMenuButton"
    icon: "more_horiz"
    label: pageModel.texts.more
    onTapped: menu.popup(root, 0, root.height)

    Menu {
        id: menu
        objectName: "storyMenu"
        MenuItem {
            implicitHeight: root.rowHeight
            text: root.pageModel.texts.markAll
            onTriggered: root.pageModel.markAll(root.notices)
        }
        MenuItem {
            implicitHeight: root.rowHeight
            text: root.pageModel.texts.clearAll
            onTriggered: root.pageModel.clearAll(root.notices)
        }
    }
}
