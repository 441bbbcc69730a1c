#include "updates/update_client.h"

#include "app/files.h"
#include "app/json_input.h"
#include "app/log.h"
#include "app/paths.h"
#include "updates/release_signature.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringDecoder>

#include <QTimer>

#include <nlohmann/json.hpp>

#include <coroutine>
#include <exception>
#include <memory>

namespace kivelle {

namespace {

constexpr qint64 kChunkBytes = 256 * 1024;

// The statuses the manager follows when the answer names a new location.
bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 305 || status == 307 || status == 308;
}

// Gathers every signal of a reply that may let a waiting step go on into one
// signal, so a coroutine can wait for "something happened" with a time limit.
class ReplyWatch : public QObject {
    Q_OBJECT
public:
    explicit ReplyWatch(QNetworkReply* reply)
        : m_reply(reply)
    {
        connect(reply, &QNetworkReply::metaDataChanged, this, &ReplyWatch::pulse);
        connect(reply, &QIODevice::readyRead, this, &ReplyWatch::pulse);
        connect(reply, &QNetworkReply::finished, this, &ReplyWatch::pulse);
        connect(reply, &QNetworkReply::errorOccurred, this, &ReplyWatch::pulse);
        connect(reply, &QNetworkReply::redirected, this, &ReplyWatch::pulse);
        connect(reply, &QNetworkReply::requestSent, this, [this] {
            m_sent = true;
            Q_EMIT pulse();
        });
    }

    // The headers of the final response are in: a redirect that the manager
    // follows is not final, its target's answer is awaited instead.
    bool headersKnown() const
    {
        if (m_reply->isFinished())
            return true;
        const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        return status.isValid() && !isRedirect(status.toInt());
    }
    bool sent() const { return m_sent || headersKnown(); }

    // Waits until `ready()` holds; throws TimeoutException after `limit`.
    template <typename Ready>
    QCoro::Task<void> waitFor(Ready ready, std::chrono::milliseconds limit, QString what)
    {
        QDeadlineTimer deadline(limit);
        while (!ready()) {
            const qint64 left = deadline.remainingTime();
            if (left <= 0)
                throw TimeoutException(what);
            const bool woke = co_await PulseAwaiter(this, std::chrono::milliseconds(left));
            if (!woke && !ready())
                throw TimeoutException(what);
        }
    }

Q_SIGNALS:
    void pulse();

private:
    // Suspends until the next pulse or until `limit` runs out (then false). The
    // coroutine resumes from the event loop, never inside a reply's signal, so
    // it may delete the reply right away.
    class PulseAwaiter {
    public:
        PulseAwaiter(ReplyWatch* watch, std::chrono::milliseconds limit)
            : m_watch(watch)
            , m_limit(limit)
        { }
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle)
        {
            m_handle = handle;
            m_timer = std::make_unique<QTimer>();
            m_timer->setSingleShot(true);
            QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(), [this] { finish(false); });
            QObject::connect(m_watch, &ReplyWatch::pulse, m_timer.get(), [this] { finish(true); });
            m_timer->start(m_limit);
        }
        bool await_resume() const noexcept { return m_woke; }

    private:
        void finish(bool woke)
        {
            if (m_done)
                return;
            m_done = true;
            m_woke = woke;
            m_timer->stop();
            QObject::disconnect(m_watch, nullptr, m_timer.get(), nullptr);
            // The awaiter (and its timer) dies as soon as the coroutine goes on, so
            // the resumption must not run in the timer's context.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [handle = m_handle] { handle.resume(); }, Qt::QueuedConnection);
        }

        ReplyWatch* m_watch;
        std::chrono::milliseconds m_limit;
        std::unique_ptr<QTimer> m_timer;
        std::coroutine_handle<> m_handle;
        bool m_done = false;
        bool m_woke = false;
    };

private:
    QNetworkReply* m_reply;
    bool m_sent = false;
};

[[noreturn]] void throwTransferError(QNetworkReply* reply)
{
    throw NetworkException(reply->error(), reply->errorString());
}

// A status line arrived: anything but 200 ends the request; no status means the
// transfer failed before one came. A redirect the manager refused (to another
// origin, or one too many) is a failure of the transfer, not an answer.
void checkStatus(QNetworkReply* reply)
{
    const QNetworkReply::NetworkError error = reply->error();
    if (error == QNetworkReply::InsecureRedirectError || error == QNetworkReply::TooManyRedirectsError)
        throwTransferError(reply);
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        throwTransferError(reply);
    if (status.toInt() != 200) {
        reply->abort();
        throw UpdateHttpException(status.toInt());
    }
}

// The body ended before the length its headers announced: the connection was
// closed in the middle of the message.
void checkComplete(QNetworkReply* reply, qint64 received)
{
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    if (announced.isValid() && announced.toLongLong() != received)
        throw NetworkException(
            QNetworkReply::RemoteHostClosedError, QStringLiteral("соединение закрыто посреди ответа"));
}

