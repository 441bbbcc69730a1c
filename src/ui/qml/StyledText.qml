import QtQuick
import Kivelle.Ui

// Text in one of the theme's text styles (Theme.text.*, Theme.looks.*Text).
Text {
    property var textStyle: Theme.text.bodyMedium

    font: textStyle.font
    color: textStyle.color
    lineHeightMode: Text.FixedHeight
    lineHeight: textStyle.lineHeight
}
