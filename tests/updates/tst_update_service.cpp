/*
 * Runs the update service against a loopback HTTP server and a real temporary folder, with no part
 * of the path from signed release to installed files replaced except the launcher and, in one
 * test, the renamer. init() builds a fresh set of objects before each test row; a test then
 * publishes a release into the "tree" folder, optionally breaks one thing, and awaits a check.
 * What came of it is read from the service's state, the catalog repository, the progress store,
 * the files on disk and the requests the server saw. Publishing has to come before the check, and
 * overriding routes or files comes after publishing, since the breakage is laid over an otherwise
 * valid release.
 */
#include "hostile_catalogs.h"
#include "loopback_server.h"
#include "service_fixture.h"

#include "app/errors.h"
#include "app/paths.h"
#include "catalog/catalog.h"
#include "catalog/catalog_repository.h"
#include "progress/progress_store.h"
#include "publishing/release_publishing.h"
#include "support/disk_faults.h"
#include "support/log_capture.h"
#include "updates/release_signature.h"
#include "updates/update_service.h"

#include <QCoroTask>
#include <QDir>
#include <QDirIterator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kivelle;
using namespace fixture;
using kivelle::test::LogCapture;
using namespace std::chrono_literals;
using kivelle::test::DiskFault;
using kivelle::test::DiskFaults;
using kivelle::test::strayFiles;

// QFETCH and addColumn carry these enums through Qt's meta-type system, so both have to be
// declared to it before the test tables use them.
Q_DECLARE_METATYPE(kivelle::UpdateFailure)
Q_DECLARE_METATYPE(kivelle::UpdateState)

