#include "ui/shell/shell_paint.h"

#include <QTest>

using namespace kivelle;

class TestShellPaint : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The gradient's centre of a 1000 × 800 area is (950, −40) and its radius
    // 1.4 × 800 = 1120; the colour runs inner → middle up to 0.55 of the
    // radius, middle → outer up to the radius, and stays outer beyond.
    void background_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QColor>("expected");
        const qreal r = 1120;
        QTest::newRow("centre") << QPointF(950, -40) << QColor(200, 100, 0);
        QTest::newRow("halfway to the middle stop") << QPointF(950, -40 + 0.275 * r) << QColor(150, 100, 50);
        QTest::newRow("the middle stop") << QPointF(950, -40 + 0.55 * r) << QColor(100, 100, 100);
        QTest::newRow("halfway to the edge") << QPointF(950 - 0.775 * r, -40) << QColor(50, 50, 50);
        QTest::newRow("beyond the radius") << QPointF(0, 800) << QColor(0, 0, 0);
    }

    void background()
    {
        QFETCH(QPointF, point);
        QFETCH(QColor, expected);
        const QColor got = shellBackgroundAt(
            point, QSizeF(1000, 800), QColor(200, 100, 0), QColor(100, 100, 100), QColor(0, 0, 0));
        QVERIFY2(std::abs(got.red() - expected.red()) <= 1 && std::abs(got.green() - expected.green()) <= 1
                && std::abs(got.blue() - expected.blue()) <= 1,
            qPrintable(got.name()));
    }
};

QTEST_GUILESS_MAIN(TestShellPaint)
#include "tst_shell_paint.moc"
