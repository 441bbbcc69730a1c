import QtQuick
import Kivelle.Ui

// A page that shows only its title.
Item {
    property string title

    StyledText {
        x: 32
        y: 28
        text: parent.title
        textStyle: Theme.text.headlineMedium
    }
}
