/*
 * Runs the update client against loopback HTTP servers and a temporary folder, and covers the
 * install id, the choice of server, the reading of an answer and the download of files. publish()
 * writes a signed release into the folder that the servers serve; a test then overrides single
 * routes to inject a fault. run() waits for the client's coroutine and turns its value or its
 * exception into a short text, which is compared with the expected one. init() rebuilds the folder
 * and the servers for every row, so nothing has to be undone at the end of a test.
 */
#include "loopback_server.h"

#include "publishing/release_publishing.h"
#include "support/disk_faults.h"
#include "updates/release_signature.h"
#include "updates/update_client.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#ifdef Q_OS_LINUX
#include <sys/inotify.h>
#include <unistd.h>
#endif

using namespace kivelle;
using namespace std::chrono_literals;
using kivelle::test::DiskFault;
using kivelle::test::DiskFaults;
using kivelle::test::strayFiles;

namespace {

const QString kToken = QStringLiteral("kvp_abcdefghijklmnopqrstuvwxyz0123456789ABCDEFG");
const QByteArray kLatest = "/v1/apps/kivelle/latest";

// Gives each failure the short text used in the expected columns, such as "http 503". Handlers are
// tried from top to bottom, so a base class has to stay below the classes derived from it; Error,
// the general case, comes after the specific ones.
QString describe(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const UpdateHttpException& e) {
        return QStringLiteral("http %1").arg(e.status());
    } catch (const ChecksumException&) {
        return QStringLiteral("checksum");
    } catch (const ReleaseSignatureException& e) {
        return QStringLiteral("signature: ") + e.reason();
    } catch (const TimeoutException&) {
        return QStringLiteral("timeout");
    } catch (const NetworkException&) {
        return QStringLiteral("network");
    } catch (const MalformedAnswerException&) {
        return QStringLiteral("malformed");
    } catch (const IoError&) {
        return QStringLiteral("io");
    } catch (const Error& e) {
        return QStringLiteral("error: ") + e.message();
    } catch (...) {
        return QStringLiteral("unknown");
    }
}

// Runs a task to its end; failures come back as text (QCoro::waitFor must not
// see an exception).
template <typename T, typename Show> QString run(QCoro::Task<T> task, Show show)
{
    // The lambda captures nothing and takes the task and the formatter as parameters: parameters
    // are moved into the coroutine's frame and live as long as it does, while captures would stay
    // in the lambda object.
    auto wrapped = [](QCoro::Task<T> t, Show s) -> QCoro::Task<QString> {
        try {
            co_return s(co_await std::move(t));
        } catch (...) {
            co_return describe(std::current_exception());
        }
    };
    // The task can only be moved. The wrapper is driven by a nested event loop until it finishes,
    // so lambdas passed as show may refer to locals of the caller.
    return QCoro::waitFor(wrapped(std::move(task), show));
}

// Joins version, file names and notes with bars; a release 1.2.0 without files and with the notes
// "n" reads "1.2.0||n".
QString showRelease(const Release& release)
{
    QStringList names;
    for (const ReleaseFile& file : release.files)
        names << file.name;
    return release.version + QLatin1Char('|') + names.join(QLatin1Char(',')) + QLatin1Char('|')
        + release.notes;
}

QByteArray content(qint64 size, char seed = 'k')
{
    QByteArray bytes(size, Qt::Uninitialized);
    // The values repeat after 251 bytes, a prime, so a lost or repeated block with a power-of-two
    // size shifts the pattern and shows up in a comparison. With the default seed, 107, byte 0 is
    // 107 and byte 9 is 107 + 279 % 251 = 135, which wraps where char is signed.
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char(seed + i * 31 % 251);
    return bytes;
}

