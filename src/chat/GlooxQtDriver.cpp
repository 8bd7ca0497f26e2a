#include "chat/GlooxQtDriver.h"

#include "chat/GlooxOpenSslTls.h"
#include "chat/GlooxTcpConnection.h"

#include <gloox/client.h>

#include <QHostInfo>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QTimer>

#include <utility>

Q_LOGGING_CATEGORY(lcChatDriver, "campus.chat.driver")

GlooxQtDriver::GlooxQtDriver(gloox::Client& client, QObject* parent) : QObject(parent), _client(client) {
    _client.registerConnectionListener(this);
}

GlooxQtDriver::~GlooxQtDriver() {
    stopKeepAlive();
    if (_lookupId >= 0) QHostInfo::abortHostLookup(_lookupId);
    unwatch();
    _client.removeConnectionListener(this);
    if (_state == State::Connecting || _state == State::Connected) _client.disconnect();
}

void GlooxQtDriver::connectToHost(const QString& host, quint16 port) {
    if (_state != State::Disconnected) return;
    _state = State::Resolving;
    _lookupId = QHostInfo::lookupHost(host, this, [this, port](const QHostInfo& info) {
        _lookupId = -1;
        if (_state != State::Resolving) return;
        if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) {
            qCWarning(lcChatDriver) << "chat server not found:" << info.errorString();
            _state = State::Disconnected;
            emit disconnected(gloox::ConnDnsError);
            return;
        }
        startConnect(info.addresses().first().toString(), port);
    });
}

void GlooxQtDriver::setCaCertificates(const QStringList& pemFiles) {
    _caFiles = pemFiles;
    installTls();
}

void GlooxQtDriver::installTls() {
    // Installed even without CA certificates (then no certificate is trusted): gloox's own layer
    // is never used.
    gloox::StringList files;
    for (const QString& file : _caFiles) files.push_back(file.toStdString());
    // The certificate must name the chat domain (the JID's), whatever address we connect to.
    // OpenSSL rather than gloox's own GnuTLS layer, which frees its session twice when a server
    // ends the handshake with an alert.
    auto* tls = new GlooxOpenSslTls(&_client, _client.server());
    tls->init(gloox::EmptyString, gloox::EmptyString, files);
    _client.setEncryptionImpl(tls);  // the client owns it
    _tls = tls;
}

void GlooxQtDriver::holdWrites() {
    if (_tls) _tls->hold();
}

void GlooxQtDriver::releaseWrites() {
    if (_tls) _tls->release();
}

void GlooxQtDriver::startConnect(const QString& address, quint16 port) {
    _state = State::Connecting;
    // Each connection gets a fresh TLS layer: nothing of an earlier session is carried over.
    installTls();
    _connection = new GlooxTcpConnection(&_client, _client.logInstance(), address.toStdString(), port);
    _connection->setPendingHandler([this](int socket) { watchConnect(socket); });
    _connection->setCloseOwner(_closeOwner);
    _client.setConnectionImpl(_connection);  // the client owns it from here
    if (!_client.connect(false)) {
        qCWarning(lcChatDriver) << "chat connect failed at once";
        unwatch();
        finish(gloox::ConnConnectionRefused);
    }
}

void GlooxQtDriver::watchConnect(int socket) {
    unwatch();
    _writeNotifier = new QSocketNotifier(socket, QSocketNotifier::Write, this);
    connect(_writeNotifier, &QSocketNotifier::activated, this, &GlooxQtDriver::onWritable);
}

void GlooxQtDriver::onWritable() {
    unwatch();
    if (!_connection || _state != State::Connecting) return;
    // On failure the client reports the disconnect (onDisconnect).
    if (!_connection->finishConnect()) return;
    if (_connection->socket() < 0) return;
    _readNotifier = new QSocketNotifier(_connection->socket(), QSocketNotifier::Read, this);
    connect(_readNotifier, &QSocketNotifier::activated, this, &GlooxQtDriver::onReadable);
}

void GlooxQtDriver::onReadable() {
    // Reads what is there without waiting; handlers run from here, on the main thread.
    _client.recv(0);
}

void GlooxQtDriver::disconnectFromHost() {
    releaseWrites();  // what was gathered still leaves before the stream closes
    switch (_state) {
        case State::Disconnected:
            return;
        case State::Resolving:
            if (_lookupId >= 0) QHostInfo::abortHostLookup(_lookupId);
            _lookupId = -1;
            finish(gloox::ConnUserDisconnected);
            return;
        case State::Connecting:
        case State::Connected:
            unwatch();
            // The server learns what was handled here, so it keeps nothing of it for later.
            if (_state == State::Connected) _client.ackStreamManagement();
            _client.disconnect();  // ends in onDisconnect
            if (_state != State::Disconnected) finish(gloox::ConnUserDisconnected);
            return;
    }
}

void GlooxQtDriver::onConnect() {
    _state = State::Connected;
    if (_keepAliveMs > 0) {
        _keepingAlive = true;
        if (_keepAliveClock.repeat) {
            _keepAliveClock.repeat(_keepAliveMs, [this] { _client.whitespacePing(); });
        } else {
            if (!_keepAliveTimer) {
                _keepAliveTimer = new QTimer(this);
                connect(_keepAliveTimer, &QTimer::timeout, this, [this] { _client.whitespacePing(); });
            }
            _keepAliveTimer->start(static_cast<int>(_keepAliveMs));
        }
    }
    emit connected();
}

void GlooxQtDriver::onDisconnect(gloox::ConnectionError error) {
    unwatch();
    finish(error);
}

bool GlooxQtDriver::onTLSConnect(const gloox::CertInfo& info) {
    const bool trusted = info.status == gloox::CertOk;
    if (!trusted) qCWarning(lcChatDriver) << "chat server certificate refused, status" << info.status;
    return trusted;
}

void GlooxQtDriver::unwatch() {
    // Notifiers may be removed from inside their own signal: detach now, delete later.
    for (QSocketNotifier** notifier : {&_writeNotifier, &_readNotifier}) {
        if (!*notifier) continue;
        (*notifier)->setEnabled(false);
        (*notifier)->disconnect(this);
        (*notifier)->deleteLater();
        *notifier = nullptr;
    }
}

void GlooxQtDriver::stopKeepAlive() {
    if (_keepAliveTimer) _keepAliveTimer->stop();
    if (std::exchange(_keepingAlive, false) && _keepAliveClock.stop) _keepAliveClock.stop();
}

void GlooxQtDriver::finish(gloox::ConnectionError error) {
    stopKeepAlive();
    const bool wasUp = _state != State::Disconnected;
    _state = State::Disconnected;
    _connection = nullptr;
    if (wasUp) emit disconnected(error);
}

#include "moc_GlooxQtDriver.cpp"
