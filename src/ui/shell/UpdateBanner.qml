import QtQuick
import Kivelle.Ui
import Kivelle.Shell

// Lines marked `qmllint disable unqualified` use an id from outside their
// delegate (or other component). QML resolves it; the qmllint of Qt 6.4 looks
// up ids only inside one component and takes them for unqualified.

// The strip under the title bar while a downloaded program version waits to
// be installed; it takes no room otherwise.
Item {
    id: banner

    property bool ready: false
    property string releaseVersion: ""
    property shellTexts texts

    signal restartRequested

    clip: true
    height: ready && content.item ? (content.item as Item).implicitHeight : 0
    Behavior on height { NumberAnimation { duration: Motion.motion(250) } }

    // The strip is made only while it shows or slides away: at start nothing
    // of it is laid out or drawn.
    Loader {
        id: content
        width: parent.width
        active: banner.ready || banner.height > 0
        sourceComponent: Rectangle {
            implicitHeight: row.implicitHeight + 2 * Theme.space.s
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Theme.alpha(Theme.pal.rose, 0.28) }
                GradientStop { position: 1; color: Theme.alpha(Theme.pal.gold, 0.18) }
            }

            Row {
                id: row
                x: Theme.space.section
                y: Theme.space.s
                width: parent.width - 2 * Theme.space.section
                spacing: Theme.space.l

                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "auto_awesome"
                    size: Theme.icon.m
                    color: Theme.pal.gold
                }
                StyledText {
                    objectName: "readyText"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - Theme.icon.m - restart.width - 2 * Theme.space.l
                    text: banner.texts.versionReady.arg(banner.releaseVersion) // qmllint disable unqualified
                    textStyle: Theme.text.labelLarge
                    elide: Text.ElideRight
                }
                TextAction {
                    id: restart
                    objectName: "restart"
                    anchors.verticalCenter: parent.verticalCenter
                    label: banner.texts.restartAndUpdate // qmllint disable unqualified
                    color: Theme.pal.rose
                    onActivate: banner.restartRequested() // qmllint disable unqualified
                }
            }
        }
    }
}
