/*
 * Sends Thrift calls over HTTP to a local test server and checks the answers, the calls it
 * recorded and the log it wrote. The fixture starts the server with a processor wrapped round a
 * recording handler, which the test body shares. Calls arrive either as a hand-built post from
 * Qt's network classes or from Apache's blocking client, while one test leaves HTTP out and gives
 * the bytes straight to the static process(). Faults are set per service and method with a count
 * of calls, so a test can see the failure and then the recovery.
 */
#include "support/PeersFixture.h"
#include "support/TestSupport.h"

#include "Echo.h"

#include <gtest/gtest.h>

#include <thrift/TApplicationException.h>
#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>
#include <thrift/transport/THttpClient.h>
#include <thrift/transport/TTransportException.h>

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <atomic>
#include <mutex>

namespace {
namespace CAMPUS_TEST_FILE {

using apache::thrift::TApplicationException;
using apache::thrift::protocol::TBinaryProtocol;
using apache::thrift::transport::THttpClient;
using apache::thrift::transport::TMemoryBuffer;
using testing_support::ThriftTestServer;

namespace {

// The service side of the tests: records what it was called with.
class EchoHandler final : public peers_test::EchoIf {
public:
    void echo(std::string& result, const std::string& text, const int64_t id) override {
        // Apache's client blocks the test thread until the answer comes, so the server has to run
        // this on another thread. A test that reads ids takes the same mutex.
        std::lock_guard lock(mutex);
        texts.push_back(text);
        ids.push_back(id);
        // The call is recorded before this check, so a failing one is still in texts and ids.
        // EchoFault reaches the client as its own type, not as a TApplicationException.
        if (text == "fault") {
            peers_test::EchoFault fault;
            fault.code = 205;
            fault.msg = "session updated";
            throw fault;
        }
        // "a" with 5 gives "a#5", and a negative id keeps its sign: "你好" with -1 gives "你好#-1".
        result = text + "#" + std::to_string(id);
    }
    // Leaves no trace in the handler, so the tests look for add in the server's own call record.
    int32_t add(const int32_t a, const int32_t b) override { return a + b; }

    std::mutex mutex;
    std::vector<std::string> texts;
    std::vector<int64_t> ids;
};

class ThriftTestServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both the processor and the fixture hold the handler, so a test can read what it recorded
        // after the calls are over.
        handler = std::make_shared<EchoHandler>();
        // The name given here is the last part of the path clients post to, /service/oEchoService.
        server.setProcessor("oEchoService", std::make_shared<peers_test::EchoProcessor>(handler));
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // server that did not start.
        ASSERT_TRUE(server.start());
    }

    // Apache's own HTTP client transport, as a service hub uses it (synchronous).
    std::unique_ptr<peers_test::EchoClient> apacheClient(const std::string& service = "oEchoService") {
        // The port is read when a client is made, which is after SetUp has started the server.
        auto transport = std::make_shared<THttpClient>("127.0.0.1", server.port(), "/service/" + service);
        transport->open();
        auto protocol = std::make_shared<TBinaryProtocol>(transport);
        // Returning the client alone is enough: it shares ownership of the protocol, which shares
        // ownership of the transport.
        return std::make_unique<peers_test::EchoClient>(protocol);
    }

