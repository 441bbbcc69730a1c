import QtQuick
import Kivelle.Ui
import Kivelle.Features

// The updates block: the program and catalog lines, the download bar,
// what the waiting release changes, and restart, what's new and check now.
SettingsSection {
    id: section

    // Asks the shell to start the downloaded setup program.
    signal restartRequested()
    // Asks for the what's-new dialog with these entries and this title.
    signal whatsNewRequested(var entries, string title)

    title: model.labels.title
    note: model.labels.line

    UpdatesSectionModel {
        id: model
        service: AppScope.updates
        repo: AppScope.repo
        version: AppScope.version
        onWhatsNewRequested: (entries, title) => section.whatsNewRequested(entries, title)
    }

    StyledText {
        objectName: "programLine"
        width: parent.width
        text: model.programLine
        textStyle: Theme.text.bodyMedium
        wrapMode: Text.Wrap
    }
    StyledText {
        objectName: "catalogLine"
        width: parent.width
        topPadding: Theme.space.xs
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
            y: Theme.space.l
            width: parent.width
            height: 6
            value: model.progress
        }
    }
    Item {
        visible: model.notes.length > 0
        width: parent.width
        height: notesBox.y + notesBox.height
        Rectangle {
            id: notesBox
            objectName: "releaseNotes"
            y: Theme.space.xl
            width: parent.width
            height: notesColumn.height + 2 * Theme.space.inset
            radius: Theme.radius.m
            color: Theme.pal.cardHi
            Column {
                id: notesColumn
                x: Theme.space.inset
                y: Theme.space.inset
                width: parent.width - 2 * Theme.space.inset
                StyledText {
                    width: parent.width
                    bottomPadding: Theme.space.xs
                    text: model.notesTitle
                    textStyle: Theme.text.titleSmall
                }
                ChangelogView {
                    width: parent.width
                    entries: model.notes
                    showVersions: false
                }
            }
        }
    }
    Flow {
        width: parent.width
        topPadding: Theme.space.inset
        spacing: Theme.space.l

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
