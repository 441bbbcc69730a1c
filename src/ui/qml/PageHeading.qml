import QtQuick
import Kivelle.Ui

// A page's heading: a handwritten caption in gold over the page's title. An
// empty caption takes no room; both elide at the heading's width when it is
// given one.
Column {
    id: heading

    property string caption
    property string title
    property var titleStyle: Theme.text.displaySmall
    // The title's object name (tests find it by it).
    property alias titleName: titleText.objectName

    Text {
        width: parent.width
        visible: text !== ""
        text: heading.caption
        font: Theme.font("Marck", 22)
        color: Theme.pal.gold
        lineHeightMode: Text.FixedHeight
        lineHeight: 22
        elide: Text.ElideRight
    }
    StyledText {
        id: titleText
        width: parent.width
        text: heading.title
        textStyle: heading.titleStyle
        elide: Text.ElideRight
        Accessible.role: Accessible.Heading
    }
}
