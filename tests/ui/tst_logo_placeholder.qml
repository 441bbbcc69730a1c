import QtQuick
import QtTest
import Kivelle.Ui

// The placeholder's title is white with a soft dark shadow around it and
// nowhere else: against the same block without a title, pixels near the
// letters are darker and the block's far corners are untouched.
TestCase {
    id: test
    name: "LogoPlaceholder"
    width: 700
    height: 200
    visible: true
    when: windowShown

    Row {
        spacing: 20
        LogoPlaceholder { id: titled; width: 330; height: 160; title: "Ш Ш Ш" }
        LogoPlaceholder { id: plain; width: 330; height: 160; title: "" }
    }

    function luminance(c) {
        return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b
    }

    function test_shadow() {
        waitForRendering(titled)
        const a = grabImage(titled)
        const b = grabImage(plain)
        let white = 0
        let shadow = 0
        for (let y = 40; y < 120; ++y) {
            for (let x = 60; x < 270; ++x) {
                const p = a.pixel(x, y)
                const base = b.pixel(x, y)
                if (p.r > 0.9 && p.g > 0.9 && p.b > 0.9)
                    ++white
                else if (luminance(base) - luminance(p) > 0.04)
                    ++shadow
            }
        }
        verify(white > 40, "white pixels " + white)
        verify(shadow > 100, "shadow pixels " + shadow)
        for (const [x, y] of [[4, 4], [325, 4], [4, 155], [325, 155]]) {
            const p = a.pixel(x, y)
            const base = b.pixel(x, y)
            verify(Math.abs(luminance(p) - luminance(base)) < 0.01, `corner ${x}, ${y}`)
        }
    }
}
