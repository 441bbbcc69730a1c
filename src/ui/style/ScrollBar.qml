import QtQuick
import QtQuick.Templates as T
import Kivelle.Ui

// Thumb in the border colour in every state; 8 thick, radius 8.
T.ScrollBar {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    padding: Theme.space.xxs
    visible: policy !== T.ScrollBar.AlwaysOff
    minimumSize: orientation === Qt.Horizontal ? height / width : width / height

    contentItem: Rectangle {
        implicitWidth: control.interactive ? Theme.looks.scrollThickness : 4
        implicitHeight: control.interactive ? Theme.looks.scrollThickness : 4
        radius: Theme.looks.scrollRadius
        color: Theme.looks.scrollThumb
        opacity: control.policy === T.ScrollBar.AlwaysOn || control.active && control.size < 1 ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: Motion.motion(150) } }
    }
}
