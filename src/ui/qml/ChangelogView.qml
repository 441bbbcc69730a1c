import QtQuick
import Kivelle.Ui

// Lines marked `qmllint disable unqualified` use an id from outside their
// delegate (or other component). QML resolves it; the qmllint of Qt 6.4 looks
// up ids only inside one component and takes them for unqualified.

// Changelog entries: for each entry with something to show, optionally its
// version heading, then each shown section with its items.
// `entries`: ChangelogCard values: version, subtitle and items, the shown
// sections (ChangelogSection: name, items).
Column {
    id: view

    property var entries: []
    property bool showVersions: true

    Repeater {
        model: view.entries.filter(entry => entry.items.length > 0)
        delegate: Column {
            id: entry
            required property var modelData
            width: view.width // qmllint disable unqualified

            Row {
                visible: view.showVersions // qmllint disable unqualified
                spacing: Theme.space.l
                StyledText {
                    id: versionText
                    text: entry.modelData.version
                    textStyle: Theme.text.titleMedium
                }
                StyledText {
                    visible: entry.modelData.subtitle !== ""
                    anchors.baseline: versionText.baseline
                    text: entry.modelData.subtitle
                    textStyle: Theme.text.bodySmall
                }
            }
            Repeater {
                model: entry.modelData.items
                delegate: Column {
                    id: section
                    required property var modelData
                    width: entry.width // qmllint disable unqualified

                    StyledText {
                        topPadding: Theme.space.xs
                        text: section.modelData.name
                        textStyle: Theme.text.labelLarge
                        color: Theme.pal.gold
                    }
                    Repeater {
                        model: section.modelData.items
                        delegate: Row {
                            id: item
                            required property string modelData
                            width: section.width // qmllint disable unqualified
                            spacing: Theme.space.m
                            Item {
                                width: 5
                                height: itemText.lineHeight
                                Rectangle {
                                    anchors.centerIn: parent
                                    width: 5
                                    height: 5
                                    radius: 2.5
                                    color: Theme.pal.rose
                                }
                            }
                            Text {
                                id: itemText
                                width: parent.width - 13
                                text: item.modelData
                                font: Theme.text.bodyMedium.font
                                color: Theme.text.bodyMedium.color
                                lineHeightMode: Text.FixedHeight
                                lineHeight: Theme.text.bodyMedium.size * 1.4
                                wrapMode: Text.Wrap
                            }
                        }
                    }
                }
            }
            Item { width: 1; height: Theme.space.l }
        }
    }
}
