#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

namespace kivelle {

// The publishing side of signed releases, shared by the program (key ids) and
// the release tool (manifests and signatures).

// The first 16 lowercase hex digits of the SHA-256 of a 32-byte public key.
QString releaseKeyId(const QByteArray& publicKey);

// Bytes from pairs of hexadecimal digits; empty for text that is not such pairs.
QByteArray bytesFromHex(const QString& text);

struct ManifestFile {
    QString name;
    QString sha256;
    qint64 size = 0;
};

// The manifest text for `app` and `version` (no leading "v") and its files.
QString manifestText(const QString& app, const QString& version, const QList<ManifestFile>& files);

struct ReleaseKeyPair {
    QByteArray publicKey; // 32 bytes
    QByteArray secretKey; // 64 bytes (seed followed by the public key)
};

ReleaseKeyPair generateReleaseKeyPair();

// The "signature" object of a release answer: the manifest, its Base64
// Ed25519 signature made with `secretKey`, and the signing key's id.
nlohmann::json signManifest(const QString& manifest, const QByteArray& secretKey);

} // namespace kivelle
