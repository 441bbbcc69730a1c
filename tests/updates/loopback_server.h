#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

// A small HTTP/1.1 server for tests and benchmarks, listening on a loopback
// address only. It serves fixed routes and the files of a directory tree, and
// can misbehave on purpose: statuses, answers that never come, bodies cut short.
class LoopbackServer : public QObject {
    Q_OBJECT
public:
    struct Response {
        int status = 200;
        QByteArray body; // for repeatedSize >= 0: the block that is repeated
        qint64 repeatedSize = -1; // serve `body` repeated up to this many bytes
        bool neverAnswer = false; // read the request, then stay silent
        qint64 cutAfter = -1; // announce the whole length, close after this many bytes
        QByteArray location {}; // sent as the Location header when not empty
    };
    struct Request {
        QByteArray path;
        QHash<QByteArray, QByteArray> headers; // lower-case names
    };

    explicit LoopbackServer(
        const QHostAddress& address = QHostAddress(QStringLiteral("127.0.0.1")), QObject* parent = nullptr);

    bool listen();
    quint16 port() const { return m_server.serverPort(); }
    QString baseUrl() const; // "http://<address>:<port>"

    void route(const QByteArray& path, const Response& response) { m_routes.insert(path, response); }
    void serveTree(const QString& root) { m_root = root; }

    const QList<Request>& requests() const { return m_requests; }
    QList<Request> requestsFor(const QByteArray& path) const;

    // A loopback port on which nobody listens.
    static quint16 closedPort();

private:
    void onConnection();

    QTcpServer m_server;
    QHostAddress m_address;
    QHash<QByteArray, Response> m_routes;
    QString m_root;
    QList<Request> m_requests;
};
