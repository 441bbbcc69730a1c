/*
 * Turns the JSON signature value of a release answer into the file list that downloads are checked
 * against. The order matters: a trusted key is picked by its id, the Ed25519 signature is checked
 * over the raw manifest bytes, and only then are those bytes parsed and compared with the queried
 * app and version. The small helpers report bad input as false or an empty result, and their
 * callers pick the phrase to throw.
 */
#include "updates/release_signature.h"

#include "updates/update_config.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <sodium.h>

#include <limits>

namespace kivelle {

namespace {

const QString kNotSigned = QStringLiteral("версия не подписана");
const QString kUnknownKey = QStringLiteral("подписано неизвестным ключом");
const QString kBrokenSignature = QStringLiteral("подпись повреждена");
const QString kBadSignature = QStringLiteral("подпись не сходится");
const QString kCorrupt = QStringLiteral("манифест повреждён");
const QString kWrongRelease = QStringLiteral("подпись от другого приложения или другой версии");

// Uppercase digits fail: UpdateClient::download compares this text directly with toHex() output,
// which is lowercase.
bool isSha(const QString& text)
{
    static const QRegularExpression sha(QRegularExpression::anchoredPattern(QStringLiteral("[0-9a-f]{64}")));
    return sha.match(text).hasMatch();
}

// ASCII digits only; a value beyond 64 bits makes the manifest corrupt.
bool parseSize(const QString& text, qint64& size)
{
    // Without this check an empty field would skip the loop and pass as size 0.
    if (text.isEmpty())
        return false;
    quint64 value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        const unsigned digit = c.unicode() - '0';
        // Tested before multiplying, so value never exceeds the qint64 maximum,
        // 9223372036854775807. With value 922337203685477580, digit 7 gives the limit
        // 922337203685477580 and passes; digit 8 gives 922337203685477579 and fails.
        if (value > (quint64(std::numeric_limits<qint64>::max()) - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    size = qint64(value);
    return true;
}

// RFC 4648 Base64 with padding, nothing else tolerated.
bool decodeBase64(const QByteArray& text, QByteArray& out)
{
    QByteArray buffer(text.size(), Qt::Uninitialized);
    size_t length = 0;
    const char* end = nullptr;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(buffer.data()), size_t(buffer.size()),
            text.constData(), size_t(text.size()), nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL)
        != 0)
        return false;
    // Given an end pointer, sodium reports success even when it stops at a foreign character, so
    // trailing text is caught only here.
    if (end != text.constData() + text.size())
        return false;
    buffer.truncate(qsizetype(length));
    out = buffer;
    return true;
}

} // namespace

void SignedFiles::insert(const QString& name, const SignedFile& file)
{
    // A repeated name replaces the entry but keeps its first position, so names and hash stay
    // equal in size.
    if (!m_byName.contains(name))
        m_names << name;
    m_byName.insert(name, file);
}

QString releaseKeyId(const QByteArray& publicKey)
{
    const QByteArray digest = QCryptographicHash::hash(publicKey, QCryptographicHash::Sha256).toHex();
    return QString::fromLatin1(digest.left(16));
}

QByteArray bytesFromHex(const QString& text)
{
    if (text.size() % 2 != 0)
        return {};
    // QByteArray::fromHex skips foreign characters, so "1g2h" would otherwise become the single
    // byte 0x12.
    for (const QChar c : text) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
                || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return {};
    }
    return QByteArray::fromHex(text.toLatin1());
}

bool isSafeReleaseName(const QString& name)
{
    static const QRegularExpression safe(
        QRegularExpression::anchoredPattern(QStringLiteral(R"([A-Za-z0-9][A-Za-z0-9._+\-]{0,127})")));
    return safe.match(name).hasMatch();
}

Manifest parseManifest(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('\n'));
    // The text must end in a newline, which yields the empty last part. Tag, app, version, one
    // file line and that part make 5, so a manifest without files is refused.
    if (parts.size() < 5 || parts.first() != QLatin1String(kManifestTag) || !parts.last().isEmpty())
        throw ReleaseSignatureException(kCorrupt);
    if (!parts[1].startsWith(QLatin1String("app ")) || !parts[2].startsWith(QLatin1String("version ")))
        throw ReleaseSignatureException(kCorrupt);
    Manifest manifest;
    manifest.app = parts[1].mid(4);
    manifest.version = parts[2].mid(8);
    for (qsizetype i = 3; i < parts.size() - 1; ++i) {
        const QStringList fields = parts[i].split(QLatin1Char(' '));
        qint64 size = 0;
        // The field count is tested first because the later tests index fields. A doubled space
        // yields an empty fifth field and fails.
        if (fields.size() != 4 || fields[0] != QLatin1String("file") || !isSha(fields[1])
            || !parseSize(fields[2], size) || !isSafeReleaseName(fields[3])
            || manifest.files.contains(fields[3]))
            throw ReleaseSignatureException(kCorrupt);
        manifest.files.insert(fields[3], SignedFile { fields[1], size });
    }
    return manifest;
}

// The version is compared exactly, so it must come without the leading "v", as parseRelease passes
// it.
SignedFiles verifyReleaseSignature(const nlohmann::json& signature, const QString& app,
    const QString& version, const QStringList& trustedKeys)
{
    if (!signature.is_object())
        throw ReleaseSignatureException(kNotSigned);
    const auto manifestIt = signature.find("manifest");
    const auto sigIt = signature.find("sig");
    const auto keyIt = signature.find("key");
    if (manifestIt == signature.end() || !manifestIt->is_string() || sigIt == signature.end()
        || !sigIt->is_string() || keyIt == signature.end() || !keyIt->is_string())
        throw ReleaseSignatureException(kNotSigned);
    const QByteArray manifestBytes = QByteArray::fromStdString(manifestIt->get<std::string>());
    const QString keyId = QString::fromStdString(keyIt->get<std::string>());

    QByteArray publicKey;
    for (const QString& trusted : trustedKeys) {
        if (!isHexKey(trusted))
            continue;
        const QByteArray bytes = bytesFromHex(trusted);
        // The id only selects a key; the signature is checked with the whole key. If several
        // match, the last one wins.
        if (releaseKeyId(bytes) == keyId)
            publicKey = bytes;
    }
    if (publicKey.isEmpty())
        throw ReleaseSignatureException(kUnknownKey);

    QByteArray sig;
    // The length must be checked here, since the verify call takes no signature length and reads
    // crypto_sign_BYTES bytes.
    if (!decodeBase64(QByteArray::fromStdString(sigIt->get<std::string>()), sig)
        || sig.size() != crypto_sign_BYTES)
        throw ReleaseSignatureException(kBrokenSignature);

    // sodium_init returns 1 when already initialised, so only a negative result is a failure.
    if (sodium_init() < 0
        || crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(sig.constData()),
               reinterpret_cast<const unsigned char*>(manifestBytes.constData()),
               size_t(manifestBytes.size()), reinterpret_cast<const unsigned char*>(publicKey.constData()))
            != 0)
        throw ReleaseSignatureException(kBadSignature);

    const Manifest manifest = parseManifest(QString::fromUtf8(manifestBytes));
    // A genuine signature over another app or an older version would pass every check before this
    // one.
    if (manifest.app != app || manifest.version != version)
        throw ReleaseSignatureException(kWrongRelease);
    return manifest.files;
}

} // namespace kivelle
