import QtQuick
import QtQuick.Controls
import Kivelle.Ui
import Kivelle.Features

// "Ещё": the story's menu, "Отметить все цели" and "Снять все отметки".
IconButton {
    id: root

    required property StoryPageModel pageModel
    required property NoticeQueue notices

    objectName: "storyMenuButton"
    icon: "more_horiz"
    label: pageModel.texts.more
    onTapped: menu.popup(root, 0, root.height)

    Menu {
        id: menu
        objectName: "storyMenu"
        MenuItem {
            implicitHeight: 48
            text: root.pageModel.texts.markAll
            onTriggered: root.pageModel.markAll(root.notices)
        }
        MenuItem {
            implicitHeight: 48
            text: root.pageModel.texts.clearAll
            onTriggered: root.pageModel.clearAll(root.notices)
        }
    }
}
