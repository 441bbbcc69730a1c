#include "app/async.h"
#include "app/data_directory.h"
#include "app/errors.h"

#include <QDir>
#include <QTest>

#include <QCoroTask>

#include <stdexcept>

using namespace kivelle;

class TestDataDirectory : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        qunsetenv("KIVELLE_DATA_DIR");
        qunsetenv("APPDATA");
        qunsetenv("XDG_DATA_HOME");
    }

    void explicitDirectoryIsUsedUnchanged()
    {
        qputenv("KIVELLE_DATA_DIR", "/tmp/some where/kv");
        QCOMPARE(dataDirectory(), QStringLiteral("/tmp/some where/kv"));
    }

    void emptyExplicitDirectoryCountsAsUnset()
    {
        qputenv("KIVELLE_DATA_DIR", "");
        qputenv("APPDATA", "/roaming");
        QCOMPARE(dataDirectory(), QDir::toNativeSeparators(QStringLiteral("/roaming/Kivelle")));
    }

    void withoutAppDataTheUserDataLocationIsUsed()
    {
#ifdef Q_OS_WIN
        QCOMPARE(dataDirectory(), QDir::toNativeSeparators(QDir::tempPath() + QStringLiteral("/Kivelle")));
#else
        qputenv("XDG_DATA_HOME", "/xdg");
        QCOMPARE(dataDirectory(), QStringLiteral("/xdg/Kivelle"));
        qunsetenv("XDG_DATA_HOME");
        QCOMPARE(dataDirectory(), QDir::homePath() + QStringLiteral("/.local/share/Kivelle"));
        QVERIFY(!dataDirectory().startsWith(QDir::tempPath()));
#endif
    }

    void offThreadWorkReturnsAndRethrows()
    {
        const auto mainThread = QThread::currentThread();
        auto ok = []() -> QCoro::Task<int> { co_return co_await runOffThread([] { return 42; }); };
        QCOMPARE(QCoro::waitFor(ok()), 42);
        QCOMPARE(QThread::currentThread(), mainThread);

        // QCoro::waitFor does not return when the awaited task throws, so the
        // coroutine catches and reports.
        auto failing = []() -> QCoro::Task<QString> {
            try {
                co_await runOffThread([] { throw IoError(QStringLiteral("диск")); });
            } catch (const IoError& e) {
                co_return e.message();
            }
            co_return QString();
        };
        const bool caught = QCoro::waitFor(failing()) == QStringLiteral("диск");
        QVERIFY(caught);
    }
};

QTEST_GUILESS_MAIN(TestDataDirectory)
#include "tst_data_directory.moc"
