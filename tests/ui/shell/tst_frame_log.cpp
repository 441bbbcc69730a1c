/*
 * Feeds five timestamps of a frame to frameLogLine() and compares the whole text line, newline
 * included.
 */
#include "ui/shell/frame_log.h"

#include <QTest>

using namespace kivelle;

class TestFrameLog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void line_data()
    {
        // The line holds build, raster and total time in microseconds. In the first row build is
        // 3.0 − 1.5 ms = 1500, raster is 7 − 4 ms = 3000, and the total runs from frameStart to
        // rasterFinish, 7 − 1 ms = 6000.
        QTest::addColumn<qint64>("frameStart");
        QTest::addColumn<qint64>("buildStart");
        QTest::addColumn<qint64>("buildFinish");
        QTest::addColumn<qint64>("rasterStart");
        QTest::addColumn<qint64>("rasterFinish");
        QTest::addColumn<QByteArray>("line");

        // Nanoseconds on one clock.
        QTest::newRow("1.5 ms, 3 ms, 6 ms") << 1'000'000LL << 1'500'000LL << 3'000'000LL << 4'000'000LL
                                            << 7'000'000LL << QByteArray("1500 3000 6000\n");
        QTest::newRow("empty frame") << 5LL << 5LL << 5LL << 5LL << 5LL << QByteArray("0 0 0\n");
        // Build is 1499 ns and gives 1, raster is 2500 − 1499 = 1001 ns and gives 1, and the total
        // of 2500 ns rounds up to 3.
        QTest::newRow("sub-microsecond rounds")
            << 0LL << 0LL << 1'499LL << 1'499LL << 2'500LL << QByteArray("1 1 3\n");
    }

    void line()
    {
        QFETCH(qint64, frameStart);
        QFETCH(qint64, buildStart);
        QFETCH(qint64, buildFinish);
        QFETCH(qint64, rasterStart);
        QFETCH(qint64, rasterFinish);
        QTEST(frameLogLine({ frameStart, buildStart, buildFinish, rasterStart, rasterFinish }), "line");
    }
};

QTEST_GUILESS_MAIN(TestFrameLog)
#include "tst_frame_log.moc"