namespace {

// The second field says whether the story is finished, the third lists its achievements. s2 is
// already finished here, so its marks show what happens to a story whose status does not change.
const QList<StorySpec> kInstalled { { "s1", false, { "a1" } }, { "s2", true, { "a2" } } };
// Measured against kInstalled, s1 turns finished, s2 gains a4 and s4 is new. That gives one more
// story and one more achievement; decks are passed to catalogJson separately.
const QList<StorySpec> kNext { { "s1", true, { "a1" } }, { "s2", true, { "a2", "a4" } },
    { "s4", false, {} } };

// A file that cannot be opened yields the text "<missing>" instead of empty bytes, so a comparison
// with earlier contents fails if the file has vanished, and a missing file is not mistaken for an
// empty one.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Searches all levels below `dir` for names matching `pattern`. A folder that does not exist gives
// an empty list, so an isEmpty() check also passes when nothing was ever created there.
QStringList filesUnder(const QString& dir, const QString& pattern)
{
    QStringList found;
    // QDir::Dirs makes matching folders count as results too, so a leftover folder is noticed just
    // like a leftover file.
    QDirIterator it(
        dir, { pattern }, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

} // namespace

// The fixture and its tests in one class. The release key pair is made once with the object and
// shared by all tests, while the objects held by pointer are rebuilt in init(). The service gets
// raw pointers to the repository, the client and the store, so they must outlive it; the
// declaration order below gives that at destruction.
class TestUpdateService : public QObject {
    Q_OBJECT

    ReleaseKeyPair key = generateReleaseKeyPair();
    // Holds everything a test writes: packages in "pkg", the served release in "tree", the
    // application's data in "data" and the downloaded setup program in "tmp/kivelle-update".
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<LoopbackServer> server;
    std::unique_ptr<CatalogRepository> repo;
    std::unique_ptr<ProgressStore> store;
    std::unique_ptr<UpdateClient> client;
    std::unique_ptr<UpdateService> service;
    // One entry per call of the recording launcher: the program first, then its arguments. Stays
    // empty when a launch is refused before the launcher is reached.
    QList<QStringList> launched;
    // Installed once for the whole run, so its lines pile up across tests. A test that compares
    // them has to clear them first.
    LogCapture m_log;

    // Shared root of the catalog repository and the progress store, so one search below it finds
    // leftovers of both.
    QString data() const { return dir->filePath("data"); }
    QString currentJson() const { return repo->currentDir() + "/catalog.json"; }

    // The server must already be listening, because its base URL goes into the result. Trusts the
    // one public key that matches the key the publish helpers sign with. With `keys` false the
    // result is a default configuration, without servers or trusted keys.
    UpdateConfig config(bool keys = true) const
    {
        if (!keys)
            return {};
        return UpdateConfig::fromTexts(
            server->baseUrl(), "kvp_program", "kvc_catalog", QString::fromLatin1(key.publicKey.toHex()), {});
    }

    // Replaces the client and the service, for init() and for tests that need another
    // configuration. `servers` overrides the addresses for the client alone; the service still
    // gets `cfg` as it is. Launcher, renamer and intervals belong to the service, so anything set
    // on the previous one has to be set again after this call.
    void makeService(const UpdateConfig& cfg, QStringList servers = {})
    {
        client = std::make_unique<UpdateClient>(
            "kivelle/0.1.8+1", QString(32, '1'), servers.isEmpty() ? cfg.servers : servers, cfg.trustedKeys);
        UpdateClient::Limits limits;
        // Bounds how long the client waits for response headers. Without a short limit the
        // "headers never come" row would hold up the run for as long as the client's own default.
        limits.queryHeaders = limits.downloadHeaders = 400ms;
        client->setLimits(limits);
        service = std::make_unique<UpdateService>(repo.get(), client.get(), store.get(), cfg);
        service->setProgramChannelEnabled(true);
        // Lies outside data(), so setup files do not show up in searches of the data folder.
        service->setUpdateDir(dir->filePath("tmp/kivelle-update"));
        // Records the call and reports success without running anything, which lets a test check
        // the exact command line.
        service->setLauncher([this](const QString& program, const QStringList& args) {
            launched << (QStringList { program } + args);
            return true;
        });
    }

    // Publishes a catalog release of `version` whose package holds `entries`.
    void publishCatalog(const QString& version, const QList<QPair<QString, QByteArray>>& entries,
        const QString& fileName = {})
    {
        // The default name follows the version, for example catalog-2024.03.zip for 2024.03.
        // Passing `fileName` publishes the same contents under another name.
        const QString zip
            = dir->filePath("pkg/" + (fileName.isEmpty() ? "catalog-" + version + ".zip" : fileName));
        QDir().mkpath(dir->filePath("pkg"));
        // In a helper a failed QVERIFY returns from the helper alone: the test is marked failed,
        // but its body goes on with no release published.
        QVERIFY(writeZip(zip, entries));
        // Signed with the trusted key. The same tree folder is used for each release, so
        // publishing a higher version is enough to offer a further update to the same service.
        ReleaseTreeOptions options { "kivelle-catalog", version, key.secretKey, server->baseUrl(), {},
            { zip }, dir->filePath("tree") };
        publishReleaseTree(options);
    }

    // Builds the entries of a well-formed package. catalog.json must stay first, because the "no
    // json" case in rejectsCatalog() removes the first entry.
    static QList<QPair<QString, QByteArray>> package(const QByteArray& json, const QStringList& media)
    {
        // The "media/" entry with empty contents stands for the folder itself. Images are short
        // texts, such as RIFF-webp-s4.webp for s4.webp, so each file differs from the others and
        // its origin can be recognised after installation.
        QList<QPair<QString, QByteArray>> entries { { "catalog.json", json }, { "media/", {} } };
        for (const QString& name : media)
            entries << qMakePair("media/" + name, QByteArray("RIFF-webp-" + name.toUtf8()));
        return entries;
    }

    // The published "setup program" is plain text by default. That suffices for download and
    // checksum, and launchInstallerThatDoesNotStart() relies on the system being unable to run it.
    void publishProgram(
        const QString& version, const QString& fileName, const QByteArray& bytes = "setup program")
    {
        QDir().mkpath(dir->filePath("pkg"));
        QFile file(dir->filePath("pkg/" + fileName));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closed before publishing, so that the buffered bytes are on disk when the release is
        // built from the file.
        file.close();
        ReleaseTreeOptions options { "kivelle", version, key.secretKey, server->baseUrl(), "## " + version,
            { file.fileName() }, dir->filePath("tree") };
        publishReleaseTree(options);
    }

    // Runs an event loop until the task completes and hands back its result, so network replies
    // and timers keep being served meanwhile. It takes the task by value, and tasks cannot be
    // copied, so a named one has to be moved in.
    template <typename T> static T wait(QCoro::Task<T> task) { return QCoro::waitFor(std::move(task)); }

    // A story without any progress gives a null pointer from peek() and counts as not marked.
    bool s1BadgeMarked() const
    {
        const StoryProgress* s1 = store->progress().peek("s1");
        return s1 && s1->goals.contains("badge1");
    }

private Q_SLOTS:
    void initTestCase() { m_log.install(); }

    // Runs before each data row too, not just once per test function, so no row sees files,
    // requests or marks of another.
    void init()
    {
        qRegisterMetaType<UpdateFailure>();
        // Assigning the new folder destroys the previous one, and with it the files of the last
        // test.
        dir = std::make_unique<QTemporaryDir>();
        server = std::make_unique<LoopbackServer>();
        // Has to come before anything that asks for baseUrl(), since both the configuration and
        // the published releases contain that address.
        QVERIFY(server->listen());
        // The folder need not exist yet; the tests fill it later by publishing.
        server->serveTree(dir->filePath("tree"));
        launched.clear();

        // Built-in 2024.01; downloaded "current" 2024.02.
        QDir().mkpath(data());
        QFile builtin(dir->filePath("builtin.json"));
        QVERIFY(builtin.open(QIODevice::WriteOnly));
        builtin.write(catalogJson("2024.01", kInstalled, { "d1" }));
        // Closing writes out the buffer; the repository reads the file by name and would otherwise
        // find it incomplete.
        builtin.close();
        repo = std::make_unique<CatalogRepository>(data(), builtin.fileName());
        QDir().mkpath(repo->currentDir() + "/media");
        QFile current(currentJson());
        QVERIFY(current.open(QIODevice::WriteOnly));
        // Has to be written before load(). It is newer than the built-in catalog, 2024.02 against
        // 2024.01, so the repository picks it, which the comparison below confirms before a test
        // builds on it.
        current.write(catalogJson("2024.02", kInstalled, { "d1" }));
        current.close();
        wait(repo->load());
        QCOMPARE(repo->catalog()->version(), QStringLiteral("2024.02"));

        store = std::make_unique<ProgressStore>(data());
        store->setWriteDelay(0ms);
        wait(store->load());
        // Three marks, of which an update finishing s1 may remove just the first. a1 shows that
        // other marks of s1 stay, and the badge of s2 shows that other stories are left alone.
        store->toggleGoal("s1", "badge1");
        store->toggleGoal("s1", "a1");
        store->toggleGoal("s2", "badge1");
        // Puts the marks on disk, so the tests start with no write pending and the backups have a
        // progress file to copy.
        wait(store->flush());
        makeService(config());
    }

    // The service goes first because it holds raw pointers to the other three. Qt calls this after
    // a failed test as well, so the order holds there too.
    void cleanup()
    {
        service.reset();
        client.reset();
        store.reset();
        repo.reset();
    }

    // Follows two updates in a row: the first finishes a story and touches the user's marks, the
    // second shows what is replaced and that nothing is reported twice.
    void installsCatalog()
    {
        publishCatalog("2024.03", package(catalogJson("2024.03", kNext, { "d1", "d2" }), mediaOf(kNext)));
        // The spy must be in place before the check, or the signal would be missed.
        QSignalSpy diffs(service.get(), &UpdateService::lastCatalogDiffChanged);
        const int marksBefore = store->undoMark();
        wait(service->checkCatalog());

        QCOMPARE(service->catalogState(), UpdateState::upToDate);
        QCOMPARE(service->catalogFailure(), UpdateFailure::none);
        QCOMPARE(repo->catalog()->version(), QStringLiteral("2024.03"));
        QCOMPARE(diffs.size(), 1);
        const CatalogDiff diff = *service->lastCatalogDiff();
        // The additions are s4, a4 and the deck d2; the installed catalog had d1 alone.
        QCOMPARE(diff.describe(), QStringLiteral("+1 история, +1 ачивка, +1 колода"));
        // s2 is finished in both catalogs and so is absent: what counts is the change from
        // unfinished to finished.
        QCOMPARE(diff.finishedStories, QStringList { "Т-s1" });

        // s1 finished: its badge mark went, its other marks and s2's badge stayed; one undo entry.
        QVERIFY(!s1BadgeMarked());
        QVERIFY(store->progress().peek("s1")->goals.contains("a1"));
        QVERIFY(store->progress().peek("s2")->goals.contains("badge1"));
        QVERIFY(store->undoMark() != marksBefore);
        // undo() returns the label of the entry it reverts. One call brings the badge back, so the
        // removal can be taken back by the user in a single step.
        QCOMPARE(store->undo(), std::optional<QString>("Бейджи завершившихся историй"));
        QVERIFY(s1BadgeMarked());

        const QString root = repo->catalogRoot();
        // The replaced catalog is kept one step back, and the working files of the installation
        // are gone.
        QVERIFY(readAll(root + "/previous/catalog.json").contains("2024.02"));
        QVERIFY(readAll(root + "/current/media/s4.webp").startsWith("RIFF"));
        QVERIFY(!QFileInfo::exists(root + "/staging"));
        QVERIFY(!QFileInfo::exists(root + "/download.zip"));
        // One copy of the progress was made under the "before-update" name, since the installation
        // changes the user's marks.
        QCOMPARE(filesUnder(store->backupDir(), "*before-update*").size(), 1);

        // The next installation replaces "previous".
        const QList<StorySpec> later = kNext + QList<StorySpec> { { "s5", false, {} } };
        // Differs from 2024.03 by s5 alone, with the same decks, so the diff has a single part. s1
        // was already finished in 2024.03 and must not be listed again.
        publishCatalog("2024.04", package(catalogJson("2024.04", later, { "d1", "d2" }), mediaOf(later)));
        wait(service->checkCatalog());
        QCOMPARE(repo->catalog()->version(), QStringLiteral("2024.04"));
        QVERIFY(readAll(root + "/previous/catalog.json").contains("2024.03"));
        QCOMPARE(service->lastCatalogDiff()->describe(), QStringLiteral("+1 история"));
        QVERIFY(service->lastCatalogDiff()->finishedStories.isEmpty());
    }

    // Removes the downloaded catalogs from disk after the repository has loaded 2024.02. The
    // installer then finds no "current" to move aside, which must neither fail nor leave an empty
    // "previous".
    void firstInstallation()
    {
        QDir(repo->catalogRoot()).removeRecursively();
        publishCatalog("2024.03", package(catalogJson("2024.03", kNext, { "d1" }), mediaOf(kNext)));
        wait(service->checkCatalog());
        QCOMPARE(service->catalogState(), UpdateState::upToDate);
        QCOMPARE(repo->catalog()->version(), QStringLiteral("2024.03"));
        QVERIFY(!QFileInfo::exists(repo->catalogRoot() + "/previous"));
    }

    // One row per way a catalog update can go wrong, with the failure kind the service must
    // report. The text in `fault` selects what rejectsCatalog() breaks.
    void rejectsCatalog_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<UpdateFailure>("kind");

        // Each name is added to a package that is otherwise valid, so the extra entry is the sole
        // reason for refusal. They cover wrong letter case, a foreign extension, a subfolder, an
        // unexpected file, a parent path, an absolute path and a backslash as separator.
        const char* hostile[] = { "Catalog.json", "media/x.png", "media/sub/x.webp", "readme.txt",
            "../x.webp", "/x.webp", "media\\x.webp" };
        for (const char* name : hostile)
            QTest::newRow(qPrintable(QStringLiteral("entry %1").arg(name)))
                << QString("entry:") + name << UpdateFailure::server;
        QTest::newRow("missing image") << "missing image" << UpdateFailure::server;
        QTest::newRow("bad media name") << "bad media name" << UpdateFailure::server;
        QTest::newRow("schema 2") << "schema 2" << UpdateFailure::server;
        // Expected as io, while the package defects in the rows above are expected as server.
        QTest::newRow("no catalog.json") << "no json" << UpdateFailure::io;
        QTest::newRow("package misnamed") << "misnamed" << UpdateFailure::server;
        QTest::newRow("rename fails") << "rename" << UpdateFailure::io;
        QTest::newRow("wrong hash") << "hash" << UpdateFailure::checksum;
        QTest::newRow("401") << "401" << UpdateFailure::unauthorized;
        QTest::newRow("404") << "404" << UpdateFailure::notFound;
        QTest::newRow("503") << "503" << UpdateFailure::server;
        QTest::newRow("refused") << "refused" << UpdateFailure::network;
        QTest::newRow("headers never come") << "silent" << UpdateFailure::network;
        QTest::newRow("untrusted signature") << "signature" << UpdateFailure::signature;
        QTest::newRow("backup fails") << "backup" << UpdateFailure::io;
    }

    // Starts from a release that would install, applies the one fault of the row, and then checks
    // that the user's catalog, marks and undo history are as before. A new fault needs a row in
    // the table and a branch here, or the release simply installs and the row fails.
    void rejectsCatalog()
    {
        QFETCH(QString, fault);
        QFETCH(UpdateFailure, kind);

        QByteArray json = catalogJson("2024.03", kNext, { "d1" });
        QStringList media = mediaOf(kNext);
        QString fileName;
        // The catalog still refers to the image of s4; only the file is taken out of the package.
        if (fault == "missing image")
            media.removeOne("s4.webp");
        if (fault == "bad media name")
            json = catalogJson("2024.03", kNext, { "d1" }, 1, "logo one.webp");
        if (fault == "schema 2")
            json = catalogJson("2024.03", kNext, { "d1" }, 2);
        if (fault == "misnamed")
            fileName = "catalog-V2024.03.zip";
        auto entries = package(json, media);
        // mid(6) cuts off "entry:", which is six characters long, so "entry:../x.webp" adds an
        // entry named "../x.webp".
        if (fault.startsWith("entry:"))
            entries << qMakePair(fault.mid(6), QByteArray("x"));
        if (fault == "no json")
            entries.removeFirst();
        // Published before the branches below, because they replace routes, files or signatures of
        // this release.
        publishCatalog("2024.03", entries, fileName);

        const QByteArray latest = "/v1/apps/kivelle-catalog/latest";
        // toInt() gives 0 for text that is not a number, so "401" replaces the answer with that
        // status while "missing image" or "hash" pass by.
        if (fault.toInt() > 0)
            server->route(latest, { fault.toInt(), "{}" });
        // The answer's headers are held back, so the header limit set in makeService() ends the
        // request.
        if (fault == "silent")
            server->route(latest, { 200, {}, -1, true });
        // Flips the lowest bit of the middle byte. The length stays the same and the signed
        // release data is untouched, so the checksum is what has to catch it.
        if (fault == "hash") {
            QByteArray bytes
                = readAll(dir->filePath("tree/files/kivelle-catalog/2024.03/catalog-2024.03.zip"));
            bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 1);
            server->route("/files/kivelle-catalog/2024.03/catalog-2024.03.zip", { 200, bytes });
        }
        // Publishes the same version and package again, signed with a key that the client's
        // configuration does not list. Contents and checksum stay valid; the signature alone is
        // wrong.
        if (fault == "signature") {
            const ReleaseKeyPair other = generateReleaseKeyPair();
            ReleaseTreeOptions options { "kivelle-catalog", "2024.03", other.secretKey, server->baseUrl(), {},
                { dir->filePath("pkg/catalog-2024.03.zip") }, dir->filePath("tree") };
            publishReleaseTree(options);
        }
        // The client is pointed at a port where nothing listens, while the trusted keys remain, so
        // the failure comes from the connection and not from a disabled service.
        if (fault == "refused")
            makeService(
                config(), { QStringLiteral("http://127.0.0.1:%1").arg(LoopbackServer::closedPort()) });
        // Refuses just the move of the unpacked folder into place. Other renames work, so the
        // service can put the old catalog back, as the comparison of catalog.json below requires.
        if (fault == "rename") {
            service->setRenamer([](const QString& from, const QString& to) {
                return from.endsWith("staging") ? false : QDir().rename(from, to);
            });
        }
        if (fault == "backup") {
            // A file where the backup folder belongs.
            QDir(store->backupDir()).removeRecursively();
            // The file stays on disk when `blocker` is closed at the end of the block, so the
            // backup folder cannot be created during the check.
            QFile blocker(store->backupDir());
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }

        // Taken after all preparations and right before the check, so any difference afterwards is
        // the check's doing.
        const QByteArray before = readAll(currentJson());
        const int undoMark = store->undoMark();
        wait(service->checkCatalog());

        QCOMPARE(service->catalogState(), UpdateState::failed);
        QCOMPARE(service->catalogFailure(), kind);
        // Nothing changed for the user, nothing left behind.
        QCOMPARE(repo->catalog()->version(), QStringLiteral("2024.02"));
        QCOMPARE(readAll(currentJson()), before);
        QVERIFY(!QFileInfo::exists(repo->catalogRoot() + "/staging"));
        // Partial downloads carry the .part ending; a failed attempt must not leave one anywhere
        // in the data folder.
        QVERIFY(filesUnder(data(), "*.part").isEmpty());
        QVERIFY(s1BadgeMarked());
        // An equal mark means no undo entry was added, so the user has no entry for an update that
        // did not happen.
        QCOMPARE(store->undoMark(), undoMark);
        QVERIFY(!service->lastCatalogDiff());
    }

