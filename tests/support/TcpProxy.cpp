/*
 * Relays bytes between accepted client sockets and one upstream socket each, driven by socket
 * signals. A client chunk is logged, shown to the callback, then written upstream or kept in the
 * pair's early buffer until the upstream connects. Pairs stay in the list until the proxy is
 * destroyed, so the counting methods look at socket states and guarded pointers.
 */
#include "support/TcpProxy.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>

namespace testing_support {

TcpProxy::TcpProxy(quint16 targetPort, QObject* parent) : QObject(parent), _targetPort(targetPort) {
    _server.listen(QHostAddress::LocalHost, 0);
    connect(&_server, &QTcpServer::newConnection, this, &TcpProxy::accept);
}

TcpProxy::~TcpProxy() {
    // Aborting can emit disconnected at once, and those handlers read the pair, so the sockets are
    // cut before the pairs are deleted.
    cutAll();
    qDeleteAll(_pairs);
}

int TcpProxy::openConnections() const {
    int open = 0;
    for (const Pair* pair : _pairs) {
        if (pair->client && pair->client->state() == QAbstractSocket::ConnectedState) ++open;
    }
    return open;
}

qint64 TcpProxy::pendingUpstreamBytes() const {
    // Bytes can wait in three places: 200 in the early buffer, 10 unwritten upstream and 30 unread
    // on the client socket make 240.
    qint64 pending = 0;
    for (const Pair* pair : _pairs) {
        pending += pair->early.size();
        if (pair->upstream) pending += pair->upstream->bytesToWrite();
        if (pair->client) pending += pair->client->bytesAvailable();
    }
    return pending;
}

bool TcpProxy::waitUntilClientsQuiet(int quietMs, int timeoutMs) const {
    QElapsedTimer total;
    total.start();
    QElapsedTimer quiet;
    quiet.start();
    qint64 seen = _clientBytes.size();
    while (total.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // New bytes or a backlog start the quiet period over: with 300 ms asked, a chunk at 250 ms
        // puts success off to about 550 ms.
        if (_clientBytes.size() != seen || pendingUpstreamBytes() > 0) {
            seen = _clientBytes.size();
            quiet.restart();
        } else if (quiet.elapsed() >= quietMs) {
            return true;
        }
    }
    return false;
}

void TcpProxy::cutAll() {
    for (Pair* pair : _pairs) {
        if (pair->client) pair->client->abort();
        if (pair->upstream) pair->upstream->abort();
    }
}

void TcpProxy::stopReadingOpenConnections() {
    for (Pair* pair : _pairs) pair->unread = true;
}

void TcpProxy::accept() {
    while (QTcpSocket* client = _server.nextPendingConnection()) {
        ++_accepted;
        if (_refusing) {
            client->abort();
            client->deleteLater();
            continue;
        }
        auto* pair = new Pair;
        pair->client = client;
        auto* upstream = new QTcpSocket(this);
        pair->upstream = upstream;
        _pairs.append(pair);
        connect(client, &QTcpSocket::readyRead, this, [this, pair] {
            const QByteArray bytes = pair->client->readAll();
            _clientBytes += bytes;
            if (onClientBytes) onClientBytes(bytes);
            // Bytes dropped here are already in the log and have been through the callback.
            if (!pair->upstream || pair->unread) return;
            if (pair->upstream->state() == QAbstractSocket::ConnectedState) {
                pair->upstream->write(bytes);
            } else {
                pair->early += bytes;
            }
        });
        connect(upstream, &QTcpSocket::connected, this, [pair] {
            if (!pair->early.isEmpty() && pair->upstream) pair->upstream->write(pair->early);
            pair->early.clear();
        });
        connect(upstream, &QTcpSocket::readyRead, this, [this, pair] {
            // The data is read even while dropping, so it is gone for good and is not passed on
            // once dropping stops.
            const QByteArray bytes = pair->upstream->readAll();
            if (!_dropServer && pair->client) pair->client->write(bytes);
        });
        connect(client, &QTcpSocket::disconnected, this, [pair] {
            // Unlike abort(), this lets bytes still waiting to be written go out before the socket
            // closes.
            if (pair->upstream) pair->upstream->disconnectFromHost();
        });
        connect(upstream, &QTcpSocket::disconnected, this, [pair] {
            if (pair->client) pair->client->disconnectFromHost();
        });
        upstream->connectToHost(QHostAddress::LocalHost, _targetPort);
    }
}

}  // namespace testing_support

#include "moc_TcpProxy.cpp"
