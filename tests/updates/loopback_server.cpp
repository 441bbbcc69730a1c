/*
 * Answers HTTP requests from Qt's event loop for tests. Each accepted socket gets a handler that
 * gathers bytes until the headers are complete, records the request and then picks an answer: a
 * fixed route first, then a file below the root, then a 404. A Responder, owned by the socket,
 * sends that answer piece by piece and closes the connection, so one connection carries one
 * request. The server must be listening before its port or base URL mean anything.
 */
#include "loopback_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>

#include <memory>

namespace {

// pump() queues nothing more once this many bytes wait in the socket. The last chunk may pass the
// mark by up to 256 KiB.
constexpr qint64 kWriteWindow = 1024 * 1024;

QByteArray reasonOf(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 307:
        return "Temporary Redirect";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// Writes one response, refilling the socket only as it drains, so a large body
// never sits in memory as a whole.
class Responder : public QObject {
public:
    // The socket is the parent, so a Responder made with new is destroyed along with it.
    Responder(QTcpSocket* socket, LoopbackServer::Response response, std::unique_ptr<QFile> file)
        : QObject(socket)
        , m_socket(socket)
        , m_response(std::move(response))
        , m_file(std::move(file))
    {
        const qint64 total = m_file
            ? m_file->size()
            : (m_response.repeatedSize >= 0 ? m_response.repeatedSize : m_response.body.size());
        // The header announces total, but only m_limit bytes are sent. A body of 1000 bytes with
        // cutAfter 100 promises 1000 and closes after 100; a cutAfter beyond the body changes
        // nothing.
        m_limit = m_response.cutAfter >= 0 ? qMin(total, m_response.cutAfter) : total;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(m_response.status) + ' '
            + reasonOf(m_response.status) + "\r\nContent-Length: " + QByteArray::number(total)
            + "\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n";
        if (!m_response.location.isEmpty())
            head += "Location: " + m_response.location + "\r\n";
        head += "\r\n";
        m_socket->write(head);
        connect(m_socket, &QTcpSocket::bytesWritten, this, &Responder::pump);
        // The first call fills the socket; bytesWritten brings the later ones. An empty body has
        // m_limit 0, so this call goes straight to closing.
        pump();
    }

private:
    void pump()
    {
        while (m_sent < m_limit && m_socket->bytesToWrite() < kWriteWindow) {
            const qint64 n = qMin<qint64>(256 * 1024, m_limit - m_sent);
            QByteArray chunk;
            if (m_file) {
                chunk = m_file->read(n);
            } else if (m_response.repeatedSize >= 0) {
                const QByteArray& block = m_response.body;
                chunk.reserve(n);
                // Chunks need not end where a block ends. With a block of 1000 bytes the first
                // chunk of 262144 stops 144 bytes into a block, so the second starts at offset 144
                // and later rounds at 0.
                qint64 offset = m_sent % block.size();
                while (chunk.size() < n) {
                    const qint64 take = qMin<qint64>(block.size() - offset, n - chunk.size());
                    chunk.append(block.constData() + offset, take);
                    offset = 0;
                }
            } else {
                chunk = m_response.body.mid(m_sent, n);
            }
            if (chunk.isEmpty())
                break;
            m_socket->write(chunk);
            // Counts bytes handed to the socket, which may not have left it yet.
            m_sent += chunk.size();
        }
        if (m_sent >= m_limit && !m_closing) {
            // bytesWritten still arrives while the socket drains, so the flag keeps the disconnect
            // to one call. disconnectFromHost() first sends what is queued.
            m_closing = true;
            m_socket->disconnectFromHost();
        }
    }

    QTcpSocket* m_socket;
    LoopbackServer::Response m_response;
    std::unique_ptr<QFile> m_file;
    qint64 m_limit = 0;
    qint64 m_sent = 0;
    bool m_closing = false;
};

} // namespace

LoopbackServer::LoopbackServer(const QHostAddress& address, QObject* parent)
    : QObject(parent)
    , m_address(address)
{
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackServer::onConnection);
}

bool LoopbackServer::listen()
{
    if (!m_address.isLoopback())
        return false;
    // Port 0 lets the system choose a free port, so servers running side by side do not collide.
    return m_server.listen(m_address, 0);
}

QString LoopbackServer::baseUrl() const
{
    return QStringLiteral("http://%1:%2").arg(m_address.toString()).arg(port());
}

// The path must match exactly, including any query, and the matches keep their order of arrival.
QList<LoopbackServer::Request> LoopbackServer::requestsFor(const QByteArray& path) const
{
    QList<Request> found;
    for (const Request& request : m_requests) {
        if (request.path == path)
            found << request;
    }
    return found;
}

quint16 LoopbackServer::closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
    // Read before close(), as serverPort() returns 0 once the server stops listening.
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void LoopbackServer::onConnection()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // A request may arrive in several pieces; the handler's copy of the pointer keeps the
        // buffer alive between them.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0 || socket->property("answered").toBool())
                return;
            socket->setProperty("answered", true);
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            Request request;
            // "GET /a HTTP/1.1" gives "/a" as its second part; value() yields an empty path if
            // there is none.
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.path = first.value(1);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                if (colon > 0)
                    request.headers.insert(
                        lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
            }
            // Recorded before an answer is chosen, so requests left silent or answered with 404
            // are listed too.
            m_requests << request;

            if (m_routes.contains(request.path)) {
                const Response response = m_routes.value(request.path);
                if (!response.neverAnswer)
                    new Responder(socket, response, nullptr);
                // A silent route returns here as well, leaving the connection open instead of
                // falling through to the tree.
                return;
            }
            // The tree: plain paths below the root only.
            const QString relative = QString::fromUtf8(request.path);
            if (!m_root.isEmpty() && relative.startsWith(QLatin1Char('/'))
                && !relative.contains(QLatin1String(".."))) {
                auto file = std::make_unique<QFile>(m_root + relative);
                if (QFileInfo(file->fileName()).isFile() && file->open(QIODevice::ReadOnly)) {
                    new Responder(socket, Response {}, std::move(file));
                    return;
                }
            }
            Response missing;
            missing.status = 404;
            missing.body = "not found";
            new Responder(socket, missing, nullptr);
        });
    }
}
