/*
 * Exercises ProgressStore against real files in a temporary directory: loading with recovery,
 * delayed saving, backups, import, restore and undo. The store's operations are asynchronous, so
 * tests run them through await, which yields a value and an error, or awaitVoid, which yields an
 * error text that is empty on success. Most tests prepare files, drive the store, then compare
 * what it holds in memory with what lies on disk. Signal spies count its announcements, while an
 * injected clock and write delay make file names and the moment of saving predictable.
 */
#include "app/paths.h"
#include "progress/progress_store.h"

#include "progress/await_task.h"
#include "support/disk_faults.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace kivelle;
using kivelle::test::await;
using kivelle::test::awaitVoid;
using kivelle::test::DiskFault;
using kivelle::test::DiskFaults;
using kivelle::test::strayFiles;

namespace {

// Builds a minimal schema 1 document with one card. For "a" the result is
// {"app":"kivelle","schema":1,"cards":{"a":"2024-01-01T00:00:00.000"}}. The name is pasted in
// unescaped, so it must not need JSON escaping.
QByteArray docWithCard(const char* card)
{
    return QByteArray(R"({"app":"kivelle","schema":1,"cards":{")") + card
        + R"(":"2024-01-01T00:00:00.000"}})";
}

// Creates parent folders first, so tests can write straight into a backup folder that does not
// exist yet. An invalid time, the default, leaves the modification time as the system set it.
void writeFile(const QString& path, const QByteArray& bytes, QDateTime modified = {})
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.flush(); // before the time is set, or the pending write would change it
    if (modified.isValid())
        QVERIFY(f.setFileTime(modified, QFileDevice::FileModificationTime));
}

// A file that cannot be opened gives a marker instead of empty bytes, so a comparison can tell a
// missing file from an empty one.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Lists plain files only, sorted by name; subfolders are left out. A folder that does not exist
// gives an empty list, so tests may count backups before one has been made.
QStringList namesIn(const QString& dir, const QString& pattern = QStringLiteral("*"))
{
    return QDir(dir).entryList({ pattern }, QDir::Files, QDir::Name);
}

// Joins the card keys into one string such as "a,b,c", so a single comparison checks both which
// cards are present and that there are no others.
QString cardsOf(const Progress& p)
{
    return p.cards.keys().join(',');
}

// The 45 milliseconds check zero padding: the stamp of this moment ends in 093007045, not
// 09300745.
const QDateTime kFixed(QDate(2024, 5, 1), QTime(9, 30, 7, 45));

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the table for the slot of
// the same name without the suffix, which then runs once per row.
class TestProgressStore : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_tmp;
    QString dir() const { return m_tmp->path(); }
    QString backups() const { return joinPath(dir(), "backups"); }

