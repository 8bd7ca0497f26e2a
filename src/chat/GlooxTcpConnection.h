#pragma once

#include <gloox/connectiontcpclient.h>

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

// gloox's TCP connection with a non-blocking connect: connect() starts the TCP handshake and
// returns at once; whoever watches socket() for writability calls finishConnect(), which hands
// the open connection to the client (stream set-up) or reports the failure as a disconnect.
// recv(0), called when the socket is readable, takes everything there (up to 64 KiB) in one read
// without waiting, so a burst of stanzas is parsed, stored and acknowledged together; gloox's own
// reads 1 KiB at a time. cleanup() of an open connection with a close owner does not close the
// socket at once: the server is left to read what was sent (the stream's closing element) and to
// end the connection itself; until then what it sends is read and dropped, so nothing reaches the
// client any more and no unread byte turns the close into a reset. The wait ends at the latest when
// the close owner goes (at the end of the run, within the end's one deadline): no socket outlives it. Without
// a close owner the socket is closed at once. Everything else (send, disconnect) is gloox's own.
class GlooxTcpConnection final : public gloox::ConnectionTCPClient {
public:
    // Called with the socket when a connect is under way.
    using PendingHandler = std::function<void(int socket)>;

    GlooxTcpConnection(gloox::ConnectionDataHandler* handler, const gloox::LogSink& log,
                       const std::string& address, int port);

    void setPendingHandler(PendingHandler handler) { _pending = std::move(handler); }
    // What the sockets of closed connections wait under for their server's close (see above).
    void setCloseOwner(QObject* owner) { _closeOwner = owner; }

    // How long an open connection waits at cleanup() for the server to end it.
    static constexpr int kServerCloseWaitMs = 3000;

    ~GlooxTcpConnection() override;
    gloox::ConnectionError connect() override;
    void cleanup() override;
    gloox::ConnectionError recv(int timeout = -1) override;
    gloox::ConnectionBase* newInstance() const override;

    // Completes a connect that connect() started; false (after the disconnect was reported) when
    // the TCP connection failed.
    bool finishConnect();

private:
    void fail(gloox::ConnectionError error);

    static constexpr size_t kReadSize = 64 * 1024;
    PendingHandler _pending;
    QPointer<QObject> _closeOwner;
    std::unique_ptr<char[]> _buffer;
};
