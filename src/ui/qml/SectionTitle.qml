import QtQuick
import QtQuick.Layouts
import Kivelle.Ui

// A panel heading: handwritten caption over a title, optional trailing item.
RowLayout {
    id: root

    property string title
    property string caption
    property alias trailing: trailingHolder.data

    spacing: Theme.space.xl

    ColumnLayout {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignBottom
        spacing: 0
        Text {
            text: root.caption
            font: Theme.font("Marck", 20)
            color: Theme.pal.gold
            lineHeightMode: Text.FixedHeight
            lineHeight: 20
        }
        StyledText {
            Layout.fillWidth: true
            textStyle: Theme.text.headlineSmall
            text: root.title
            elide: Text.ElideRight
        }
    }
    Item {
        id: trailingHolder
        Layout.alignment: Qt.AlignBottom
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
    }
}
