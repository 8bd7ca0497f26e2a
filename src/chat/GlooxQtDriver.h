#pragma once

#include "chat/GXChatStream.h"

#include <gloox/connectionlistener.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

namespace gloox {
class Client;
}
class QSocketNotifier;
class QTimer;
class GlooxOpenSslTls;
class GlooxTcpConnection;

// Drives a gloox Client from the Qt event loop, with no thread of its own: the host is resolved
// without blocking, the TCP connect does not block, incoming data is read when the socket is
// readable, and a whitespace keep-alive goes out while the session is up, on the clock its user
// hands (a Qt timer without one). gloox does not reconnect by itself; whoever holds the driver
// decides when to connect again.
//
// A TLS certificate is accepted only when it verifies against the client's CA certificates and
// names the chat domain.
class GlooxQtDriver final : public QObject, private gloox::ConnectionListener {
    Q_OBJECT
public:
    enum class State { Disconnected, Resolving, Connecting, Connected };

    static constexpr qint64 kDefaultKeepAliveMs = 180000;

    // The client is not owned and must outlive the driver.
    explicit GlooxQtDriver(gloox::Client& client, QObject* parent = nullptr);
    ~GlooxQtDriver() override;

    // Connects to the chat server at host:port; the chat domain stays the client's JID domain.
    // Progress and failures arrive as connected() and disconnected().
    void connectToHost(const QString& host, quint16 port);
    // Closes the stream; disconnected() follows unless nothing was connected.
    void disconnectFromHost();

    // The CA certificates (PEM files) that the chat server's certificate must verify against.
    // Installs the client's TLS layer itself: gloox drops CA files given through the client.
    void setCaCertificates(const QStringList& pemFiles);

    State state() const { return _state; }

    // Between these, what the client sends goes out in one write at the release (a burst of
    // receipts after a commit). Without a TLS session the stanzas go out as they come.
    void holdWrites();
    void releaseWrites();
    void setKeepAliveInterval(qint64 ms) { _keepAliveMs = ms; }
    void setKeepAliveClock(GXChatStream::KeepAliveClock clock) { _keepAliveClock = std::move(clock); }
    // Closed connections wait for their server's close under owner, and no longer than it lives;
    // without one (the default) a closed connection's socket is closed at once.
    void setCloseOwner(QObject* owner) { _closeOwner = owner; }

signals:
    // The session is up: authenticated and bound.
    void connected();
    // The connection ended or could not be made; error is a gloox::ConnectionError.
    void disconnected(int error);

private:
    void onConnect() override;
    void onDisconnect(gloox::ConnectionError error) override;
    bool onTLSConnect(const gloox::CertInfo& info) override;

    void startConnect(const QString& address, quint16 port);
    void installTls();
    void watchConnect(int socket);
    void onWritable();
    void onReadable();
    void unwatch();
    void finish(gloox::ConnectionError error);
    void stopKeepAlive();

    gloox::Client& _client;
    State _state = State::Disconnected;
    int _lookupId = -1;
    GlooxTcpConnection* _connection = nullptr;  // owned by the client
    GlooxOpenSslTls* _tls = nullptr;            // owned by the client
    QSocketNotifier* _writeNotifier = nullptr;
    QSocketNotifier* _readNotifier = nullptr;
    qint64 _keepAliveMs = kDefaultKeepAliveMs;
    GXChatStream::KeepAliveClock _keepAliveClock;
    bool _keepingAlive = false;
    QTimer* _keepAliveTimer = nullptr;  // without a clock of the user's
    QStringList _caFiles;
    QPointer<QObject> _closeOwner;
};
