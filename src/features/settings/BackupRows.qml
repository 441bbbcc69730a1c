import QtQuick
import Kivelle.Ui
import Kivelle.Features

// Lines marked `qmllint disable unqualified` use an id from outside their
// delegate (or other component). QML resolves it; the qmllint of Qt 6.4 looks
// up ids only inside one component and takes them for unqualified.

// The list of backups by the state of its request: a spinner while it is
// read, a line when it failed or is empty, else one row per backup with its
// time, its kind and its restore button.
Column {
    id: rows

    required property BackupList list
    property string restoreLabel

    signal restore(int row)

    Spinner {
        objectName: "backupsPending"
        visible: rows.list.status === BackupList.Pending
        size: Theme.icon.l
    }
    StyledText {
        objectName: "backupsMessage"
        visible: rows.list.status === BackupList.Failed || rows.list.status === BackupList.Empty
        width: rows.width
        text: rows.list.message
        textStyle: Theme.text.bodyMedium
        color: rows.list.status === BackupList.Failed ? Theme.pal.red : Theme.pal.inkMuted
        wrapMode: Text.Wrap
    }
    Repeater {
        model: rows.list.status === BackupList.Listed ? rows.list : null
        delegate: Item {
            id: row
            required property int index
            required property string time
            required property string kind
            objectName: "backupRow" + index
            width: rows.width // qmllint disable unqualified
            height: Math.max(texts.height, restoreButton.height) + Theme.space.m

            Icon {
                id: glyph
                anchors.verticalCenter: parent.verticalCenter
                name: "history"
                size: Theme.icon.l
                color: Theme.pal.inkMuted
            }
            Column {
                id: texts
                x: glyph.width + Theme.space.xl
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - x - restoreButton.width - Theme.space.l
                StyledText {
                    width: parent.width
                    text: row.time
                    textStyle: Theme.text.bodyMedium
                }
                StyledText {
                    width: parent.width
                    text: row.kind
                    textStyle: Theme.text.bodySmall
                    elide: Text.ElideRight
                }
            }
            ActionButton {
                id: restoreButton
                objectName: "restoreButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                kind: ActionButton.Text
                label: rows.restoreLabel // qmllint disable unqualified
                Accessible.name: rows.restoreLabel + " " + row.time // qmllint disable unqualified
                onActivate: rows.restore(row.index) // qmllint disable unqualified
            }
        }
    }
}
