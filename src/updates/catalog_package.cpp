/*
 * Unpacks a catalog archive into a folder and checks the result. extractCatalogZip goes over the
 * archive twice: first over names and declared sizes, refusing a bad archive before anything is
 * written, then over the contents, counting the bytes that really come out against the same
 * limits. validateCatalogDir works on the unpacked folder, so it has to run after extraction.
 * Failures are thrown as exceptions, and files written before one are left in the folder.
 */
#include "updates/catalog_package.h"

#include "app/errors.h"
#include "app/files.h"
#include "app/paths.h"
#include "catalog/catalog.h"
#include "catalog/catalog_media.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>

#include <zip.h>

#include <memory>

namespace kivelle {

namespace {

// Discarding closes the archive without writing anything back, which suits one opened only for
// reading.
struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// A failed zip_open leaves no archive to ask for its error, only a number, so the text is built
// from that. It is copied into a QString before zip_error_fini releases the error.
QString archiveError(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

FormatError tooLarge(const QString& name)
{
    return FormatError(QStringLiteral("файл в архиве каталога больше %1 МБ: ")
                           .arg(kMaxCatalogPackageEntryBytes / (1024 * 1024))
        + name);
}

FormatError tooManyEntries()
{
    return FormatError(QStringLiteral("слишком много файлов в архиве каталога"));
}

FormatError tooLargeInTotal()
{
    return FormatError(QStringLiteral("архив каталога распаковывается больше чем в %1 ГБ")
                           .arg(kMaxCatalogPackageBytes / (1024 * 1024 * 1024)));
}

} // namespace

// The whole name must match, and a picture's name can hold no dot or slash of its own:
// "media/a_1.webp" passes, "media/../a.webp" and "media/x/a.webp" do not. This keeps the output
// paths inside the target folder.
bool isCatalogPackageEntry(const QString& name)
{
    static const QRegularExpression whitelist(QRegularExpression::anchoredPattern(
        QStringLiteral(R"(catalog\.json|media/[A-Za-z0-9_\-]{1,64}\.webp)")));
    return whitelist.match(name).hasMatch();
}

void extractCatalogZip(const QString& zip, const QString& dir)
{
    int code = 0;
    std::unique_ptr<zip_t, ArchiveCloser> archive(
        zip_open(QFile::encodeName(zip).constData(), ZIP_RDONLY, &code));
    if (!archive) {
        const QString message = QStringLiteral("архив каталога не читается: ") + archiveError(code);
        // A file that can't be opened, found or read is an I/O error; other codes, such as not
        // being a zip, blame the format.
        if (code == ZIP_ER_OPEN || code == ZIP_ER_NOENT || code == ZIP_ER_READ)
            throw IoError(message);
        throw FormatError(message);
    }

    struct Entry {
        zip_uint64_t index;
        QString name;
        qint64 size; // as declared, or the entry bound when it declares none
    };
    QList<Entry> files;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count > kMaxCatalogPackageEntries)
        throw tooManyEntries();
    qint64 declared = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(archive.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!raw)
            throw FormatError(QStringLiteral("архив каталога не читается: ")
                + QString::fromUtf8(zip_strerror(archive.get())));
        const QString name = QString::fromUtf8(raw);
        // Folder entries are skipped, though they still count towards the entry limit; the one
        // folder needed is made below.
        if (name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\')))
            continue;
        if (!isCatalogPackageEntry(name))
            throw FormatError(QStringLiteral("лишний файл в архиве каталога: ") + name);
        zip_stat_t stat;
        zip_stat_init(&stat);
        // An entry without a declared size gets the largest allowed one and adds nothing to the
        // declared total, so only the counting during unpacking bounds it.
        qint64 size = kMaxCatalogPackageEntryBytes;
        if (zip_stat_index(archive.get(), zip_uint64_t(i), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)) {
            // Compared while still unsigned, so that a huge value can't turn negative in the cast
            // below.
            if (stat.size > zip_uint64_t(kMaxCatalogPackageEntryBytes))
                throw tooLarge(name);
            size = qint64(stat.size);
            declared += size;
            if (declared > kMaxCatalogPackageBytes)
                throw tooLargeInTotal();
        }
        files << Entry { zip_uint64_t(i), name, size };
    }

    const QString mediaDir = joinPath(dir, QStringLiteral("media"));
    makeFolder(mediaDir);

    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    qint64 total = 0;
    // mid(6) drops the six characters of "media/": "media/a.webp" becomes "a.webp" in the media
    // folder.
    for (const Entry& entry : files) {
        // The whitelist allows only "catalog.json" and "media/<name>.webp".
        const QString path = entry.name.startsWith(QLatin1String("media/"))
            ? joinPath(mediaDir, entry.name.mid(6))
            : joinPath(dir, entry.name);
        std::unique_ptr<zip_file_t, EntryCloser> in(zip_fopen_index(archive.get(), entry.index, 0));
        if (!in)
            throw FormatError(QStringLiteral("архив каталога не читается: ")
                + QString::fromUtf8(zip_strerror(archive.get())));
        QFile out(path);
        openForWriting(out);
        // The size an entry declares is not trusted: the reader does not hold
        // an entry to it, so what it really unpacks to is counted, and more
        // than it declared is refused before it is written.
        qint64 written = 0;
        for (;;) {
            const zip_int64_t n = zip_fread(in.get(), buffer.data(), zip_uint64_t(buffer.size()));
            if (n < 0)
                throw FormatError(QStringLiteral("архив каталога не читается: ")
                    + QString::fromUtf8(zip_file_strerror(in.get())));
            if (n == 0)
                break;
            written += n;
            total += n;
            // Checked before the declared size so that an entry declaring none, whose size equals
            // this bound, is reported as too large. One declaring 100 bytes but yielding 150 fails
            // the next check instead.
            if (written > kMaxCatalogPackageEntryBytes)
                throw tooLarge(entry.name);
            if (written > entry.size)
                throw FormatError(QStringLiteral("файл в архиве каталога больше заявленного: ") + entry.name);
            if (total > kMaxCatalogPackageBytes)
                throw tooLargeInTotal();
            writeChunk(out, buffer.constData(), n);
        }
        // QFile buffers its writes, so a full disk may show only here; the destructor would close
        // the file without reporting it.
        if (!out.flush())
            throw IoError(QStringLiteral("не удалось записать ") + path);
    }
}

std::shared_ptr<const Catalog> validateCatalogDir(const QString& dir)
{
    std::shared_ptr<const Catalog> catalog = Catalog::readFile(joinPath(dir, QStringLiteral("catalog.json")));
    const QString mediaDir = joinPath(dir, QStringLiteral("media"));
    for (const QString& name : checkedMedia(*catalog)) {
        // A folder of that name doesn't count as the picture. Only presence is checked; the image
        // itself isn't opened.
        if (!QFileInfo(joinPath(mediaDir, name)).isFile())
            throw FormatError(QStringLiteral("в каталоге нет картинки ") + name);
    }
    return catalog;
}

} // namespace kivelle
