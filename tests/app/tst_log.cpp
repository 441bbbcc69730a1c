/*
 * Feeds category names and Russian messages to logLine as warnings and compares the returned bytes
 * with UTF-8 written out by hand, so a line passed through a local 8-bit encoding would not match.
 */
#include "app/log.h"

#include <QTest>

using namespace kivelle;

class TestLog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Russian text reaches stderr as UTF-8 whatever the system's code page.
    void linesAreUtf8InQtsFormat_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("our category")
            << "kivelle" << QStringLiteral("каталог: файл не читается")
            << QByteArray("kivelle: \xd0\xba\xd0\xb0\xd1\x82\xd0\xb0\xd0\xbb\xd0\xbe\xd0\xb3: "
                          "\xd1\x84\xd0\xb0\xd0\xb9\xd0\xbb \xd0\xbd\xd0\xb5 "
                          "\xd1\x87\xd0\xb8\xd1\x82\xd0\xb0\xd0\xb5\xd1\x82\xd1\x81\xd1\x8f\n");
        // For this category the expected line has no prefix, only the text and its line feed.
        QTest::newRow("Qt's default category")
            << "default" << QStringLiteral("ё") << QByteArray("\xd1\x91\n");
    }
    void linesAreUtf8InQtsFormat()
    {
        QFETCH(QString, category);
        QFETCH(QString, message);
        const QByteArray name = category.toUtf8();
        // The context keeps only the pointer to the category, so name has to outlive it.
        const QMessageLogContext context(nullptr, 0, nullptr, name.constData());
        QTEST(logLine(QtWarningMsg, context, message), "line");
    }
};

QTEST_GUILESS_MAIN(TestLog)
#include "tst_log.moc"
