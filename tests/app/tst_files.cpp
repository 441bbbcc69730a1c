/*
 * Tests that replacing, copying and renaming files leaves the old content intact when the disk
 * refuses. DiskFaults makes the file functions fail while its object lives and counts the hits, so
 * the tests write their starting files first and create the fault afterwards. failureOf turns a
 * thrown IoError into a text that can be compared.
 */
#include "app/errors.h"
#include "app/files.h"

#include "support/disk_faults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

using namespace kivelle;
using namespace kivelle::test;

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // The marker tells a file that cannot be opened from an empty one when a comparison fails.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The error text of `work`, empty when it succeeded.
template <typename F> QString failureOf(F&& work)
{
    // IoError is the one expected failure; another exception type is not caught here.
    try {
        work();
        return {};
    } catch (const IoError& e) {
        return e.message();
    }
}

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

class TestFiles : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_tmp;
    QString path(const QString& name) const { return m_tmp->filePath(name); }

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so no row sees the files of
    // another.
    void init() { m_tmp = std::make_unique<QTemporaryDir>(); }

    void writeReplacingUnderFaults_data()
    {
        QTest::addColumn<DiskFault>("fault");
        QTest::addColumn<bool>("synced");
        QTest::addColumn<int>("error"); // 0: the write goes through
        // Paired by position with diskFaultKinds(), so order and number of entries must match it:
        // the first kind is expected to end in ENOSPC.
        const int errors[] = { ENOSPC, EIO, EACCES, EROFS };
        int i = 0;
        for (const auto& [name, fault] : diskFaultKinds()) {
            QTest::newRow(name) << fault << true << errors[i];
            // A replacement that is not forced to disk never meets a failing fsync.
            QTest::addRow("%s, unsynced", name)
                << fault << false << (fault == DiskFault::syncFails ? 0 : errors[i]);
            ++i;
        }
    }

    void writeReplacingUnderFaults()
    {
        QFETCH(DiskFault, fault);
        QFETCH(bool, synced);
        QFETCH(int, error);
        const QString file = path("data/file.json");
        const auto durability = synced ? Durability::synced : Durability::unsynced;
        // Written before the fault is armed, so that there is old content that must survive.
        writeReplacing(file, "good", durability);
        {
            DiskFaults faults(fault);
            const QString failure = failureOf([&] { writeReplacing(file, "new", durability); });
            if (error == 0) {
                QCOMPARE(failure, QString());
                // Zero hits shows that the unsynced write did not reach the failing fsync, rather
                // than ignoring its error.
                QCOMPARE(faults.hits(), 0);
                QCOMPARE(readAll(file), QByteArray("new"));
                return;
            }
            // The system's reason comes last in the message; the text before it is left open.
            QVERIFY2(failure.endsWith(systemText(error)), qPrintable(failure));
            QCOMPARE(faults.hits(), 1);
            QCOMPARE(readAll(file), QByteArray("good"));
            // A failed replacement must not leave a temporary file behind.
            QCOMPARE(strayFiles(m_tmp->path()), QStringList());
        }
        // The scope is gone: the next write goes through.
        writeReplacing(file, "next", durability);
        QCOMPARE(readAll(file), QByteArray("next"));
    }

    void faultsFollowTheirPathAndCount()
    {
        writeReplacing(path("a/one"), "1");
        // Limited to paths with "/b/" in them and to a single failure.
        DiskFaults faults(DiskFault::diskFull, QStringLiteral("/b/"), 1);
        // Another folder: untouched by the fault.
        QCOMPARE(failureOf([&] { writeReplacing(path("a/one"), "2"); }), QString());
        // The first write under b/ fails, the second goes through.
        QVERIFY(!failureOf([&] { writeReplacing(path("b/two"), "1"); }).isEmpty());
        QCOMPARE(failureOf([&] { writeReplacing(path("b/two"), "2"); }), QString());
        QCOMPARE(faults.hits(), 1);
        QCOMPARE(readAll(path("b/two")), QByteArray("2"));
    }

    void readOnlyFolderRefusesFoldersAndRenames()
    {
        writeReplacing(path("old/source"), "x");
        DiskFaults faults(DiskFault::readOnly);
        makeFolder(path("old")); // an existing folder is no write
        QVERIFY(!failureOf([&] { makeFolder(path("new/inner")); }).isEmpty());
        QVERIFY(!QFileInfo::exists(path("new")));
        QVERIFY(!renameFolder(path("old"), path("moved")));
        QVERIFY(QFileInfo(path("old")).isDir());
        QVERIFY(!failureOf([&] { copyReplacing(path("old/source"), path("old/copy")); }).isEmpty());
        QVERIFY(!QFileInfo::exists(path("old/copy")));
        // One hit each for the refused folder, rename and copy; makeFolder on the existing folder
        // adds none.
        QCOMPARE(faults.hits(), 3);
    }
};

QTEST_GUILESS_MAIN(TestFiles)
#include "tst_files.moc"
