// The Thrift transport on a worker thread against the loopback Thrift server: the calls of one
// thread share one kept-alive connection, which closes as the thread ends, and nothing of a reply
// (its cookies) travels with a later call; a reply without end is ended by the call's deadline or
// its size limit, holding no more than the limit whatever its pace; a call stalled at any stage ends
// at its deadline and the thread's next call is answered.
#include "peers/HttpTestServer.h"
#include "peers/ThriftTestServer.h"
#include "services/ThriftHTTPClient.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSemaphore>
#include <QThread>

#include <thrift/transport/TTransportException.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <exception>
#include <memory>

namespace {
namespace CAMPUS_TEST_FILE {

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
    // Ten rounds: a connection lost after some reply shows as a second one.
    constexpr int kRounds = 10;

    QList<QByteArray> replies;
    std::vector<std::string> errors;
    QSemaphore called, released;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        for (int round = 0; round < kRounds; ++round) {
            for (const Call& call : calls) {
                errors.emplace_back();
                replies << exchange(server.serviceUrl(call.service), call.body, errors.back());
                // Whatever the network thread still does after a reply has its time before the
                // next call.
                QThread::msleep(30);
            }
        }
        called.release();
        released.acquire();  // the thread lives on while the test looks at its connection
    }));
    worker->start();
    ASSERT_TRUE(called.tryAcquire(1, 60000));

    constexpr size_t kCalls = kRounds * std::size(calls);
    ASSERT_EQ(errors.size(), kCalls);
    for (size_t i = 0; i < kCalls; ++i) {
        const Call& call = calls[i % std::size(calls)];
        SCOPED_TRACE(call.body.toStdString());
        EXPECT_EQ(errors[i], "");
        EXPECT_EQ(replies.value(qsizetype(i)), call.body);
    }
    const QList<peers::HttpTestServer::Request> requests = server.http().requests();
    ASSERT_EQ(requests.size(), qsizetype(kCalls));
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

// One call on a worker thread, timed there, that the test can hold up (busy with other work).
class EndlessReplyTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.start()); }
    void TearDown() override {
        // A call still running ends with the server's connections.
        if (worker && !worker->isFinished()) server.http().stop();
        if (worker) worker->wait();
    }

    void call(ThriftHTTPClient& transport) {
        worker.reset(QThread::create([this, &transport] {
            QObject onWorker;
            workerObject = &onWorker;
            started.release();
            const QByteArray body = "call";
            transport.write(reinterpret_cast<const uint8_t*>(body.constData()), uint32_t(body.size()));
            QElapsedTimer clock;
            clock.start();
            try {
                transport.flush();
            } catch (const apache::thrift::transport::TTransportException& e) {
                type = e.getType();
                error = e.what();
            }
            elapsedMs = clock.elapsed();
            workerObject = nullptr;
            done.release();
        }));
        worker->start();
        ASSERT_TRUE(started.tryAcquire(1, 10000));
    }
    // Keeps the worker busy for ms (it takes no reply meanwhile); returns once it is free again.
    void holdUpWorker(int ms) {
        QSemaphore free;
        ASSERT_TRUE(QMetaObject::invokeMethod(workerObject, [ms, &free] {
            QThread::msleep(ms);
            free.release();
        }));
        ASSERT_TRUE(free.tryAcquire(1, 10000));
    }

    peers::ThriftTestServer server;
    std::unique_ptr<QThread> worker;
    std::atomic<QObject*> workerObject = nullptr;
    QSemaphore started, done;
    int type = -1;
    std::string error;
    qint64 elapsedMs = 0;
};

TEST_F(EndlessReplyTest, ATricklingReplyEndsAtTheCallDeadline) {
    server.http().reply("POST", "/service/oTrickle", peers::HttpTestServer::Reply::trickle(10));
    ThriftHTTPClient transport{QUrl(server.serviceUrl("oTrickle"))};
    // A byte every 10 ms: the idle time-out never trips.
    transport.setTimeouts(300, 1500);
    call(transport);
    ASSERT_TRUE(done.tryAcquire(1, 10000)) << "the call still runs";
    EXPECT_EQ(type, apache::thrift::transport::TTransportException::TIMED_OUT) << error;
    EXPECT_GE(elapsedMs, 1500);
    EXPECT_GT(server.http().streamedBytes(), 10);
}

