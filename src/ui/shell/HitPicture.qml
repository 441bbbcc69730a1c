import QtQuick
import Kivelle.Ui

// The picture of a search hit, from the catalog's media; the box beneath
// shows through when there is none or it cannot be loaded.
Item {
    property string name
    property bool contain: false
    property real radius: 8
}
