/*
 * Exercises the settings controller against real stores in a temporary directory, without a
 * window. For each test function and data row, init() builds stores, notice queue and controller
 * and waits for the backup list, and cleanup() takes them down again. Notices land in `shown` and
 * are dismissed at once, so a test can compare the exact messages a user would have read.
 * Confirmations arrive as a signal that the test answers, usually from inside the slot. Tests wait
 * for coroutine tasks with run(), and poll with QTRY macros where the work starts without handing
 * back a task.
 */
#include "support/disk_faults.h"
#include "support/temp_stores.h"

#include "app/paths.h"
#include "features/settings/backup_list.h"
#include "features/settings/settings_controller.h"
#include "progress/progress_csv.h"
#include "ui/notice_queue.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

using namespace kivelle;
using namespace std::chrono_literals;

namespace {

// Opening with WriteOnly truncates, so an existing file is replaced rather than appended to. The
// file closes when the function returns, so callers can read it straight away.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An unreadable file gives "<missing>" instead of empty bytes, so a comparison can tell a file
// that is absent from one that is empty.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A catalog with the given community links.
QByteArray catalogWithSource(const QString& fallback, const QString& vk = "https://vk.com/zarnety")
{
    // The two-argument arg() fills both places in one pass, so a percent sign inside a link is not
    // taken for a placeholder. The telegram link is left empty on purpose for the check of empty
    // links, and the empty arrays give the counts of 0 in the catalog line.
    return QStringLiteral(R"({"schema_version":1,"version":"2024.05","source":{"sheet":"https://sheet",)"
                          R"("vk":"%1","telegram":"","fallback":"%2"},"stories":[],"decks":[]})")
        .arg(vk, fallback)
        .toUtf8();
}

} // namespace

// The controller is given raw pointers to the notice queue and to the stores, so both have to
// outlive it. The members are declared in that order, which makes the default destruction order
// right as well.
class TestSettingsController : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempStores> stores;
    std::unique_ptr<NoticeQueue> notices;
    std::unique_ptr<SettingsController> controller;
    QStringList shown; // every notice put on screen, in order

    // Valid between init() and cleanup(); a reference kept from one test to the next would dangle.
    ProgressStore& store() { return stores->progress; }

    // Runs an action to its end; `answer` replies to its confirmation.
    void run(QCoro::Task<> task) { QCoro::waitFor(std::move(task)); }

    // The current progress as bytes. Tests compare these with exported files, with the store's own
    // file and with earlier snapshots, so any change to the progress shows up as a difference.
    QByteArray document() { return store().progress().encode(1); }

    // Waits for the backups to be listed.
    void listed() { QTRY_VERIFY(controller->backups()->status() != BackupList::Status::Pending); }

