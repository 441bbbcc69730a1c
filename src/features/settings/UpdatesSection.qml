import QtQuick
import Kivelle.Ui
import Kivelle.Features

// The "Обновления" block: the program and catalog lines, the download bar,
// what the waiting release changes, and restart, what's new and check now.
Panel {
    id: section

    // Asks the shell to start the downloaded setup program.
    signal restartRequested()
    // Asks for the what's-new dialog with these entries and this title.
    signal whatsNewRequested(var entries, string title)

    insets: 20

    UpdatesSectionModel {
        id: model
        service: AppScope.updates
        repo: AppScope.repo
        version: AppScope.version
        onWhatsNewRequested: (entries, title) => section.whatsNewRequested(entries, title)
    }

    Column {
        width: section.availableWidth

        StyledText {
            width: parent.width
            text: model.labels.title
            textStyle: Theme.text.titleLarge
            Accessible.role: Accessible.Heading
        }
        StyledText {
            width: parent.width
            topPadding: 4
            text: model.labels.line
            textStyle: Theme.text.bodySmall
            wrapMode: Text.Wrap
        }
        StyledText {
            objectName: "programLine"
            width: parent.width
            topPadding: 14
            text: model.programLine
            textStyle: Theme.text.bodyMedium
            wrapMode: Text.Wrap
        }
        StyledText {
            objectName: "catalogLine"
            width: parent.width
            topPadding: 4
            text: model.catalogLine
            textStyle: Theme.text.bodyMedium
            color: Theme.pal.inkMuted
            wrapMode: Text.Wrap
        }
        Item {
            visible: model.showsProgress
            width: parent.width
            height: 16
            ThinBar {
                objectName: "downloadBar"
                y: 10
                width: parent.width
                height: 6
                value: model.progress
            }
        }
        Item {
            visible: model.notes.length > 0
            width: parent.width
            height: notesBox.height + 12
            Rectangle {
                id: notesBox
                objectName: "releaseNotes"
                y: 12
                width: parent.width
                height: notesColumn.height + 28
                radius: 12
                color: Theme.pal.cardHi
                Column {
                    id: notesColumn
                    x: 14
                    y: 14
                    width: parent.width - 28
                    StyledText {
                        width: parent.width
                        text: model.notesTitle
                        textStyle: Theme.text.titleSmall
                    }
                    Item { width: 1; height: 4 }
                    ChangelogView {
                        width: parent.width
                        entries: model.notes
                        showVersions: false
                    }
                }
            }
        }
        Item { width: 1; height: 14 }
        Flow {
            width: parent.width
            spacing: 10

            ActionButton {
                objectName: "restartButton"
                visible: model.ready
                kind: ActionButton.Filled
                icon: "restart_alt"
                label: model.labels.restart
                onActivate: section.restartRequested()
            }
            ActionButton {
                objectName: "whatsNewButton"
                icon: "auto_awesome"
                label: model.labels.whatsNew
                onActivate: model.showWhatsNew()
            }
            ActionButton {
                objectName: "checkNowButton"
                icon: "sync"
                busy: model.busy
                enabled: !model.busy
                label: model.labels.checkNow
                onActivate: model.checkNow()
            }
        }
    }
}
