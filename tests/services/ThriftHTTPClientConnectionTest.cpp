// The Thrift transport on a worker thread against the loopback Thrift server: the calls of one
// thread share one kept-alive connection, which closes as the thread ends, and nothing of a reply
// (its cookies) travels with a later call.
#include "peers/HttpTestServer.h"
#include "peers/ThriftTestServer.h"
#include "services/ThriftHTTPClient.h"

#include <gtest/gtest.h>

#include <QSemaphore>
#include <QThread>

#include <exception>
#include <memory>

namespace {

// One call through a fresh transport: the reply read whole, or the transport's error.
QByteArray exchange(const QString& url, const QByteArray& body, std::string& error) {
    ThriftHTTPClient transport{QUrl(url)};
    transport.write(reinterpret_cast<const uint8_t*>(body.constData()), uint32_t(body.size()));
    try {
        transport.flush();
    } catch (const std::exception& e) {
        error = e.what();
        return {};
    }
    QByteArray reply;
    uint8_t buffer[64];
    while (const uint32_t count = transport.read(buffer, sizeof buffer))
        reply.append(reinterpret_cast<const char*>(buffer), qsizetype(count));
    return reply;
}

TEST(ThriftHTTPClientConnectionTest, CallsInARowOnAThreadShareOneConnectionThatEndsWithTheThread) {
    peers::ThriftTestServer server;
    ASSERT_TRUE(server.start());
    server.setHandler(
        "oEcho", [](const QByteArray& message, const peers::HttpTestServer::Request&) { return message; });
    // A reply that sets a cookie: the thread's later calls must not send it back.
    server.http().handle("POST", "/service/oCookie", [](const peers::HttpTestServer::Request& request) {
        return peers::HttpTestServer::Reply::raw(request.body, "application/x-thrift")
            .setCookie("idSession", "from-a-reply");
    });
    struct Call {
        const char* service;
        QByteArray body;
    };
    const Call calls[] = {{"oEcho", "first"}, {"oCookie", "second"}, {"oEcho", "third"}, {"oEcho", "fourth"}};

    QList<QByteArray> replies;
    std::vector<std::string> errors;
    QSemaphore called, released;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        for (const Call& call : calls) {
            errors.emplace_back();
            replies << exchange(server.serviceUrl(call.service), call.body, errors.back());
        }
        called.release();
        released.acquire();  // the thread lives on while the test looks at its connection
    }));
    worker->start();
    ASSERT_TRUE(called.tryAcquire(1, 60000));

    for (size_t i = 0; i < std::size(calls); ++i) {
        SCOPED_TRACE(calls[i].body.toStdString());
        EXPECT_EQ(errors[i], "");
        EXPECT_EQ(replies.value(qsizetype(i)), calls[i].body);
    }
    const QList<peers::HttpTestServer::Request> requests = server.http().requests();
    ASSERT_EQ(requests.size(), qsizetype(std::size(calls)));
    for (const peers::HttpTestServer::Request& request : requests) {
        SCOPED_TRACE(request.body.toStdString());
        EXPECT_FALSE(request.hasHeader("Cookie"));
    }
    // One connection for the thread's calls, still open while the thread lives.
    EXPECT_EQ(server.http().acceptedConnections(), 1);
    EXPECT_EQ(server.http().openConnections(), 1);

    released.release();
    ASSERT_TRUE(worker->wait(60000));
    EXPECT_TRUE(server.http().waitForOpenConnectionsAtMost(0, 60000)) << server.http().openConnections();
    EXPECT_EQ(server.http().acceptedConnections(), 1);
}

}  // namespace
