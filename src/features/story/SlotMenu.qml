import QtQuick
import QtQuick.Controls
import QtQml.Models
import Kivelle.Ui
import Kivelle.Features

// The menu of a goal tile: in which playthrough the goal was reached, and
// its mark. Rows come from the page model.
Menu {
    id: menu

    required property StoryPageModel pageModel
    property string goalId
    property var rows: []
    // Where the keyboard focus goes back to when the menu closes.
    property Item returnFocus: null

    objectName: "slotMenu"

    // Opens the menu of a goal at a point of the window.
    function openFor(goal, at, over) {
        goalId = goal
        returnFocus = over.Window.activeFocusItem
        rows = pageModel.slotMenu(goal)
        let widest = 0
        for (let i = 0; i < count; ++i)
            widest = Math.max(widest, itemAt(i).implicitWidth)
        width = Math.max(implicitBackgroundWidth, widest + leftPadding + rightPadding)
        const p = over.mapFromItem(null, at.x, at.y)
        popup(over, p.x, p.y)
    }

    // Records the chosen playthrough of the menu's goal.
    function choose(value) {
        pageModel.chooseSlot(goalId, value)
    }

    onClosed: {
        if (returnFocus)
            returnFocus.forceActiveFocus()
        returnFocus = null
    }

    Instantiator {
        model: menu.rows
        delegate: MenuItem {
            id: row
            required property var modelData
            readonly property string kind: modelData.kind
            objectName: kind === "item" ? "menuRow:" + modelData.value : kind
            text: modelData.text
            enabled: kind === "item"
            implicitHeight: kind === "header" ? 30 : kind === "divider" ? 16 : 48
            contentItem: rowContent

            // Made with the row rather than deferred: it sizes itself by its
            // label's id.
            readonly property Item rowContent: Item {
                implicitWidth: label.implicitWidth
                StyledText {
                    id: label
                    visible: row.kind !== "divider"
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.text
                    textStyle: row.kind === "header" ? Theme.text.labelSmall : Theme.looks.menuText
                    color: row.kind === "header" ? Theme.pal.inkMuted : Theme.looks.menuText.color
                }
                Rectangle {
                    visible: row.kind === "divider"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    height: 1
                    color: Theme.looks.divider
                }
            }
            onTriggered: menu.choose(modelData.value)
        }
        onObjectAdded: (index, object) => menu.insertItem(index, object)
        onObjectRemoved: (index, object) => menu.removeItem(object)
    }
}
