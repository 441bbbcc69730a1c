import QtQuick
import QtQuick.Templates as T
import Kivelle.Ui

// Modal dialog on the card surface, radius 20, border outline.
T.Dialog {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding,
                            implicitHeaderWidth, implicitFooterWidth)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding
                             + (implicitHeaderHeight > 0 ? implicitHeaderHeight + spacing : 0)
                             + (implicitFooterHeight > 0 ? implicitFooterHeight + spacing : 0))
    padding: Theme.space.xxxl
    topPadding: title !== "" ? Theme.space.xl : Theme.space.xxxl
    anchors.centerIn: parent ? T.Overlay.overlay : undefined

    background: Rectangle {
        radius: Theme.looks.dialogRadius
        color: Theme.looks.dialogBackground
        border.width: 1
        border.color: Theme.looks.dialogBorder
    }

    header: Text {
        text: control.title
        visible: control.title !== ""
        elide: Text.ElideRight
        font: Theme.text.titleLarge.font
        color: Theme.text.titleLarge.color
        padding: Theme.space.xxxl
        bottomPadding: 0
    }

    footer: T.DialogButtonBox {
        id: buttonBox
        visible: count > 0
        spacing: Theme.space.m
        padding: Theme.space.xxxl
        topPadding: 0
        alignment: Qt.AlignRight
        implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                                (count === 1 ? 120 * count : contentWidth) + leftPadding + rightPadding)
        implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                                 contentHeight + topPadding + bottomPadding)
        delegate: Button {}
        contentItem: ListView {
            implicitWidth: contentWidth
            model: buttonBox.contentModel
            spacing: Theme.space.m
            orientation: ListView.Horizontal
            boundsBehavior: Flickable.StopAtBounds
            snapMode: ListView.SnapToItem
        }
    }

    T.Overlay.modal: Rectangle {
        color: Theme.alpha(Theme.pal.black, 0.45)
    }
    T.Overlay.modeless: Rectangle {
        color: Theme.alpha(Theme.pal.black, 0.2)
    }
}