    std::shared_ptr<EchoHandler> handler;
    // Declared after handler, so it is destroyed first.
    ThriftTestServer server;
};

TEST_F(ThriftTestServerTest, RawPostCarriesHeadersAndAnswersThroughTheProcessor) {
    // Encode the call with the generated client over a memory buffer and post it with our headers.
    auto out = std::make_shared<TMemoryBuffer>();
    peers_test::EchoClient encoder(std::make_shared<TBinaryProtocol>(out));
    // The sending half of echo(): it writes the message into the buffer and waits for no reply.
    // The text is not ASCII and the id is negative, so both must survive the encoding.
    encoder.send_echo("你好", -1);
    const QByteArray body = QByteArray::fromStdString(out->getBufferAsString());

    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(server.serviceUrl("oEchoService")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-thrift");
    request.setRawHeader("ZUL-AT", "app-token");
    request.setRawHeader("ZUL-DM", "product");
    request.setRawHeader("ZUL-ST", "");
    QNetworkReply* reply = manager.post(request, body);
    QByteArray answer;
    bool done = false;
    // The body is read before done is set, because the wait ends on done and the reply is deleted
    // right after it.
    QObject::connect(reply, &QNetworkReply::finished, [&] {
        answer = reply->readAll();
        done = true;
    });
    ASSERT_TRUE(testing_support::spinUntil([&] { return done; }));
    delete reply;

    // With COPY the buffer keeps bytes of its own and does not depend on answer staying unchanged.
    auto in = std::make_shared<TMemoryBuffer>(reinterpret_cast<uint8_t*>(answer.data()), answer.size(),
                                              TMemoryBuffer::COPY);
    peers_test::EchoClient decoder(std::make_shared<TBinaryProtocol>(in));
    std::string result;
    // The receiving half of echo(), on a second client that shares nothing with the encoder but
    // the bytes that went through the server.
    decoder.recv_echo(result);
    EXPECT_EQ(result, "你好#-1");

    ASSERT_EQ(server.callCount(), 1);
    const ThriftTestServer::Call call = server.lastCall();
    EXPECT_EQ(call.service, "oEchoService");
    EXPECT_EQ(call.method, "echo");
    EXPECT_EQ(call.messageType, apache::thrift::protocol::T_CALL);
    EXPECT_EQ(call.header("Content-Type"), "application/x-thrift");
    EXPECT_EQ(call.header("ZUL-AT"), "app-token");
    EXPECT_EQ(call.header("ZUL-DM"), "product");
    EXPECT_TRUE(call.hasHeader("ZUL-ST"));  // an empty session token is still sent
    // A message is a header with the method name followed by the argument struct, so the recorded
    // arguments must be the tail of what was posted, still encoded.
    EXPECT_TRUE(body.endsWith(call.arguments));
    std::lock_guard lock(handler->mutex);
    EXPECT_EQ(handler->ids, std::vector<int64_t>{-1});
}

TEST_F(ThriftTestServerTest, ProcessAnswersAMessageAndReportsOneItCannotRead) {
    auto out = std::make_shared<TMemoryBuffer>();
    peers_test::EchoClient encoder(std::make_shared<TBinaryProtocol>(out));
    encoder.send_echo("hi", 7);
    const QByteArray body = QByteArray::fromStdString(out->getBufferAsString());
    // A processor of the test's own round the fixture's handler; the running server takes no part
    // in this test.
    peers_test::EchoProcessor processor(handler);

    std::string error;
    const auto reply = ThriftTestServer::process(processor, body, &error);
    ASSERT_TRUE(reply.has_value()) << error;
    // The constructor takes a non-const pointer although COPY merely reads from it, hence the
    // const_cast.
    auto in = std::make_shared<TMemoryBuffer>(reinterpret_cast<uint8_t*>(const_cast<char*>(reply->data())),
                                              reply->size(), TMemoryBuffer::COPY);
    peers_test::EchoClient decoder(std::make_shared<TBinaryProtocol>(in));
    std::string result;
    decoder.recv_echo(result);
    EXPECT_EQ(result, "hi#7");

    // Cut inside the method name: the processor throws, process() does not.
    EXPECT_FALSE(ThriftTestServer::process(processor, body.left(10), &error).has_value());
    // Ten bytes are four for version and type, four for the name's length and then just "ec" of
    // "echo".
    EXPECT_FALSE(error.empty());
    // The error argument can be left out, and an empty body gives no value either.
    EXPECT_FALSE(ThriftTestServer::process(processor, QByteArray()).has_value());
}

TEST_F(ThriftTestServerTest, ApacheHttpClientRoundTripsAndSeesDeclaredExceptions) {
    auto client = apacheClient();
    EXPECT_EQ(client->add(2, 40), 42);
    std::string result;
    client->echo(result, "a", 5);
    EXPECT_EQ(result, "a#5");
    try {
        client->echo(result, "fault", 1);
        // Reached if the call returns normally, which would mean the fault was lost on the way.
        FAIL() << "no exception";
    } catch (const peers_test::EchoFault& fault) {
        EXPECT_EQ(fault.code, 205);
        EXPECT_EQ(fault.msg, "session updated");
    }
    const auto calls = server.calls("oEchoService");
    // The call that ended in EchoFault counts as well: one add and two echoes, oldest first.
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[0].method, "add");
    EXPECT_EQ(server.calls("oEchoService", "echo").size(), 2);
}

// The request log tells a reply from an application exception and a declared one, per call.
TEST_F(ThriftTestServerTest, TheRequestLogNamesEachCallsOutcome) {
    QTemporaryDir folder;
    const QString log = folder.filePath("requests.log");
    server.setRequestLog(log);
    // A count of 1 spends the fault on the first add, so the second one below gets its real
    // answer, 2.
    server.setFault("oEchoService", "add",
                    ThriftTestServer::Fault::exception(TApplicationException::INTERNAL_ERROR, "boom"), 1);
    auto client = apacheClient();
    std::string result;
    client->echo(result, "a", 5);
    EXPECT_THROW(client->echo(result, "fault", 1), peers_test::EchoFault);
    EXPECT_THROW(client->add(1, 1), TApplicationException);
    EXPECT_EQ(client->add(1, 1), 2);
    // Nothing waits here: the test relies on each line being in the file by the time the client
    // has its answer.
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QList<QByteArray> outcomes;
    for (const QByteArray& text : file.readAll().split('\n')) {
        // Splitting text that ends in a newline leaves an empty last piece.
        if (text.isEmpty()) continue;
        const auto line = peers::HttpTestServer::parseLogLine(text);
        ASSERT_TRUE(line) << text.toStdString();
        EXPECT_EQ(line->server, "thrift");
        // Both kinds of exception travel in an ordinary 200 answer, so it takes the outcome text
        // to tell them from a reply.
        EXPECT_EQ(line->status, 200);
        EXPECT_EQ(line->path, "/service/oEchoService");
        outcomes << line->outcome;
    }
    EXPECT_EQ(outcomes, (QList<QByteArray>{
                            "thrift oEchoService.echo reply", "thrift oEchoService.echo declared exception",
                            "thrift oEchoService.add exception", "thrift oEchoService.add reply"}));
}

TEST_F(ThriftTestServerTest, ForcedFaultsReachTheGeneratedClient) {
    enum class Expect { Application, Transport };
    struct Row {
        const char* name;
        ThriftTestServer::Fault fault;
        Expect expect;
        // Compared for Application rows; the Transport rows carry 0 as a filler.
        int applicationType;
    };
    const Row rows[] = {
        {"exception", ThriftTestServer::Fault::exception(TApplicationException::INTERNAL_ERROR, "boom"),
         Expect::Application, TApplicationException::INTERNAL_ERROR},
        {"empty result", ThriftTestServer::Fault::emptyResult(), Expect::Application,
         TApplicationException::MISSING_RESULT},
        {"status 500", ThriftTestServer::Fault::status(500), Expect::Transport, 0},
        {"dropped", ThriftTestServer::Fault::dropped(), Expect::Transport, 0},
        {"bad version", ThriftTestServer::Fault::raw(QByteArray("\x80\x02\x00\x01", 4)), Expect::Transport,
         0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        server.setFault("oEchoService", "add", row.fault, 1);
        // Each row gets a new connection, since a dropped answer may leave the old one unusable.
        // It is opened outside the try block, so a failure to connect is not mistaken for the
        // expected fault.
        auto client = apacheClient();
        bool application = false;
        bool transport = false;
        int type = -1;
        std::string message;
        try {
            client->add(1, 1);
        } catch (const TApplicationException& e) {
            application = true;
            type = e.getType();
            message = e.what();
        } catch (const apache::thrift::transport::TTransportException&) {
            transport = true;
        } catch (const apache::thrift::protocol::TProtocolException&) {
            transport = true;  // a broken reply body fails while reading
        }
        // Both flags are checked, so a row fails when the call throws nothing as well as when it
        // throws the wrong kind.
        EXPECT_EQ(application, row.expect == Expect::Application);
        EXPECT_EQ(transport, row.expect == Expect::Transport);
        if (row.expect == Expect::Application) {
            EXPECT_EQ(type, row.applicationType);
        }
        if (row.fault.kind == ThriftTestServer::Fault::Kind::Exception) {
            EXPECT_EQ(message, "boom");
        }
        // The fault was for one call only.
        EXPECT_EQ(apacheClient()->add(1, 1), 2);
    }
    // An unknown service answers with an application exception, not silence.
    EXPECT_THROW(apacheClient("oNoSuchService")->add(1, 1), TApplicationException);
    // value(0) gives a default Call when the list is empty, so a missing record fails the
    // comparison instead of reading past the end. The call is recorded although no processor has
    // that name.
    EXPECT_EQ(server.calls("oNoSuchService").value(0).method, "add");
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
