#include "chat/GlooxTcpConnection.h"

#include "platform/EndOfRun.h"

#include <gloox/connectiondatahandler.h>

#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace {

// Reads and drops what the socket holds without waiting (64 KiB at most: a server still sending
// gets a reset), then closes it: with nothing unread the close ends the connection with a FIN.
void closeAtOnce(int socket) {
    char dropped[4096];
    for (int reads = 0; reads < 16 && ::recv(socket, dropped, sizeof dropped, MSG_DONTWAIT) > 0; ++reads) {
    }
    ::close(socket);
}

// Waits for the server to end the connection, reading and dropping what it sends, for at most
// waitMs; then closes. Closing while the server's last words are still on their way would answer
// them with a reset, which can cost the server the stream's closing element.
void closeAfterServer(int socket, int waitMs) {
    QElapsedTimer waited;
    waited.start();
    char dropped[4096];
    for (;;) {
        const ssize_t size = ::recv(socket, dropped, sizeof dropped, MSG_DONTWAIT);
        if (size > 0) continue;
        if (size == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) break;
        const qint64 left = waitMs - waited.elapsed();
        if (left <= 0) break;
        pollfd readable{socket, POLLIN, 0};
        if (::poll(&readable, 1, int(left)) < 0 && errno != EINTR) break;
    }
    closeAtOnce(socket);
}

// A closed stream's socket kept until the server has ended the connection (or the wait is over):
// what arrives is read and dropped, then the socket is closed. Lives on the Qt loop as a child of
// the connection's close owner; when that goes first, the wait is spent at once. At the end of the
// run, a server that has spoken on the connection is waited for until the end's one deadline
// (EndOfRun): however long the end's other work took and however loaded the machine, a live
// server's answer to the closing element is read before the socket closes, and a server that
// stopped answering keeps the end no longer than its deadline. A server that never spoke (it took
// the connection and no more), or an owner that goes outside the end, gets what is left of the
// first kOwnerGoneWaitMs after the close: the end of the run stays within a second of such a
// server.
class LingeringClose final : public QObject {
public:
    static constexpr int kOwnerGoneWaitMs = 250;

    LingeringClose(int socket, int waitMs, bool serverSpoke, QObject* owner)
        : QObject(owner),
          _socket(socket),
          _serverSpoke(serverSpoke),
          _notifier(socket, QSocketNotifier::Read) {
        _sinceClose.start();
        QObject::connect(&_notifier, &QSocketNotifier::activated, this, [this] { drain(); });
        _timer.setSingleShot(true);
        QObject::connect(&_timer, &QTimer::timeout, this, [this] { finish(); });
        _timer.start(waitMs);
    }
    ~LingeringClose() override {
        if (_socket < 0) return;
        _notifier.setEnabled(false);
        const int endLeft = pf::EndOfRun::msLeftOnTheApplication();
        const qint64 left = _serverSpoke && endLeft >= 0 ? endLeft : kOwnerGoneWaitMs - _sinceClose.elapsed();
        closeAfterServer(_socket, int(std::clamp<qint64>(left, 0, std::max(0, _timer.remainingTime()))));
    }

private:
    void drain() {
        char dropped[4096];
        for (;;) {
            const ssize_t size = ::recv(_socket, dropped, sizeof dropped, MSG_DONTWAIT);
            if (size > 0) continue;
            if (size < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
            finish();  // the server ended the connection (or it broke)
            return;
        }
    }
    void finish() {
        if (_socket < 0) return;
        _notifier.setEnabled(false);
        _timer.stop();
        closeAtOnce(std::exchange(_socket, -1));
        deleteLater();
    }

    int _socket;
    const bool _serverSpoke;
    QSocketNotifier _notifier;
    QTimer _timer;
    QElapsedTimer _sinceClose;
};

}  // namespace

GlooxTcpConnection::GlooxTcpConnection(gloox::ConnectionDataHandler* handler, const gloox::LogSink& log,
                                       const std::string& address, int port)
    : gloox::ConnectionTCPClient(handler, log, address, port) {}

