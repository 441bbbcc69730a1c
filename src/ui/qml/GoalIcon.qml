import QtQuick
import Kivelle.Ui

// The hexagon of a special goal by its kind ("mirror", "wardrobe", "badge1"…).
HexIcon {
    property string kind
    readonly property goalIconSpec spec: GoalIcons.spec(kind, Theme.pal)

    icon: spec.glyph
    colors: spec.colors
    count: spec.count
}
