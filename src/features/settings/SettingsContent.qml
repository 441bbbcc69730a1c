import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Kivelle.Ui
import Kivelle.Features

// Lines marked `qmllint disable unqualified` use an id from outside their
// delegate (or other component). QML resolves it; the qmllint of Qt 6.4 looks
// up ids only inside one component and takes them for unqualified.

// The settings page's content: appearance, progress files and backups,
// updates, catalog and the program's details, in one scrolling column at
// most 900 wide.
FocusScope {
    id: page

    required property NavController nav
    required property NoticeQueue notices

    signal restartAndUpdateRequested()

    // The page's side margins and the room above and below its column.
    readonly property real margin: Theme.space.page
    readonly property real topSpace: 28

    SettingsController {
        id: controller
        notices: page.notices
        settings: AppScope.settings
        repo: AppScope.repo
        dataDir: AppScope.dataDir
        version: AppScope.version
        // Set last: the backups are listed once the controller has its progress store.
        progress: AppScope.progress

        onSaveRequested: name => {
            saveDialog.selectedFile = saveDialog.currentFolder + "/" + name
            saveDialog.open()
        }
        onSaveTableRequested: name => {
            tableDialog.selectedFile = tableDialog.currentFolder + "/" + name
            tableDialog.open()
        }
        onConfirmRequested: (title, body, action) => confirmDialog.ask(title, body, action)
    }

    Flickable {
        id: scroller
        objectName: "settingsScroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height + 2 * page.topSpace
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            x: page.margin
            y: page.topSpace
            width: Math.min(900, scroller.width - 2 * page.margin)
            spacing: Theme.space.xxl

            PageHeading {
                width: column.width
                caption: controller.labels.caption
                title: page.nav.title(NavController.Settings)
            }

            SettingsSection {
                width: column.width
                title: controller.labels.appearance

                Flow {
                    width: parent.width
                    bottomPadding: Theme.space.inset
                    spacing: Theme.space.l
                    Repeater {
                        model: controller.themes
                        delegate: Pill {
                            required property var modelData
                            objectName: "theme" + modelData.theme
                            text: modelData.label
                            icon: modelData.icon
                            selected: controller.theme === modelData.theme // qmllint disable unqualified
                            onTap: controller.setTheme(modelData.theme) // qmllint disable unqualified
                        }
                    }
                }
                SwitchRow {
                    objectName: "reduceMotion"
                    width: parent.width
                    title: controller.labels.reduceMotion
                    line: controller.labels.reduceMotionLine
                    checked: controller.reduceMotion
                    onToggled: value => controller.setReduceMotion(value)
                }
            }

            SettingsSection {
                width: column.width
                title: controller.labels.progress
                note: controller.progressNote

                Flow {
                    width: parent.width
                    spacing: Theme.space.l
                    ActionButton {
                        objectName: "exportButton"
                        kind: ActionButton.Filled
                        icon: "upload"
                        label: controller.labels.exportButton
                        onActivate: controller.exportProgress()
                    }
                    ActionButton {
                        objectName: "tableButton"
                        icon: "table_view"
                        label: controller.labels.tableButton
                        onActivate: controller.exportTable()
                    }
                    ActionButton {
                        objectName: "importButton"
                        icon: "download"
                        label: controller.labels.importButton
                        onActivate: openDialog.open()
                    }
                    ActionButton {
                        objectName: "backupButton"
                        icon: "save"
                        label: controller.labels.backupButton
                        onActivate: controller.makeBackup()
                    }
                }
                StyledText {
                    width: parent.width
                    topPadding: Theme.space.gutter
                    text: controller.labels.backupsHeading
                    textStyle: Theme.text.titleMedium
                    Accessible.role: Accessible.Heading
                }
                StyledText {
                    width: parent.width
                    topPadding: Theme.space.xxs
                    bottomPadding: Theme.space.l
                    text: controller.labels.backupsLine
                    textStyle: Theme.text.bodySmall
                    wrapMode: Text.Wrap
                }
                BackupRows {
                    width: parent.width
                    list: controller.backups
                    restoreLabel: controller.labels.restore
                    bottomPadding: Theme.space.s
                    onRestore: row => controller.restoreBackup(row)
                }
                ActionButton {
                    objectName: "openFolderButton"
                    kind: ActionButton.Text
                    icon: "folder_open"
                    label: controller.labels.openFolder
                    onActivate: controller.openBackupFolder()
                }
            }

            UpdatesSection {
                width: column.width
                onRestartRequested: page.restartAndUpdateRequested()
                onWhatsNewRequested: (entries, title) => {
                    whatsNew.active = true
                    if (whatsNew.item)
                        whatsNew.item.openWith(entries, title)
                }
            }

            SettingsSection {
                width: column.width
                title: controller.labels.catalog
                note: controller.catalogNote

                StyledText {
                    objectName: "catalogVersion"
                    width: parent.width
                    text: controller.catalogLine
                    textStyle: Theme.text.bodyMedium
                    wrapMode: Text.Wrap
                }
                Flow {
                    width: parent.width
                    topPadding: Theme.space.l
                    spacing: Theme.space.s
                    Repeater {
                        model: controller.links
                        delegate: ActionButton {
                            required property var modelData
                            kind: ActionButton.Text
                            label: modelData.label
                            trailingIcon: "open_in_new"
                            enabled: modelData.enabled
                            onActivate: Qt.openUrlExternally(modelData.url)
                        }
                    }
                }
            }

            SettingsSection {
                width: column.width
                title: controller.labels.about

                StyledText {
                    width: parent.width
                    text: controller.aboutTitle
                    textStyle: Theme.text.titleMedium
                }
                Text {
                    width: parent.width
                    topPadding: Theme.space.s
                    text: controller.aboutText
                    font: Theme.text.bodySmall.font
                    color: Theme.text.bodySmall.color
                    lineHeightMode: Text.FixedHeight
                    lineHeight: Theme.text.bodySmall.size * 1.5
                    wrapMode: Text.Wrap
                }
            }
        }
    }

    SaveDialog {
        id: saveDialog
        objectName: "saveDialog"
        title: controller.labels.exportTitle
        nameFilters: [controller.labels.anyFile]
    }

    SaveDialog {
        id: tableDialog
        objectName: "tableDialog"
        title: controller.labels.tableTitle
        nameFilters: [controller.labels.csvFiles, controller.labels.anyFile]
    }

    FileDialog {
        id: openDialog
        objectName: "openDialog"
        // The page is made before it joins the window; a dialog that found no
        // window then would never show.
        parentWindow: page.Window.window
        title: controller.labels.importTitle
        currentFolder: controller.startFolder
        fileMode: FileDialog.OpenFiles
        nameFilters: [controller.labels.jsonFiles]
        onAccepted: controller.importFiles(selectedFiles)
    }

    ConfirmDialog {
        id: confirmDialog
        objectName: "confirmDialog"
        cancelLabel: controller.labels.cancel
        onAnswered: yes => controller.answer(yes)
    }

    Loader {
        id: whatsNew
        active: false
        source: "qrc:/qt/qml/Kivelle/Ui/qml/WhatsNewDialog.qml"
    }

    // Asks where a file is to be saved; the controller writes it there.
    component SaveDialog: FileDialog {
        parentWindow: page.Window.window // qmllint disable unqualified
        currentFolder: controller.startFolder // qmllint disable unqualified
        fileMode: FileDialog.SaveFile
        acceptLabel: controller.labels.save // qmllint disable unqualified
        // The controller asks before an existing file is replaced. (Qt 6.4's
        // type description of FileDialog leaves out its options' type.)
        options: FileDialog.DontConfirmOverwrite // qmllint disable type
        onAccepted: controller.saveTo(selectedFile) // qmllint disable unqualified
        onRejected: controller.cancelSave() // qmllint disable unqualified
    }
}
