#pragma once

#include <gloox/connectiontcpclient.h>

#include <functional>

// gloox's TCP connection with a non-blocking connect: connect() starts the TCP handshake and
// returns at once; whoever watches socket() for writability calls finishConnect(), which hands
// the open connection to the client (stream set-up) or reports the failure as a disconnect.
// Everything else (send, recv, disconnect) is gloox's own.
class GlooxTcpConnection final : public gloox::ConnectionTCPClient {
public:
    // Called with the socket when a connect is under way.
    using PendingHandler = std::function<void(int socket)>;

    GlooxTcpConnection(gloox::ConnectionDataHandler* handler, const gloox::LogSink& log,
                       const std::string& address, int port);

    void setPendingHandler(PendingHandler handler) { _pending = std::move(handler); }

    gloox::ConnectionError connect() override;
    gloox::ConnectionBase* newInstance() const override;

    // Completes a connect that connect() started; false (after the disconnect was reported) when
    // the TCP connection failed.
    bool finishConnect();

private:
    void fail(gloox::ConnectionError error);

    PendingHandler _pending;
};