private Q_SLOTS:
    void init()
    {
        // New stores for every row: nothing toggled, saved or copied by an earlier test is left
        // over, which is why tests can expect an empty backup list at the start.
        stores = std::make_unique<test::TempStores>();
        QVERIFY(stores->ok);
        store().setWriteDelay(0ms);
        notices = std::make_unique<NoticeQueue>();
        shown.clear();
        // The showing() check skips changes that leave nothing on screen. Text is read before
        // dismiss(), since afterwards the notice is no longer the current one.
        connect(notices.get(), &NoticeQueue::currentChanged, this, [this] {
            if (notices->showing()) {
                shown << notices->text();
                notices->dismiss();
            }
        });
        controller = std::make_unique<SettingsController>();
        controller->setNotices(notices.get());
        controller->setSettings(&stores->settings);
        controller->setRepo(&stores->repo);
        controller->setDataDir(stores->dir.path());
        controller->setVersion("0.1.8+1");
        // The progress store comes after the other settings, and listed() then waits until the
        // list has left Pending. Without that wait a test could look at the status before the
        // first listing has arrived.
        controller->setProgress(&store());
        listed();
    }

    void cleanup()
    {
        // The users go before what they use: first the controller, then the queue, then the
        // stores. Resetting a pointer that is already empty does nothing, so goneController() may
        // drop the controller itself.
        controller.reset();
        notices.reset();
        stores.reset();
    }

    void exportName_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("name");
        // Month 5 and day 1 must come out as 05 and 01, so that names have one length and sort by
        // date.
        QTest::newRow("padded") << QDate(2024, 5, 1) << "kivelle-2024-05-01.json";
        QTest::newRow("two digits") << QDate(2026, 12, 15) << "kivelle-2026-12-15.json";
    }
    void exportName()
    {
        QFETCH(QDate, date);
        QFETCH(QString, name);
        QCOMPARE(exportFileName(date), name);
    }

    void kindLabels_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("kind");
        // This row passes a full path and the others a bare file name; the label has to be the
        // same kind of answer for both.
        QTest::newRow("import") << "/d/backups/progress-20240501-093000000-before-import.json"
                                << "перед загрузкой из файла";
        QTest::newRow("restore") << "progress-20240501-093000000-before-restore.json"
                                 << "перед восстановлением";
        QTest::newRow("update") << "progress-20240501-093000000-before-update.json"
                                << "перед обновлением";
        // Here a further number stands between the time stamp and the kind, so the kind cannot be
        // found by a fixed position in the name.
        QTest::newRow("manual") << "progress-20240501-093000000-2-manual.json"
                                << "вручную";
        QTest::newRow("start") << "progress-20240501-093000000-start.json"
                               << "при запуске";
        // A name that follows no pattern is not an error: it falls back to the label of a start
        // copy. backupList() relies on the same fallback for its hand-placed file.
        QTest::newRow("foreign") << "my copy.json"
                                 << "при запуске";
    }
    void kindLabels()
    {
        QFETCH(QString, file);
        QFETCH(QString, kind);
        QCOMPARE(backupKindLabel(file), kind);
    }

    void domainAndLinks_data()
    {
        QTest::addColumn<QString>("fallback");
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QStringList>("labels");
        const QString head
            = "Истории, ачивки, ЛЛ и колоды собраны по таблице сообщества «Зарнеты»; обложки и "
              "портреты, которых там пока нет, — ";
        const QStringList three { "Зарнеты в ВК", "Телеграм-канал", "Таблица трекеров" };
        QTest::newRow("www dropped") << "https://www.romance-club.example/app"
                                     << "romance-club.example" << head + "с romance-club.example."
                                     << three + QStringList { "romance-club.example (запасной)" };
        QTest::newRow("plain host") << "https://club.example.ru"
                                    << "club.example.ru" << head + "с club.example.ru."
                                    << three + QStringList { "club.example.ru (запасной)" };
        // Without a fallback the domain is empty, the note ends in a general phrase instead of a
        // host name, and the fourth link is left out altogether.
        QTest::newRow("no fallback") << ""
                                     << "" << head + "с сайта игры." << three;
    }
    void domainAndLinks()
    {
        QFETCH(QString, fallback);
        QFETCH(QString, domain);
        QFETCH(QString, note);
        QFETCH(QStringList, labels);
        QCOMPARE(websiteDomain(fallback), domain);

        const QString builtin = stores->dir.filePath("builtin.json");
        QVERIFY(writeFile(builtin, catalogWithSource(fallback)));
        // A repository of its own, with a data folder this test puts no catalog in, so the catalog
        // comes from the built-in file just written. The line checked below says "встроенный" for
        // that reason.
        CatalogRepository repo(stores->dir.filePath("other"), builtin);
        QVERIFY(test::finish(repo.load()));
        controller->setRepo(&repo);
        QCOMPARE(controller->catalogNote(), note);
        QCOMPARE(
            controller->catalogLine(), QStringLiteral("Версия 2024.05 · встроенный · историй 0, колод 0"));
        QStringList shownLabels;
        QStringList urls;
        for (const QVariant& link : controller->links()) {
            shownLabels << link.value<CatalogLink>().label;
            urls << link.value<CatalogLink>().url;
        }
        QCOMPARE(shownLabels, labels);
        // The empty telegram link is kept (and drawn disabled).
        QCOMPARE(urls.mid(0, 3), (QStringList { "https://vk.com/zarnety", "", "https://sheet" }));
        // The fallback is the fourth link, at index 3. With an empty fallback there are three
        // links, and at(3) would be out of range.
        if (!fallback.isEmpty())
            QCOMPARE(urls.at(3), fallback);
        // The local repository is destroyed when this function returns, while the controller lives
        // on until cleanup(), so the controller is pointed back to the lasting one first.
        controller->setRepo(&stores->repo);
    }

    void texts()
    {
        const auto catalog = stores->repo.catalog();
        // The expected counts are read from the loaded catalog, so the test holds when stories or
        // decks are added to it.
        QCOMPARE(controller->catalogLine(),
            QStringLiteral("Версия %1 · встроенный · историй %2, колод %3")
                .arg(catalog->version())
                .arg(catalog->stories().size())
                .arg(catalog->decks().size()));
        QCOMPARE(controller->progressNote(),
            "Хранится только на этом компьютере: " + QDir::toNativeSeparators(stores->dir.path()));
        QCOMPARE(controller->aboutTitle(), QStringLiteral("Kivelle 0.1.8+1"));
        QCOMPARE(controller->aboutText().split('\n').size(), 3);

        QStringList labels;
        for (const QVariant& pill : controller->themes())
            labels << pill.value<ThemePill>().label;
        QCOMPARE(labels, (QStringList { "Ночная", "Дневная", "Как в Windows" }));
        QSignalSpy changes(controller.get(), &SettingsController::settingsChanged);
        // Index 1 is "Дневная" in the labels compared above, so the choice has to arrive in the
        // stored settings as the light theme.
        controller->setTheme(controller->themes().at(1).value<ThemePill>().theme);
        QCOMPARE(stores->settings.theme(), ThemeMode::light);
        QCOMPARE(controller->theme(), int(ThemeMode::light));
        controller->setReduceMotion(true);
        QVERIFY(controller->reduceMotion());
        // One signal for the theme and one for reduced motion make 2; a setter that signalled
        // twice or not at all would be caught here.
        QCOMPARE(changes.size(), 2);
    }

    void backupList()
    {
        // The tester stays attached through the whole test and checks the model's signals and
        // indexes at each change of rows, including the refresh and the final switch to the failed
        // state.
        QAbstractItemModelTester tester(controller->backups());
        // First start: nothing yet.
        QCOMPARE(controller->backups()->status(), BackupList::Status::Empty);
        QCOMPARE(controller->backups()->message(),
            QStringLiteral("Копий пока нет — первая появится при следующем запуске."));

        // No progress file yet: no copy, and the user is told so.
        run(controller->runBackup());
        QCOMPARE(shown, QStringList { "Не удалось сделать копию: прогресс ещё не сохранялся" });

        store().toggleGoal("s", "g");
        // A backup copies the saved progress, so the toggled goal is flushed to disk first. The
        // attempt above failed because nothing had been saved yet.
        run(store().flush());
        run(controller->runBackup());
        QCOMPARE(shown.last(), QStringLiteral("Резервная копия создана"));
        listed();

        // A file placed by hand: its modification time and "при запуске".
        const QString foreign = joinPath(store().backupDir(), "my copy.json"); // as the store lists it
        QVERIFY(writeFile(foreign, document()));
        const QDateTime old(QDate(2020, 2, 3), QTime(4, 5));
        {
            // The file must be open for its time to be set, and ReadWrite opens it without
            // truncating the content. The inner block closes it before the list is refreshed.
            QFile file(foreign);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
        }
        run(controller->runRefreshBackups());
        BackupList* list = controller->backups();
        QCOMPARE(list->status(), BackupList::Status::Listed);
        QCOMPARE(list->rowCount(), 2);
        // Newest first: the copy just made is row 0, and the file dated 2020 is row 1.
        QCOMPARE(list->record<BackupRow>(0).kind, QStringLiteral("вручную"));
        const BackupRow second = list->record<BackupRow>(1);
        QCOMPARE(second.file, foreign);
        QCOMPARE(second.time, QStringLiteral("03.02.2020 04:05"));
        QCOMPARE(second.kind, QStringLiteral("при запуске"));
        QVERIFY(list->roleNames().values().contains("kind"));

        // Failing also drops the two rows listed before, so no stale copies stand beside the error
        // message.
        list->setFailed();
        QCOMPARE(list->rowCount(), 0);
        QCOMPARE(list->message(), QStringLiteral("Не удалось прочитать список копий."));
    }

    // A copy made elsewhere during the run (the update service's before it
    // starts the setup program) shows without another action on the page.
    void backupMadeElsewhereIsListed()
    {
        QCOMPARE(controller->backups()->status(), BackupList::Status::Empty);
        store().toggleGoal("s", "g");
        run(store().flush());
        // The copy is made through the store and not through the controller, so the page has to
        // learn of it by itself. QTRY_COMPARE below gives the event loop time for that, and no
        // notice may appear.
        QVERIFY(QCoro::waitFor(store().backup("before-update")));
        BackupList* list = controller->backups();
        QTRY_COMPARE(list->status(), BackupList::Status::Listed);
        QCOMPARE(list->rowCount(), 1);
        QCOMPARE(list->record<BackupRow>(0).kind, QStringLiteral("перед обновлением"));
        QVERIFY(shown.isEmpty());
    }

    void exportToFile()
    {
        store().toggleGoal("s", "g");
        controller->setToday([] { return QDate(2024, 5, 1); });
        QSignalSpy asked(controller.get(), &SettingsController::saveRequested);
        // Export has two steps: runExport() asks for a place with a suggested name, and
        // runSaveTo() writes to the place chosen. Nothing is written by the first step.
        run(controller->runExport());
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().first().toString(), QStringLiteral("kivelle-2024-05-01.json"));

        // An existing file is replaced as a whole.
        const QString target = stores->dir.filePath("out/kivelle-2024-05-01.json");
        QDir().mkpath(stores->dir.filePath("out"));
        // The old content is far longer than the new document. If the file were overwritten in
        // place, a tail of x would remain and the comparison with document() would fail.
        QVERIFY(writeFile(target, QByteArray(100000, 'x')));
        QSignalSpy questions(controller.get(), &SettingsController::confirmRequested);
        bool replace = false;
        // The slot captures `replace` by reference, so one connection answers "no" to the first
        // question and "yes" once the flag is set.
        connect(controller.get(), &SettingsController::confirmRequested, controller.get(),
            [&] { controller->answer(replace); });
        run(controller->runSaveTo(target));
        QCOMPARE(questions.size(), 1);
        QCOMPARE(questions.first().first().toString(), QStringLiteral("Заменить файл?"));
        QCOMPARE(readFile(target), QByteArray(100000, 'x'));
        QVERIFY(shown.isEmpty());
        replace = true;
        // The refused save is over, so a new export is started before the next save.
        run(controller->runExport());
        run(controller->runSaveTo(target));
        QCOMPARE(readFile(target), document());
        QCOMPARE(shown, QStringList { "Прогресс сохранён: " + QDir::toNativeSeparators(target) });

        // A folder that cannot take the file: a notice, nothing written.
        run(controller->runExport());
        // The path treats an existing file as a folder, which fails on any platform without
        // changing permissions.
        const QString blocked = stores->dir.filePath("out/kivelle-2024-05-01.json/inside.json");
        run(controller->runSaveTo(blocked));
        QVERIFY(shown.last().startsWith("Не удалось сохранить файл: "));
        // The notice must be longer than its fixed beginning, meaning that a reason follows it.
        QVERIFY(shown.last().size() > QStringLiteral("Не удалось сохранить файл: ").size());
        QCOMPARE(readFile(target), document());

        // Cancelled: nothing is written afterwards.
        run(controller->runExport());
        controller->cancelSave();
        run(controller->runSaveTo(stores->dir.filePath("out/later.json")));
        QVERIFY(!QFileInfo::exists(stores->dir.filePath("out/later.json")));
    }

    // The table of a large document is made on a worker thread, then saved
    // where the user says, with its own notices.
    void exportTable()
    {
        const auto catalog = stores->repo.catalog();
        QVERIFY(catalog && !catalog->stories().isEmpty());
        const Story& story = catalog->stories().first();
        store().mutate("Все цели отмечены", [&](Progress& p) {
            // Every goal of the first story gets the same known time, so the table has a
            // predictable number of rows and a time that can be searched for.
            for (const QString& id : story.allGoalIds())
                p.story(story.id).goals.insert(id, { *parseTime(QStringLiteral("2026-03-04T05:06:07")), {} });
            // Some 4 MB of marks of a story the catalog does not know.
            StoryProgress& gone = p.story("gone");
            // 4 MB over 60000 marks is about 70 bytes a mark, which the long ids and the times
            // make up. The size check below fails if the encoding ever becomes too compact for
            // this test to mean a large document.
            for (int i = 0; i < 60000; ++i)
                gone.goals.insert(QStringLiteral("gone:achievement-of-a-removed-story:%1").arg(i),
                    { Timestamp::now(), {} });
        });
        QVERIFY(store().progress().encode(1).size() > 4 * 1024 * 1024);

        QThread* madeOn = nullptr;
        // Wraps the real table function to note the thread it runs on. The pointer is read after
        // run() has returned, when the worker is done with it.
        controller->setTableMaker([&madeOn](const Catalog& catalog, const Progress& progress) {
            madeOn = QThread::currentThread();
            return progressCsv(catalog, progress, u';');
        });
        controller->setToday([] { return QDate(2027, 1, 2); });
        QSignalSpy asked(controller.get(), &SettingsController::saveTableRequested);
        QSignalSpy askedJson(controller.get(), &SettingsController::saveRequested);
        run(controller->runExportTable());
        QVERIFY(madeOn && madeOn != QThread::currentThread());
        QCOMPARE(asked.size(), 1);
        QCOMPARE(askedJson.size(), 0);
        QCOMPARE(asked.first().first().toString(), QStringLiteral("kivelle-2027-01-02.csv"));

        const QString target = stores->dir.filePath("kivelle-2027-01-02.csv");
        run(controller->runSaveTo(target));
        const QByteArray bytes = readFile(target);
        QCOMPARE(bytes, progressCsv(*catalog, store().progress(), u';'));
        // One header line and one line for each marked goal of the known story. The 60000 marks of
        // the unknown story add no lines.
        QCOMPARE(bytes.count("\r\n"), 1 + story.allGoalIds().size());
        QVERIFY(bytes.contains(";2026-03-04T05:06:07;"));
        QCOMPARE(shown, QStringList { "Таблица сохранена: " + QDir::toNativeSeparators(target) });

        // A failure is told as the table's; the progress file keeps its own words.
        run(controller->runExportTable());
        run(controller->runSaveTo(target + "/inside.csv"));
        QVERIFY2(shown.last().startsWith("Не удалось сохранить таблицу: "), qPrintable(shown.last()));
        run(controller->runExport());
        run(controller->runSaveTo(target + "/inside.json"));
        QVERIFY2(shown.last().startsWith("Не удалось сохранить файл: "), qPrintable(shown.last()));
    }

    void diskFaults_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<test::DiskFault>("fault");
        for (const char* action : { "export", "backup" }) {
            // Crosses both actions with all kinds of fault, so a kind added to the helper is
            // tested for export and for backup without a change here.
            for (const auto& [name, fault] : test::diskFaultKinds())
                QTest::addRow("%s, %s", action, name) << QString(action) << fault;
        }
    }

    // On a failing disk the user reads why, the file written before stays
    // whole, nothing half-written is left, and the same action works once the
    // disk does.
    void diskFaults()
    {
        QFETCH(QString, action);
        QFETCH(test::DiskFault, fault);
        store().toggleGoal("s", "g");
        // Saved before the fault is switched on, so the failure hits the action under test and not
        // the store's own write.
        run(store().flush());
        const QString target = stores->dir.filePath("out/kivelle.json");
        QDir().mkpath(stores->dir.filePath("out"));
        QVERIFY(writeFile(target, "earlier export"));
        const QStringList copies = QDir(store().backupDir()).entryList(QDir::Files);
        // The earlier export is replaced when the user says so.
        connect(controller.get(), &SettingsController::confirmRequested, controller.get(),
            [this] { controller->answer(true); });
        // The same steps run twice, first on the failing disk and then on the working one, which
        // shows that a failure leaves no state behind that blocks a retry.
        const auto act = [&] {
            if (action == "export") {
                run(controller->runExport());
                run(controller->runSaveTo(target));
            } else {
                run(controller->runBackup());
            }
        };
        const QString failed
            = action == "export" ? "Не удалось сохранить файл: " : "Не удалось сделать копию: ";
        {
            // The fault lasts until the end of this block. A hit count above 0 proves that the
            // action really met it; otherwise the checks below could pass for the wrong reason.
            test::DiskFaults faults(fault);
            act();
            QVERIFY(faults.hits() > 0);
        }
        QCOMPARE(shown.size(), 1);
        QVERIFY2(
            shown.last().startsWith(failed) && shown.last().size() > failed.size(), qPrintable(shown.last()));
        QCOMPARE(readFile(target), QByteArray("earlier export"));
        QCOMPARE(QDir(store().backupDir()).entryList(QDir::Files), copies);
        QCOMPARE(test::strayFiles(stores->dir.path()), QStringList());

        act();
        QCOMPARE(shown.size(), 2);
        QVERIFY2(!shown.last().startsWith(failed), qPrintable(shown.last()));
        if (action == "export")
            QCOMPARE(readFile(target), document());
        else
            QCOMPARE(QDir(store().backupDir()).entryList(QDir::Files).size(), copies.size() + 1);
        QCOMPARE(test::strayFiles(stores->dir.path()), QStringList());
    }

    void importFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("good") << QByteArray(
            R"({"app":"kivelle","schema":1,"stories":{"x":{"favorite":true}}})")
                              << "Прогресс загружен" << true;
        QTest::newRow("another program") << QByteArray(R"({"app":"other","schema":1})")
                                         << "Файл не подошёл: Это не файл прогресса Kivelle" << false;
        QTest::newRow("newer schema")
            << QByteArray(R"({"app":"kivelle","schema":99})")
            << "Файл не подошёл: Файл сохранён более новой версией Kivelle" << false;
        // Valid JSON with the right app and schema, but "stories" is an array where an object
        // belongs. It gets past the header checks and fails later, with a different message.
        QTest::newRow("wrong type") << QByteArray(R"({"app":"kivelle","schema":1,"stories":[1]})")
                                    << "Не удалось прочитать файл" << false;
        QTest::newRow("empty") << QByteArray() << "Файл не подошёл: Файл не читается как JSON" << false;
        // 50 MB is 52428800 bytes, or 13107200 whole 32-bit words, so the fill leaves no
        // uninitialized byte at the end. The fixed seed gives the same noise on every run.
        QByteArray noise(50 * 1024 * 1024, Qt::Uninitialized);
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
        QTest::newRow("50 MB of noise") << noise << "Файл не подошёл: Файл не читается как JSON" << false;
        // A marker, not content: importFile() writes no file for it, so the import meets a missing
        // path.
        QTest::newRow("gone") << QByteArray("<gone>") << "Не удалось прочитать файл" << false;
    }
    void importFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, notice);
        QFETCH(bool, replaced);
        store().toggleGoal("s", "g");
        run(store().flush());
        const QByteArray before = document();
        const QString file = stores->dir.filePath("in.json");
        if (bytes != "<gone>")
            QVERIFY(writeFile(file, bytes));

        QSignalSpy questions(controller.get(), &SettingsController::confirmRequested);
        // The first of several chosen files; "no" changes nothing.
        connect(controller.get(), &SettingsController::confirmRequested, controller.get(),
            [this] { controller->answer(false); });
        // Two files are chosen but one question is asked, and the second path need not exist. The
        // question comes even for rows whose file is bad or missing.
        controller->importFiles({ QUrl::fromLocalFile(file), QUrl::fromLocalFile("/elsewhere.json") });
        QTRY_VERIFY(!controller->asking());
        QCOMPARE(questions.size(), 1);
        QCOMPARE(questions.first().at(0).toString(), QStringLiteral("Заменить прогресс?"));
        QCOMPARE(questions.first().at(2).toString(), QStringLiteral("Заменить"));
        QCOMPARE(document(), before);
        QVERIFY(shown.isEmpty());

        // Removes the automatic "no". Otherwise it would answer the next question before the test
        // could say yes.
        disconnect(controller.get(), &SettingsController::confirmRequested, controller.get(), nullptr);
        auto task = controller->runImport(file);
        QTRY_VERIFY(controller->asking());
        controller->answer(true);
        run(std::move(task));
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().startsWith(notice), qPrintable(shown.first()));
        if (replaced) {
            QVERIFY(store().progress().peek("x")->favorite);
            // Undo returns the label of the step it took back, and the flush brings the disk into
            // line. The two checks below therefore hold for every row: a good import is undone,
            // and a rejected one changed nothing.
            QCOMPARE(store().undo(), std::optional<QString>("Импорт"));
            run(store().flush());
        }
        QCOMPARE(document(), before);
        QCOMPARE(readFile(store().file()), before);
    }

    void restoreBackup_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("notice");
        QTest::newRow("whole") << ""
                               << "Прогресс восстановлен";
        QTest::newRow("truncated by hand") << "truncate"
                                           << "Копия повреждена и не читается";
        QTest::newRow("deleted after listing") << "delete"
                                               << "Копия повреждена и не читается";
    }
    void restoreBackup()
    {
        QFETCH(QString, damage);
        QFETCH(QString, notice);
        QDateTime now(QDate(2024, 5, 1), QTime(9, 30));
        // The test sets the time itself, so the copy is dated 01.05.2024 09:30, exactly as the
        // question has to show it.
        store().setClock([&now] { return now; });
        store().toggleGoal("s", "g");
        run(store().flush());
        run(controller->runBackup());
        listed();
        const QByteArray saved = document();
        // A minute later, so the copy made before the restore is newer than the manual one and
        // becomes row 0.
        now = now.addSecs(60);
        store().toggleGoal("s", "h");
        run(store().flush());
        const QByteArray current = document();

        const QString file = controller->backups()->at(0)->file;
        // Half of the document is cut-off JSON: the file is still there but cannot be parsed.
        // Damage is done after listing, so the list still offers the copy.
        if (damage == "truncate")
            QVERIFY(writeFile(file, saved.left(saved.size() / 2)));
        if (damage == "delete")
            QVERIFY(QFile::remove(file));

        QSignalSpy questions(controller.get(), &SettingsController::confirmRequested);
        connect(controller.get(), &SettingsController::confirmRequested, controller.get(),
            [this] { controller->answer(true); });
        // Drops the notice of the manual backup, so that the single notice awaited below is the
        // restore's.
        shown.clear();
        controller->restoreBackup(0);
        QTRY_COMPARE(shown.size(), 1);
        QCOMPARE(
            questions.first().at(0).toString(), QStringLiteral("Восстановить копию от 01.05.2024 09:30?"));
        QCOMPARE(questions.first().at(1).toString(),
            QStringLiteral("Текущий прогресс тоже сохранится в копию, так что этот шаг можно отменить."));
        QCOMPARE(shown.first(), notice);
        listed();
        if (damage.isEmpty()) {
            QCOMPARE(document(), saved);
            // The list was drawn again, with the copy made before the restore.
            QCOMPARE(
                controller->backups()->record<BackupRow>(0).kind, QStringLiteral("перед восстановлением"));
            QCOMPARE(store().undo(), std::optional<QString>("Восстановлено из копии"));
        }
        // The clock set above refers to the local `now`, which ends with this function while the
        // store lives until cleanup(). It is replaced before that.
        store().setClock([] { return QDateTime::currentDateTime(); });
        // True for damaged copies too: there the progress was never replaced, and after a good
        // restore the undo has brought it back.
        QCOMPARE(document(), current);
    }

    void goneController()
    {
        // An action that outlives the page touches nothing of it.
        store().toggleGoal("s", "g");
        // The task has been started but not waited for when the controller is destroyed, and it is
        // then run to its end. The notice queue is still alive, so a notice sent by the finished
        // action would show up in `shown`.
        auto task = controller->runBackup();
        controller.reset();
        run(std::move(task));
        QVERIFY(shown.isEmpty());
    }
};

// A core application without a GUI is enough: the tests need an event loop for tasks and signals,
// but no window or display.
QTEST_GUILESS_MAIN(TestSettingsController)
#include "tst_settings_controller.moc"
