import QtQuick
import Kivelle.Ui

// One glyph of the icon font, chosen by its ligature name ("check", "key", ...).
Text {
    property string name
    property real size: Theme.icon.xl

    text: name
    color: Theme.pal.ink
    font.family: Theme.iconFamily
    font.pixelSize: Math.round(size)
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    width: size
    height: size
    Accessible.ignored: true
}