#ifdef Q_OS_LINUX
// Names removed from a folder while it is watched (the kernel's inotify):
// a file replaced by a rename over it is not among them, one removed first is.
class RemovalWatch {
public:
    // Non-blocking, because removed() reads until the queue is empty and would otherwise hang on
    // the last read.
    explicit RemovalWatch(const QString& folder)
        : m_fd(inotify_init1(IN_NONBLOCK))
    {
        if (m_fd >= 0)
            inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_DELETE);
    }
    ~RemovalWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool watching() const { return m_fd >= 0; }
    // Takes the queued events out of the kernel, so a second call returns just the names removed
    // since the first.
    QStringList removed() const
    {
        QStringList names;
        // Events are read in place as inotify_event, hence the alignment. One event needs at most
        // 16 + 255 + 1 = 272 bytes, so the buffer holds at least one; a read into a smaller one
        // would fail.
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            // An empty queue gives -1 because of IN_NONBLOCK; this is the normal way out.
            if (n <= 0)
                break;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // An event about the watched folder itself carries no name.
                if (event->len > 0)
                    names << QFile::decodeName(event->name);
                // Records differ in length, and len includes the zero bytes that pad the name. A
                // name of 17 characters is stored in 32 bytes, so the next event starts 48 bytes
                // on.
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return names;
    }

private:
    int m_fd;
};
#endif

} // namespace

class TestUpdateClient : public QObject {
    Q_OBJECT

    ReleaseKeyPair key = generateReleaseKeyPair();
    ReleaseKeyPair stranger = generateReleaseKeyPair();
    // These four are replaced by init() before every row, so routes and recorded requests do not
    // carry over.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<LoopbackServer> primary;
    std::unique_ptr<LoopbackServer> fallback;
    std::unique_ptr<LoopbackServer> otherHost;

    QString tree() const { return dir->filePath("tree"); }

    // Publishes `files` as release `version` of "kivelle" into the tree, with
    // download URLs at `baseUrl`; returns the answer.
    nlohmann::json publish(const QString& baseUrl, const QString& version,
        const QList<QPair<QString, QByteArray>>& files, const QByteArray& secretKey = {})
    {
        ReleaseTreeOptions options;
        options.app = "kivelle";
        options.version = version;
        options.secretKey = secretKey.isEmpty() ? key.secretKey : secretKey;
        options.baseUrl = baseUrl;
        // Blank space at both ends, which the text expected by serverFallback() no longer has.
        options.notes = "  ## 1.2.0\n### Новое\n- всё  ";
        options.outDir = tree();
        QDir().mkpath(dir->filePath("in"));
        for (const auto& [name, bytes] : files) {
            // Closed by its destructor at the end of each turn, so the bytes are flushed before
            // publishReleaseTree() reads the files.
            QFile file(dir->filePath("in/" + name));
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
            options.files << file.fileName();
        }
        return publishReleaseTree(options);
    }

    std::unique_ptr<UpdateClient> client(QStringList servers) const
    {
        // The install id is 32 sevens; tokenGoesOnlyToTheAnsweringHost() looks for it, and for the
        // user agent, in the recorded headers. Servers are asked in the order given.
        auto c = std::make_unique<UpdateClient>("kivelle/0.1.8+1", QString(32, QLatin1Char('7')), servers,
            QStringList { QString::fromLatin1(key.publicKey.toHex()) });
        UpdateClient::Limits limits;
        // A silent server costs a test this long; the row with two silent servers waits twice,
        // about 0.8 s.
        limits.queryHeaders = limits.downloadHeaders = limits.downloadInactivity = 400ms;
        c->setLimits(limits);
        return c;
    }

    // The latest release the client reads from its servers.
    static Release latest(UpdateClient& c)
    {
        // Stays default-constructed if the query fails, because the failure text from run() is
        // dropped. Callers therefore check the number of files before they use files[0].
        Release release;
        run(c.latest("kivelle", kToken), [&](const Release& r) {
            release = r;
            return QString();
        });
        return release;
    }

