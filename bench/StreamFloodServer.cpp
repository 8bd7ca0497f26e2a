/*
 * Plays the server side of a chat login over a socket and then sends one prepared block of stanzas
 * on demand. The owner starts a listener on its own thread, and each accepted descriptor becomes a
 * Connection living there as a child of the listener. A Connection moves through its stages as
 * bytes arrive, matching text fragments instead of parsing XML. After the client's presence it
 * becomes the owner's current connection, but nothing is sent until flood() is called. Counters
 * are atomics because the owner's side reads them while the server thread updates them; the
 * current connection is touched on the server thread.
 */
#include "StreamFloodServer.h"

#include <QFile>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>

#include <algorithm>
#include <functional>

namespace {
namespace CAMPUS_TEST_FILE {

// The client opens a new stream after TLS and again after authentication, so one connection gets
// the ids flood0, flood1 and flood2.
QByteArray streamHeader(const QString& domain, int restart) {
    return "<?xml version='1.0'?><stream:stream xmlns='jabber:client' "
           "xmlns:stream='http://etherx.jabber.org/streams' id='flood" +
           QByteArray::number(restart) + "' from='" + domain.toUtf8() + "' version='1.0'>";
}

// Takes the first match in either quote style and gives an empty array when there is none, so the
// caller cuts the element to start at the right tag.
QByteArray attribute(const QByteArray& element, const char* name) {
    const QRegularExpression pattern(QStringLiteral("%1=['\"]([^'\"]*)['\"]").arg(QLatin1String(name)));
    return pattern.match(QString::fromUtf8(element)).captured(1).toUtf8();
}

// Hands over the raw descriptor so that the Connection can adopt it in a QSslSocket, in place of
// the plain QTcpSocket the base class would create.
class SslServer final : public QTcpServer {
public:
    // Must be set before listen(): calling an empty std::function throws.
    std::function<void(qintptr)> onConnection;

protected:
    void incomingConnection(qintptr descriptor) override { onConnection(descriptor); }
};

}  // namespace CAMPUS_TEST_FILE
}  // namespace

// One client's stream, on the server's thread.
class StreamFloodServer::Connection final : public QObject {
public:
    Connection(StreamFloodServer& owner, qintptr descriptor) : _owner(owner) {
        ++_owner._open;
        _socket.setSocketDescriptor(descriptor);
        QFile certificate(owner._certificate), key(owner._key);
        if (certificate.open(QIODevice::ReadOnly) && key.open(QIODevice::ReadOnly)) {
            _socket.setLocalCertificate(QSslCertificate(certificate.readAll()));
            // The key is read as an elliptic-curve key; a PEM file with an RSA key would give a
            // null key here.
            _socket.setPrivateKey(QSslKey(key.readAll(), QSsl::Ec));
        }
        _socket.setPeerVerifyMode(QSslSocket::VerifyNone);
        QObject::connect(&_socket, &QSslSocket::readyRead, this, [this] { read(); });
        QObject::connect(&_socket, &QSslSocket::disconnected, this, [this] { deleteLater(); });
    }

    ~Connection() override {
        // The socket member is destroyed after this body and may still emit disconnected, which
        // must not reach the lambdas of a half-destroyed object.
        QObject::disconnect(&_socket, nullptr, this, nullptr);
        if (_owner._current == this) _owner._current = nullptr;
        --_owner._open;
    }

    void write(const QByteArray& bytes) { _socket.write(bytes); }

private:
    // Each stage names what has been reached; Encrypted is set as the handshake begins, and the
    // bytes read from then on are decrypted ones.
    enum class Stage { Plain, Encrypted, Authenticated, Flooding };

