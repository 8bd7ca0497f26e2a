#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTimer>

#include <functional>
#include <vector>

class QTcpSocket;

namespace testing_support {

// A loopback HTTP server, run on the Qt loop, that takes every connection and every request and
// answers none: Silent never writes a byte; Drip sends a reply head announcing a long body, then one
// byte of it every 200 ms, so that no idle time-out ever trips. Requests it is told to let through
// (forwardTo) go on to a real server and come back with its answer.
class UnansweringServer final : public QObject {
public:
    enum class Mode { Silent, Drip };

    explicit UnansweringServer(Mode mode, QObject* parent = nullptr);

    bool listen();
    quint16 port() const { return _server.serverPort(); }
    // "http://127.0.0.1:<port>".
    QString baseUrl() const;
    Mode mode() const { return _mode; }
    void setMode(Mode mode) { _mode = mode; }
    // Connections taken since the start (a connection that never sends a request counts).
    int connections() const { return _connections; }
    // The first lines of the requests held, in order ("POST /service/oScoreService HTTP/1.1").
    const QStringList& held() const { return _held; }
    // Requests whose path `holds` does not match go on to the server on `port`, each on a connection
    // of its own that closes after its answer; the client's connection closes with it. Without it,
    // every request is held.
    void forwardTo(quint16 port, std::function<bool(const QString& path)> holds);
    // Closes every connection held (the client sees them closed without an answer).
    void closeHeld();

private:
    void take(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const QByteArray& request);
    void forward(QTcpSocket* socket, QByteArray request);

    Mode _mode;
    QTcpServer _server;
    QTimer _drip;
    std::vector<QPointer<QTcpSocket>> _holding;
    QStringList _held;
    int _connections = 0;
    quint16 _forwardPort = 0;
    std::function<bool(const QString&)> _holds;
};

}  // namespace testing_support
