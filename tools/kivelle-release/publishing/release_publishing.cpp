/*
 * Creates signing keys and turns local files into a signed release tree. publishReleaseTree drives
 * the rest: describeFile hashes each input, manifestText lists the results, and signManifest signs
 * that text. Inputs are described and checked before the tree is touched, then the files are put
 * in place, and `latest` is written at the end. The functions share no state of their own, but
 * those that call libsodium initialise it first.
 */
#include "publishing/release_publishing.h"

#include "app/errors.h"
#include "app/files.h"
#include "app/paths.h"
#include "updates/release_signature.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>

namespace kivelle {

namespace {

// sodium_init returns 1 when the library is already running, so repeated calls are fine and only a
// negative result is an error.
void ensureSodium()
{
    if (sodium_init() < 0)
        throw Error(QStringLiteral("libsodium не запускается"));
}

} // namespace

// The signature covers this exact text, so a change in spacing, line order or file order changes
// what is signed. For app "kivelle" and version "1.2" the tag is followed by "app kivelle" and
// "version 1.2", then one line per file with hash, size and name. The name is filled in last, so a
// "%1" inside it is not taken for a placeholder.
QString manifestText(const QString& app, const QString& version, const QList<ManifestFile>& files)
{
    QString text = QLatin1String(kManifestTag) + QStringLiteral("\napp %1\nversion %2\n").arg(app, version);
    for (const ManifestFile& file : files)
        text += QStringLiteral("file %1 %2 %3\n").arg(file.sha256).arg(file.size).arg(file.name);
    return text;
}

ReleaseKeyPair generateReleaseKeyPair()
{
    ensureSodium();
    ReleaseKeyPair pair;
    // libsodium writes through raw pointers, so both arrays need their full size beforehand.
    pair.publicKey.resize(crypto_sign_PUBLICKEYBYTES);
    pair.secretKey.resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(pair.publicKey.data()),
        reinterpret_cast<unsigned char*>(pair.secretKey.data()));
    return pair;
}

// Signs the UTF-8 bytes of the manifest and puts those same bytes in the result, so a reader can
// check the signature without rebuilding the text.
nlohmann::json signManifest(const QString& manifest, const QByteArray& secretKey)
{
    ensureSodium();
    if (secretKey.size() != crypto_sign_SECRETKEYBYTES)
        throw FormatError(QStringLiteral("секретный ключ должен занимать 64 байта"));
    const QByteArray message = manifest.toUtf8();
    // Left uninitialised because the call below fills all 64 bytes; the length is fixed, so
    // nullptr is passed for it.
    QByteArray sig(crypto_sign_BYTES, Qt::Uninitialized);
    crypto_sign_detached(reinterpret_cast<unsigned char*>(sig.data()), nullptr,
        reinterpret_cast<const unsigned char*>(message.constData()), message.size(),
        reinterpret_cast<const unsigned char*>(secretKey.constData()));
    // The public key is the second half of libsodium's secret key.
    const QByteArray publicKey = secretKey.right(crypto_sign_PUBLICKEYBYTES);
    return nlohmann::json {
        { "manifest", message.toStdString() },
        { "sig", sig.toBase64().toStdString() },
        { "key", releaseKeyId(publicKey).toStdString() },
    };
}

ManifestFile describeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw IoError(
            QStringLiteral("не удалось прочитать ") + path + QStringLiteral(": ") + file.errorString());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        throw IoError(QStringLiteral("не удалось прочитать ") + path);
    // Keeps only the last path component, so "build/a.zip" is published as "a.zip".
    return ManifestFile { QFileInfo(path).fileName(), QString::fromLatin1(hash.result().toHex()),
        file.size() };
}

nlohmann::json publishReleaseTree(const ReleaseTreeOptions& options)
{
    QString version = options.version;
    // Drops one letter only: "v1.2" becomes "1.2". The manifest, folder and URLs below use this
    // shortened form.
    if (version.startsWith(QLatin1Char('v')) || version.startsWith(QLatin1Char('V')))
        version.remove(0, 1);
    if (!isSafeReleaseName(options.app) || !isSafeReleaseName(version))
        throw FormatError(QStringLiteral("недопустимое имя приложения или версии"));
    QString baseUrl = options.baseUrl;
    while (baseUrl.endsWith(QLatin1Char('/')))
        baseUrl.chop(1);

    QList<ManifestFile> described;
    for (const QString& path : options.files) {
        const ManifestFile file = describeFile(path);
        if (!isSafeReleaseName(file.name))
            throw FormatError(QStringLiteral("недопустимое имя файла: ") + file.name);
        // Inputs from different folders share one target folder, so "a/x.zip" and "b/x.zip" would
        // collide.
        for (const ManifestFile& other : described) {
            if (other.name == file.name)
                throw FormatError(QStringLiteral("файл назван дважды: ") + file.name);
        }
        described << file;
    }
    if (described.isEmpty())
        throw FormatError(QStringLiteral("в релизе нет ни одного файла"));

    const QString filesDir = joinPath(options.outDir, QStringLiteral("files"), options.app, version);
    const QString appDir
        = joinPath(options.outDir, QStringLiteral("v1"), QStringLiteral("apps"), options.app);
    if (!QDir().mkpath(filesDir) || !QDir().mkpath(appDir))
        throw IoError(QStringLiteral("не удалось создать ") + options.outDir);

    nlohmann::json files = nlohmann::json::array();
    // described[i] belongs to options.files[i], because the loop above adds exactly one entry per
    // path or throws.
    for (qsizetype i = 0; i < described.size(); ++i) {
        const QString target = joinPath(filesDir, described[i].name);
        if (QFileInfo(options.files[i]).absoluteFilePath() != QFileInfo(target).absoluteFilePath()) {
            // Copied beside the target, then renamed over it in one step.
            const QString part = target + QStringLiteral(".part");
            // QFile::copy refuses to overwrite, so a part file left by an interrupted run would
            // block the copy.
            QFile::remove(part);
            if (!QFile::copy(options.files[i], part))
                throw IoError(QStringLiteral("не удалось скопировать ") + options.files[i]);
            renameReplacing(part, target);
        }
        const QString url = baseUrl + QStringLiteral("/files/") + options.app + QLatin1Char('/') + version
            + QLatin1Char('/') + described[i].name;
        // Holds only name and URL; size and hash are in the manifest.
        files.push_back({ { "name", described[i].name.toStdString() }, { "url", url.toStdString() } });
    }

    nlohmann::json answer {
        { "version", version.toStdString() },
        { "signature", signManifest(manifestText(options.app, version, described), options.secretKey) },
        { "files", files },
    };
    if (!options.notes.trimmed().isEmpty())
        answer["notes"] = options.notes.trimmed().toStdString();

    // Written after the files it points to are in place. If an earlier step throws, the previous
    // `latest` stays as it was.
    writeReplacing(
        joinPath(appDir, QStringLiteral("latest")), QByteArray::fromStdString(answer.dump(2)) + '\n');
    return answer;
}

} // namespace kivelle
