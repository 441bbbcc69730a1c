import QtQuick
import QtTest
import Kivelle.Ui
import Kivelle.Shell

// The update banner: no room unless a program version waits to be installed;
// then the version and the restart action.
Item {
    id: root
    width: 1000
    height: 200

    UpdateBanner {
        id: banner
        width: root.width
    }

    SignalSpy {
        id: restarts
        target: banner
        signalName: "restartRequested"
    }

    TestCase {
        name: "UpdateBanner"
        when: windowShown

        function init() {
            Motion.reduced = true
            banner.ready = false
            banner.releaseVersion = ""
            restarts.clear()
        }

        function test_takes_no_room_until_ready() {
            compare(banner.height, 0)
            tryVerify(() => findChild(banner, "restart") === null) // nothing of the strip is kept
            banner.releaseVersion = "0.2.0"
            compare(banner.height, 0)
            banner.ready = true
            verify(banner.height > 0)
            banner.ready = false
            compare(banner.height, 0)
        }

        function test_restart_action() {
            banner.releaseVersion = "0.2.0"
            banner.ready = true
            const button = findChild(banner, "restart")
            verify(button.visible)
            compare(findChild(banner, "readyText").text, "Готова новая версия 0.2.0")
            compare(button.label, "Перезапустить и обновить")
            mouseClick(button)
            compare(restarts.count, 1)
        }
    }
}
