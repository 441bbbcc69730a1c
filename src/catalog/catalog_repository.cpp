/*
 * Holds the catalog in use and switches it between the built-in and the downloaded one. Files are
 * read and parsed through runOffThread(), while the members are assigned in the coroutine after
 * each wait. load() picks the starting catalog with compareVersions(); reloadDownloaded() takes
 * whatever lies in currentDir() and raises the generation. image() builds its URLs from the
 * resulting origin and generation.
 */
#include "catalog/catalog_repository.h"

#include "app/async.h"
#include "app/errors.h"
#include "app/files.h"
#include "app/log.h"
#include "app/paths.h"
#include "catalog/catalog_media.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>

namespace kivelle {

namespace {

const QString kBuiltinCatalog = QStringLiteral(":/assets/catalog/catalog.json");
const QString kBuiltinMedia = QStringLiteral("/assets/catalog/media/");

QList<qint64> versionParts(const QString& version)
{
    static const QRegularExpression separators(QStringLiteral("[.+-]"));
    QList<qint64> parts;
    for (const QString& part : version.split(separators)) {
        // Conversion fails for text and for numbers beyond qint64; both count as 0. An empty
        // version yields the single part 0.
        bool ok = false;
        const qint64 value = part.toLongLong(&ok);
        parts.append(ok ? value : 0);
    }
    return parts;
}

} // namespace

int compareVersions(const QString& a, const QString& b)
{
    const QList<qint64> left = versionParts(a);
    const QList<qint64> right = versionParts(b);
    const qsizetype length = std::max(left.size(), right.size());
    for (qsizetype i = 0; i < length; ++i) {
        // Reading past the end gives 0: for "1.2" and "1.2.1" the third step compares 0 with 1 and
        // returns -1.
        const qint64 x = left.value(i, 0);
        const qint64 y = right.value(i, 0);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

CatalogRepository::CatalogRepository(QString dataDirectory, QObject* parent)
    : CatalogRepository(std::move(dataDirectory), kBuiltinCatalog, parent)
{ }

CatalogRepository::CatalogRepository(QString dataDirectory, QString builtinFile, QObject* parent)
    : QObject(parent)
    , m_dataDirectory(std::move(dataDirectory))
    , m_builtinFile(std::move(builtinFile))
{ }

QString CatalogRepository::catalogRoot() const
{
    return joinPath(m_dataDirectory, QStringLiteral("catalog"));
}

QString CatalogRepository::currentDir() const
{
    return joinPath(catalogRoot(), QStringLiteral("current"));
}

QCoro::Task<> CatalogRepository::load()
{
    // The repository may be destroyed during a wait, so self is tested after each one before a
    // member is touched.
    QPointer<CatalogRepository> self(this);
    // GCC 12 mishandles temporaries with captures inside a co_await operand:
    // keep the work in a named variable.
    auto readBuiltin = [file = m_builtinFile] { return deletedOffThread(Catalog::readFile(file)); };
    std::shared_ptr<const Catalog> builtin = co_await runOffThread(std::move(readBuiltin));
    if (!self)
        co_return;
    // Set before the second wait: catalog() already returns the built-in one while the downloaded
    // file is being read.
    m_catalog = builtin;
    m_origin = CatalogOrigin::bundled;

    auto downloaded = co_await readDownloaded();
    if (!self)
        co_return;
    if (downloaded && compareVersions(downloaded->version(), builtin->version()) > 0) {
        m_catalog = std::move(downloaded);
        m_origin = CatalogOrigin::downloaded;
    }
}

QCoro::Task<bool> CatalogRepository::reloadDownloaded()
{
    QPointer<CatalogRepository> self(this);
    auto downloaded = co_await readDownloaded();
    if (!self || !downloaded)
        co_return false;
    m_catalog = std::move(downloaded);
    m_origin = CatalogOrigin::downloaded;
    // Raised before the signal, so handlers that ask for images again get URLs with the new
    // number.
    ++m_generation;
    Q_EMIT changed();
    co_return true;
}

// After its wait this uses only locals, so it can finish once the repository is gone; the callers
// check their own guard. A missing file and a failed read both come back as null.
QCoro::Task<std::shared_ptr<const Catalog>> CatalogRepository::readDownloaded()
{
    const QString file = joinPath(currentDir(), QStringLiteral("catalog.json"));
    auto read = [file]() -> std::shared_ptr<const Catalog> {
        if (!QFileInfo::exists(file))
            return nullptr;
        return deletedOffThread(Catalog::readFile(file));
    };
    std::shared_ptr<const Catalog> result;
    try {
        result = co_await runOffThread(std::move(read));
    } catch (const std::exception& e) {
        qCDebug(lcKivelle).noquote() << QStringLiteral("скачанный каталог не читается: ") + describe(e);
    }
    co_return result;
}

QUrl CatalogRepository::image(const QString& name) const
{
    QUrl url;
    if (m_origin == CatalogOrigin::downloaded) {
        // The downloaded file on disk could have been edited since it was
        // installed: never let a name reach outside the media folder.
        if (!isValidMediaName(name))
            return QUrl();
        url = QUrl::fromLocalFile(joinPath(currentDir(), QStringLiteral("media"), name));
    } else {
        url.setScheme(QStringLiteral("qrc"));
        // DecodedMode takes the name literally: a percent sign in it is not read as the start of
        // an escape.
        url.setPath(kBuiltinMedia + name, QUrl::DecodedMode);
    }
    url.setQuery(QStringLiteral("g=") + QString::number(m_generation));
    return url;
}

} // namespace kivelle
