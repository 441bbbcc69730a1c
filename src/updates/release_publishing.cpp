/*
 * Creates release keys, writes manifest text and signs it with libsodium's Ed25519 functions. The
 * signature covers the UTF-8 bytes of the manifest, and the result carries that same text with an
 * id derived from the public key.
 */
#include "updates/release_publishing.h"

#include "app/errors.h"

#include <QCryptographicHash>

#include <sodium.h>

namespace kivelle {

namespace {

// sodium_init() may be called repeatedly: it returns 1 when the library is already initialised,
// and only a negative result is a failure.
void ensureSodium()
{
    if (sodium_init() < 0)
        throw Error(QStringLiteral("libsodium не запускается"));
}

} // namespace

QString releaseKeyId(const QByteArray& publicKey)
{
    const QByteArray digest = QCryptographicHash::hash(publicKey, QCryptographicHash::Sha256).toHex();
    return QString::fromLatin1(digest.left(16));
}

QByteArray bytesFromHex(const QString& text)
{
    if (text.size() % 2 != 0)
        return {};
    // QByteArray::fromHex() skips characters that are not hex digits, so they have to be rejected
    // beforehand. Empty text also gives an empty result.
    for (const QChar c : text) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
                || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return {};
    }
    return QByteArray::fromHex(text.toLatin1());
}

QString manifestText(const QString& app, const QString& version, const QList<ManifestFile>& files)
{
    QString text = QStringLiteral("quillfen-release-v1\napp %1\nversion %2\n").arg(app, version);
    // Lines follow the order of `files`, so reordering them changes the text and therefore its
    // signature.
    for (const ManifestFile& file : files)
        text += QStringLiteral("file %1 %2 %3\n").arg(file.sha256).arg(file.size).arg(file.name);
    return text;
}

ReleaseKeyPair generateReleaseKeyPair()
{
    ensureSodium();
    ReleaseKeyPair pair;
    // libsodium writes straight into these buffers, so they need their full size first.
    pair.publicKey.resize(crypto_sign_PUBLICKEYBYTES);
    pair.secretKey.resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(pair.publicKey.data()),
        reinterpret_cast<unsigned char*>(pair.secretKey.data()));
    return pair;
}

nlohmann::json signManifest(const QString& manifest, const QByteArray& secretKey)
{
    ensureSodium();
    // crypto_sign_detached() takes no key length and would read past the end of a shorter key.
    if (secretKey.size() != crypto_sign_SECRETKEYBYTES)
        throw FormatError(QStringLiteral("секретный ключ должен занимать 64 байта"));
    const QByteArray message = manifest.toUtf8();
    QByteArray sig(crypto_sign_BYTES, Qt::Uninitialized);
    // The signature length is fixed, so the pointer that would receive it is null.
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

} // namespace kivelle
