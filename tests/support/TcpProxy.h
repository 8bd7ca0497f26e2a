#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

namespace testing_support {

// A loopback TCP proxy between a client and a server, run on the Qt loop: it listens on a free
// port, opens one upstream connection per client and passes bytes both ways. Tests cut every
// connection at will, hold back what the server sends, and read what clients sent.
class TcpProxy final : public QObject {
    Q_OBJECT
public:
    explicit TcpProxy(quint16 targetPort, QObject* parent = nullptr);
    ~TcpProxy() override;

    quint16 port() const { return _server.serverPort(); }
    void setTargetPort(quint16 port) { _targetPort = port; }
    // Connections open now, and made since the start.
    int openConnections() const;
    int acceptedConnections() const { return _accepted; }
    // Everything clients sent, in order, over all connections.
    QByteArray clientBytes() const { return _clientBytes; }
    // Client bytes taken in but not yet written out to the server.
    qint64 pendingUpstreamBytes() const;
    // Waits (spinning the loop, at most timeoutMs) until the clients have sent nothing new for
    // quietMs and everything they sent went on to the server: a cut after it loses no write.
    bool waitUntilClientsQuiet(int quietMs = 300, int timeoutMs = 20000) const;
    // Closes every connection at once (both sides).
    void cutAll();
    // Refuses new connections while set (they are closed at once).
    void setRefusing(bool refusing) { _refusing = refusing; }
    // Drops what the server sends instead of passing it on, while set.
    void setDroppingServerBytes(bool dropping) { _dropServer = dropping; }
    // From now on what clients send on the connections open now is dropped, as by a server that no
    // longer reads them; connections made later pass everything.
    void stopReadingOpenConnections();
    // Called with each chunk a client sends (before it is passed on).
    std::function<void(const QByteArray&)> onClientBytes;

private:
    struct Pair {
        QPointer<QTcpSocket> client;
        QPointer<QTcpSocket> upstream;
        QByteArray early;     // client bytes before the upstream connected
        bool unread = false;  // client bytes are dropped
    };
    void accept();
    QTcpServer _server;
    quint16 _targetPort;
    QList<Pair*> _pairs;
    QByteArray _clientBytes;
    int _accepted = 0;
    bool _refusing = false;
    bool _dropServer = false;
};

}  // namespace testing_support
