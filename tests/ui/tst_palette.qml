import QtQuick
import QtTest
import Kivelle.Ui

TestCase {
    name: "Palette"

    function test_keys() {
        compare(Theme.paletteKeys, ["bg", "bgDeep", "card", "cardHi", "border", "ink", "inkMuted", "inkFaint",
                                    "rose", "roseSoft", "gold", "goldSoft", "violet", "green", "red", "shade"])
        for (const key of Theme.paletteKeys)
            verify(Theme.pal[key] !== undefined && !Qt.colorEqual(Theme.lightPalette[key], Theme.darkPalette[key]), key)
    }

    function test_modes() {
        Theme.changeDuration = 0
        Theme.mode = "dark"
        compare(Theme.dark, true)
        verify(Qt.colorEqual(Theme.pal.bg, "#170B1D"))
        verify(Qt.colorEqual(Theme.text.bodyMedium.color, "#F7ECF4"))
        Theme.mode = "light"
        verify(Qt.colorEqual(Theme.pal.bg, "#FBF3F7"))
        verify(Qt.colorEqual(Theme.looks.onSecondary, "#FFFFFF"))
        verify(Qt.colorEqual(Theme.roseGold[0], "#C42F74"))
        verify(Qt.colorEqual(Theme.roseGold[1], "#9A6516"))
    }

    // The colours outside the sixteen are the same in both palettes.
    function test_fixedColours() {
        for (const pal of [Theme.lightPalette, Theme.darkPalette]) {
            verify(Qt.colorEqual(pal.white, "#FFFFFF"))
            verify(Qt.colorEqual(pal.black, "#000000"))
            verify(Qt.colorEqual(pal.danger, "#C42B3C"))
            compare(pal.transparent.a, 0)
        }
    }
}
