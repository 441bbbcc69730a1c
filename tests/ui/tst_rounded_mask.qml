import QtQuick
import QtTest
import Kivelle.Ui

// A red box masked with two rounded corners on top and two square ones below,
// over white: only the rounded corners let the white through.
TestCase {
    id: test
    name: "RoundedMask"
    width: 300
    height: 200
    visible: true
    when: windowShown

    Component {
        id: holderComponent
        Rectangle {
            width: 240
            height: 120
            color: "white"
            Item {
                x: 20
                y: 10
                width: 200
                height: 100
                layer.enabled: true
                layer.effect: RoundedMask {
                    radii: Qt.vector4d(20, 20, 0, 0)
                }
                Rectangle {
                    anchors.fill: parent
                    color: "#FF0000"
                }
            }
        }
    }

    function test_coverage_data() {
        // Points in the holder; the box spans x 20..220, y 10..110.
        return [
            { tag: "centre", x: 120, y: 60, red: true },
            { tag: "upper half, left edge", x: 20, y: 40, red: true },
            { tag: "lower half, middle", x: 120, y: 100, red: true },
            { tag: "bottom left corner", x: 20, y: 109, red: true },
            { tag: "bottom right corner", x: 219, y: 109, red: true },
            { tag: "top left corner, cut off", x: 21, y: 11, red: false },
            { tag: "top right corner, cut off", x: 218, y: 11, red: false },
            { tag: "outside the box", x: 10, y: 60, red: false },
        ]
    }

    function test_coverage(data) {
        const holder = createTemporaryObject(holderComponent, test)
        waitForRendering(holder)
        const pixel = grabImage(holder).pixel(data.x, data.y)
        if (data.red) {
            fuzzyCompare(pixel.r, 1, 0.02)
            fuzzyCompare(pixel.g, 0, 0.02)
            fuzzyCompare(pixel.b, 0, 0.02)
        } else {
            fuzzyCompare(pixel.r, 1, 0.02)
            fuzzyCompare(pixel.g, 1, 0.02)
            fuzzyCompare(pixel.b, 1, 0.02)
        }
    }
}
