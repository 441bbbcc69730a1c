pragma Singleton
import QtQuick

// The one source of animation durations: motion(ms) is the nominal duration,
// or 0 while reduced motion is on. The shell binds `reduced` to the settings.
QtObject {
    property bool reduced: false

    function motion(ms: int): int {
        return reduced ? 0 : ms
    }
}
