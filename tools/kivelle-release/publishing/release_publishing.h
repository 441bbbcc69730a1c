#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

namespace kivelle {

// The publishing side of signed releases: key pairs, manifests, signatures and
// static release trees. Only the release tool and the tests link it; the rules
// it shares with the program (manifest tag, key ids, release names) come from
// the core.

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

namespace kivelle {

struct ReleaseTreeOptions {
    QString app; // "kivelle" or "kivelle-catalog"
    QString version; // a leading "v"/"V" is dropped
    QByteArray secretKey; // 64 bytes
    QString baseUrl; // where the tree will be served, no trailing slash
    QString notes;
    QStringList files; // local paths; their names must be safe release names
    QString outDir;
};

// SHA-256 (lowercase hex) and size of a file, read in chunks. Throws IoError.
ManifestFile describeFile(const QString& path);

// Writes a static release tree: outDir/v1/apps/APP/latest (the release answer
// with the signed manifest, the files and the notes) and each file under
// outDir/files/APP/VERSION/. Any static web server serving outDir at baseUrl is
// then a release server. Returns the answer. Throws FormatError or IoError.
nlohmann::json publishReleaseTree(const ReleaseTreeOptions& options);

} // namespace kivelle