private Q_SLOTS:
    // Runs before each test and each data row, so every case starts in an empty directory.
    // Replacing the pointer also deletes the previous directory.
    void init() { m_tmp = std::make_unique<QTemporaryDir>(); }

    void namesAndForms()
    {
        ProgressStore store(dir());
        QCOMPARE(store.file(), joinPath(dir(), "progress.json"));
        QCOMPARE(store.backupDir(), backups());
        QCOMPARE(ProgressStore::stamp(kFixed), QStringLiteral("20240501-093007045"));
        QCOMPARE(ProgressStore::fmt(kFixed), QStringLiteral("01.05.2024 09:30"));
    }

    // Every rung of the recovery ladder. Backups are named "stamp=content";
    // "-" as progress content means the file is missing.
    void loadLadder_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("backupFiles");
        QTest::addColumn<QString>("cards");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("setAside");
        QTest::addColumn<bool>("readOnly");

        // The three copies have rising dates, and the two later ones cannot be used. A restore
        // that yields "old" therefore shows that the store went past newer unusable copies instead
        // of stopping at the newest.
        const QString older
            = "progress-20240101-120000000-start.json=" + QString::fromUtf8(docWithCard("old"));
        const QString broken = "progress-20240102-120000000-start.json={broken";
        const QString foreign = "progress-20240103-120000000-manual.json={\"app\":\"x\"}";
        // The time in the notice comes from the name of the copy: stamp 20240101-120000000 is
        // shown as 01.01.2024 12:00.
        const QString restoredFound = "Файл прогресса не найден. Восстановлено из копии от 01.01.2024 12:00.";
        const QString restoredBroken
            = "Файл прогресса был повреждён. Восстановлено из копии от 01.01.2024 12:00.";
        const QString noCopies
            = "Файл прогресса был повреждён, копий нет: начато с чистого листа. Старый файл "
              "сохранён рядом с пометкой broken.";

        QTest::newRow("good file") << docWithCard("a") << QStringList { older } << "a"
                                   << "" << false << false;
        QTest::newRow("first start") << QByteArray("-") << QStringList {} << ""
                                     << "" << false << false;
        // With no progress file and no usable copy the result is the same as a first start: an
        // empty document and no notice.
        QTest::newRow("missing, unreadable copies")
            << QByteArray("-") << QStringList { broken, foreign } << ""
            << "" << false << false;
        QTest::newRow("missing, readable copy") << QByteArray("-") << QStringList { older, broken, foreign }
                                                << "old" << restoredFound << false << false;
        QTest::newRow("not json") << QByteArray("{\"app\":") << QStringList { older, broken } << "old"
                                  << restoredBroken << true << false;
        QTest::newRow("another program") << QByteArray(R"({"app":"other"})") << QStringList { older } << "old"
                                         << restoredBroken << true << false;
        QTest::newRow("wrong types, no copies") << QByteArray(R"({"app":"kivelle","cards":[]})")
                                                << QStringList {} << "" << noCopies << true << false;
        // A readable file with a higher schema is not treated as damage. It stays in place, the
        // older copy is not used, and the store becomes read-only with an empty document.
        QTest::newRow("newer schema")
            << QByteArray(R"({"app":"kivelle","schema":2})") << QStringList { older } << ""
            << "Прогресс сохранён более новой версией Kivelle. Обновите программу: пока изменения не "
               "записываются."
            << false << true;
    }
    void loadLadder()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, backupFiles);
        QFETCH(QString, cards);
        QFETCH(QString, notice);
        QFETCH(bool, setAside);
        QFETCH(bool, readOnly);

        ProgressStore store(dir());
        const bool missing = content == "-";
        if (!missing)
            writeFile(store.file(), content);
        // Only the first "=" separates name from content. The remaining parts are joined again, so
        // content that contains "=" itself would survive.
        for (const QString& entry : backupFiles) {
            const auto parts = entry.split('=');
            writeFile(joinPath(backups(), parts[0]), parts.mid(1).join('=').toUtf8());
        }
        QSignalSpy changed(&store, &ProgressStore::changed);

        // Loading reports success on every row, damaged files included. The outcome is told
        // through the notice and the read-only flag, not through the error text.
        QCOMPARE(awaitVoid(store.load()), QString());

        QCOMPARE(cardsOf(store.progress()), cards);
        QCOMPARE(store.notice(), notice);
        QCOMPARE(store.readOnly(), readOnly);
        QVERIFY(!store.hasSaveError());
        // The unreadable file is kept beside, byte for byte.
        const QStringList aside = namesIn(dir(), "progress.json.broken-*");
        QCOMPARE(aside.size(), setAside ? 1 : 0);
        if (setAside)
            QCOMPARE(readFile(joinPath(dir(), aside.first())), content);
        // Every earlier copy is still there.
        for (const QString& entry : backupFiles)
            QVERIFY(QFile::exists(joinPath(backups(), entry.section('=', 0, 0))));

        // After a restore the recovered document must already have been written as the progress
        // file. Without cards, the newer file must be untouched, and in the remaining rows no
        // progress file may exist, because a broken one was moved aside and nothing replaced it.
        if (!cards.isEmpty()) // the document in use is on disk
            QCOMPARE(Progress::decode(readFile(store.file())), store.progress());
        else if (readOnly)
            QCOMPARE(readFile(store.file()), content);
        else
            QVERIFY(!QFile::exists(store.file()));
        // A good file gets its start-up copy; no other rung makes one.
        QCOMPARE(namesIn(backups()).size(), backupFiles.size() + (content == docWithCard("a") ? 1 : 0));
        // A listener needs a signal when there is something to show. An empty start without a
        // notice is not held to this.
        if (!notice.isEmpty() || !cards.isEmpty())
            QVERIFY(changed.count() >= 1);
    }

    // The first start copies the file. The second finds the same content already copied and adds
    // nothing, so repeated starts do not fill the backup folder with equal files.
    void twoStartsMakeOneStartBackup()
    {
        writeFile(joinPath(dir(), "progress.json"), docWithCard("a"));
        for (int run = 0; run < 2; ++run) {
            ProgressStore store(dir());
            QCOMPARE(awaitVoid(store.load()), QString());
        }
        const QStringList names = namesIn(backups());
        QCOMPARE(names.size(), 1);
        QVERIFY(names.first().endsWith("-start.json"));
        QCOMPARE(readFile(joinPath(backups(), names.first())), docWithCard("a"));
    }

    // With the clock frozen, three copies ask for the same name. The first gets the plain stamp
    // and the next ones get -2 and -3 before the reason, so no copy overwrites an earlier one.
    void sameMillisecondTakesNextNumber()
    {
        ProgressStore store(dir());
        store.setClock([] { return kFixed; });
        // The result is an optional inside an optional: the outer one is empty on failure, the
        // inner one when there was no file to copy. The "error" fallback makes a failure count as
        // a path, so this check passes only for a success with nothing copied.
        QVERIFY(!await(store.backup("manual")).value.value_or(QString("error"))); // nothing to copy yet
        writeFile(store.file(), docWithCard("a"));
        // Here a failure and "nothing copied" both become an empty optional, which cannot equal
        // the expected path below.
        const auto first = await(store.backup("manual")).value.value_or(std::nullopt);
        const auto second = await(store.backup("manual")).value.value_or(std::nullopt);
        const auto third = await(store.backup("manual")).value.value_or(std::nullopt);
        QCOMPARE(first, joinPath(backups(), "progress-20240501-093007045-manual.json"));
        QCOMPARE(second, joinPath(backups(), "progress-20240501-093007045-2-manual.json"));
        QCOMPARE(third, joinPath(backups(), "progress-20240501-093007045-3-manual.json"));
        QCOMPARE(readFile(*second), docWithCard("a"));
    }

    void clockIsReadOnTheStoreThread()
    {
        // Workers get the time as a value; the injected clock is never called
        // on their threads.
        QMutex lock;
        // The lambda captures the list and the mutex by reference, so both are declared before the
        // store and outlive it. The mutex keeps the list intact even if the clock were called from
        // another thread, so the test can report that instead of crashing.
        QList<QThread*> readers;
        ProgressStore store(dir());
        store.setClock([&] {
            const QMutexLocker locked(&lock);
            readers << QThread::currentThread();
            return kFixed;
        });
        writeFile(store.file(), docWithCard("a"));
        QCOMPARE(await(store.backup("manual")).value.value_or(std::nullopt),
            joinPath(backups(), "progress-20240501-093007045-manual.json"));
        store.toggleCard("b");
        QCOMPARE(awaitVoid(store.flush()), QString());
        // Ensures the loop below has something to check: on an empty list it would pass without
        // proving anything.
        QVERIFY(readers.size() >= 2);
        for (QThread* reader : std::as_const(readers))
            QCOMPARE(reader, QThread::currentThread());
    }

    // The reason becomes part of the file name. One with a line break makes the operation fail,
    // and it fails before the backup folder is created.
    void backupReasonIsOneWord()
    {
        ProgressStore store(dir());
        writeFile(store.file(), docWithCard("a"));
        QVERIFY(!await(store.backup("manual\n")).value);
        QVERIFY(!QDir(backups()).exists());
    }

    // Start copies and the others are counted apart. Loading adds a fifteenth start copy, the
    // oldest start copy goes, and 14 + 3 = 17 files remain. The import copy of 1 January 11:00 is
    // older than the removed one of 12:00 and still stays.
    void pruningKeepsTwoGroups()
    {
        for (int day = 1; day <= 14; ++day)
            writeFile(
                joinPath(backups(),
                    QStringLiteral("progress-202401%1-120000000-start.json").arg(day, 2, 10, QChar('0'))),
                "{}");
        for (int day = 1; day <= 3; ++day)
            writeFile(joinPath(backups(),
                          QStringLiteral("progress-2024010%1-110000000-before-import.json").arg(day)),
                "{}");
        ProgressStore store(dir());
        store.setClock([] { return kFixed; });
        // The content differs from the "{}" in the prepared copies, so loading has a reason to
        // make a new start copy, and with it to prune.
        writeFile(store.file(), docWithCard("a"));
        QCOMPARE(awaitVoid(store.load()), QString());

        const QStringList names = namesIn(backups());
        QCOMPARE(names.size(), 17);
        QVERIFY(!names.contains("progress-20240101-120000000-start.json"));
        QVERIFY(names.contains("progress-20240102-120000000-start.json"));
        QVERIFY(names.contains("progress-20240501-093007045-start.json"));
        QCOMPARE(namesIn(backups(), "*-before-import.json").size(), 3);
    }

    // The list runs from newest to oldest. A stamped name gives the time itself; another .json
    // name falls back to the modification time. The stamped files were written just now, so using
    // their modification times would put them ahead of the March file. Other extensions and
    // folders are skipped.
    void listingUsesNameOrModificationTime()
    {
        const QDateTime handTime(QDate(2024, 3, 1), QTime(10, 0));
        writeFile(joinPath(backups(), "progress-20240201-080000000-start.json"), "{}");
        writeFile(joinPath(backups(), "my copy.json"), "{}", handTime);
        writeFile(joinPath(backups(), "progress-20240101-080000000-manual.json"), "{}");
        writeFile(joinPath(backups(), "notes.txt"), "x");
        QDir().mkpath(joinPath(backups(), "inner.json"));

        ProgressStore store(dir());
        const QList<BackupInfo> list = await(store.listBackups()).value.value_or(QList<BackupInfo>());
        QStringList files;
        for (const BackupInfo& info : list)
            files << QFileInfo(info.file).fileName();
        QCOMPARE(files,
            (QStringList { "my copy.json", "progress-20240201-080000000-start.json",
                "progress-20240101-080000000-manual.json" }));
        QCOMPARE(list[0].time, handTime);
        QCOMPARE(list[1].time, QDateTime(QDate(2024, 2, 1), QTime(8, 0)));
    }

    void burstOfEditsIsOneWrite()
    {
        ProgressStore store(dir());
        // Three edits with 20 ms pauses take about 60 ms, well within the delay, so no write may
        // have happened when the loop ends.
        store.setWriteDelay(std::chrono::milliseconds(250));
        QSignalSpy writes(&store, &ProgressStore::writeFinished);
        for (const char* card : { "a", "b", "c" }) {
            store.toggleCard(card);
            QTest::qWait(20);
        }
        QCOMPARE(writes.count(), 0);
        QTRY_COMPARE(writes.count(), 1);
        QCOMPARE(cardsOf(Progress::decode(readFile(store.file()))), QStringLiteral("a,b,c"));
        // Waits longer than the write delay, so a second write still scheduled by one of the edits
        // would show up in the count.
        QTest::qWait(300);
        QCOMPARE(writes.count(), 1);
        QVERIFY(!QFile::exists(store.file() + ".tmp"));
    }

    void flushWritesAtOnce()
    {
        ProgressStore store(dir());
        // With an hour's delay the timer cannot fire during the test, so a file that appears was
        // written by the flush.
        store.setWriteDelay(std::chrono::hours(1));
        QSignalSpy writes(&store, &ProgressStore::writeFinished);
        store.toggleCard("a");
        QVERIFY(!QFile::exists(store.file()));
        QCOMPARE(awaitVoid(store.flush()), QString());
        QCOMPARE(writes.count(), 1);
        QCOMPARE(readFile(store.file()), store.progress().encode(1));
        QCOMPARE(awaitVoid(store.flush()), QString()); // nothing pending: no write
        QCOMPARE(writes.count(), 1);
        // An export is the file as written.
        store.toggleCard("b");
        // The edit to "b" is still waiting for its timer. The export has to write it out first, or
        // the exported bytes would lack it.
        const QByteArray exported = await(store.exportBytes()).value.value_or(QByteArray());
        QCOMPARE(exported, readFile(store.file()));
        QVERIFY(exported.contains("\"b\""));
    }

    // Each step writes the document as it is when the step runs.
    void queuedStepsWriteTheCurrentDocument()
    {
        ProgressStore store(dir());
        store.setWriteDelay(std::chrono::hours(1));
        store.toggleCard("a");
        // The flush is started but not awaited, so the later edits are made while the steps are
        // still queued.
        auto first = store.flush();
        store.toggleCard("b");
        auto second = store.flush();
        store.toggleCard("c"); // its own write is an hour away; the queued step takes it along
        // The tasks are moved because awaiting takes them over; neither variable is used
        // afterwards.
        QCOMPARE(awaitVoid(std::move(first)), QString());
        QCOMPARE(awaitVoid(std::move(second)), QString());
        QCOMPARE(cardsOf(Progress::decode(readFile(store.file()))), QStringLiteral("a,b,c"));
    }

    // The signal marks a change between working and failing, not each failed write: two failures
    // in a row give one signal, and the recovery gives the second.
    void failingDiskIsReportedOncePerFlip()
    {
        // Root ignores permissions; a data directory under a regular file can never be created.
        const QString blocker = joinPath(dir(), "blocker");
        writeFile(blocker, "x");
        ProgressStore store(joinPath(blocker, "data"));
        store.setWriteDelay(std::chrono::hours(1));
        QSignalSpy flips(&store, &ProgressStore::saveErrorChanged);

        store.toggleCard("a");
        // A failed save does not make the flush itself return an error; it is reported through the
        // store's save error state.
        QCOMPARE(awaitVoid(store.flush()), QString());
        QVERIFY(store.hasSaveError());
        QVERIFY(!store.saveError().isEmpty());
        QCOMPARE(flips.count(), 1);

        store.toggleCard("b");
        QCOMPARE(awaitVoid(store.flush()), QString());
        QCOMPARE(flips.count(), 1);

        QVERIFY(QFile::remove(blocker));
        store.toggleCard("c");
        QCOMPARE(awaitVoid(store.flush()), QString());
        QVERIFY(!store.hasSaveError());
        QCOMPARE(flips.count(), 2);
        // The edits made while the disk failed were kept in memory, so the first successful write
        // holds them as well.
        QCOMPARE(cardsOf(Progress::decode(readFile(store.file()))), QStringLiteral("a,b,c"));
    }

    void diskFaults_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<DiskFault>("fault");
        // Crosses the four ways of writing with every fault kind from the helper, so a new kind
        // there adds four rows without a change here.
        for (const char* path : { "progress write", "start backup", "manual backup", "import" }) {
            for (const auto& [name, fault] : kivelle::test::diskFaultKinds())
                QTest::addRow("%s, %s", path, name) << QString(path) << fault;
        }
    }

    // Every way the store writes, on a failing disk: the failure reaches the
    // user the way that operation reports it, the files on disk stay as they
    // were with nothing half-written beside them, and the next write after the
    // disk recovers goes through.
    void diskFaults()
    {
        QFETCH(QString, path);
        QFETCH(DiskFault, fault);
        writeFile(joinPath(dir(), "progress.json"), docWithCard("a"));
        ProgressStore store(dir());
        store.setWriteDelay(std::chrono::hours(1));
        QCOMPARE(awaitVoid(store.load()), QString());
        const QString imported = joinPath(dir(), "in.json");
        writeFile(imported, docWithCard("z"));
        // The copy made by the load above holds card "a". Different content on disk makes the next
        // start want a new copy, which is the write that must fail.
        if (path == "start backup") // changed by hand since the last start
            writeFile(store.file(), docWithCard("c"));
        // Taken after the preparation, as the state that both the file and the backup folder must
        // still have after the fault.
        const QByteArray good = readFile(store.file());
        const QStringList copies = namesIn(backups());
        QCOMPARE(copies.size(), 1);
        QSignalSpy flips(&store, &ProgressStore::saveErrorChanged);
        const int undoMark = store.undoMark();

        {
            // The fault lasts as long as this object, so the closing brace of the block ends it
            // before the files are checked.
            DiskFaults faults(fault);
            if (path == "progress write") {
                store.toggleCard("b");
                QCOMPARE(awaitVoid(store.flush()), QString());
                QVERIFY(store.hasSaveError());
                QVERIFY(!store.saveError().isEmpty());
                QCOMPARE(flips.count(), 1);
                QCOMPARE(cardsOf(store.progress()), QStringLiteral("a,b"));
            } else if (path == "start backup") {
                // The document is in use all the same; only its copy is missing.
                ProgressStore second(dir());
                QCOMPARE(awaitVoid(second.load()), QString());
                QCOMPARE(cardsOf(second.progress()), QStringLiteral("c"));
                QCOMPARE(second.notice(), QString());
            } else if (path == "manual backup") {
                QVERIFY(!await(store.backup("manual")).error.isEmpty());
            } else {
                // An import that fails must leave the document and the undo history as they were,
                // since the user is told that it did not happen.
                QVERIFY(!awaitVoid(store.importFrom(imported)).isEmpty());
                QCOMPARE(cardsOf(store.progress()), QStringLiteral("a"));
                QCOMPARE(store.undoMark(), undoMark);
            }
            // Shows that the operation really ran into the fault; otherwise the checks could pass
            // without a disk error having occurred.
            QVERIFY(faults.hits() > 0);
        }
        QCOMPARE(readFile(store.file()), good);
        QCOMPARE(namesIn(backups()), copies);
        QCOMPARE(strayFiles(dir()), QStringList());

        // The disk works again.
        if (path == "progress write") {
            // Card "b" reached memory but not the disk during the fault. This write must carry
            // both it and "c".
            store.toggleCard("c");
            QCOMPARE(awaitVoid(store.flush()), QString());
            QVERIFY(!store.hasSaveError());
            QCOMPARE(flips.count(), 2);
            QCOMPARE(cardsOf(Progress::decode(readFile(store.file()))), QStringLiteral("a,b,c"));
        } else if (path == "start backup") {
            ProgressStore third(dir());
            QCOMPARE(awaitVoid(third.load()), QString());
            QCOMPARE(namesIn(backups()).size(), 2);
        } else if (path == "manual backup") {
            QVERIFY(await(store.backup("manual")).value);
            QCOMPARE(namesIn(backups()).size(), 2);
        } else {
            QCOMPARE(awaitVoid(store.importFrom(imported)), QString());
            QCOMPARE(cardsOf(Progress::decode(readFile(store.file()))), QStringLiteral("z"));
            QCOMPARE(namesIn(backups()).size(), 2);
        }
        QCOMPARE(strayFiles(dir()), QStringList());
    }

    void readOnlyNeverWrites()
    {
        const QByteArray newer = R"({"app":"kivelle","schema":2,"cards":{"future":null}})";
        writeFile(joinPath(dir(), "progress.json"), newer);
        ProgressStore store(dir());
        // A short delay gives a timed write a real chance to happen during the awaits below, so
        // the unchanged file covers that path as well as the flush.
        store.setWriteDelay(std::chrono::milliseconds(10));
        QCOMPARE(awaitVoid(store.load()), QString());
        QVERIFY(store.readOnly());

        store.toggleCard("mine");
        QCOMPARE(awaitVoid(store.flush()), QString());
        QCOMPARE(readFile(store.file()), newer);
        QVERIFY(!QFile::exists(store.file() + ".tmp"));
        QVERIFY(!store.hasSaveError());
        // Editing still works in memory, with undo, even though nothing is saved. The undo takes
        // the card out again, so it is toggled once more for the export below.
        QCOMPARE(store.undo(), std::optional<QString>("Карта отмечена"));
        store.toggleCard("mine");

        // The export is the document in memory, not the newer file.
        const QByteArray exported = await(store.exportBytes()).value.value_or(QByteArray());
        QCOMPARE(cardsOf(Progress::decode(exported)), QStringLiteral("mine"));
        // A copy of the newer file can still be made.
        const auto copy = await(store.backup("manual")).value.value_or(std::nullopt);
        QVERIFY(copy);
        QCOMPARE(readFile(*copy), newer);
        QCOMPARE(readFile(store.file()), newer);
    }

    void restoreAndImportReplaceUndoably_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::newRow("restore") << true;
        QTest::newRow("import") << false;
    }
    // Both operations follow the same path: copy the current document, replace it, write the
    // result and add one undo step. The rows differ only in the call, the reason in the copy's
    // name and the undo label.
    void restoreAndImportReplaceUndoably()
    {
        QFETCH(bool, restore);
        const QString source = joinPath(dir(), "elsewhere", "saved.json");
        writeFile(source, docWithCard("saved"));
        ProgressStore store(dir());
        store.toggleCard("mine");
        const int markBefore = store.undoMark();

        QCOMPARE(awaitVoid(restore ? store.restore(source) : store.importFrom(source)), QString());
        QCOMPARE(cardsOf(store.progress()), QStringLiteral("saved"));
        QCOMPARE(Progress::decode(readFile(store.file())), store.progress());
        const QString reason = restore ? "-before-restore.json" : "-before-import.json";
        const QStringList copies = namesIn(backups(), "*" + reason);
        QCOMPARE(copies.size(), 1);
        // The test never flushed "mine", yet it has to be in the safety copy: an edit still
        // waiting to be written must not be lost by the replacement.
        QCOMPARE(
            cardsOf(Progress::decode(readFile(joinPath(backups(), copies.first())))), QStringLiteral("mine"));

        QCOMPARE(store.undoMark(), markBefore + 1);
        QCOMPARE(store.undo(), std::optional<QString>(restore ? "Восстановлено из копии" : "Импорт"));
        QCOMPARE(cardsOf(store.progress()), QStringLiteral("mine"));
    }

    // A copy that holds what the document holds replaces nothing: no step
    // to undo.
    void restoringTheSameRecordsIsNoEdit()
    {
        ProgressStore store(dir());
        store.toggleCard("mine");
        // No file was written beforehand, so the copy can exist only because the backup takes the
        // pending edit along.
        const auto copy = await(store.backup("manual")).value.value_or(std::nullopt);
        QVERIFY(copy);
        const Progress before = store.progress();
        const int mark = store.undoMark();
        QCOMPARE(awaitVoid(store.restore(*copy)), QString());
        QCOMPARE(store.progress(), before);
        QCOMPARE(store.undoMark(), mark);
        // The safety copy is made even though the restore then turns out to change nothing.
        QCOMPARE(namesIn(backups(), "*-before-restore.json").size(), 1);
    }

    // Whoever makes a backup, the store tells its listeners that the list
    // may have changed; with nothing to copy it stays silent.
    void backupsAreAnnounced()
    {
        ProgressStore store(dir());
        QSignalSpy announced(&store, &ProgressStore::backupsChanged);
        // Nothing has been edited or written yet, so the call succeeds without making a copy. The
        // "error" fallback keeps a failure from passing as that case.
        QVERIFY(!await(store.backup("before-update")).value.value_or(QString("error")));
        QCOMPARE(announced.count(), 0);
        store.toggleCard("mine");
        QVERIFY(await(store.backup("before-update")).value.value_or(std::nullopt));
        QCOMPARE(announced.count(), 1);
    }

    void badImportChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("error");
        QTest::newRow("another program") << QByteArray(R"({"app":"x"})") << "Это не файл прогресса Kivelle";
        QTest::newRow("newer") << QByteArray(R"({"app":"kivelle","schema":3})")
                               << "Файл сохранён более новой версией Kivelle";
        // An empty expected text means that any non-empty error is accepted; "-" means the source
        // file is not created.
        QTest::newRow("missing") << QByteArray("-") << "";
    }
    void badImportChangesNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, error);
        const QString source = joinPath(dir(), "in.json");
        if (content != "-")
            writeFile(source, content);
        ProgressStore store(dir());
        store.toggleCard("mine");
        QCOMPARE(awaitVoid(store.flush()), QString());
        const int mark = store.undoMark();

        const QString got = awaitVoid(store.importFrom(source));
        QVERIFY(!got.isEmpty());
        if (!error.isEmpty())
            QCOMPARE(got, error);
        QCOMPARE(cardsOf(store.progress()), QStringLiteral("mine"));
        QCOMPARE(store.undoMark(), mark);
        // The source is checked before the safety copy is made, so a rejected import does not even
        // create the backup folder.
        QVERIFY(!QDir(backups()).exists());
    }
};

// Starts a core application without a GUI, which provides the event loop that timers and queued
// work need. The moc output is included below because the Q_OBJECT class is defined in this source
// file rather than in a header.
QTEST_GUILESS_MAIN(TestProgressStore)
#include "tst_progress_store.moc"