std::unique_ptr<QNetworkAccessManager> makeManager()
{
    auto manager = std::make_unique<QNetworkAccessManager>();
    // Follow redirects only within the same scheme, host and port: the token
    // must never travel to a host it was not meant for.
    manager->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    return manager;
}

QNetworkRequest makeRequest(const QUrl& url, const QString& userAgent)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    return request;
}

QString textOf(const nlohmann::json& value)
{
    if (value.is_null())
        return {};
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

const nlohmann::json& member(const nlohmann::json& object, const char* key)
{
    static const nlohmann::json null;
    const auto it = object.find(key);
    return it == object.end() ? null : *it;
}

bool isInstallId(const QString& text)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9a-f]{32}")));
    return pattern.match(text).hasMatch();
}

} // namespace

std::optional<ReleaseFile> Release::file(const std::function<bool(const QString&)>& test) const
{
    for (const ReleaseFile& f : files) {
        if (test(f.name))
            return f;
    }
    return std::nullopt;
}

namespace {

QString readOrMakeInstallId(const QString& dataDir)
{
    const QString path = joinPath(dataDir, QStringLiteral("install-id"));
    try {
        const QString saved = QString::fromUtf8(readWholeFile(path)).trimmed();
        if (isInstallId(saved))
            return saved;
    } catch (const IoError&) {
        // Unreadable or missing: a new one is made.
    }
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    const QByteArray bytes(reinterpret_cast<const char*>(words), sizeof(words));
    const QString id = QString::fromLatin1(bytes.toHex());
    // Replaced in one step but without waiting for the disk: a file lost by a
    // system crash reads as no id, and the next start makes a new one. Forcing
    // it to disk cost up to tens of milliseconds, and start-up waits for this step.
    writeReplacing(path, id.toLatin1(), Durability::unsynced);
    return id;
}

} // namespace

QCoro::Task<QString> ensureInstallId(QString dataDir)
{
    // A few bytes, and never forced to disk: reading and writing them on this
    // thread costs next to nothing.
    co_return readOrMakeInstallId(dataDir);
}

UpdateClient::UpdateClient(
    QString userAgent, QString installId, QStringList servers, QStringList trustedKeys, QObject* parent)
    : QObject(parent)
    , m_userAgent(std::move(userAgent))
    , m_installId(std::move(installId))
    , m_servers(std::move(servers))
    , m_trustedKeys(std::move(trustedKeys))
{ }

bool UpdateClient::sendKeyTo(const QUrl& uri) const
{
    const QUrl active(m_activeServer, QUrl::StrictMode);
    return active.isValid() && !active.host().isEmpty() && active.host() == uri.host()
        && active.scheme() == uri.scheme();
}

QCoro::Task<Release> UpdateClient::latest(QString app, QString token)
{
    std::exception_ptr last;
    for (const QString& server : QStringList(m_servers)) {
        const QUrl uri(server + QStringLiteral("/v1/apps/") + app + QStringLiteral("/latest"));
        try {
            auto asking = getJson(uri, token);
            const nlohmann::json json = co_await std::move(asking);
            m_activeServer = server;
            co_return parseRelease(app, json, m_trustedKeys);
        } catch (const ReleaseSignatureException&) {
            throw;
        } catch (const UpdateHttpException& e) {
            if (e.status() < 500)
                throw;
            last = std::current_exception();
        } catch (...) {
            last = std::current_exception();
        }
    }
    if (!last)
        throw MalformedAnswerException(QStringLiteral("не задан ни один сервер обновлений"));
    std::rethrow_exception(last);
}

QCoro::Task<nlohmann::json> UpdateClient::getJson(QUrl uri, QString token)
{
    const auto manager = makeManager();
    QNetworkRequest request = makeRequest(uri, m_userAgent);
    request.setRawHeader("authorization", "Bearer " + token.toUtf8());
    request.setRawHeader("accept", "application/json");
    request.setRawHeader("X-Install-Id", m_installId.toUtf8());
    QNetworkReply* reply = manager->get(request);
    ReplyWatch watch(reply);
    QByteArray body;
    std::exception_ptr failure;
    try {
        co_await watch.waitFor(
            [&] { return watch.sent(); }, m_limits.queryConnect, QStringLiteral("соединение"));
        co_await watch.waitFor(
            [&] { return watch.headersKnown(); }, m_limits.queryHeaders, QStringLiteral("ответ сервера"));
        checkStatus(reply);
        co_await watch.waitFor(
            [&] {
                body += reply->readAll();
                if (body.size() > kMaxAnswerBytes)
                    throw MalformedAnswerException(QStringLiteral("ответ сервера слишком велик"));
                return reply->isFinished();
            },
            m_limits.queryBody, QStringLiteral("тело ответа"));
        body += reply->readAll();
        if (reply->error() != QNetworkReply::NoError)
            throwTransferError(reply);
        checkComplete(reply, body.size());
    } catch (...) {
        failure = std::current_exception();
    }
    reply->abort();
    if (failure)
        std::rethrow_exception(failure);

    co_return decodeReleaseAnswer(body);
}

