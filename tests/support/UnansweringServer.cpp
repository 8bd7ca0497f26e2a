/*
 * A loopback HTTP server that leaves requests without a finished answer, so that a client's
 * waiting can be tried out. Each accepted socket collects bytes until a whole request is there;
 * the request is then either held, with its request line recorded, or relayed to another local
 * port. In drip mode a held request gets a response head and then a trickle of bytes from a timer.
 * Held sockets stay in one list, which the timer writes to and closeHeld() empties.
 */
#include "support/UnansweringServer.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpSocket>

#include <memory>

namespace testing_support {

UnansweringServer::UnansweringServer(Mode mode, QObject* parent) : QObject(parent), _mode(mode) {
    QObject::connect(&_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = _server.nextPendingConnection()) take(socket);
    });
    _drip.setInterval(200);
    QObject::connect(&_drip, &QTimer::timeout, this, [this] {
        if (_mode != Mode::Drip) return;
        for (const QPointer<QTcpSocket>& socket : _holding) {
            if (socket && socket->state() == QAbstractSocket::ConnectedState) socket->write("x");
        }
    });
}

bool UnansweringServer::listen() {
    // Port 0 lets the system pick a free port, so baseUrl() is only useful after this succeeds.
    if (!_server.listen(QHostAddress::LocalHost, 0)) return false;
    _drip.start();
    return true;
}

QString UnansweringServer::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

void UnansweringServer::forwardTo(quint16 port, std::function<bool(const QString&)> holds) {
    _forwardPort = port;
    _holds = std::move(holds);
}

void UnansweringServer::closeHeld() {
    // The list is emptied before the first abort(), which can emit disconnected at once: code run
    // by that signal cannot disturb the loop.
    for (const QPointer<QTcpSocket>& socket : std::exchange(_holding, {})) {
        if (socket) socket->abort();
    }
}

void UnansweringServer::take(QTcpSocket* socket) {
    socket->setParent(this);
    ++_connections;
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
        *buffer += socket->readAll();
        // Each whole request (a kept-alive connection may carry the next one later).
        static const QRegularExpression lengthLine(
            "^content-length:\\s*(\\d+)",
            QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
        // A head of 120 bytes announcing 30 more waits until 150 are buffered. Without a
        // Content-Length the capture is empty and converts to 0, so the request ends at its blank
        // line.
        for (qsizetype end; (end = buffer->indexOf("\r\n\r\n")) >= 0;) {
            const qsizetype headSize = end + 4;
            const qsizetype length =
                lengthLine.match(QString::fromLatin1(buffer->left(headSize))).captured(1).toLongLong();
            if (buffer->size() < headSize + length) break;
            const QByteArray request = buffer->left(headSize + length);
            buffer->remove(0, request.size());
            answer(socket, request);
        }
    });
}

void UnansweringServer::answer(QTcpSocket* socket, const QByteArray& request) {
    const QString line = QString::fromLatin1(request.left(request.indexOf("\r\n")));
    // Port 0 means no forwarding, so everything is held. With a port but no predicate everything
    // is forwarded; the predicate sees the target with its query, "/a?x=1" from "GET /a?x=1
    // HTTP/1.1".
    if (_forwardPort && !(_holds && _holds(line.section(' ', 1, 1)))) {
        forward(socket, request);
        return;
    }
    _held << line;
    _holding.push_back(socket);
    if (_mode == Mode::Drip) {
        // At one byte per 200 ms, the announced 10000000 bytes would take over 23 days.
        socket->write(
            "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
            "Content-Length: 10000000\r\n\r\n");
    }
}

void UnansweringServer::forward(QTcpSocket* socket, QByteArray request) {
    static const QRegularExpression connectionLine("\r\nconnection:[^\r]*",
                                                   QRegularExpression::CaseInsensitiveOption);
    const qsizetype headEnd = request.indexOf("\r\n\r\n");
    QString head = QString::fromLatin1(request.left(headEnd));
    head.remove(connectionLine);
    // Asking for a close makes the upstream's disconnect mark the end of the answer, which then
    // ends the client's connection too. The body is copied as bytes, never through the string.
    request = head.toLatin1() + "\r\nConnection: close" + request.mid(headEnd);
    auto* upstream = new QTcpSocket(this);
    QPointer<QTcpSocket> client(socket);
    QObject::connect(upstream, &QTcpSocket::connected, upstream,
                     [upstream, request] { upstream->write(request); });
    QObject::connect(upstream, &QTcpSocket::readyRead, upstream, [upstream, client] {
        const QByteArray bytes = upstream->readAll();
        if (client) client->write(bytes);
    });
    QObject::connect(upstream, &QTcpSocket::disconnected, upstream, [upstream, client] {
        // Unlike abort(), this first sends what is still waiting to be written.
        if (client) client->disconnectFromHost();
        upstream->deleteLater();
    });
    upstream->connectToHost(QHostAddress::LocalHost, _forwardPort);
}

}  // namespace testing_support
