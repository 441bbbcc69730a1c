/*
 * Checks the Russian status texts of the updates section, first as plain functions and then
 * through a live model. The table-driven tests call programLine, catalogLine, downloadPercent and
 * releaseNoteEntries directly with fixed arguments. The others call makeService(), which joins
 * repository, client, store, service and model over a loopback HTTP server, then publish a signed
 * release into a temporary tree, run a check and read the texts back from the model. init() has to
 * run before makeService(), because the service and model are handed raw pointers to the objects
 * it creates. Update checks are coroutines, and wait() blocks on them so that each test reads top
 * to bottom.
 */
#include "loopback_server.h"
#include "service_fixture.h"

#include "catalog/catalog_repository.h"
#include "features/settings/update_lines.h"
#include "progress/progress_store.h"
#include "publishing/release_publishing.h"
#include "ui/changelog_model.h"
#include "updates/release_signature.h"
#include "updates/update_service.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kivelle;
using namespace std::chrono_literals;

// Test tables hold their cells by metatype, which is what lets addColumn and QFETCH carry these
// three types.
Q_DECLARE_METATYPE(kivelle::UpdateFailure)
Q_DECLARE_METATYPE(kivelle::UpdateState)
Q_DECLARE_METATYPE(std::optional<double>)

namespace {
// The version the model is told is running, and also part of the client's "kivelle/0.1.8+1"
// string. Tests publish 0.2.0, which is higher, so it counts as an update.
const QString kRunning = QStringLiteral("0.1.8+1");
}

class TestUpdateLines : public QObject {
    Q_OBJECT

    ReleaseKeyPair key = generateReleaseKeyPair();
    // Declared so that each object comes after the ones it holds raw pointers to. Members are
    // destroyed in reverse order, so the model goes before the service, and the service before
    // client, store and repository. Keep a new member in that order, and add it to cleanup() as
    // well.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<LoopbackServer> server;
    std::unique_ptr<CatalogRepository> repo;
    std::unique_ptr<ProgressStore> store;
    std::unique_ptr<UpdateClient> client;
    std::unique_ptr<UpdateService> service;
    std::unique_ptr<UpdatesSectionModel> model;

    // With keys, the configuration points at the loopback server and trusts the public half of
    // this run's key pair, so releases signed with key.secretKey can be verified. Without keys, a
    // default-constructed configuration is used, which is how a build with no update key is
    // represented. Tests call this themselves because they differ in that choice.
    void makeService(bool keys)
    {
        const UpdateConfig config = keys ? UpdateConfig::fromTexts(server->baseUrl(), "kvp_program",
                                        "kvc_catalog", QString::fromLatin1(key.publicKey.toHex()), {})
                                         : UpdateConfig {};
        client = std::make_unique<UpdateClient>(
            "kivelle/" + kRunning, QString(32, '1'), config.servers, config.trustedKeys);
        UpdateClient::Limits limits;
        // One chained assignment gives both header waits the same two seconds, which bounds how
        // long a silent server can hold a test.
        limits.queryHeaders = limits.downloadHeaders = 2000ms;
        client->setLimits(limits);
        service = std::make_unique<UpdateService>(repo.get(), client.get(), store.get(), config);
        service->setProgramChannelEnabled(true);
        service->setUpdateDir(dir->filePath("tmp/kivelle-update"));
        // Reports a successful launch without starting anything, so the fake setup program is
        // never run as a process.
        service->setLauncher([](const QString&, const QStringList&) { return true; });
        model = std::make_unique<UpdatesSectionModel>();
        model->setVersion(kRunning);
        model->setRepo(repo.get());
        model->setService(service.get());
    }

    // A program release "0.2.0" with a setup program of `size` bytes.
    QString publishProgram(const QString& notes, qint64 size = 10000)
    {
        QDir().mkpath(dir->filePath("pkg"));
        QFile file(dir->filePath("pkg/kivelle-setup.exe"));
        // An empty path tells the caller that nothing was published.
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(QByteArray(size, 's'));
        // Closing flushes the buffered bytes. The release is built from this path next, so an open
        // file could be read short.
        file.close();
        publishReleaseTree({ "kivelle", "0.2.0", key.secretKey, server->baseUrl(), notes, { file.fileName() },
            dir->filePath("tree") });
        // The URL path of the setup program on the server; downloading() uses it to put its own
        // route on that file.
        return "/files/kivelle/0.2.0/kivelle-setup.exe";
    }