// A flood met while the worker is held up is stopped at the limit, holding no more meanwhile than
// the bounded buffer: whether its head came before the hold or comes during it.
TEST_F(EndlessReplyTest, AFloodReadSlowerThanItComesIsStoppedAtTheLimitHoldingNoMore) {
    constexpr std::int32_t kLimit = 4 * 1024 * 1024;
    using Reply = peers::HttpTestServer::Reply;
    const struct {
        const char* name;
        const char* service;
        Reply reply;
        int headStartMs;  // how long after the request the worker is held up
    } cases[] = {
        {"the body comes during the hold, the head well before", "oFloodLate", Reply::flood().bodyAfter(300),
         150},
        {"the head and the flood come during the hold", "oFloodAtOnce", Reply::flood().delay(100), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.http().reply("POST", QStringLiteral("/service/") + c.service, c.reply);
        const qint64 streamedBefore = server.http().streamedBytes();
        const int requestsBefore = server.http().requestCount();
        type = -1;
        ThriftHTTPClient transport{QUrl(server.serviceUrl(c.service)), kLimit};
        call(transport);
        ASSERT_TRUE(server.http().waitForRequests(requestsBefore + 1, 10000));
        QThread::msleep(c.headStartMs);
        const testing_support::PeakMemory memory;
        holdUpWorker(600);
        const qint64 grownWhileBusy = memory.growthBytes();
        EXPECT_GT(server.http().streamedBytes() - streamedBefore, 0);
        ASSERT_TRUE(done.tryAcquire(1, 10000)) << "the call still runs";
        EXPECT_EQ(type, apache::thrift::transport::TTransportException::CORRUPTED_DATA) << error;
        if (memory.available()) {
            EXPECT_LT(grownWhileBusy, kLimit) << "bytes piled up while the worker was busy";
        }
        // The server got rid of no more than the limit and what the sockets' kernel buffers take.
        EXPECT_LT(server.http().streamedBytes() - streamedBefore, kLimit + 16 * 1024 * 1024);
        worker->wait();
    }
}

// A loopback port whose listener takes no connection: its one-place queue is filled, so a further
// connect waits for ever (the kernel drops its handshake). Closed with the object.
class FullListener final {
public:
    FullListener() {
        _listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(_listener, 0) != 0 ||
            ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        // A connection that fills the queue (made at once, never accepted).
        _filler = ::socket(AF_INET, SOCK_STREAM, 0);
        if (::connect(_filler, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
            _port = ntohs(address.sin_port);
    }
    ~FullListener() {
        ::close(_filler);
        ::close(_listener);
    }
    FullListener(const FullListener&) = delete;
    FullListener& operator=(const FullListener&) = delete;
    quint16 port() const { return _port; }

private:
    int _listener = -1;
    int _filler = -1;
    quint16 _port = 0;
};

// However the server stalls a call (no connection, no reply head, a body that never ends), the call
// ends at its deadline with a time-out its caller hears of, and the thread's next call is answered.
TEST_F(EndlessReplyTest, ACallStalledAtAnyStageEndsAtItsDeadlineAndTheNextCallIsAnswered) {
    server.setHandler(
        "oEcho", [](const QByteArray& message, const peers::HttpTestServer::Request&) { return message; });
    server.http().reply("POST", "/service/oSilent",
                        peers::HttpTestServer::Reply::raw("never", "application/x-thrift").delay(60000));
    server.http().reply("POST", "/service/oTrickle", peers::HttpTestServer::Reply::trickle(10));
    FullListener full;
    ASSERT_NE(full.port(), 0);
    const struct {
        const char* stage;
        QString url;
    } cases[] = {
        {"the connection is never accepted",
         QStringLiteral("http://127.0.0.1:%1/service/oEcho").arg(full.port())},
        {"no reply head comes", server.serviceUrl("oSilent")},
        {"the body never ends", server.serviceUrl("oTrickle")},
    };
    constexpr int kDeadlineMs = 1500;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        int type = -1;
        qint64 stalledMs = 0;
        std::string nextError = "not made";
        QByteArray nextReply;
        std::unique_ptr<QThread> thread(QThread::create([&] {
            ThriftHTTPClient stalled{QUrl(c.url)};
            // The idle time-out is out of reach: only the deadline ends the call.
            stalled.setTimeouts(60000, kDeadlineMs);
            const QByteArray body = "call";
            stalled.write(reinterpret_cast<const uint8_t*>(body.constData()), uint32_t(body.size()));
            QElapsedTimer clock;
            clock.start();
            try {
                stalled.flush();
            } catch (const apache::thrift::transport::TTransportException& e) {
                type = e.getType();
            }
            stalledMs = clock.elapsed();
            nextError.clear();
            nextReply = exchange(server.serviceUrl("oEcho"), "next", nextError);
        }));
        thread->start();
        ASSERT_TRUE(thread->wait(30000)) << "the calls still run";
        EXPECT_EQ(type, apache::thrift::transport::TTransportException::TIMED_OUT);
        EXPECT_GE(stalledMs, kDeadlineMs);
        EXPECT_LT(stalledMs, kDeadlineMs + 3000);
        EXPECT_EQ(nextError, "");
        EXPECT_EQ(nextReply, "next");
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