nlohmann::json decodeReleaseAnswer(const QByteArray& body)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(body);
    if (decoder.hasError())
        throw MalformedAnswerException(QStringLiteral("ответ сервера не в UTF-8"));
    try {
        return parseJson(body);
    } catch (const nlohmann::json::exception&) {
        throw MalformedAnswerException(QStringLiteral("ответ сервера не JSON"));
    }
}

Release parseRelease(const QString& app, const nlohmann::json& json, const QStringList& trustedKeys)
{
    if (!json.is_object())
        throw MalformedAnswerException(QStringLiteral("latest: не объект"));
    Release release;
    release.version = textOf(member(json, "version"));
    if (release.version.startsWith(QLatin1Char('v')) || release.version.startsWith(QLatin1Char('V')))
        release.version.remove(0, 1);

    const SignedFiles signedFiles
        = verifyReleaseSignature(member(json, "signature"), app, release.version, trustedKeys);

    const nlohmann::json& files = member(json, "files");
    if (!files.is_null() && !files.is_array())
        throw MalformedAnswerException(QStringLiteral("latest: files не список"));
    if (files.is_array()) {
        for (const nlohmann::json& entry : files) {
            if (!entry.is_object())
                continue;
            const QString name = textOf(member(entry, "name"));
            const QUrl url(textOf(member(entry, "url")), QUrl::StrictMode);
            if (!isSafeReleaseName(name) || !url.isValid() || url.scheme().isEmpty())
                continue;
            // Only the web's schemes: a release must not point the program at local files.
            if (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))
                continue;
            if (!signedFiles.contains(name))
                continue;
            const SignedFile signedFile = signedFiles.value(name);
            release.files << ReleaseFile { name, url, signedFile.sha256, signedFile.size };
        }
    }
    release.notes = textOf(member(json, "notes")).trimmed();
    return release;
}

QCoro::Task<QString> UpdateClient::download(
    ReleaseFile file, QString target, QString token, ProgressCallback onProgress)
{
    const QString partPath = target + QStringLiteral(".part");
    const auto manager = makeManager();
    QNetworkRequest request = makeRequest(file.url, m_userAgent);
    if (sendKeyTo(file.url))
        request.setRawHeader("authorization", "Bearer " + token.toUtf8());
    request.setRawHeader("accept", "application/octet-stream");
    QNetworkReply* reply = manager->get(request);
    // Bounded buffer: the body is pulled from the socket only as fast as it is
    // written to disk, so memory does not grow with the file.
    reply->setReadBufferSize(kChunkBytes);
    ReplyWatch watch(reply);

    QFile part(partPath);
    std::exception_ptr failure;
    try {
        co_await watch.waitFor(
            [&] { return watch.sent(); }, m_limits.downloadConnect, QStringLiteral("соединение"));
        co_await watch.waitFor(
            [&] { return watch.headersKnown(); }, m_limits.downloadHeaders, QStringLiteral("ответ сервера"));
        checkStatus(reply);

        makeFolder(QFileInfo(partPath).absolutePath());
        openForWriting(part);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        qint64 count = 0;
        bool ended = false;
        while (!ended) {
            if (reply->bytesAvailable() > 0) {
                const QByteArray chunk = reply->read(kChunkBytes);
                writeChunk(part, chunk);
                hash.addData(chunk);
                count += chunk.size();
                if (count > file.size)
                    throw ChecksumException();
                if (onProgress)
                    onProgress(count, file.size);
                continue;
            }
            if (reply->isFinished()) {
                if (reply->error() != QNetworkReply::NoError)
                    throwTransferError(reply);
                checkComplete(reply, count);
                ended = true;
                continue;
            }
            co_await watch.waitFor([&] { return reply->bytesAvailable() > 0 || reply->isFinished(); },
                m_limits.downloadInactivity, QStringLiteral("данные загрузки"));
        }
        syncToDisk(part);
        part.close();
        const QString digest = QString::fromLatin1(hash.result().toHex());
        if (count != file.size || digest != file.sha256)
            throw ChecksumException();
        // One step: the target holds the old file or the new one, never nothing.
        renameReplacing(partPath, target);
    } catch (...) {
        failure = std::current_exception();
    }
    reply->abort();
    if (part.isOpen())
        part.close();
    if (QFile::exists(partPath))
        QFile::remove(partPath);
    if (failure)
        std::rethrow_exception(failure);
    co_return target;
}

} // namespace kivelle

#include "update_client.moc"