    // Runs the event loop until the task has finished and hands back its result. The loop has to
    // turn, since the loopback server answers from this same process.
    template <typename T> static T wait(QCoro::Task<T> task) { return QCoro::waitFor(std::move(task)); }

private Q_SLOTS:
    // Qt Test runs this before every test function and, for table tests, before every row, so no
    // files or state carry over from one to the next.
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        server = std::make_unique<LoopbackServer>();
        QVERIFY(server->listen());
        // Nothing has been published yet; tests fill this folder later through publishReleaseTree.
        server->serveTree(dir->filePath("tree"));
        const QString data = dir->filePath("data");
        QDir().mkpath(data);
        QFile builtin(dir->filePath("builtin.json"));
        QVERIFY(builtin.open(QIODevice::WriteOnly));
        // Version 2024.01 is what the catalogue lines further down expect to read back.
        builtin.write(fixture::catalogJson("2024.01", { { "s1", false, {} } }, { "d1" }));
        builtin.close();
        repo = std::make_unique<CatalogRepository>(data, builtin.fileName());
        wait(repo->load());
        store = std::make_unique<ProgressStore>(data);
        store->setWriteDelay(0ms);
        wait(store->load());
    }

    // Runs after failed tests too. Users are released before what they point at: model, service,
    // client, then the stores. The server and the temporary folder stay until init() replaces
    // them.
    void cleanup()
    {
        model.reset();
        service.reset();
        client.reset();
        store.reset();
        repo.reset();
    }

    void percent_data()
    {
        QTest::addColumn<double>("fraction");
        QTest::addColumn<QString>("text");
        // 42.49 rounds down to 42.
        QTest::newRow("0.4249") << 0.4249 << "42%";
        // 0.125 is exact in binary, so this is a true tie at 12.5. It must go up to 13; rounding
        // half to even would give 12.
        QTest::newRow("half up") << 0.125 << "13%";
        QTest::newRow("zero") << 0.0 << "0%";
        QTest::newRow("whole") << 1.0 << "100%";
    }
    void percent()
    {
        QFETCH(double, fraction);
        QFETCH(QString, text);
        QCOMPARE(downloadPercent(fraction), text);
    }

    void programLines_data()
    {
        QTest::addColumn<UpdateState>("state");
        QTest::addColumn<UpdateFailure>("failure");
        QTest::addColumn<QString>("release");
        QTest::addColumn<std::optional<double>>("progress");
        QTest::addColumn<QString>("line");
        // An empty optional means the progress is not known, which differs from 0.0, shown as
        // "0%".
        const std::optional<double> none;
        QTest::newRow("idle") << UpdateState::idle << UpdateFailure::none << "" << none << "Версия 0.1.8+1";
        QTest::newRow("checking") << UpdateState::checking << UpdateFailure::none << "" << none
                                  << "Проверяем…";
        QTest::newRow("up to date") << UpdateState::upToDate << UpdateFailure::none << "" << none
                                    << "Версия 0.1.8+1 — последняя";
        QTest::newRow("downloading") << UpdateState::downloading << UpdateFailure::none << "0.2.0"
                                     << std::optional<double>(0.4249) << "Скачиваем версию 0.2.0… 42%";
        // With no known size the percentage is left out, but the space before it stays at the end
        // of the line.
        QTest::newRow("downloading, unknown size") << UpdateState::downloading << UpdateFailure::none
                                                   << "0.2.0" << none << "Скачиваем версию 0.2.0… ";
        // An empty release leaves its gap in the sentence, and the percentage is still shown.
        QTest::newRow("downloading, no release") << UpdateState::downloading << UpdateFailure::none << ""
                                                 << std::optional<double>(1.0) << "Скачиваем версию … 100%";
        QTest::newRow("ready") << UpdateState::ready << UpdateFailure::none << "0.2.0" << none
                               << "Готова версия 0.2.0 — установится при перезапуске";
        // The expected text for each failure reason. With none as the reason the line is empty,
        // even though the state is failed.
        const QList<QPair<UpdateFailure, QString>> failures {
            { UpdateFailure::none, "" },
            { UpdateFailure::disabled, "Эта сборка без ключа обновлений — обновляется только вручную." },
            { UpdateFailure::network, "Нет связи с сервером обновлений. Проверим позже." },
            { UpdateFailure::unauthorized, "Сервер не принял ключ этой сборки." },
            { UpdateFailure::notFound, "На сервере пока нет релизов." },
            { UpdateFailure::server, "Сервер обновлений ответил ошибкой." },
            { UpdateFailure::signature, "Подпись обновления не сошлась — ставить его небезопасно." },
            { UpdateFailure::checksum, "Файл скачался с ошибкой. Попробуем ещё раз позже." },
            { UpdateFailure::io, "Не удалось записать файл на диск." },
        };
        // Rows are named by the enum's number, for example "failed 0" for a reason whose value is
        // 0. The release is passed in as well, yet none of the messages mention it.
        for (const auto& [failure, message] : failures)
            QTest::addRow("failed %d", int(failure))
                << UpdateState::failed << failure << "0.2.0" << none << message;
    }
    void programLines()
    {
        QFETCH(UpdateState, state);
        QFETCH(UpdateFailure, failure);
        QFETCH(QString, release);
        QFETCH(std::optional<double>, progress);
        QFETCH(QString, line);
        QCOMPARE(programLine(state, failure, kRunning, release, progress), line);
        // Failure rows serve both channels: the catalogue shows the same message behind a
        // "Каталог: " prefix. For the reason none, only the prefix is left.
        if (state == UpdateState::failed)
            QCOMPARE(catalogLine(state, failure, "2024.01"), "Каталог: " + line);
    }

    // The failed state has no row here because programLines() covers it. Ready reads the same as
    // idle.
    void catalogLines_data()
    {
        QTest::addColumn<UpdateState>("state");
        QTest::addColumn<QString>("line");
        QTest::newRow("idle") << UpdateState::idle << "Каталог 2024.01";
        QTest::newRow("checking") << UpdateState::checking << "Каталог: проверяем…";
        QTest::newRow("downloading") << UpdateState::downloading << "Каталог: скачиваем…";
        QTest::newRow("up to date") << UpdateState::upToDate << "Каталог 2024.01 — последний";
        QTest::newRow("ready") << UpdateState::ready << "Каталог 2024.01";
    }
    void catalogLines()
    {
        QFETCH(UpdateState, state);
        QFETCH(QString, line);
        QCOMPARE(catalogLine(state, UpdateFailure::none, "2024.01"), line);
    }

    void releaseNotes_data()
    {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<int>("entries");
        QTest::newRow("new") << "### Новое\n- Быстрее\n" << 1;
        QTest::newRow("other sections only") << "### Прочее\n- что-то\n" << 0;
        QTest::newRow("empty") << "" << 0;
        // The text before the first version heading belongs to the release passed in, 0.2.0, and
        // "## 0.1.9" starts a second entry, hence 2.
        QTest::newRow("further versions") << "### Исправлено\n- x\n## 0.1.9\n### Новое\n- y\n" << 2;
    }
    void releaseNotes()
    {
        QFETCH(QString, notes);
        QFETCH(int, entries);
        QCOMPARE(releaseNoteEntries("0.2.0", notes).size(), entries);
    }

    // Before a check, a build without keys shows the plain version line. The explanation appears
    // only once checkNow() has run, and it must leave neither the busy nor the ready flag set.
    void disabledBuild()
    {
        makeService(false);
        QCOMPARE(model->programLine(), QStringLiteral("Версия 0.1.8+1"));
        QCOMPARE(model->catalogLine(), QStringLiteral("Каталог 2024.01"));
        wait(service->checkNow());
        QCOMPARE(model->programLine(),
            QStringLiteral("Эта сборка без ключа обновлений — обновляется только вручную."));
        QVERIFY(!model->busy());
        QVERIFY(!model->ready());
        QVERIFY(model->notes().isEmpty());
    }

    // The two channels report separately: a refusal on the program channel must not spoil the
    // catalogue's result from the same checkNow().
    void unauthorizedProgramWithCatalogUpToDate()
    {
        makeService(true);
        // Only the program's address answers 403; the catalogue release is published under another
        // name, kivelle-catalog.
        server->route("/v1/apps/kivelle/latest", { 403, "{}" });
        QDir().mkpath(dir->filePath("pkg"));
        const QString zip = dir->filePath("pkg/catalog-2024.01.zip");
        QVERIFY(fixture::writeZip(zip, { { "catalog.json", "{}" } }));
        // The published version equals the one loaded in init(), so the catalogue is expected to
        // be up to date.
        publishReleaseTree({ "kivelle-catalog", "2024.01", key.secretKey, server->baseUrl(), {}, { zip },
            dir->filePath("tree") });
        wait(service->checkNow());
        QCOMPARE(model->programLine(), QStringLiteral("Сервер не принял ключ этой сборки."));
        QCOMPARE(model->catalogLine(), QStringLiteral("Каталог 2024.01 — последний"));
        QVERIFY(!model->busy());
    }

    // The download stops at 4249 of 10000 bytes: the line shows 42% while it
    // runs, and the release's notes stay after the failure.
    void downloading()
    {
        makeService(true);
        const QString file = publishProgram("### Новое\n- Быстрее\n");
        server->route(file.toUtf8(), { 200, QByteArray(10000, 's'), -1, false, 4249 });
        QStringList lines;
        QList<bool> busy;
        QList<bool> bars;
        // A row is added only when the program line differs from the last one recorded. The three
        // lists grow together, so one index gives the line, the busy flag and the bar flag of the
        // same moment.
        connect(model.get(), &UpdatesSectionModel::changed, this, [&] {
            if (lines.isEmpty() || lines.last() != model->programLine()) {
                lines << model->programLine();
                busy << model->busy();
                bars << model->showsProgress();
            }
        });
        wait(service->checkProgram());
        // 4249 of 10000 bytes is 0.4249, shown as 42%. On failure the message lists every line
        // that was seen.
        QVERIFY2(lines.contains("Скачиваем версию 0.2.0… 42%"), qPrintable(lines.join(" | ")));
        const qsizetype at = lines.indexOf("Скачиваем версию 0.2.0… 42%");
        QVERIFY(busy.at(at));
        QVERIFY(bars.at(at));
        // The body broke off early, so the check ends in failed, and both the busy flag and the
        // bar must be gone.
        QCOMPARE(service->programState(), UpdateState::failed);
        QVERIFY(!model->busy());
        QVERIFY(!model->showsProgress());
        QCOMPARE(model->notes().size(), 1);
        QCOMPARE(model->notesTitle(), QStringLiteral("Что изменится в 0.2.0"));
    }

    void ready()
    {
        makeService(true);
        publishProgram("### Прочее\n- только это\n");
        // The spy has to exist before the check, or the signal would be missed.
        QSignalSpy notes(model.get(), &UpdatesSectionModel::notesChanged);
        wait(service->checkProgram());
        QCOMPARE(service->programState(), UpdateState::ready);
        QVERIFY(model->ready());
        QCOMPARE(model->programLine(), QStringLiteral("Готова версия 0.2.0 — установится при перезапуске"));
        // Notes with no shown section draw no box.
        QVERIFY(model->notes().isEmpty());
        QVERIFY(model->notesTitle().isEmpty());
        // The signal comes exactly once, even though the resulting list is empty.
        QCOMPARE(notes.size(), 1);
    }

    void whatsNew()
    {
        // No keys are needed here: the list comes from a local changelog file and not from the
        // server.
        makeService(false);
        const QString path = dir->filePath("CHANGELOG.md");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // "Готовится" heads a section without a version. Its entry must be left out, so one card
        // remains, 0.1.8, which matches the running 0.1.8+1.
        file.write(
            "# Changelog\n## Готовится\n### Новое\n- скоро\n## 0.1.8 — 2024-05-01\n### Новое\n- вот\n");
        file.close();
        model->setChangelogPath(path);
        QSignalSpy asked(model.get(), &UpdatesSectionModel::whatsNewRequested);
        model->showWhatsNew();
        // The request may arrive after showWhatsNew() has returned, so the test polls for it.
        // Argument 0 holds the entries and argument 1 the title.
        QTRY_COMPARE(asked.size(), 1);
        QCOMPARE(asked.first().at(1).toString(), QStringLiteral("Что нового в Kivelle"));
        const QVariantList entries = asked.first().at(0).toList();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().value<ChangelogCard>().version, QStringLiteral("0.1.8"));
    }
};

// These tests create no window, so a core application without a GUI platform is enough.
QTEST_GUILESS_MAIN(TestUpdateLines)
#include "tst_update_lines.moc"
