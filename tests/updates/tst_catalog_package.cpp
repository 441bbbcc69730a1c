/*
 * Builds ZIP archives in temporary folders, passes them to extractCatalogZip and checks both the
 * outcome and the files left behind. Ordinary archives come from libzip or the shared fixture;
 * those whose listings lie about their content are made by editing the bytes of a valid one. A
 * refusal is recognised by the exact message of its FormatError, so changing a message in the
 * extractor means changing it here. The name rule is also checked directly, without an archive.
 */
#include "updates/catalog_package.h"

#include "app/errors.h"
#include "service_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

using namespace kivelle;

namespace {

// Writes a ZIP with the given entries; a name ending in "/" is a directory.
bool writeZip(const QString& path, const QStringList& names)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const QString& name : names) {
        const QByteArray raw = name.toUtf8();
        if (name.endsWith('/')) {
            zip_dir_add(archive, raw.constData(), ZIP_FL_ENC_UTF_8);
            continue;
        }
        // libzip copies nothing: the data must live until zip_close.
        static QList<QByteArray> keep;
        // Each entry's content carries its own name, so a check can tell which entry a file came
        // from. The list may move its elements as it grows, but the bytes they point to stay where
        // they are, so earlier sources remain valid.
        keep << "bytes of " + raw;
        zip_source_t* source = zip_source_buffer(archive, keep.last().constData(), keep.last().size(), 0);
        if (zip_file_add(archive, raw.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            // The archive takes over the source only when adding succeeds; after a failure it must
            // be freed here. zip_discard then drops the archive without writing it.
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
    }
    // The file is written only now, so errors in writing show up in this result.
    return zip_close(archive) == 0;
}

quint16 le16(const QByteArray& b, qsizetype at)
{
    // The casts to uchar keep bytes from 0x80 up from being sign-extended and spoiling the high
    // half.
    return quint16(uchar(b[at]) | uchar(b[at + 1]) << 8);
}
quint32 le32(const QByteArray& b, qsizetype at)
{
    // The bytes 50 4b 05 06 give 0x4b50 and 0x0605, together 0x06054b50. The high half is widened
    // before the shift, as a promoted signed int could overflow.
    return quint32(le16(b, at)) | quint32(le16(b, at + 2)) << 16;
}
// Overwrites two bytes in place, low byte first; both must already exist.
void put16(QByteArray& b, qsizetype at, quint16 v)
{
    b[at] = char(v & 0xff);
    b[at + 1] = char(v >> 8);
}
void put32(QByteArray& b, qsizetype at, quint32 v)
{
    put16(b, at, quint16(v & 0xffff));
    put16(b, at + 2, quint16(v >> 16));
}

// Writes a ZIP whose one stored file, "media/a00000.webp" with `bytes`, is
// listed `copies` times in the central directory, each time under a name of
// its own ("media/a00001.webp", …): entries that overlap, so that a few
// kilobytes claim copies × bytes. `declared`, when set, is the size each
// listing claims instead of the real one.
bool writeOverlappingZip(const QString& path, int copies, const QByteArray& bytes, qint64 declared = -1)
{
    if (!fixture::writeZip(path, { { "media/a00000.webp", bytes } }))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray zip = file.readAll();
    file.close();
    // The end record takes 22 bytes when no comment follows it, so it can be found from the end of
    // the file. The signature check below confirms this before any offset is used.
    const qsizetype end = zip.size() - 22; // no archive comment
    if (le32(zip, end) != 0x06054b50)
        return false;
    const qsizetype directory = le32(zip, end + 16);
    // With one entry, everything from the start of the directory to the end record is that entry's
    // listing.
    const QByteArray record = zip.mid(directory, end - directory);
    // The local header and the data are kept once, at their old place, so the offset inside every
    // copied listing still leads to them.
    QByteArray out = zip.left(directory);
    for (int i = 0; i < copies; ++i) {
        QByteArray copy = record;
        // The name follows the 46 fixed bytes of a listing and its digits follow "media/a", 7
        // characters on. Five digits replace five, so the name length stays right: copy 12 becomes
        // "media/a00012.webp".
        copy.replace(46 + 7, 5, QByteArray::number(i).rightJustified(5, '0'));
        // Offset 24 holds the unpacked size. The packed data is untouched and still unpacks to its
        // real length.
        if (declared >= 0)
            put32(copy, 24, quint32(declared));
        out += copy;
    }
    QByteArray tail = zip.mid(end);
    // The end record counts the entries twice, for this disk and in total, each in 16 bits, so
    // copies must not exceed 65535. The directory's size changes too, but its start does not, so
    // that field is left alone.
    put16(tail, 8, quint16(copies));
    put16(tail, 10, quint16(copies));
    put32(tail, 12, quint32(record.size() * copies));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(out + tail) == out.size() + tail.size();
}

// Gives sorted relative paths of files, as the order of iteration is not defined; a folder that
// does not exist gives an empty list. Upper case sorts before lower case, which is why
// "media/B_1-x.webp" comes before "media/a.webp".
QStringList filesUnder(const QString& dir)
{
    QStringList found;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(dir).relativeFilePath(it.next());
    found.sort();
    return found;
}

} // namespace