    // Input gathers in _in until a stage finds the fragment it waits for, so an element split over
    // several reads is handled once its end arrives.
    void read() {
        _in += _socket.readAll();
        if (_stage == Stage::Flooding) {
            // Looked up before countReceipts(), which trims the buffer and would remove the
            // closing tag.
            const bool closing = _in.contains("</stream:stream>");
            countReceipts();
            if (closing) {
                // The client closed its stream: close ours and end the connection.
                _socket.write("</stream:stream>");
                _socket.disconnectFromHost();
            }
            return;
        }
        const QByteArray domain = _owner._domain.toUtf8();
        switch (_stage) {
            case Stage::Plain:
                if (_in.contains("<starttls")) {
                    _in.clear();
                    _socket.write("<proceed xmlns='urn:ietf:params:xml:ns:xmpp-tls'/>");
                    // The go-ahead has to leave as plain text before the socket switches to TLS.
                    _socket.flush();
                    _stage = Stage::Encrypted;
                    _socket.startServerEncryption();
                } else if (_in.contains("<stream:stream")) {
                    _in.clear();
                    _socket.write(
                        CAMPUS_TEST_FILE::streamHeader(_owner._domain, 0) +
                        "<stream:features><starttls xmlns='urn:ietf:params:xml:ns:xmpp-tls'><required/>"
                        "</starttls></stream:features>");
                }
                break;
            case Stage::Encrypted:
                if (_in.contains("<auth") && _in.contains("</auth>")) {
                    const int start = _in.indexOf('>', _in.indexOf("<auth")) + 1;
                    const QByteArray plain =
                        QByteArray::fromBase64(_in.mid(start, _in.indexOf("</auth>") - start));
                    // The decoded text is authorisation id, user and password separated by NUL:
                    // "\0student1\0pw" splits into "", "student1" and "pw", so index 1 is the
                    // user.
                    _user = plain.split('\0').value(1);
                    _in.clear();
                    _socket.write("<success xmlns='urn:ietf:params:xml:ns:xmpp-sasl'/>");
                    _stage = Stage::Authenticated;
                } else if (_in.contains("<stream:stream")) {
                    _in.clear();
                    _socket.write(CAMPUS_TEST_FILE::streamHeader(_owner._domain, 1) +
                                  "<stream:features><mechanisms xmlns='urn:ietf:params:xml:ns:xmpp-sasl'>"
                                  "<mechanism>PLAIN</mechanism></mechanisms></stream:features>");
                }
                break;
            case Stage::Authenticated:
                if (_in.contains("<bind") && _in.contains("</iq>")) {
                    const QByteArray iq = _in.left(_in.indexOf("</iq>"));
                    const QByteArray id = CAMPUS_TEST_FILE::attribute(iq.mid(iq.indexOf("<iq")), "id");
                    const int resourceStart = iq.indexOf("<resource>") + 10;
                    const QByteArray resource =
                        iq.mid(resourceStart, iq.indexOf("</resource>") - resourceStart);
                    // Keeps what follows the bind request, since a presence may have come in the
                    // same read; the separate check below then finds it.
                    _in = _in.mid(_in.indexOf("</iq>") + 5);
                    _socket.write("<iq type='result' id='" + id +
                                  "'><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'><jid>" + _user + "@" +
                                  domain + "/" + resource + "</jid></bind></iq>");
                } else if (_in.contains("<stream:stream")) {
                    _in.clear();
                    _socket.write(CAMPUS_TEST_FILE::streamHeader(_owner._domain, 2) +
                                  "<stream:features><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'/>"
                                  "</stream:features>");
                }
                if (_in.contains("<presence")) {
                    _in.clear();
                    _stage = Stage::Flooding;
                    // The latest login takes over as the flood's target.
                    _owner._current = this;
                    ++_owner._logins;
                }
                break;
            case Stage::Flooding:
                break;
        }
    }

    void countReceipts() {
        static constexpr QByteArrayView kMark = "<received ";
        qsizetype from = 0;
        int found = 0;
        for (qsizetype at = _in.indexOf(kMark, from); at >= 0; at = _in.indexOf(kMark, from)) {
            ++found;
            from = at + kMark.size();
        }
        _owner._receipts += found;
        // Keep only a tail that may hold the start of a mark cut by the read.
        _in.remove(0, std::max(from, _in.size() - kMark.size() + 1));
    }

    StreamFloodServer& _owner;
    QSslSocket _socket;
    QByteArray _in;
    QByteArray _user;
    Stage _stage = Stage::Plain;
};

StreamFloodServer::StreamFloodServer(QString domain, QString certificate, QString key)
    : _domain(std::move(domain)), _certificate(std::move(certificate)), _key(std::move(key)) {}

// The listener and its child connections must be destroyed on their own thread, so this happens
// while its event loop still runs, before quit().
StreamFloodServer::~StreamFloodServer() {
    if (!_thread.isRunning()) return;
    QMetaObject::invokeMethod(
        _server, [this] { delete _server; }, Qt::BlockingQueuedConnection);
    _thread.quit();
    _thread.wait();
}

quint16 StreamFloodServer::start() {
    _thread.start();
    quint16 port = 0;
    auto* server = new CAMPUS_TEST_FILE::SslServer;
    server->moveToThread(&_thread);
    _server = server;
    // Blocking keeps the captured local port valid and the result ready on return; it stays 0 if
    // listen() fails.
    QMetaObject::invokeMethod(
        server,
        [this, server, &port] {
            server->onConnection = [this, server](qintptr descriptor) {
                (new Connection(*this, descriptor))->setParent(server);
            };
            if (server->listen(QHostAddress::LocalHost)) port = server->serverPort();
        },
        Qt::BlockingQueuedConnection);
    return port;
}

// Needs start() first. The count is reset before the write is queued, so no receipt for this flood
// is lost; the call returns without waiting, and nothing is sent if no client is logged in.
void StreamFloodServer::flood() {
    _receipts = 0;
    QMetaObject::invokeMethod(_server, [this] {
        if (_current) _current->write(_flood);
    });
}

#include "moc_StreamFloodServer.cpp"
