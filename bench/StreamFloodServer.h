#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>

class QTcpServer;

// A chat server on loopback, on a thread of its own, that does one thing: once a client has
// logged in (STARTTLS, SASL PLAIN, bind, session, presence) it writes the stanzas it was given as
// fast as the socket takes them, and counts the delivery receipts that come back. It checks no
// password; it is a benchmark's sender, not a server to talk to. A client that closes its stream is
// answered with the close and its connection ended, as a chat server does.
class StreamFloodServer final : public QObject {
    Q_OBJECT
public:
    // certificate and key: PEM files naming the chat domain, from a CA the client trusts.
    StreamFloodServer(QString domain, QString certificate, QString key);
    ~StreamFloodServer() override;

    // Listens on 127.0.0.1; 0 when it could not.
    quint16 start();

    // The stanzas the next logged-in client receives, written at once after its presence.
    void setFlood(QByteArray stanzas) { _flood = std::move(stanzas); }
    // Clients that logged in since the start: a new client is ready for the flood once this count
    // passes the one read before it connected.
    int logins() const { return _logins.load(); }
    // Connections open now on the server's side (a client's close is seen when this drops).
    int openConnections() const { return _open.load(); }
    // Writes the flood to the client that logged in last.
    void flood();
    // Receipts counted since the last flood began.
    int receipts() const { return _receipts.load(); }

private:
    class Connection;
    void accept();

    QString _domain;
    QString _certificate;
    QString _key;
    QThread _thread;
    QTcpServer* _server = nullptr;
    Connection* _current = nullptr;
    QByteArray _flood;
    std::atomic<int> _logins{0};
    std::atomic<int> _open{0};
    std::atomic<int> _receipts{0};
};