class TestCatalogPackage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void extracts_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("failure"); // empty: extracts
        QTest::addColumn<QStringList>("written");

        const QStringList none;
        QTest::newRow("catalog and media")
            << QStringList { "catalog.json", "media/", "media/a.webp", "media/B_1-x.webp" } << QString()
            << QStringList { "catalog.json", "media/B_1-x.webp", "media/a.webp" };
        // Each name breaks the rule in its own way: case, extension, a subfolder, a path that
        // climbs out or starts at the root, a backslash, an empty stem, or something after the
        // allowed name. "media/../catalog.json" leads to an allowed file and is refused all the
        // same.
        const char* hostile[]
            = { "Catalog.json", "media/x.png", "media/sub/x.webp", "readme.txt", "../x.webp", "/x.webp",
                  "media\\x.webp", "media/../catalog.json", "media/.webp", "catalog.json.bak" };
        for (const char* name : hostile) {
            // Put a good entry first: nothing of the package may be written.
            QTest::newRow(name) << QStringList { "catalog.json", "media/a.webp", name }
                                << QStringLiteral("лишний файл в архиве каталога: ") + name << none;
        }
        // A line feed after an allowed name must not slip past the end of the rule.
        for (const QString& name : { QStringLiteral("catalog.json\n"), QStringLiteral("media/a.webp\n") }) {
            QTest::newRow(qPrintable("line feed after " + name.trimmed()))
                << QStringList { "media/b.webp", name } << "лишний файл в архиве каталога: " + name << none;
        }
        QTest::newRow("name of 65 characters")
            << QStringList { "media/" + QString(65, 'a') + ".webp" }
            << "лишний файл в архиве каталога: media/" + QString(65, 'a') + ".webp" << none;
    }

    void extracts()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, failure);
        QFETCH(QStringList, written);
        QTemporaryDir dir;
        // The archive lies beside the staging folder, so an entry that climbs one level up would
        // land where the last check looks.
        const QString zip = dir.filePath("download.zip");
        QVERIFY(writeZip(zip, entries));
        const QString staging = dir.filePath("staging");
        try {
            extractCatalogZip(zip, staging);
            QVERIFY2(failure.isEmpty(), "a hostile package was extracted");
            QCOMPARE(filesUnder(staging), written);
            QFile json(staging + "/catalog.json");
            if (json.open(QIODevice::ReadOnly))
                QCOMPARE(json.readAll(), QByteArray("bytes of catalog.json"));
        } catch (const FormatError& e) {
            QCOMPARE(e.message(), failure);
            QCOMPARE(filesUnder(staging), written);
        }
        // Nothing escaped the staging folder.
        QCOMPARE(
            filesUnder(dir.path()), QStringList { "download.zip" } + [&] {
                // The prefix keeps the sorted order, and "download.zip" sorts before "staging/",
                // so the joined list compares directly with filesUnder.
                QStringList in;
                for (const QString& w : written)
                    in << "staging/" + w;
                return in;
            }());
    }

    void whitelist_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("catalog") << "catalog.json" << true;
        QTest::newRow("image") << "media/a_B-1.webp" << true;
        QTest::newRow("catalog, line feed") << "catalog.json\n" << false;
        QTest::newRow("image, line feed") << "media/a.webp\n" << false;
        QTest::newRow("line feed first") << "\ncatalog.json" << false;
        // Both lines are allowed names by themselves; a rule applied line by line would let them
        // through.
        QTest::newRow("two names") << "catalog.json\nmedia/a.webp" << false;
    }

    void whitelist()
    {
        QFETCH(QString, name);
        QFETCH(bool, allowed);
        QCOMPARE(isCatalogPackageEntry(name), allowed);
    }

    void boundsEntrySize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("extracted");
        // The limit itself is still allowed and one byte more is not; the pair of rows pins that
        // edge.
        QTest::newRow("catalog.json of 16 MiB") << "catalog.json" << kMaxCatalogPackageEntryBytes << true;
        QTest::newRow("catalog.json a byte larger")
            << "catalog.json" << kMaxCatalogPackageEntryBytes + 1 << false;
        QTest::newRow("image a byte larger") << "media/a.webp" << kMaxCatalogPackageEntryBytes + 1 << false;
    }

    // What an entry unpacks to is bounded, however well it compresses.
    void boundsEntrySize()
    {
        QFETCH(QString, name);
        QFETCH(qint64, size);
        QFETCH(bool, extracted);
        QTemporaryDir dir;
        const QString zip = dir.filePath("download.zip");
        // The large entry stands between two small ones. If sizes were checked only as entries are
        // unpacked, media/b.webp would already be in staging when the refusal comes.
        QVERIFY(fixture::writeZip(zip,
            { { "media/b.webp", "small" }, { name, QByteArray(size, ' ') }, { "media/c.webp", "small" } }));
        // The spaces pack to under 1 MiB, so only the unpacked size can be the reason for a
        // refusal.
        QVERIFY(QFileInfo(zip).size() < 1024 * 1024);
        const QString staging = dir.filePath("staging");
        try {
            extractCatalogZip(zip, staging);
            QVERIFY(extracted);
            QCOMPARE(QFileInfo(staging + "/" + name).size(), size);
        } catch (const FormatError& e) {
            QVERIFY(!extracted);
            QCOMPARE(e.message(), "файл в архиве каталога больше 16 МБ: " + name);
            // Refused before anything was written.
            QCOMPARE(filesUnder(staging), QStringList());
        }
    }

    // Overlapping entries: a small archive that claims far more than a
    // catalog needs is refused before anything is written.
    void boundsTheWholePackage_data()
    {
        QTest::addColumn<int>("copies");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("failure");
        // One byte below the limit for a single entry, so that check stays quiet and the total
        // decides.
        const qint64 nearlyEntryLimit = kMaxCatalogPackageEntryBytes - 1;
        // The most copies whose sum still fits. With 16 MiB per entry and 2 GiB in all this is
        // 128: 128 × 16777215 is 2147483520, and one more copy goes over.
        const int allowedCopies = int(kMaxCatalogPackageBytes / nearlyEntryLimit);
        QTest::newRow("250 entries claiming 4 GB")
            << 250 << nearlyEntryLimit << QStringLiteral("архив каталога распаковывается больше чем в 2 ГБ");
        QTest::newRow("one entry too many in bytes") << allowedCopies
                + 1 << nearlyEntryLimit << QStringLiteral("архив каталога распаковывается больше чем в 2 ГБ");
        // Ten bytes each keep the total small, so the number of entries alone causes the refusal.
        QTest::newRow("one entry too many") << int(kMaxCatalogPackageEntries) + 1 << qint64(10)
                                            << QStringLiteral("слишком много файлов в архиве каталога");
        QTest::newRow("as many entries as allowed")
            << int(kMaxCatalogPackageEntries) << qint64(10) << QString();
    }

    void boundsTheWholePackage()
    {
        QFETCH(int, copies);
        QFETCH(qint64, bytes);
        QFETCH(QString, failure);
        QTemporaryDir dir;
        const QString zip = dir.filePath("download.zip");
        QVERIFY(writeOverlappingZip(zip, copies, QByteArray(bytes, '\0')));
        QVERIFY(QFileInfo(zip).size() < 8 * 1024 * 1024);
        const QString staging = dir.filePath("staging");
        try {
            extractCatalogZip(zip, staging);
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            // Listings that share the same data still become separate files, one for each name.
            QCOMPARE(filesUnder(staging).size(), copies);
        } catch (const FormatError& e) {
            QCOMPARE(e.message(), failure);
            QCOMPARE(filesUnder(staging), QStringList());
        }
    }

    // Sizes the listings understate: an entry that unpacks to more than it
    // declares is refused before more than it declared is written.
    void holdsEntriesToTheirDeclaredSize()
    {
        QTemporaryDir dir;
        const QString zip = dir.filePath("download.zip");
        // Declared as 10 bytes each, 250 listings claim only 2500, which passes the limits on
        // declared sizes. The excess can be noticed only while unpacking.
        QVERIFY(writeOverlappingZip(zip, 250, QByteArray(kMaxCatalogPackageEntryBytes - 1, '\0'), 10));
        const QString staging = dir.filePath("staging");
        try {
            extractCatalogZip(zip, staging);
            QFAIL("extracted");
        } catch (const FormatError& e) {
            QCOMPARE(
                e.message(), QStringLiteral("файл в архиве каталога больше заявленного: media/a00000.webp"));
        }
        // The first file has been created when the excess is found, but it stays empty: not even
        // the 10 declared bytes reach it, and no later entry is started.
        QCOMPARE(filesUnder(staging), QStringList { "media/a00000.webp" });
        QCOMPARE(QFileInfo(staging + "/media/a00000.webp").size(), 0);
    }

    void rejectsUnreadableArchives()
    {
        QTemporaryDir dir;
        QFile garbage(dir.filePath("download.zip"));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write("this is not a zip archive");
        // Closing flushes the text to disk before the extractor opens the file by name.
        garbage.close();
        QVERIFY_THROWS_EXCEPTION(FormatError, extractCatalogZip(garbage.fileName(), dir.filePath("staging")));
        // A missing file is an IoError, apart from the FormatError for content that is not a ZIP,
        // so callers can tell the two apart.
        QVERIFY_THROWS_EXCEPTION(
            IoError, extractCatalogZip(dir.filePath("missing.zip"), dir.filePath("staging")));
    }
};

QTEST_GUILESS_MAIN(TestCatalogPackage)
#include "tst_catalog_package.moc"
