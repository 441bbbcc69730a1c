import QtQuick
import QtTest
import Kivelle.Ui
import Kivelle.Shell
import Kivelle.Features

// The chart of progress over time on the built-in catalog: a goal marked
// now grows the latest month; the arrow keys and the pointer pick months;
// reduced motion shows it grown at once.
Item {
    id: root
    width: 1000
    height: 500

    ShellController {
        id: controller
    }

    StoryPageModel {
        id: story
        repo: AppScope.repo
        progress: AppScope.progress
        storyId: "s003"
    }

    Component {
        id: chartComponent
        ProgressChart {
            y: 80
            width: 900
        }
    }

    TestCase {
        name: "ProgressChart"
        when: windowShown

        function init() {
            failOnWarning(/Binding loop|TypeError|ReferenceError/)
        }

        function test_reduced_motion_shows_it_grown() {
            Motion.reduced = true
            const chart = createTemporaryObject(chartComponent, root)
            compare(findChild(chart, "chartPaint").reveal, 1)
        }

        function test_motion_grows_it() {
            Motion.reduced = false
            const chart = createTemporaryObject(chartComponent, root)
            const paint = findChild(chart, "chartPaint")
            verify(paint.reveal < 1)
            tryCompare(paint, "reveal", 1)
            Motion.reduced = true
        }

        function test_keys_and_pointer() {
            Motion.reduced = true
            story.markAll(controller.notices)
            const chart = createTemporaryObject(chartComponent, root)
            const months = chart.months
            compare(months.count, 24)
            const paint = findChild(chart, "chartPaint")
            compare(paint.goals[23] > 0, true)
            compare(paint.goalsSoFar[23], paint.goals[23])

            const focusable = findChild(chart, "chart")
            const tip = findChild(chart, "monthTip")
            verify(!tip.visible)
            focusable.forceActiveFocus(Qt.TabFocusReason)
            compare(months.current, 23)
            verify(tip.visible)
            verify(focusable.Accessible.name.indexOf("Прогресс по месяцам: ") === 0)
            keyClick(Qt.Key_Left)
            compare(months.current, 22)
            compare(paint.highlighted, 22)
            keyClick(Qt.Key_Home)
            compare(months.current, 0)
            for (let i = 0; i < 23; ++i)
                keyClick(Qt.Key_Right)
            compare(months.current, 23)
            compare(findChild(chart, "monthText").text, months.currentText)
            focusable.focus = false
            compare(months.current, -1)

            // The pointer picks the month under it.
            mouseMove(focusable, paint.slotCenter(5), 60)
            compare(months.current, 5)
            verify(tip.visible)
            mouseMove(root, 5, 5)
            compare(months.current, -1)
        }
    }
}
