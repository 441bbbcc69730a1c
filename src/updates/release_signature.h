#pragma once

#include "app/errors.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

namespace kivelle {

// A release's manifest names its application and version and, for each file,
// its SHA-256 and size; it is signed with Ed25519 by a trusted key. The signed
// hashes and sizes are the only ones a download is checked against.

inline constexpr char kManifestTag[] = "quillfen-release-v1";

// Something is wrong with a release's signature or manifest. reason() is one of
// six Russian phrases; message() reads "ReleaseSignatureException: " + reason.
class ReleaseSignatureException : public Error {
public:
    explicit ReleaseSignatureException(const QString& reason)
        : Error(QStringLiteral("ReleaseSignatureException: ") + reason)
        , m_reason(reason)
    { }
    const QString& reason() const noexcept { return m_reason; }

private:
    QString m_reason;
};

struct SignedFile {
    QString sha256; // 64 lowercase hex digits
    qint64 size = 0;
    bool operator==(const SignedFile&) const = default;
};

// File name -> signed entry, remembering the manifest's order.
class SignedFiles {
public:
    void insert(const QString& name, const SignedFile& file);
    bool contains(const QString& name) const { return m_byName.contains(name); }
    SignedFile value(const QString& name) const { return m_byName.value(name); }
    const QStringList& names() const { return m_names; }
    qsizetype size() const { return m_names.size(); }

private:
    QStringList m_names;
    QHash<QString, SignedFile> m_byName;
};

struct Manifest {
    QString app;
    QString version;
    SignedFiles files;
};

// Checks `signature` (the raw "signature" value of a release answer) against
// the trusted keys and the queried app and version; returns the signed files.
// Throws ReleaseSignatureException. Malformed trusted keys are ignored.
SignedFiles verifyReleaseSignature(const nlohmann::json& signature, const QString& app,
    const QString& version, const QStringList& trustedKeys);

// Parses a manifest text; throws ReleaseSignatureException("манифест повреждён").
Manifest parseManifest(const QString& text);

// The first 16 lowercase hex digits of the SHA-256 of a 32-byte public key.
QString releaseKeyId(const QByteArray& publicKey);

// Bytes from pairs of hexadecimal digits; empty for text that is not such pairs.
QByteArray bytesFromHex(const QString& text);

// True when `name` is a safe release file name: a letter or digit, then up to
// 127 letters, digits, ".", "_", "+" or "-".
bool isSafeReleaseName(const QString& name);

} // namespace kivelle
