import QtQuick
import Kivelle.Ui

// Shows the detail page for `key` ("story/<id>", "deck/<id>" or "none").
// A new key fades its page in while sliding it from 1.2 % of the width to the
// right into place, above the old page, which fades out.
Item {
    id: switcher

    property string key: "none"
    property Component storyPage
    property Component deckPage
    property NavController nav
    property Item current: null

    function make(forKey) {
        if (forKey.startsWith("story/"))
            return storyPage.createObject(switcher, { storyId: nav.storyId, focusId: nav.focus })
        if (forKey.startsWith("deck/"))
            return deckPage.createObject(switcher, { deckId: nav.deckId })
        return null
    }

    function show(forKey) {
        const old = current
        const duration = Motion.motion(180)
        const page = make(forKey)
        current = page
        if (page) {
            page.width = Qt.binding(() => switcher.width)
            page.height = Qt.binding(() => switcher.height)
            page.z = 1
            if (duration > 0) {
                page.opacity = 0
                page.x = switcher.width * 0.012
                enter.createObject(page, { page: page, time: duration }).start()
            }
        }
        if (old) {
            old.z = 0
            if (duration > 0)
                leave.createObject(old, { page: old, time: duration }).start()
            else
                old.destroy()
        }
    }

    onKeyChanged: show(key)
    Component.onCompleted: show(key)

    Component {
        id: enter
        ParallelAnimation {
            id: entering
            property Item page
            property int time
            NumberAnimation {
                target: entering.page; property: "opacity"; to: 1
                duration: entering.time; easing.type: Easing.OutCubic
            }
            NumberAnimation {
                target: entering.page; property: "x"; to: 0
                duration: entering.time; easing.type: Easing.OutCubic
            }
        }
    }
    Component {
        id: leave
        NumberAnimation {
            id: leaving
            property Item page
            property int time
            target: page
            property: "opacity"
            to: 0
            duration: time
            onFinished: page.destroy()
        }
    }
}