gloox::ConnectionBase* GlooxTcpConnection::newInstance() const {
    auto* copy = new GlooxTcpConnection(m_handler, m_logInstance, m_server, m_port);
    copy->setPendingHandler(_pending);
    copy->setCloseOwner(_closeOwner);
    return copy;
}

GlooxTcpConnection::~GlooxTcpConnection() { cleanup(); }

void GlooxTcpConnection::cleanup() {
    if (m_socket >= 0 && m_state == gloox::StateConnected) {
        const int flags = ::fcntl(m_socket, F_GETFL, 0);
        if (_closeOwner && flags >= 0 && ::fcntl(m_socket, F_SETFL, flags | O_NONBLOCK) == 0) {
            new LingeringClose(m_socket, kServerCloseWaitMs, m_totalBytesIn > 0, _closeOwner);
        } else {
            closeAtOnce(m_socket);
        }
        m_socket = -1;
    }
    gloox::ConnectionTCPClient::cleanup();
}

gloox::ConnectionError GlooxTcpConnection::connect() {
    if (!m_handler) return gloox::ConnNotConnected;
    if (m_socket >= 0 && m_state > gloox::StateDisconnected) return gloox::ConnNoError;
    if (m_port <= 0) return gloox::ConnDnsError;

    // The address is numeric: the caller resolved the host without blocking.
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (::getaddrinfo(m_server.c_str(), std::to_string(m_port).c_str(), &hints, &found) != 0 || !found) {
        return gloox::ConnDnsError;
    }
    const int fd =
        ::socket(found->ai_family, found->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, found->ai_protocol);
    if (fd < 0) {
        ::freeaddrinfo(found);
        return gloox::ConnIoError;
    }
    const int result = ::connect(fd, found->ai_addr, found->ai_addrlen);
    ::freeaddrinfo(found);
    if (result != 0 && errno != EINPROGRESS) {
        ::close(fd);
        return gloox::ConnConnectionRefused;
    }
    m_socket = fd;
    m_state = gloox::StateConnecting;
    m_cancel = false;
    if (_pending) _pending(fd);
    return gloox::ConnNoError;
}

bool GlooxTcpConnection::finishConnect() {
    if (m_socket < 0 || m_state != gloox::StateConnecting) return false;
    int error = 0;
    socklen_t length = sizeof(error);
    if (::getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
        fail(gloox::ConnConnectionRefused);
        return false;
    }
    // gloox sends with blocking writes.
    const int flags = ::fcntl(m_socket, F_GETFL, 0);
    if (flags >= 0) ::fcntl(m_socket, F_SETFL, flags & ~O_NONBLOCK);
    // Every write is a whole stanza (or TLS record): sent at once, not held back for the peer's
    // acknowledgement of the previous one.
    const int noDelay = 1;
    ::setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    m_state = gloox::StateConnected;
    if (m_handler) m_handler->handleConnect(this);
    return true;
}

gloox::ConnectionError GlooxTcpConnection::recv(int timeout) {
    if (timeout != 0) return gloox::ConnectionTCPClient::recv(timeout);
    if (m_cancel || m_socket < 0) return gloox::ConnNotConnected;
    if (!_buffer) _buffer = std::make_unique<char[]>(kReadSize);
    const ssize_t size = ::recv(m_socket, _buffer.get(), kReadSize, MSG_DONTWAIT);
    if (size < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return gloox::ConnNoError;
    if (size <= 0) {
        const gloox::ConnectionError error = size == 0 ? gloox::ConnStreamClosed : gloox::ConnIoError;
        if (m_handler) m_handler->handleDisconnect(this, error);
        return error;
    }
    m_totalBytesIn += size;
    if (m_handler) m_handler->handleReceivedData(this, std::string(_buffer.get(), static_cast<size_t>(size)));
    return gloox::ConnNoError;
}

void GlooxTcpConnection::fail(gloox::ConnectionError error) {
    cleanup();  // closes the socket
    if (m_handler) m_handler->handleDisconnect(this, error);
}
