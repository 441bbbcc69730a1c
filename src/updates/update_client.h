#pragma once

#include "app/errors.h"

#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

#include <nlohmann/json_fwd.hpp>

namespace kivelle {

// One downloadable file of a release; hash and size come from the signed manifest.
struct ReleaseFile {
    QString name;
    QUrl url;
    QString sha256;
    qint64 size = 0;
};

struct Release {
    QString version; // without one leading "v"/"V"
    QString notes; // trimmed, the changelog's Markdown subset
    QList<ReleaseFile> files; // in the server's order, only signed ones

    // The first file whose name passes `test`.
    std::optional<ReleaseFile> file(const std::function<bool(const QString&)>& test) const;
};

// The server answered with a status other than 200.
class UpdateHttpException : public Error {
public:
    explicit UpdateHttpException(int status)
        : Error(QStringLiteral("HTTP %1").arg(status))
        , m_status(status)
    { }
    int status() const noexcept { return m_status; }

private:
    int m_status;
};

// A download longer or shorter than signed, or with another SHA-256.
class ChecksumException : public Error {
public:
    ChecksumException()
        : Error(QStringLiteral("ChecksumException"))
    { }
};

// The transfer itself failed: connection refused or reset, name not found, TLS
// handshake, a broken HTTP message, a refused redirect, or a time limit.
class NetworkException : public Error {
public:
    NetworkException(QNetworkReply::NetworkError code, const QString& message)
        : Error(message)
        , m_code(code)
    { }
    QNetworkReply::NetworkError code() const noexcept { return m_code; }

private:
    QNetworkReply::NetworkError m_code;
};

// A time limit of a request ran out.
class TimeoutException : public NetworkException {
public:
    explicit TimeoutException(const QString& what)
        : NetworkException(QNetworkReply::TimeoutError, QStringLiteral("время ожидания истекло: ") + what)
    { }
};

// The server's answer was not what a release answer looks like.
class MalformedAnswerException : public FormatError {
public:
    using FormatError::FormatError;
};

// Builds a release from the answer of a release query: strips one leading
// "v"/"V" of the version, verifies the signature against `trustedKeys`, keeps
// the files whose name is safe, whose URL is absolute http(s) and which the
// manifest signs, with hash and size from the manifest. Throws
// MalformedAnswerException or ReleaseSignatureException.
Release parseRelease(const QString& app, const nlohmann::json& json, const QStringList& trustedKeys);

// The JSON value of a release answer's body: strict UTF-8, then JSON. Throws
// MalformedAnswerException.
nlohmann::json decodeReleaseAnswer(const QByteArray& body);

// Reads the installation's random id from dataDir/install-id, or makes and
// writes a new one (32 lowercase hex digits). Throws IoError when it cannot
// be written.
QCoro::Task<QString> ensureInstallId(QString dataDir);

// The program's only network component: asks the release servers for the
// latest release of an application and downloads release files, verifying
// them against the signed manifest. Every operation uses its own network
// manager and closes it when it ends.
class UpdateClient : public QObject {
    Q_OBJECT
public:
    using Millis = std::chrono::milliseconds;
    struct Limits {
        Millis queryConnect { 12000 }; // until the release query is sent
        Millis queryHeaders { 15000 }; // until its response headers arrive
        Millis queryBody { 15000 }; // for its whole body
        Millis downloadConnect { 15000 };
        Millis downloadHeaders { 60000 };
        Millis downloadInactivity { 30000 }; // longest pause between two body chunks
    };
    using ProgressCallback = std::function<void(qint64 received, qint64 total)>;

    UpdateClient(QString userAgent, QString installId, QStringList servers, QStringList trustedKeys,
        QObject* parent = nullptr);

    const QString& userAgent() const { return m_userAgent; }
    const QString& installId() const { return m_installId; }
    const QStringList& servers() const { return m_servers; }
    const QStringList& trustedKeys() const { return m_trustedKeys; }
    // The base URL of the server that last answered a release query; empty before.
    const QString& activeServer() const { return m_activeServer; }

    void setLimits(const Limits& limits) { m_limits = limits; }
    const Limits& limits() const { return m_limits; }

    // The latest release of `app` ("kivelle", "kivelle-catalog"), its files
    // checked against the signed manifest. Tries the servers in order; a
    // signature failure or a status below 500 ends the search at once.
    QCoro::Task<Release> latest(QString app, QString token);

    // Streams `file` into target + ".part", checking size and SHA-256, then
    // moves it over `target`. Returns `target`. Leaves no ".part" behind and
    // never touches `target` unless the content was verified.
    QCoro::Task<QString> download(
        ReleaseFile file, QString target, QString token, ProgressCallback onProgress = {});

    // The largest release answer read before it counts as malformed.
    static constexpr qint64 kMaxAnswerBytes = 4 * 1024 * 1024;

private:
    QCoro::Task<nlohmann::json> getJson(QUrl uri, QString token);
    bool sendKeyTo(const QUrl& uri) const;

    QString m_userAgent;
    QString m_installId;
    QStringList m_servers;
    QStringList m_trustedKeys;
    QString m_activeServer;
    Limits m_limits;
};

} // namespace kivelle