    static LoopbackServer::Response status(int code)
    {
        LoopbackServer::Response response;
        response.status = code;
        // A readable JSON object, so the status code alone decides the outcome.
        response.body = "{}";
        return response;
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and each of its data rows, and does not run the
    // row when a check in here fails.
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        primary = std::make_unique<LoopbackServer>();
        fallback = std::make_unique<LoopbackServer>();
        // A different loopback address, not just another port, so that the client sees another
        // host.
        otherHost = std::make_unique<LoopbackServer>(QHostAddress(QStringLiteral("127.0.0.2")));
        QVERIFY(primary->listen());
        QVERIFY(fallback->listen());
        QVERIFY(otherHost->listen());
        // The tree does not exist yet; publish() fills it later, and the same files are then
        // offered by all three servers.
        for (LoopbackServer* server : { primary.get(), fallback.get(), otherHost.get() })
            server->serveTree(tree());
    }

    // The kept rows have 32 lower-case hex digits, with or without blank space around them; one
    // digit fewer or upper-case letters make the id invalid.
    void installId_data()
    {
        QTest::addColumn<QByteArray>("saved"); // "-" for no file
        QTest::addColumn<bool>("kept");
        QTest::newRow("valid") << QByteArray("0123456789abcdef0123456789abcdef") << true;
        QTest::newRow("spaces and line end") << QByteArray("  0123456789abcdef0123456789abcdef\r\n") << true;
        QTest::newRow("31 characters") << QByteArray("0123456789abcdef0123456789abcde") << false;
        QTest::newRow("upper case") << QByteArray("0123456789ABCDEF0123456789ABCDEF") << false;
        QTest::newRow("no file") << QByteArray("-") << false;
    }

