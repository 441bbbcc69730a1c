import QtQuick
import QtQuick.Shapes
import Kivelle.Ui

// A glow of rose from just above the top right corner into the page colours.
Shape {
    id: root

    function mix(a, b, t) {
        return Qt.rgba(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t)
    }

    ShapePath {
        strokeWidth: -1
        fillGradient: RadialGradient {
            centerX: root.width * 0.95
            centerY: root.height * -0.05
            focalX: centerX
            focalY: centerY
            centerRadius: Math.min(root.width, root.height) * 1.4
            focalRadius: 0
            GradientStop { position: 0; color: root.mix(Theme.pal.bg, Theme.pal.rose, 0.1) }
            GradientStop { position: 0.55; color: Theme.pal.bg }
            GradientStop { position: 1; color: Theme.pal.bgDeep }
        }
        startX: 0; startY: 0
        PathLine { x: root.width; y: 0 }
        PathLine { x: root.width; y: root.height }
        PathLine { x: 0; y: root.height }
        PathLine { x: 0; y: 0 }
    }
}
