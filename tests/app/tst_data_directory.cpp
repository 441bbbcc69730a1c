/*
 * Tests how the data directory is chosen from the environment, and how work and deletion move to
 * another thread. The directory tests depend on init clearing the variables before each of them.
 * The thread tests record the current thread inside the work, the resumed coroutine or a
 * destructor and compare it with the test's own.
 */
#include "app/async.h"
#include "app/data_directory.h"
#include "app/errors.h"

#include <QDir>
#include <QTest>
#include <QThread>

#include <QCoroTask>

#include <atomic>
#include <memory>
#include <stdexcept>

using namespace kivelle;

class TestDataDirectory : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Neither the machine's real environment nor a value set by an earlier test may leak in; a
        // test sets what it needs.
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
        // An empty value must not be returned as the directory; the lookup goes on to APPDATA.
        qputenv("KIVELLE_DATA_DIR", "");
        qputenv("APPDATA", "/roaming");
        // APPDATA as it is, the platform's separator, and the folder name.
        QCOMPARE(dataDirectory(), QStringLiteral("/roaming") + QDir::separator() + QStringLiteral("Kivelle"));
    }

    void withoutAppDataTheUserDataLocationIsUsed()
    {
#ifdef Q_OS_WIN
        QCOMPARE(dataDirectory(), QDir::toNativeSeparators(QDir::tempPath() + QStringLiteral("/Kivelle")));
#else
        qputenv("XDG_DATA_HOME", "/xdg");
        QCOMPARE(dataDirectory(), QStringLiteral("/xdg/Kivelle"));
        // Without XDG_DATA_HOME the default under the home folder applies, not the temporary
        // folder that the Windows branch expects.
        qunsetenv("XDG_DATA_HOME");
        QCOMPARE(dataDirectory(), QDir::homePath() + QStringLiteral("/.local/share/Kivelle"));
        QVERIFY(!dataDirectory().startsWith(QDir::tempPath()));
#endif
    }

    void offThreadWorkReturnsAndRethrows()
    {
        // Where the work ran and where the awaiting coroutine went on, as seen
        // from inside each.
        QThread* worker = nullptr;
        QThread* resumed = nullptr;
        auto ok = [&]() -> QCoro::Task<int> {
            const int value = co_await runOffThread([&] {
                worker = QThread::currentThread();
                return 42;
            });
            resumed = QThread::currentThread();
            co_return value;
        };
        QCOMPARE(QCoro::waitFor(ok()), 42);
        QVERIFY(worker);
        QVERIFY(worker != QThread::currentThread());
        // After the wait the coroutine must be back on the thread it was started from.
        QCOMPARE(resumed, QThread::currentThread());

        // QCoro::waitFor does not return when the awaited task throws, so the
        // coroutine catches and reports.
        auto failing = []() -> QCoro::Task<QString> {
            try {
                co_await runOffThread([] { throw IoError(QStringLiteral("диск")); });
            } catch (const IoError& e) {
                co_return e.message();
            }
            // Reached only if nothing was thrown; the empty text then fails the comparison.
            co_return QString();
        };
        const bool caught = QCoro::waitFor(failing()) == QStringLiteral("диск");
        QVERIFY(caught);
    }

    void lastReleaseDeletesOffThread()
    {
        // Records the thread of its own destruction.
        struct Tree {
            explicit Tree(std::atomic<QThread*>* where)
                : deletedOn(where)
            { }
            ~Tree() { deletedOn->store(QThread::currentThread()); }
            std::atomic<QThread*>* deletedOn;
        };
        // Atomic because the destructor writes it on another thread, and declared before the
        // pointers so that it outlives the tree.
        std::atomic<QThread*> deletedOn = nullptr;
        std::shared_ptr<const Tree> tree = deletedOffThread(std::make_shared<const Tree>(&deletedOn));
        std::shared_ptr<const Tree> viewCopy = tree;
        tree.reset();
        QCOMPARE(deletedOn.load(), nullptr); // a holder is left
        viewCopy.reset(); // the last one, let go of on this thread
        // The deletion happens at some later moment on the other thread, so this polls instead of
        // checking once.
        QTRY_VERIFY(deletedOn.load() != nullptr);
        QVERIFY(deletedOn.load() != QThread::currentThread());
    }
};

QTEST_GUILESS_MAIN(TestDataDirectory)
#include "tst_data_directory.moc"