    void installId()
    {
        QFETCH(QByteArray, saved);
        QFETCH(bool, kept);
        const QString path = dir->filePath("install-id");
        if (saved != "-") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(saved);
        }
        // A failure would come back as a text such as "io", which does not fit the pattern and is
        // then printed by the check.
        const QString id = run(ensureInstallId(dir->path()), [](const QString& s) { return s; });
        QVERIFY2(QRegularExpression("^[0-9a-f]{32}$").match(id).hasMatch(), qPrintable(id));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        if (kept) {
            // Blank space is removed from the returned id, but the file keeps it: a valid id
            // causes no rewrite.
            QCOMPARE(id.toUtf8(), saved.trimmed());
            QCOMPARE(file.readAll(), saved); // left as it was
        } else {
            QCOMPARE(file.readAll(), id.toUtf8()); // replaced
        }
        // A second start keeps it.
        QCOMPARE(run(ensureInstallId(dir->path()), [](const QString& s) { return s; }), id);
    }

    void installIdUnwritable()
    {
        // Something that is not a file stands where the id belongs: the
        // failure reaches the caller and nothing is returned.
        QVERIFY(QDir(dir->path()).mkdir("install-id"));
        QCOMPARE(run(ensureInstallId(dir->path()), [](const QString& s) { return s; }), QStringLiteral("io"));
        QVERIFY(QFileInfo(dir->filePath("install-id")).isDir());
    }

    void installIdUnderDiskFaults_data()
    {
        QTest::addColumn<DiskFault>("fault");
        QTest::addColumn<QString>("expected");
        for (const auto& [name, fault] : kivelle::test::diskFaultKinds()) {
            // The id is replaced without forcing it to disk: fsync is never asked.
            QTest::newRow(name) << fault << (fault == DiskFault::syncFails ? "ok" : "io");
        }
    }

    void installIdUnderDiskFaults()
    {
        QFETCH(DiskFault, fault);
        QFETCH(QString, expected);
        const QString path = dir->filePath("data/install-id");
        QDir().mkpath(dir->filePath("data"));
        // An invalid id forces a write; with a valid one the file would be left alone and the
        // injected fault never reached.
        const QByteArray damaged = "not an id";
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(damaged);
        }
        const auto ensure = [&] {
            return run(ensureInstallId(dir->filePath("data")), [](const QString& id) {
                return QRegularExpression("^[0-9a-f]{32}$").match(id).hasMatch() ? QStringLiteral("ok") : id;
            });
        };
        {
            // The fault ends with this block; the later calls need a working disk.
            DiskFaults faults(fault);
            // The failure reaches the caller (start-up reports it).
            QCOMPARE(ensure(), expected);
        }
        QCOMPARE(strayFiles(dir->filePath("data")), QStringList());
        const auto saved = [&] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
        };
        // After a failed write the damaged file is still there unchanged, and the next attempt
        // repairs it. Either way a valid id is on disk at the end.
        if (expected == "io") {
            QCOMPARE(saved(), damaged);
            QCOMPARE(ensure(), QStringLiteral("ok"));
        }
        QVERIFY(QRegularExpression("^[0-9a-f]{32}$").match(QString::fromLatin1(saved())).hasMatch());
    }

    // No kind of fault is exempt here: unlike the install id, a download must also fail when
    // syncing fails.
    void downloadUnderDiskFaults_data()
    {
        QTest::addColumn<DiskFault>("fault");
        for (const auto& [name, fault] : kivelle::test::diskFaultKinds())
            QTest::newRow(name) << fault;
    }

    void downloadUnderDiskFaults()
    {
        QFETCH(DiskFault, fault);
        const QByteArray bytes = content(300 * 1024);
        publish(primary->baseUrl(), "1.2.0", { { "kivelle-setup.exe", bytes } });
        auto c = client({ primary->baseUrl() });
        const Release release = latest(*c);
        QCOMPARE(release.files.size(), 1);
        const QString folder = dir->filePath("update");
        const QString target = folder + "/kivelle-setup.exe";
        QVERIFY(QDir().mkpath(folder));
        {
            QFile old(target);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        const auto download = [&] {
            return run(c->download(release.files[0], target, kToken), [&](const QString& returned) {
                return returned == target ? QStringLiteral("ok") : returned;
            });
        };
        {
            DiskFaults faults(fault);
            QCOMPARE(download(), QStringLiteral("io"));
            // One hit shows that the injected fault was really reached, so the failure is not due
            // to something else.
            QCOMPARE(faults.hits(), 1);
        }
        QCOMPARE(strayFiles(folder), QStringList());
        QFile result(target);
        QVERIFY(result.open(QIODevice::ReadOnly));
        QCOMPARE(result.readAll(), QByteArray("old"));
        // QFile refuses to open twice, and the result of the retry has to be read from the new
        // file at this path.
        result.close();

        QCOMPARE(download(), QStringLiteral("ok"));
        QVERIFY(result.open(QIODevice::ReadOnly));
        QCOMPARE(result.readAll(), bytes);
        QCOMPARE(strayFiles(folder), QStringList());
    }

    // The rows fix which failures move the client on: no connection, a timeout, a 5xx status, an
    // unusable answer or a redirect to another host. 401, 403, 404 and an untrusted signature are
    // final, so the good fallback stays unasked.
    void serverFallback_data()
    {
        QTest::addColumn<QString>("primaryMode");
        QTest::addColumn<QString>("fallbackMode");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("fallbackAsked");

        const QString ok = QStringLiteral("1.2.0|kivelle-setup-1.2.0.exe|## 1.2.0\n### Новое\n- всё");
        QTest::newRow("refused") << "refused"
                                 << "ok" << ok << true;
        QTest::newRow("503") << "503"
                             << "ok" << ok << true;
        QTest::newRow("500") << "500"
                             << "ok" << ok << true;
        QTest::newRow("headers never come") << "silent"
                                            << "ok" << ok << true;
        QTest::newRow("not json") << "garbage"
                                  << "ok" << ok << true;
        QTest::newRow("not utf-8") << "latin1"
                                   << "ok" << ok << true;
        QTest::newRow("not an object") << "array"
                                       << "ok" << ok << true;
        // A NUL would end the parser's input: the answer before it is not taken.
        QTest::newRow("NUL after a good answer") << "nul"
                                                 << "ok" << ok << true;
        QTest::newRow("401") << "401"
                             << "ok"
                             << "http 401" << false;
        QTest::newRow("403") << "403"
                             << "ok"
                             << "http 403" << false;
        QTest::newRow("404") << "404"
                             << "ok"
                             << "http 404" << false;
        QTest::newRow("untrusted signature") << "stranger"
                                             << "ok"
                                             << "signature: подписано неизвестным ключом" << false;
        // Expecting 500 and not 503 shows that the later failure replaces the earlier one.
        QTest::newRow("both fail: last one counts") << "503"
                                                    << "500"
                                                    << "http 500" << true;
        QTest::newRow("both silent") << "silent"
                                     << "silent"
                                     << "timeout" << true;
        // The server moved its answer within its own origin: followed.
        QTest::newRow("same-origin redirect") << "redirect"
                                              << "ok" << ok << false;
        // A redirect to another host is refused: a network failure, so the
        // fallback is asked.
        QTest::newRow("cross-origin redirect") << "far redirect"
                                               << "ok" << ok << true;
    }

    void serverFallback()
    {
        QFETCH(QString, primaryMode);
        QFETCH(QString, fallbackMode);
        QFETCH(QString, expected);
        QFETCH(bool, fallbackAsked);

        // Kept in memory because the stranger mode publishes again over the same tree.
        const nlohmann::json good
            = publish(fallback->baseUrl(), "1.2.0", { { "kivelle-setup-1.2.0.exe", "exe" } });
        const auto configure = [&](LoopbackServer& server, const QString& mode) {
            LoopbackServer::Response response;
            if (mode == "ok")
                return; // the published tree answers
            // toInt() yields 0 for the word modes, so only rows such as 503 take this branch. In
            // the latin1 answer the byte e9 is followed by a quote, which no UTF-8 sequence
            // allows. The refused mode matches no branch and is handled below by a URL with a
            // closed port.
            if (mode.toInt() > 0)
                response = status(mode.toInt());
            else if (mode == "silent")
                response.neverAnswer = true;
            else if (mode == "garbage")
                response.body = "{\"version\": ";
            else if (mode == "latin1")
                response.body = "{\"version\": \"1.2.0\xe9\"}";
            else if (mode == "array")
                response.body = "[]";
            else if (mode == "nul")
                response.body = QByteArray::fromStdString(good.dump()) + '\0' + "{}";
            else if (mode == "redirect") {
                response.status = 302;
                response.location = (server.baseUrl() + "/moved/latest").toUtf8();
                server.route("/moved/latest", { 200, QByteArray::fromStdString(good.dump()) });
            } else if (mode == "far redirect") {
                response.status = 302;
                response.location = otherHost->baseUrl().toUtf8() + kLatest;
                // The other host would answer well; that it gets no request at all shows the
                // client stopped before following.
                otherHost->route(kLatest, { 200, QByteArray::fromStdString(good.dump()) });
            } else if (mode == "stranger")
                response.body = QByteArray::fromStdString(publish(
                    server.baseUrl(), "1.2.0", { { "kivelle-setup-1.2.0.exe", "exe" } }, stranger.secretKey)
                                                              .dump());
            server.route(kLatest, response);
        };
        configure(*primary, primaryMode);
        configure(*fallback, fallbackMode);
        // publish() for "stranger" rewrote the tree: restore the good answer for the fallback.
        if (fallbackMode == "ok")
            fallback->route(kLatest, { 200, QByteArray::fromStdString(good.dump()) });

        const QString primaryUrl = primaryMode == "refused"
            ? QStringLiteral("http://127.0.0.1:%1").arg(LoopbackServer::closedPort())
            : primary->baseUrl();
        auto c = client({ primaryUrl, fallback->baseUrl() });
        QCOMPARE(run(c->latest("kivelle", kToken), showRelease), expected);
        // Exactly one request when it is asked: a failing server is not tried again.
        QCOMPARE(fallback->requestsFor(kLatest).size(), fallbackAsked ? 1 : 0);
        QVERIFY(otherHost->requests().isEmpty());
        // The server that answered last, also when its answer then failed the checks.
        if (primaryMode == "redirect")
            QCOMPARE(c->activeServer(), primary->baseUrl());
        else if (expected.startsWith("1.2.0"))
            QCOMPARE(c->activeServer(), fallback->baseUrl());
        else if (primaryMode == "stranger")
            QCOMPARE(c->activeServer(), primary->baseUrl());
        else
            QVERIFY(c->activeServer().isEmpty());
    }

    void parsesAnswer_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("expected");
        QTest::newRow("leading V removed") << "V1.2.0"
                                           << "1.2.0|good.zip,also.zip|n";
        QTest::newRow("only one letter removed") << "VV2.0"
                                                 << "V2.0|good.zip,also.zip|n";
        QTest::newRow("plain") << "1.2.0"
                               << "1.2.0|good.zip,also.zip|n";
    }

    void parsesAnswer()
    {
        QFETCH(QString, version);
        QFETCH(QString, expected);
        // The manifest is signed for the version without its first V, because the client strips
        // that letter before it compares the two; VV2.0 is signed as V2.0.
        const QString bare = version.mid(version.startsWith('V') ? 1 : 0);
        const QString hash(64, QLatin1Char('0'));
        QList<ManifestFile> signedFiles;
        // rel.zip, local.zip and x are signed too, so a missing signature cannot be what drops
        // their entries: that leaves the relative URL, the file URL and the missing name.
        for (const char* name : { "good.zip", "also.zip", "rel.zip", "local.zip", "x" })
            signedFiles << ManifestFile { name, hash, 1 };
        const QString longName = QString(129, QLatin1Char('a'));
        // Of the ten entries two survive, the first and the last. Unusable entries are skipped
        // without failing the answer, and the reading goes on after them.
        nlohmann::json answer {
            { "version", version.toStdString() },
            { "notes", "  n \n" },
            { "signature", signManifest(manifestText("kivelle", bare, signedFiles), key.secretKey) },
            { "files",
                nlohmann::json::array({
                    { { "name", "good.zip" }, { "url", "http://127.0.0.1:1/good.zip" } },
                    "not an object",
                    { { "name", "a/b.zip" }, { "url", "http://127.0.0.1:1/b" } },
                    { { "name", ".hidden" }, { "url", "http://127.0.0.1:1/h" } },
                    { { "name", longName.toStdString() }, { "url", "http://127.0.0.1:1/l" } },
                    { { "name", "rel.zip" }, { "url", "files/rel.zip" } },
                    { { "name", "local.zip" }, { "url", "file:///etc/passwd" } },
                    { { "name", "unsigned.zip" }, { "url", "http://127.0.0.1:1/u" } },
                    { { "url", "http://127.0.0.1:1/x" } },
                    { { "name", "also.zip" }, { "url", "https://127.0.0.2/also.zip" } },
                }) },
        };
        primary->route(kLatest, { 200, QByteArray::fromStdString(answer.dump()) });
        auto c = client({ primary->baseUrl() });
        QCOMPARE(run(c->latest("kivelle", kToken), showRelease), expected);

        // Hash and size come from the manifest, never from the unsigned part.
        const auto check = [](const Release& r) {
            // Size 1 followed by four digits of the hash gives 10000. value(0) returns a default
            // file for an empty list, so a regression shows as a mismatch and not as a crash.
            return QString::number(r.files.value(0).size) + r.files.value(0).sha256.left(4);
        };
        QCOMPARE(run(c->latest("kivelle", kToken), check), QStringLiteral("10000"));

        // A list of the wrong type is an error, while a missing list is a release without files,
        // which ends in two bars and the notes.
        answer["files"] = "not a list";
        primary->route(kLatest, { 200, QByteArray::fromStdString(answer.dump()) });
        QCOMPARE(run(c->latest("kivelle", kToken), showRelease), QStringLiteral("malformed"));
        answer.erase("files");
        primary->route(kLatest, { 200, QByteArray::fromStdString(answer.dump()) });
        QVERIFY(run(c->latest("kivelle", kToken), showRelease).endsWith("||n"));
    }

    void tokenGoesOnlyToTheAnsweringHost()
    {
        // Files on the answering server's host (another port) and on another host.
        const QByteArray same = content(1000);
        // The fallback is not in this client's server list; it only hosts the files, on the same
        // address as the answering server but another port.
        nlohmann::json answer
            = publish(fallback->baseUrl(), "1.2.0", { { "same.bin", same }, { "far.bin", same } });
        // Changed after signing, which still verifies because the signature covers names, sizes
        // and hashes but no URLs. Index 1 is far.bin, the second file published.
        answer["files"][1]["url"] = (otherHost->baseUrl() + "/files/kivelle/1.2.0/far.bin").toStdString();
        primary->route(kLatest, { 200, QByteArray::fromStdString(answer.dump()) });

        auto c = client({ primary->baseUrl() });
        Release release;
        QCOMPARE(run(c->latest("kivelle", kToken),
                     [&](const Release& r) {
                         release = r;
                         return QStringLiteral("ok");
                     }),
            QStringLiteral("ok"));
        const auto query = primary->requestsFor(kLatest).value(0);
        QCOMPARE(query.headers.value("authorization"), "Bearer " + kToken.toUtf8());
        QCOMPARE(query.headers.value("accept"), QByteArray("application/json"));
        QCOMPARE(query.headers.value("x-install-id"), QByteArray(32, '7'));
        QCOMPARE(query.headers.value("user-agent"), QByteArray("kivelle/0.1.8+1"));

        // The out folder is not created here; download() has to make it.
        for (const ReleaseFile& file : release.files) {
            QCOMPARE(run(c->download(file, dir->filePath("out/" + file.name), kToken),
                         [](const QString&) { return QStringLiteral("ok"); }),
                QStringLiteral("ok"));
        }
        const auto near = fallback->requestsFor("/files/kivelle/1.2.0/same.bin");
        const auto far = otherHost->requestsFor("/files/kivelle/1.2.0/far.bin");
        QCOMPARE(near.size(), 1);
        QCOMPARE(far.size(), 1);
        QCOMPARE(near[0].headers.value("authorization"), "Bearer " + kToken.toUtf8());
        QCOMPARE(near[0].headers.value("accept"), QByteArray("application/octet-stream"));
        // The install id goes with queries, not with downloads.
        QVERIFY(!near[0].headers.contains("x-install-id"));
        // The file was fetched from the other host, but without the token.
        QVERIFY(!far[0].headers.contains("authorization"));
    }

    void download_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("expected");
        QTest::newRow("verified") << ""
                                  << "ok";
        QTest::newRow("one byte over") << "over"
                                       << "checksum";
        QTest::newRow("one byte under") << "under"
                                        << "checksum";
        QTest::newRow("wrong hash") << "hash"
                                    << "checksum";
        QTest::newRow("body cut short") << "cut"
                                        << "network";
        QTest::newRow("headers never come") << "silent"
                                            << "timeout";
        QTest::newRow("500") << "500"
                             << "http 500";
        QTest::newRow("404") << "404"
                             << "http 404";
        QTest::newRow("403") << "403"
                             << "http 403";
        QTest::newRow("target folder not writable") << "io"
                                                    << "io";
        QTest::newRow("same-origin redirect") << "redirect"
                                              << "ok";
        QTest::newRow("cross-origin redirect") << "far redirect"
                                               << "network";
    }

    void download()
    {
        QFETCH(QString, fault);
        QFETCH(QString, expected);
        const qint64 size = 700 * 1024; // a few chunks
        const QByteArray bytes = content(size);
        const QByteArray path = "/files/kivelle/1.2.0/kivelle-setup.exe";
        publish(primary->baseUrl(), "1.2.0", { { "kivelle-setup.exe", bytes } });
        // The faults start from a good response; the body is a copy, so changing it leaves bytes
        // intact for the comparison. With 716800 bytes, over and under are 716801 and 716799 long,
        // hash flips one bit in the middle and keeps the length, and cut ends the body after
        // 238933 bytes.
        LoopbackServer::Response response { 200, bytes };
        if (fault == "over")
            response.body += 'x';
        else if (fault == "under")
            response.body.chop(1);
        else if (fault == "hash")
            response.body[size / 2] = char(response.body[size / 2] ^ 1);
        else if (fault == "cut")
            response.cutAfter = size / 3;
        else if (fault == "silent")
            response.neverAnswer = true;
        else if (fault.toInt() > 0)
            response = status(fault.toInt());
        else if (fault == "redirect") {
            response = { 302, {} };
            response.location = primary->baseUrl().toUtf8() + "/moved/kivelle-setup.exe";
            primary->route("/moved/kivelle-setup.exe", { 200, bytes });
        } else if (fault == "far redirect") {
            response = { 302, {} };
            // The other host serves the same tree: only the policy stops it.
            response.location = otherHost->baseUrl().toUtf8() + path;
        }
        // The verified and io rows use the published tree; the others replace just the file, so
        // the query before the download still succeeds.
        if (!fault.isEmpty() && fault != "io")
            primary->route(path, response);

        auto c = client({ primary->baseUrl() });
        const Release release = latest(*c);
        QCOMPARE(release.files.size(), 1);

        QString folder = dir->filePath("update");
        if (fault == "io") {
            // A file where the folder should be.
            QFile blocker(folder);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            folder += "/inner";
        } else {
            QVERIFY(QDir().mkpath(folder));
            QFile old(folder + "/kivelle-setup.exe");
            QVERIFY(old.open(QIODevice::WriteOnly));
            // Lets the checks tell an untouched target from a removed or truncated one.
            old.write("old");
        }
        const QString target = folder + "/kivelle-setup.exe";
#ifdef Q_OS_LINUX
        // Set up before the download, as inotify reports only later events. In the io row the
        // target folder does not exist, so the temporary folder is watched instead.
        const RemovalWatch removals(fault == "io" ? dir->path() : folder);
        QVERIFY(removals.watching());
#endif
        QList<QPair<qint64, qint64>> progress;
        const QString outcome = run(
            c->download(release.files[0], target, kToken,
                [&](qint64 received, qint64 total) { progress << qMakePair(received, total); }),
            [&](const QString& returned) { return returned == target ? QStringLiteral("ok") : returned; });
        QCOMPARE(outcome, expected);
        // Holds for every row: no partial file stays behind, after success or failure.
        QVERIFY(!QFile::exists(target + ".part"));
        QFile result(target);
        if (expected == "ok") {
            QVERIFY(result.open(QIODevice::ReadOnly));
            QCOMPARE(result.readAll(), bytes);
            // Several calls are required, each with a larger count than the one before, and the
            // last must report 716800 of 716800.
            QVERIFY(progress.size() >= 2);
            QCOMPARE(progress.last(), qMakePair(size, size));
            for (qsizetype i = 1; i < progress.size(); ++i)
                QVERIFY(progress[i].first > progress[i - 1].first);
        } else if (fault != "io") {
            QVERIFY(result.open(QIODevice::ReadOnly));
            QCOMPARE(result.readAll(), QByteArray("old"));
        }
        QVERIFY(otherHost->requests().isEmpty());
#ifdef Q_OS_LINUX
        // The old file is replaced in one step, never removed first: a crash
        // at any moment leaves the old file or the new one.
        QVERIFY(!removals.removed().contains("kivelle-setup.exe"));
#endif
        if (fault == "over") // stopped at the first chunk past the size
            QVERIFY(progress.isEmpty() || progress.last().first <= size);
    }
};

QTEST_GUILESS_MAIN(TestUpdateClient)
#include "tst_update_client.moc"
