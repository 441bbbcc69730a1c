/*
 * Runs FocusInView::positionToShow over a table of item spans, current positions and origins, and
 * compares the position it returns. The one slot fixes the view length, content length and margin,
 * so the expected numbers hold only for those three.
 */
#include "ui/focus_in_view.h"

#include <QTest>

using namespace kivelle;

// Where a view scrolls to show the focused item: the least move that shows
// it with the margin, within the view's range.
class TestFocusInView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void positionToShow_data()
    {
        QTest::addColumn<qreal>("start");
        QTest::addColumn<qreal>("end");
        QTest::addColumn<qreal>("position");
        QTest::addColumn<qreal>("origin");
        QTest::addColumn<qreal>("expected");
        // A view 400 long over content 2000 long, margin 24.
        QTest::newRow("in view: stays") << 100.0 << 200.0 << 0.0 << 0.0 << 0.0;
        // The item's end plus the margin meets the bottom of the view: 600 + 24 - 400 = 224.
        QTest::newRow("below: its end and the margin at the bottom") << 500.0 << 600.0 << 0.0 << 0.0 << 224.0;
        QTest::newRow("above: its start and the margin at the top") << 100.0 << 200.0 << 300.0 << 0.0 << 76.0;
        QTest::newRow("in part below: shown whole") << 380.0 << 420.0 << 0.0 << 0.0 << 44.0;
        QTest::newRow("at the very top: not before the start") << 10.0 << 50.0 << 300.0 << 0.0 << 0.0;
        // 1990 + 24 - 400 would be 1614, so the result is held to the last position, 2000 - 400 =
        // 1600.
        QTest::newRow("at the very end: not past the end") << 1950.0 << 1990.0 << 0.0 << 0.0 << 1600.0;
        QTest::newRow("longer than the view, in part shown: stays") << 300.0 << 1000.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("longer than the view, out of view: its start")
            << 800.0 << 1500.0 << 0.0 << 0.0 << 776.0;
        // The range begins at the origin, -300, so -200 - 24 = -224 is not raised to zero.
        QTest::newRow("origin above zero (a list's header)") << -200.0 << -150.0 << 0.0 << -300.0 << -224.0;
    }

    void positionToShow()
    {
        QFETCH(qreal, start);
        QFETCH(qreal, end);
        QFETCH(qreal, position);
        QFETCH(qreal, origin);
        QFETCH(qreal, expected);
        QCOMPARE(FocusInView::positionToShow(start, end, position, 400, origin, 2000, 24), expected);
    }
};

QTEST_MAIN(TestFocusInView)
#include "tst_focus_in_view.moc"