    // Catalogs that are extreme in size or depth, with the exact log line expected for a refusal.
    // The last row is large but legitimate and guards against limits set too tight.
    void hostileCatalogs_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("refusal"); // empty: installed
        // Expected for two rows: 50,000,000 bytes and a million tiny stories both exceed the 16 MB
        // allowed for catalog.json, so the second is refused for its size and not for its number
        // of stories.
        const QString tooLarge = QStringLiteral("каталог: файл в архиве каталога больше 16 МБ: catalog.json");
        QTest::newRow("50 MB") << "50 MB" << tooLarge;
        // 10,000 levels against a limit of 64; the expected message names depth, so this text is
        // small enough to pass the size limit.
        QTest::newRow("nested 10,000 deep")
            << "nested" << QStringLiteral("каталог: каталог вложен глубже 64 уровней");
        QTest::newRow("a million tiny stories") << "million" << tooLarge;
        QTest::newRow("2,000 stories of the game's kind") << "2,000 stories" << QString();
    }

    // Each goes the whole way: release, download, extraction, validation.
    void hostileCatalogs()
    {
        QFETCH(QString, kind);
        QFETCH(QString, refusal);
        QByteArray json;
        if (kind == "50 MB")
            json = catalogOfSize("2024.03", 50'000'000);
        else if (kind == "nested")
            json = nestedCatalog("2024.03", 10'000);
        else if (kind == "million")
            json = tinyStoriesCatalog("2024.03", 1'000'000);
        else
            json = gameLikeCatalog("2024.03", 2000);
        // The package contains a single image, kHostileImage, as its whole media folder.
        publishCatalog("2024.03", package(json, { kHostileImage }));
        // The release is on disk by now, so the large text need not stay in memory during the
        // check.
        json.clear();
        const QByteArray before = readAll(currentJson());
        // Drops lines from setup and earlier tests, because a refusal is compared with the
        // complete list below.
        m_log.lines().clear();
        wait(service->checkCatalog());

        if (refusal.isEmpty()) {
            QCOMPARE(service->catalogState(), UpdateState::upToDate);
            QCOMPARE(repo->catalog()->version(), QStringLiteral("2024.03"));
            QCOMPARE(repo->catalog()->stories().size(), 2000);
            QVERIFY(service->lastCatalogDiff());
            return;
        }
        // Refused the way any bad package is, and nothing of it installed.
        QCOMPARE(service->catalogState(), UpdateState::failed);
        QCOMPARE(service->catalogFailure(), UpdateFailure::server);
        // Compares the whole list, so a second line or a different wording fails as well as a
        // missing one.
        QCOMPARE(m_log.lines(), QStringList { refusal });
        QCOMPARE(repo->catalog()->version(), QStringLiteral("2024.02"));
        QCOMPARE(readAll(currentJson()), before);
        QVERIFY(!QFileInfo::exists(repo->catalogRoot() + "/staging"));
        // No backup may exist: the package is refused before the installation gets as far as
        // copying the user's progress.
        QVERIFY(filesUnder(store->backupDir(), "*before-update*").isEmpty());
        QVERIFY(s1BadgeMarked());
        QVERIFY(!service->lastCatalogDiff());
    }

    // Crosses each phase of an installation with each kind of disk fault. `fails` states whether
    // that fault can strike in that phase at all; where it cannot, the update must go through.
    void installUnderDiskFaults_data()
    {
        QTest::addColumn<DiskFault>("fault");
        QTest::addColumn<QString>("where"); // part of the paths that fail; empty: all
        QTest::addColumn<int>("times"); // 0: every time
        QTest::addColumn<bool>("fails");
        // `where` and `times` are handed to DiskFaults: the part of a path that selects the phase,
        // and how many operations fail.
        struct Phase {
            const char* name;
            const char* where;
            int times;
        };
        // The two swap phases differ in `times` alone. With 1 the first failure is followed by a
        // successful move back, so the old catalog is in "current" again; with 0 the move back
        // fails too and the old catalog remains in "previous".
        const Phase phases[]
            = { { "package", "", 0 }, { "unpacking", "/staging/", 0 }, { "backup", "/backups/", 0 },
                  { "swap", "/current", 1 }, { "swap and move back", "/current", 0 } };
        for (const Phase& phase : phases) {
            for (const auto& [name, fault] : kivelle::test::diskFaultKinds()) {
                // Unpacked files are not forced to disk one by one and never renamed;
                // the swap only renames folders.
                bool fails = true;
                if (QByteArray(phase.name) == "unpacking")
                    fails = fault == DiskFault::diskFull || fault == DiskFault::readOnly;
                // startsWith covers both "swap" and "swap and move back".
                if (QByteArray(phase.name).startsWith("swap"))
                    fails = fault == DiskFault::renameFails || fault == DiskFault::readOnly;
                // The tag is made of phase and fault name, such as "swap and move back, rename
                // fails". installUnderDiskFaults() compares two of these tags literally, so
                // renaming a phase or a fault means changing it there too.
                QTest::addRow("%s, %s", phase.name, name) << fault << phase.where << phase.times << fails;
            }
        }
    }

    // Checks once with the fault active and, if that failed, once more without it. Rows where the
    // fault cannot strike skip the middle block, and both kinds meet in the same final checks.
    void installUnderDiskFaults()
    {
        QFETCH(DiskFault, fault);
        QFETCH(QString, where);
        QFETCH(int, times);
        QFETCH(bool, fails);
        publishCatalog("2024.03", package(catalogJson("2024.03", kNext, { "d1" }), mediaOf(kNext)));
        const QString root = repo->catalogRoot();
        const QByteArray before = readAll(currentJson());
        const int copies = filesUnder(store->backupDir(), "*.json").size();
        {
            // The faults last as long as this object, so the block around it must close before the
            // second check. The hit count has to agree with `fails`; otherwise a row could pass
            // although its fault was not exercised.
            DiskFaults faults(fault, where, times);
            wait(service->checkCatalog());
            QCOMPARE(faults.hits() > 0, fails);
        }
        if (fails) {
            QCOMPARE(service->catalogState(), UpdateState::failed);
            QCOMPARE(service->catalogFailure(), UpdateFailure::io);
            // Holds for the failed move back too: the repository goes on with the catalog it has
            // in memory, whatever the folder looks like.
            QCOMPARE(repo->catalog()->version(), QStringLiteral("2024.02"));
            QVERIFY(s1BadgeMarked());
            QVERIFY(!service->lastCatalogDiff());
            // These two rows leave no usable "current" folder, so the old contents are looked for
            // in "previous".
            if (QTest::currentDataTag() == QByteArray("swap and move back, rename fails")
                || QTest::currentDataTag() == QByteArray("swap and move back, read-only folder")) {
                // Neither the new catalog nor the old one could be put back in
                // place: the old one waits in "previous", the run keeps it in use.
                QVERIFY(readAll(root + "/previous/catalog.json") == before);
            } else {
                QCOMPARE(readAll(currentJson()), before);
            }
            // The package stays only when unpacking it failed; the next download replaces it.
            QCOMPARE(QFileInfo::exists(root + "/download.zip"), where == "/staging/");
            // No temporary files may remain even though the attempt broke off in the middle.
            QCOMPARE(strayFiles(data()), QStringList());

            // The disk recovers: the next check installs.
            wait(service->checkCatalog());
        }
        QCOMPARE(service->catalogState(), UpdateState::upToDate);
        QCOMPARE(repo->catalog()->version(), QStringLiteral("2024.03"));
        QVERIFY(readAll(currentJson()).contains("2024.03"));
        QVERIFY(!QFileInfo::exists(root + "/download.zip"));
        QCOMPARE(strayFiles(data()), QStringList());
        // Asks for more copies and not for exactly one more, since a row that runs two checks may
        // back up twice.
        QVERIFY(filesUnder(store->backupDir(), "*.json").size() > copies);
    }

    // The offered catalog has other contents but the version already in use. The version decides,
    // so the package must not even be requested.
    void catalogNotNewer()
    {
        publishCatalog("2024.02", package(catalogJson("2024.02", kNext, { "d1" }), mediaOf(kNext)));
        wait(service->checkCatalog());
        QCOMPARE(service->catalogState(), UpdateState::upToDate);
        QVERIFY(server->requestsFor("/files/kivelle-catalog/2024.02/catalog-2024.02.zip").isEmpty());
    }

    // Rows give the offered version, the name of its file and an optional fault, with the state
    // and failure kind that must follow.
    void programChannel_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<UpdateState>("state");
        QTest::addColumn<UpdateFailure>("kind");
        // 0.1.8+1 is also the version the client is created with in makeService().
        QTest::newRow("same version") << "0.1.8+1"
                                      << "kivelle-setup.exe"
                                      << "" << UpdateState::upToDate << UpdateFailure::none;
        QTest::newRow("older") << "0.1.8"
                               << "kivelle-setup.exe"
                               << "" << UpdateState::upToDate << UpdateFailure::none;
        // Compared as text, 0.1.10 would sort before 0.1.8 because "1" comes before "8". As
        // numbers 10 is greater than 8, so this release has to be offered.
        QTest::newRow("numerically newer") << "0.1.10"
                                           << "kivelle-setup-0.1.10.exe"
                                           << "" << UpdateState::ready << UpdateFailure::none;
        // The setup program has to be recognised whatever the case of its name, and saved under
        // the name as published.
        QTest::newRow("name in capitals") << "0.2.0"
                                          << "Kivelle-Setup-0.2.0.EXE"
                                          << "" << UpdateState::ready << UpdateFailure::none;
        // A newer release that lacks a setup file is an error on the server's side, not an absence
        // of updates.
        QTest::newRow("no setup program") << "0.2.0"
                                          << "kivelle-0.2.0.zip"
                                          << "" << UpdateState::failed << UpdateFailure::server;
        QTest::newRow("403") << "0.2.0"
                             << "kivelle-setup.exe"
                             << "403" << UpdateState::failed << UpdateFailure::unauthorized;
        QTest::newRow("wrong hash") << "0.2.0"
                                    << "kivelle-setup.exe"
                                    << "hash" << UpdateState::failed << UpdateFailure::checksum;
    }

    // Offers one program release and checks both what the service reports and what it left in the
    // update folder.
    void programChannel()
    {
        QFETCH(QString, version);
        QFETCH(QString, fileName);
        QFETCH(QString, fault);
        QFETCH(UpdateState, state);
        QFETCH(UpdateFailure, kind);
        publishProgram(version, fileName);
        if (fault == "403")
            server->route("/v1/apps/kivelle/latest", { 403, "{}" });
        // Serves contents one character longer than those published, while the signed release
        // still describes the original.
        if (fault == "hash")
            server->route(("/files/kivelle/" + version + "/" + fileName).toUtf8(), { 200, "setup programX" });

        wait(service->checkProgram());
        QCOMPARE(service->programState(), state);
        QCOMPARE(service->programFailure(), kind);
        const QString target = joinPath(service->updateDir(), fileName); // as the service joins it
        // Ready means that the complete file is in place, its contents match and progress stands
        // at 1.0.
        if (state == UpdateState::ready) {
            QCOMPARE(service->installer(), std::optional<QString>(target));
            QCOMPARE(readAll(target), QByteArray("setup program"));
            QCOMPARE(service->downloadProgress(), std::optional<double>(1.0));
            QCOMPARE(service->programVersion(), version);
        } else {
            // Applies to up-to-date rows, where nothing is fetched, and to failed ones, where a
            // rejected download must not be left under the final name.
            QVERIFY(!QFileInfo::exists(target));
            QVERIFY(!service->installer());
        }
        // A newer release stays known after a failure.
        QCOMPARE(service->hasProgramRelease(), state != UpdateState::upToDate && fault != "403");
    }

    // While the downloaded setup program is still there, a further check returns without asking
    // the server, so the query count stays at 1. Removing the file makes the next check query
    // again and download anew.
    void readyChecksNothingUntilTheInstallerIsGone()
    {
        publishProgram("0.2.0", "kivelle-setup.exe");
        wait(service->checkProgram());
        QCOMPARE(service->programState(), UpdateState::ready);
        wait(service->checkProgram());
        QCOMPARE(server->requestsFor("/v1/apps/kivelle/latest").size(), 1);

        QVERIFY(QFile::remove(*service->installer()));
        wait(service->checkProgram());
        QCOMPARE(server->requestsFor("/v1/apps/kivelle/latest").size(), 2);
        QCOMPARE(service->programState(), UpdateState::ready);
        QVERIFY(QFileInfo::exists(*service->installer()));
    }

    // Covers three situations in turn: nothing downloaded, downloaded but deleted since, and
    // present. The first two must end without a launch.
    void launchInstaller()
    {
        QCOMPARE(wait(service->launchInstaller()), LaunchResult::missing);
        QVERIFY(launched.isEmpty());

        publishProgram("0.2.0", "kivelle-setup.exe");
        wait(service->checkProgram());
        QVERIFY(QFile::remove(*service->installer()));
        QCOMPARE(wait(service->launchInstaller()), LaunchResult::missing);
        QVERIFY(launched.isEmpty());
        // A missing setup program is noticed before the backup step, so a futile request leaves no
        // copy behind.
        QVERIFY(filesUnder(store->backupDir(), "*before-update*").isEmpty());

        wait(service->checkProgram());
        store->toggleGoal("s2", "mirror"); // a pending write that must be flushed first
        QCOMPARE(wait(service->launchInstaller()), LaunchResult::started);
        QCOMPARE(launched.size(), 1);
        // The list is compared in order: the path of the setup program, then the switches for an
        // unattended run.
        QCOMPARE(launched[0],
            (QStringList {
                *service->installer(), "/VERYSILENT", "/SUPPRESSMSGBOXES", "/NORESTART", "/SP-" }));
        const QStringList backups = filesUnder(store->backupDir(), "*before-update*");
        QCOMPARE(backups.size(), 1);
        // The mark set just before the launch is in the backup, which proves that the pending
        // write was flushed before the copy was made.
        QVERIFY(readAll(backups[0]).contains("mirror"));
    }

    // The setup program is in place but the system does not start it (here
    // a file that is no program): said as such; the file stays for a later
    // try and nothing is downloaded again.
    void launchInstallerThatDoesNotStart()
    {
        publishProgram("0.2.0", "kivelle-setup.exe");
        wait(service->checkProgram());
        // Taken after the download, so the comparison at the end shows that the failed start
        // caused no new query.
        const int queries = int(server->requestsFor("/v1/apps/kivelle/latest").size());
        // Swaps the recording launcher for the real one, so the operating system itself refuses
        // the text file.
        service->setLauncher(&UpdateService::startDetached);
        QCOMPARE(wait(service->launchInstaller()), LaunchResult::notStarted);
        QCOMPARE(service->programState(), UpdateState::ready);
        QVERIFY(QFileInfo::exists(*service->installer()));
        QCOMPARE(server->requestsFor("/v1/apps/kivelle/latest").size(), queries);
    }

    // Each value is a name directly below data() that gets occupied by the wrong kind of entry.
    void launchInstallerNeedsSavedProgress_data()
    {
        QTest::addColumn<QString>("blocked");
        // The temporary file of the progress write is a folder: the write fails.
        QTest::newRow("progress not written") << "progress.json.tmp";
        // A file stands where the backups go: the backup fails.
        QTest::newRow("no backup") << "backups";
    }

    // The setup program may start only once the progress is written and backed up. The test blocks
    // one of the two steps, expects notSaved, then removes the obstacle and repeats the request on
    // the same service.
    void launchInstallerNeedsSavedProgress()
    {
        QFETCH(QString, blocked);
        publishProgram("0.2.0", "kivelle-setup.exe");
        wait(service->checkProgram());
        QCOMPARE(service->programState(), UpdateState::ready);

        const QString path = data() + "/" + blocked;
        if (blocked == "backups") {
            QVERIFY(QDir(path).removeRecursively());
            // `file` goes out of scope at the end of the block, which closes it but leaves it on
            // disk under the folder's name.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else {
            // Creates the folder together with a subfolder. Not being empty, it cannot be cleared
            // away by a plain delete or replaced by a rename.
            QVERIFY(QDir().mkpath(path + "/inside"));
        }
        // Gives the store something to write; with nothing pending the blocked temporary file
        // might not be touched at all.
        store->toggleGoal("s2", "mirror");
        QCOMPARE(wait(service->launchInstaller()), LaunchResult::notSaved);
        QVERIFY(launched.isEmpty());
        // The installer stays for a later try.
        QCOMPARE(service->programState(), UpdateState::ready);
        QVERIFY(QFileInfo::exists(*service->installer()));

        // Once the cause is gone, the same request starts it.
        QVERIFY(blocked == "backups" ? QFile::remove(path) : QDir(path).removeRecursively());
        QCOMPARE(wait(service->launchInstaller()), LaunchResult::started);
        QCOMPARE(launched.size(), 1);
        // The mark that could not be saved at first was kept and has reached the progress file
        // before the launch.
        QVERIFY(readAll(store->file()).contains("mirror"));
    }

    // Two overlapping requests must share a single run: one finished signal and one query per
    // channel. Both releases match the installed versions, so no download adds to the traffic.
    void checkNowJoinsARunningCheck()
    {
        publishProgram("0.1.8+1", "kivelle-setup.exe");
        publishCatalog("2024.02", package(catalogJson("2024.02", kInstalled, { "d1" }), mediaOf(kInstalled)));
        QSignalSpy finished(service.get(), &UpdateService::checkFinished);
        // The call runs up to its first suspension before it returns, so the second call on the
        // next line meets a check already under way.
        auto first = service->checkNow();
        auto second = service->checkNow();
        QVERIFY(service->isChecking());
        // Awaited in reverse order, so the joined request has to complete without its caller first
        // waiting for the original one.
        wait(std::move(second));
        wait(std::move(first));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(server->requestsFor("/v1/apps/kivelle/latest").size(), 1);
        QCOMPARE(server->requestsFor("/v1/apps/kivelle-catalog/latest").size(), 1);
        QCOMPARE(service->programState(), UpdateState::upToDate);
        QCOMPARE(service->catalogState(), UpdateState::upToDate);
    }

    // A refused program query must not stop the catalog check that belongs to the same run.
    void channelsFailIndependently()
    {
        publishProgram("0.2.0", "kivelle-setup.exe");
        publishCatalog("2024.02", package(catalogJson("2024.02", kInstalled, { "d1" }), mediaOf(kInstalled)));
        // The explicit route takes the place of the published answer, so it has to be set after
        // publishing.
        server->route("/v1/apps/kivelle/latest", { 403, "{}" });
        wait(service->checkNow());
        QCOMPARE(service->programFailure(), UpdateFailure::unauthorized);
        QCOMPARE(service->catalogState(), UpdateState::upToDate);
    }

    // Checks must start by themselves after start() and keep repeating. The versions on offer are
    // the installed ones, so each run ends quickly.
    void schedulesChecks()
    {
        publishProgram("0.1.8+1", "kivelle-setup.exe");
        publishCatalog("2024.02", package(catalogJson("2024.02", kInstalled, { "d1" }), mediaOf(kInstalled)));
        service->setCheckInterval(50ms);
        service->start();
        QVERIFY(server->requests().isEmpty()); // scheduled, not run
        // Three queries show that the timer is set again after a run, where one or two might come
        // from the start alone. The macro polls while the event loop runs, so the test takes no
        // longer than needed.
        QTRY_VERIFY(server->requestsFor("/v1/apps/kivelle-catalog/latest").size() >= 3);
        // Quiet down before the objects go.
        service->setCheckInterval(24h);
        // A check still in progress uses the service, the client and the repository, which
        // cleanup() is about to destroy.
        QTRY_VERIFY(!service->isChecking());
    }

    // Without trusted keys the service stays off for scheduled and for requested checks alike. The
    // client does get a reachable server, so the empty request list cannot be explained by a
    // missing address.
    void keylessBuildIsDisabled()
    {
        makeService(config(false), { server->baseUrl() });
        QVERIFY(!service->enabled());
        service->setCheckInterval(10ms);
        service->start();
        QTest::qWait(50); // nothing may happen; no time is asserted
        QVERIFY(server->requests().isEmpty());
        // A direct request sends nothing either, but it does report failure of kind disabled on
        // both channels.
        wait(service->checkNow());
        QVERIFY(server->requests().isEmpty());
        QCOMPARE(service->programFailure(), UpdateFailure::disabled);
        QCOMPARE(service->catalogFailure(), UpdateFailure::disabled);
        QCOMPARE(service->catalogState(), UpdateState::failed);
    }

    // With the program channel off, its query is not sent and it reports disabled, while the
    // catalog channel works as usual.
    void programChannelOffWhereNoSetupProgramRuns()
    {
        service->setProgramChannelEnabled(false);
        publishCatalog("2024.02", package(catalogJson("2024.02", kInstalled, { "d1" }), mediaOf(kInstalled)));
        wait(service->checkNow());
        QCOMPARE(service->programFailure(), UpdateFailure::disabled);
        QCOMPARE(service->catalogState(), UpdateState::upToDate);
        QVERIFY(server->requestsFor("/v1/apps/kivelle/latest").isEmpty());
    }

    // `which` is the case number in the switch of failureKinds(), so rows and cases have to be
    // kept in step.
    void failureKinds_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<UpdateFailure>("kind");
        QTest::newRow("401") << 0 << UpdateFailure::unauthorized;
        QTest::newRow("403") << 1 << UpdateFailure::unauthorized;
        QTest::newRow("404") << 2 << UpdateFailure::notFound;
        QTest::newRow("500") << 3 << UpdateFailure::server;
        // A redirect status that arrives as an HTTP error counts as server, while the insecure
        // redirect refused by Qt's network layer, further down, counts as network.
        QTest::newRow("302") << 4 << UpdateFailure::server;
        QTest::newRow("checksum") << 5 << UpdateFailure::checksum;
        QTest::newRow("signature") << 6 << UpdateFailure::signature;
        QTest::newRow("refused") << 7 << UpdateFailure::network;
        QTest::newRow("tls") << 8 << UpdateFailure::network;
        QTest::newRow("redirect") << 9 << UpdateFailure::network;
        QTest::newRow("time-out") << 10 << UpdateFailure::network;
        QTest::newRow("file system") << 11 << UpdateFailure::io;
        QTest::newRow("malformed answer") << 12 << UpdateFailure::server;
        QTest::newRow("format error") << 13 << UpdateFailure::server;
        QTest::newRow("catalog type error") << 14 << UpdateFailure::server;
    }

    // Checks the mapping from exception to failure kind alone, without server or files. It throws
    // for real because failureKind() takes an exception pointer.
    void failureKinds()
    {
        QFETCH(int, which);
        QFETCH(UpdateFailure, kind);
        const auto raise = [which]() {
            switch (which) {
            case 0:
                throw UpdateHttpException(401);
            case 1:
                throw UpdateHttpException(403);
            case 2:
                throw UpdateHttpException(404);
            case 3:
                throw UpdateHttpException(500);
            case 4:
                throw UpdateHttpException(302);
            case 5:
                throw ChecksumException();
            case 6:
                throw ReleaseSignatureException("подпись не сходится");
            case 7:
                throw NetworkException(QNetworkReply::ConnectionRefusedError, "refused");
            case 8:
                throw NetworkException(QNetworkReply::SslHandshakeFailedError, "tls");
            case 9:
                throw NetworkException(QNetworkReply::InsecureRedirectError, "redirect");
            case 10:
                throw TimeoutException("ответ сервера");
            case 11:
                throw IoError("disk");
            case 12:
                throw MalformedAnswerException("latest: не объект");
            case 13:
                throw FormatError("в релизе нет установщика");
            // Serves row 14. Any number without a case of its own ends here too, so a new row that
            // lacks a case would raise TypeError.
            default:
                throw TypeError("поле");
            }
        };
        try {
            raise();
        } catch (...) {
            // Has to be called inside the handler, where current_exception() refers to the
            // exception just thrown.
            QCOMPARE(UpdateService::failureKind(std::current_exception()), kind);
        }
    }
};

// Provides an application object without a GUI, which the event loop, timers and network classes
// need. The .moc file is included because the class with Q_OBJECT is defined in this source file
// and not in a header.
QTEST_GUILESS_MAIN(TestUpdateService)
#include "tst_update_service.moc"
