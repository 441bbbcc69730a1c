import QtQuick
import Kivelle.Ui

// A section button of the sidebar: a glyph in a rounded box over its label.
Focusable {
    id: button

    required property string icon
    property string hint: ""

    signal tapped

    radius: Theme.radius.control
    selected: false
    contentWidth: column.width
    contentHeight: column.implicitHeight
    onActivate: tapped()

    Column {
        id: column
        width: 72
        topPadding: 5
        bottomPadding: 5
        spacing: Theme.space.xs

        TapHandler {
            onTapped: button.tapped()
        }

        Item {
            id: box
            anchors.horizontalCenter: parent.horizontalCenter
            width: 52
            height: 40

            Rectangle {
                anchors.fill: parent
                radius: Theme.radius.control
                color: Theme.pal.cardHi
                opacity: button.hovered && !button.selected ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: Motion.motion(160) } }
            }
            Item {
                anchors.fill: parent
                opacity: button.selected ? 1 : 0
                Behavior on opacity {
                    NumberAnimation { duration: Motion.motion(160); easing.type: Easing.OutCubic }
                }

                // Made only while it shows or fades: the buttons that are not
                // lit carry none of it.
                Loader {
                    anchors.fill: parent
                    active: parent.opacity > 0
                    sourceComponent: Item {
                        // A soft rose glow around the fill.
                        Repeater {
                            model: 4
                            Rectangle {
                                required property int index
                                anchors.fill: parent
                                anchors.margins: -2 * (index + 1)
                                radius: Theme.radius.control + 2 * (index + 1)
                                color: Theme.alpha(Theme.pal.rose, 0.35 / (index + 2))
                            }
                        }
                        Rectangle {
                            objectName: "selectedFill"
                            anchors.fill: parent
                            radius: Theme.radius.control
                            gradient: Gradient {
                                orientation: Gradient.Horizontal
                                GradientStop { position: 0; color: Theme.pal.rose }
                                GradientStop {
                                    position: 1
                                    color: Theme.mix(Theme.pal.rose, Theme.pal.violet, 0.6)
                                }
                            }
                        }
                    }
                }
            }
            Icon {
                anchors.centerIn: parent
                name: button.icon
                size: 22
                color: button.selected ? Theme.pal.white : button.hovered ? Theme.pal.ink : Theme.pal.inkMuted
                Behavior on color { ColorAnimation { duration: Motion.motion(160) } }
            }
        }
        Text {
            // The label-small style at 11.5.
            readonly property var textStyle: Theme.text.labelSmall
            anchors.horizontalCenter: parent.horizontalCenter
            text: button.label
            font.family: textStyle.font.family
            font.weight: textStyle.font.weight
            font.pointSize: textStyle.font.pointSize * 11.5 / textStyle.size
            lineHeightMode: Text.FixedHeight
            lineHeight: 11.5 * textStyle.height
            color: button.selected ? Theme.pal.ink : Theme.pal.inkMuted
            Behavior on color { ColorAnimation { duration: Motion.motion(160) } }
        }
    }

    Hint {
        target: button
        text: button.hint
        shown: button.hovered
    }
}
