/*
 * Checks how CatalogRepository chooses between the catalog built into the program and a downloaded
 * one, and what happens when either is unusable. The tests put JSON files in a temporary
 * directory, build a repository on it, wait for its coroutines and compare the catalog kept, its
 * origin, the image URLs and the captured log. Files have to be in place before load() or
 * reloadDownloaded() runs. Directory and log are shared by the whole test object, so init()
 * empties both.
 */
#include "app/errors.h"
#include "app/paths.h"
#include "catalog/catalog_repository.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <QCoroTask>

#include "support/log_capture.h"
#include "updates/hostile_catalogs.h"

using namespace kivelle;
using kivelle::test::LogCapture;

namespace {

// Tests edit this text with replace(), so its exact spelling matters: a replacement that no longer
// matches changes nothing and leaves a valid catalog. json_version() relies on the same spelling.
QByteArray catalogJson(const QString& version)
{
    return QStringLiteral(
        R"({"version": "%1", "stories": [{"id": "s1", "number": 1, "title": "Т", "writers": [],
        "logo": "s1.webp", "goals": [], "achievements": [], "romance": []}], "decks": []})")
        .arg(version)
        .toUtf8();
}

// Creates missing parent folders and truncates an existing file. A failed QVERIFY returns from
// this helper only, so the calling test goes on with the failure recorded.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestCatalogRepository : public QObject {
    Q_OBJECT

    QTemporaryDir m_temp;
    LogCapture m_log;
    // Refers to the list inside m_log, so clearing it clears the capture. It has to be declared
    // after m_log, because members are initialised in declaration order.
    QStringList& m_lines = m_log.lines();

    QString dataDir() const { return m_temp.filePath(QStringLiteral("data")); }
    QString builtinFile() const { return m_temp.filePath(QStringLiteral("builtin.json")); }
    QString downloadedFile() const
    {
        return joinPath(QDir::toNativeSeparators(dataDir()), QStringLiteral("catalog"),
            QStringLiteral("current"), QStringLiteral("catalog.json"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_temp.isValid());
        m_log.install();
    }

    // Runs before each test function and each data row, so a row without a download does not find
    // the file of the row before it, and the exact log counts hold.
    void init()
    {
        m_lines.clear();
        QDir(dataDir()).removeRecursively();
        QFile::remove(builtinFile());
    }

    void placesUnderTheDataDirectory()
    {
        CatalogRepository repo(QDir::toNativeSeparators(dataDir()));
        QCOMPARE(
            repo.catalogRoot(), joinPath(QDir::toNativeSeparators(dataDir()), QStringLiteral("catalog")));
        QCOMPARE(repo.currentDir(), joinPath(repo.catalogRoot(), QStringLiteral("current")));
        QVERIFY(!repo.catalog());
        QCOMPARE(repo.origin(), CatalogOrigin::bundled);
    }

    // The built-in catalog is 2024.05 in all rows, so the expected version also tells which of the
    // two was kept. Refused downloads that carry a version say 2024.09: they would win the
    // comparison, so only the refusal explains 2024.05.
    void loadKeepsTheNewer_data()
    {
        QTest::addColumn<QByteArray>("downloaded"); // null: no file
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("fromDownload");
        QTest::addColumn<QStringList>("log");

        QTest::newRow("none") << QByteArray() << "2024.05" << false << QStringList();
        QTest::newRow("newer") << catalogJson("2024.06") << "2024.06" << true << QStringList();
        QTest::newRow("newer build") << catalogJson("2024.05+1") << "2024.05+1" << true << QStringList();
        // 2024.05.0 ranks equal to 2024.05, and a tie goes to the built-in catalog; the expected
        // text without the final .0 proves it.
        QTest::newRow("same") << catalogJson("2024.05.0") << "2024.05" << false << QStringList();
        QTest::newRow("older") << catalogJson("2024.04") << "2024.05" << false << QStringList();
        QTest::newRow("newer schema")
            << catalogJson("2024.09").replace("{", "{\"schema_version\": 2, ") << "2024.05" << false
            << QStringList {
                   "скачанный каталог не читается: Каталог новее программы (схема 2), обновите Kivelle"
               };
        QTest::newRow("type error")
            << catalogJson("2024.09").replace("\"writers\": [],", "") << "2024.05" << false
            << QStringList { "скачанный каталог не читается: нет обязательного поля «stories[0].writers»" };
        // Hostile downloads: refused before they are parsed.
        QTest::newRow("over 16 MiB") << fixture::catalogOfSize("2024.09", 20'000'000) << "2024.05" << false
                                     << QStringList { "скачанный каталог не читается: каталог больше 16 МБ" };
        QTest::newRow("nested 10,000 deep")
            << fixture::nestedCatalog("2024.09", 10'000) << "2024.05" << false
            << QStringList { "скачанный каталог не читается: каталог вложен глубже 64 уровней" };
        QTest::newRow("2,001 stories")
            << fixture::tinyStoriesCatalog("2024.09", 2001) << "2024.05" << false
            << QStringList { "скачанный каталог не читается: в каталоге больше 2000 историй" };
        // The expected text ends at the colon because the parser's own wording follows;
        // loadKeepsTheNewer() compares beginnings only.
        QTest::newRow("damaged") << QByteArray("{\"version\": ") << "2024.05" << false
                                 << QStringList {
                                        "скачанный каталог не читается: каталог не читается как JSON: "
                                    };
    }

    void loadKeepsTheNewer()
    {
        QFETCH(QByteArray, downloaded);
        QFETCH(QString, version);
        QFETCH(bool, fromDownload);
        QFETCH(QStringList, log);

        writeFile(builtinFile(), catalogJson("2024.05"));
        if (!downloaded.isNull())
            writeFile(downloadedFile(), downloaded);
        CatalogRepository repo(QDir::toNativeSeparators(dataDir()), builtinFile());
        QSignalSpy changed(&repo, &CatalogRepository::changed);
        QCoro::waitFor(repo.load());

        QCOMPARE(repo.catalog()->version(), version);
        QCOMPARE(repo.origin(), fromDownload ? CatalogOrigin::downloaded : CatalogOrigin::bundled);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(m_lines.size(), log.size());
        for (qsizetype i = 0; i < log.size(); ++i)
            QVERIFY2(m_lines[i].startsWith(log[i]), qPrintable(m_lines[i]));

        const QUrl expected = fromDownload ? QUrl::fromLocalFile(joinPath(
                                  repo.currentDir(), QStringLiteral("media"), QStringLiteral("s1.webp")))
                                           : QUrl(QStringLiteral("qrc:/assets/catalog/media/s1.webp"));
        // The query carries the generation, 0 until a reload succeeds. It is checked and then
        // removed so that the rest can be compared with a plain URL.
        QUrl image = repo.image(QStringLiteral("s1.webp"));
        QCOMPARE(image.query(), QStringLiteral("g=0"));
        image.setQuery(QString());
        QCOMPARE(image, expected);
    }

    // The two sources fail differently: an unreadable download is logged and passed over, while a
    // defect in the built-in catalog ends load() with a TypeError, even with a valid newer
    // download present. Here 1.0 is refused where an integer is required.
    void builtInDefectFailsTheLoad()
    {
        writeFile(builtinFile(), catalogJson("2024.05").replace("\"number\": 1", "\"number\": 1.0"));
        writeFile(downloadedFile(), catalogJson("2024.06"));
        CatalogRepository repo(dataDir(), builtinFile());
        // Turns the exception into a value that waitFor() can hand to QCOMPARE. The captures live
        // in the closure and not in the coroutine frame, so attempt must stay a named variable
        // that outlives the wait.
        auto attempt = [&repo]() -> QCoro::Task<QString> {
            try {
                co_await repo.load();
            } catch (const TypeError& e) {
                co_return e.message();
            }
            co_return QStringLiteral("loaded");
        };
        QCOMPARE(
            QCoro::waitFor(attempt()), QStringLiteral("поле «stories[0].number»: ожидается целое число"));
        QVERIFY(!repo.catalog());
    }

    void bundledResourceLoads()
    {
        CatalogRepository repo(dataDir());
        QCoro::waitFor(repo.load());
        QVERIFY(repo.catalog());
        QVERIFY(!repo.catalog()->version().isEmpty());
        QCOMPARE(repo.origin(), CatalogOrigin::bundled);
        QVERIFY(QFile::exists(QStringLiteral(":/assets/catalog/catalog.json")));
    }

    void reloadDownloaded_data()
    {
        QTest::addColumn<QByteArray>("downloaded"); // null: no file
        QTest::addColumn<bool>("switched");
        QTest::addColumn<int>("logLines");
        QTest::newRow("no file") << QByteArray() << false << 0;
        QTest::newRow("damaged") << QByteArray("[1, 2") << false << 1;
        QTest::newRow("over 16 MiB") << fixture::catalogOfSize("2025.01", 20'000'000) << false << 1;
        QTest::newRow("nested 10,000 deep") << fixture::nestedCatalog("2025.01", 10'000) << false << 1;
        QTest::newRow("newer schema")
            << catalogJson("2025.01").replace("{", "{\"schema_version\": 3, ") << false << 1;
        // Just installed: taken without comparing versions.
        QTest::newRow("older") << catalogJson("2023.01") << true << 0;
        QTest::newRow("newer") << catalogJson("2025.01") << true << 0;
    }

    void reloadDownloaded()
    {
        QFETCH(QByteArray, downloaded);
        QFETCH(bool, switched);
        QFETCH(int, logLines);

        writeFile(builtinFile(), catalogJson("2024.05"));
        CatalogRepository repo(QDir::toNativeSeparators(dataDir()), builtinFile());
        QCoro::waitFor(repo.load());
        // No download exists during load(), so the starting point is the bundled catalog at
        // generation 0. The file appears only afterwards, as after an installation.
        const auto before = repo.catalog();
        const QUrl imageBefore = repo.image(QStringLiteral("s1.webp"));
        if (!downloaded.isNull())
            writeFile(downloadedFile(), downloaded);

        QSignalSpy changed(&repo, &CatalogRepository::changed);
        QCOMPARE(QCoro::waitFor(repo.reloadDownloaded()), switched);
        QCOMPARE(changed.count(), switched ? 1 : 0);
        QCOMPARE(m_lines.size(), logLines);
        if (!switched) {
            QCOMPARE(repo.catalog(), before);
            QCOMPARE(repo.origin(), CatalogOrigin::bundled);
            QCOMPARE(repo.generation(), 0);
            QCOMPARE(repo.image(QStringLiteral("s1.webp")), imageBefore);
            return;
        }
        QCOMPARE(repo.catalog()->version(), QString::fromUtf8(json_version(downloaded)));
        QCOMPARE(repo.origin(), CatalogOrigin::downloaded);
        QCOMPARE(repo.generation(), 1);
        const QUrl image = repo.image(QStringLiteral("s1.webp"));
        QVERIFY(image.isLocalFile());
        QCOMPARE(image.query(), QStringLiteral("g=1"));

        // A second installation under the same image names gives new URLs.
        QVERIFY(QCoro::waitFor(repo.reloadDownloaded()));
        // The file and its path are unchanged, so only the query, now g=2, tells the new URL from
        // the old one; without it a cache keyed by URL would keep the former picture.
        QCOMPARE(repo.generation(), 2);
        QVERIFY(repo.image(QStringLiteral("s1.webp")) != image);
    }

    // Names come from the downloaded JSON. One that could lead out of the media folder or add its
    // own query must give an empty URL.
    void downloadedImageNamesStayInTheMediaFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("resolved");
        QTest::newRow("plain") << "s1.webp" << true;
        QTest::newRow("parent folder") << "../../settings.json" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("query") << "a.webp?g=0" << false;
    }

    void downloadedImageNamesStayInTheMediaFolder()
    {
        QFETCH(QString, name);
        QFETCH(bool, resolved);
        writeFile(builtinFile(), catalogJson("2024.05"));
        writeFile(downloadedFile(), catalogJson("2024.06"));
        CatalogRepository repo(dataDir(), builtinFile());
        QCoro::waitFor(repo.load());
        // Confirms that the downloaded branch is under test. No picture is written to the folder,
        // so image() resolves a name without the file existing.
        QCOMPARE(repo.origin(), CatalogOrigin::downloaded);
        QCOMPARE(!repo.image(name).isEmpty(), resolved);
    }

private:
    // Cuts the version out of the text without parsing it. The marker is 12 characters long: in
    // {"version": "2023.01" it is found at 1, the value starts at 13 and its closing quote is at
    // 20, giving 7 characters. The marker must be present, with exactly one space after the colon.
    static QByteArray json_version(const QByteArray& bytes)
    {
        const qsizetype start = bytes.indexOf("\"version\": \"") + 12;
        return bytes.mid(start, bytes.indexOf('"', start) - start);
    }
};

QTEST_GUILESS_MAIN(TestCatalogRepository)
#include "tst_catalog_repository.moc"
