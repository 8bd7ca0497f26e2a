#pragma once

// An endpoint of a peer whose answer waits, on the server's thread, until the test lets it go: what
// a server thread the system puts aside for a while does to a test that ends meanwhile.
#include "peers/HttpTestServer.h"
#include "support/TestSupport.h"

#include <QSemaphore>

#include <memory>
#include <optional>

namespace people_testing {

class HeldAnswer final {
public:
    // The answers of method and path (a handler of a peer installed on the server) wait from now on.
    HeldAnswer(peers::HttpTestServer& server, const QByteArray& method, const QString& path)
        : _server(server), _path(path) {
        const peers::HttpTestServer::Handler answer = server.handlerFor(method, path);
        _installed = bool(answer);
        std::shared_ptr<Gates> gates = _gates;
        server.handle(method, path, [gates, answer](const peers::HttpTestServer::Request& request) {
            gates->answering.release();
            gates->goOn.acquire();
            return answer(request);
        });
    }
    // Lets a held answer go, if any, so that the server never waits for a test that ended.
    ~HeldAnswer() { _gates->goOn.release(); }

    // Whether the path had a handler to hold.
    bool installed() const { return _installed; }
    // Runs the event loop (the client's requests go out) until an answer is being made.
    bool waitUntilAnswering() {
        return testing_support::spinUntil([this] { return _gates->answering.tryAcquire(); });
    }
    void letGo() { _gates->goOn.release(); }
    // Runs the event loop until the server sent the answer, and returns it.
    std::optional<peers::HttpTestServer::Exchange> waitForAnswer() const {
        std::optional<peers::HttpTestServer::Exchange> found;
        testing_support::spinUntil([&] {
            for (const auto& exchange : _server.exchanges())
                if (exchange.path == _path) found = exchange;
            return found.has_value();
        });
        return found;
    }

private:
    struct Gates {
        QSemaphore answering;
        QSemaphore goOn;
    };
    peers::HttpTestServer& _server;
    QString _path;
    std::shared_ptr<Gates> _gates = std::make_shared<Gates>();
    bool _installed = false;
};

}  // namespace people_testing
