// The typed service calls: a community request judged layer by layer (transport, HTTP status,
// envelope, session, payload) and tied to its owner; a Thrift hub result judged by the call's
// success rule and the origin of its failure.
#include "AccessTestConfig.h"

#include "interfaces/identity/Type.h"
#include "peers/HttpTestServer.h"
#include "services/CommunityCall.h"
#include "services/GXHTTPQueue.h"
#include "services/ServiceAccess.h"
#include "services/ThriftResult.h"
#include "support/ScopedApplicationContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QTcpServer>

#include <thrift/Thrift.h>
#include <thrift/protocol/TProtocolException.h>
#include <thrift/transport/TTransportException.h>

#include <memory>
#include <optional>

namespace {
namespace CAMPUS_TEST_FILE {

using peers::HttpTestServer;
using Reply = HttpTestServer::Reply;
using Layer = ServiceFailure::Layer;

namespace {

// The payload model of the table: the names of a list under "data".
std::optional<QStringList> namesFrom(const WQJSON& envelope) {
    // A payload that is not a list has to be refused here: toList() on a map gives an empty list,
    // which would pass for an accepted reply with no names. The empty optional is what the
    // "payload not a list" row sees as Layer::Reply.
    if (envelope.data().typeId() != QMetaType::QVariantList) return std::nullopt;
    QStringList names;
    // An item that is no map, or has no "name", adds an empty string and does not refuse the
    // payload.
    for (const QVariant& item : envelope.data().toList()) names << item.toMap().value("name").toString();
    return names;
}

// Gives each test its own loopback server and an application context configured with that server's
// address, so no call leaves the machine.
class ServiceCallTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The server must be listening before its base URL goes into the configuration. A failed
        // start returns from here with the context still empty, which TearDown() copes with, as
        // resetting an empty optional does nothing.
        ASSERT_TRUE(_server.start());
        _context.emplace(accessTestConfiguration(_server.baseUrl()));
        ServiceAccess::setUp();
    }
    void TearDown() override { _context.reset(); }

    // Declared first, so the clock is constructed before the server and the context and outlives
    // both.
    testing_support::ManualClock _clock;
    HttpTestServer _server;
    // Optional because it can be built only once the server's address is known. TearDown() ends it
    // while the server still exists.
    std::optional<testing_support::ScopedApplicationContext> _context;
};

TEST_F(ServiceCallTest, ACommunityReplyIsJudgedByTheLayerThatRefusedIt) {
    const QJsonArray people{QJsonObject{{"name", "ann"}}, QJsonObject{{"name", "bo"}}};
    // One reply with the verdict expected for it. An empty message means "not compared", except in
    // the Envelope rows, where it must really be empty.
    struct Row {
        const char* what;
        Reply reply;
        EnvelopeRule rule;
        Layer layer;
        int code;
        QString message;
        QStringList names;
    };
    // envelope() takes the state first and the status second. Under StateAndStatus, (0, 1) is
    // refused as Envelope and (1, 0) as Session. The same (1, 0) is accepted under State, and (0,
    // 0) under Any, with the names delivered in both cases.
    const std::vector<Row> rows{
        {"accepted", Reply::ok(people), EnvelopeRule::StateAndStatus, Layer::None, 0, "", {"ann", "bo"}},
        {"http status",
         Reply::withStatus(503, "busy"),
         EnvelopeRule::StateAndStatus,
         Layer::HTTPStatus,
         503,
         "",
         {}},
        {"not json",
         Reply::raw("<html>", "text/html"),
         EnvelopeRule::StateAndStatus,
         Layer::Envelope,
         0,
         "",
         {}},
        {"state false",
         Reply::envelope(0, 1, "昵称已存在"),
         EnvelopeRule::StateAndStatus,
         Layer::Envelope,
         0,
         "昵称已存在",
         {}},
        {"status false",
         Reply::envelope(1, 0, "请先登录", people),
         EnvelopeRule::StateAndStatus,
         Layer::Session,
         0,
         "请先登录",
         {}},
        {"status false, state rule",
         Reply::envelope(1, 0, "", people),
         EnvelopeRule::State,
         Layer::None,
         0,
         "",
         {"ann", "bo"}},
        {"state false, any rule",
         Reply::envelope(0, 0, "", people),
         EnvelopeRule::Any,
         Layer::None,
         0,
         "",
         {"ann", "bo"}},
        {"payload not a list",
         Reply::ok(QJsonObject{{"name", "ann"}}),
         EnvelopeRule::StateAndStatus,
         Layer::Reply,
         0,
         "unreadable payload",
         {}},
        {"dropped", Reply::dropped(), EnvelopeRule::StateAndStatus, Layer::Network, 0, "", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Answered for POST although the request below names no method: having form fields makes
        // it a POST.
        _server.reply("POST", "/people", row.reply);
        QObject owner;
        CommunityRequest request{_server.url("/people"), RequestEffect::Read};
        // Deliberately not in alphabetical order, so that sorting the fields by name would show in
        // the check after the loop.
        request.field("b", "2").field("a", "1");
        // The "status false" row expects Layer::Session even with this off, so the flag does not
        // alter how the envelope is judged.
        request.checkSession = false;
        request.rule = row.rule;
        int calls = 0;
        QStringList names;
        ServiceFailure failure;
        // The envelope is judged by request.rule, then namesFrom turns it into the list. The
        // completion captures locals by reference, so the row must not end before it has run.
        CommunityCall::send<QStringList>(&owner, request, namesFrom,
                                         [&](QStringList result, const ServiceFailure& f) {
                                             ++calls;
                                             names = result;
                                             failure = f;
                                         });
        ASSERT_TRUE(testing_support::spinUntil([&] { return calls > 0; }));
        // Lets the event loop run on after the first completion, so that a second one would be
        // counted before calls is compared with 1.
        testing_support::spin();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(failure.layer(), row.layer) << failure.description().toStdString();
        EXPECT_EQ(bool(failure), row.layer != Layer::None);
        EXPECT_EQ(failure.code(), row.code);
        // "not json" has to give an empty message, while the HTTP status and dropped rows leave
        // theirs unchecked.
        if (!row.message.isEmpty() || row.layer == Layer::Envelope) {
            EXPECT_EQ(failure.message(), row.message);
        }
        // The "status false" reply carries people, yet no names are expected: a refused call hands
        // over an empty result.
        EXPECT_EQ(names, row.names);
    }
    // Fields go on the wire in the order the service class gave them.
    const auto sent = _server.request(0);
    ASSERT_EQ(sent.formFields.size(), 2);
    EXPECT_EQ(sent.formFields[0].first, "b");
    EXPECT_EQ(sent.formFields[1].first, "a");
}

TEST_F(ServiceCallTest, ARefusedConnectionIsANetworkFailureAndAGoneOwnerHearsNothing) {
    // Listening and closing again yields a port that was free a moment ago and has no listener, so
    // connecting to it is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    // The port is read before close(), since a server that is not listening reports port 0.
    const QUrl refused(QString("http://127.0.0.1:%1/x").arg(closed.serverPort()));
    closed.close();

    QObject owner;
    ServiceFailure failure;
    int calls = 0;
    CommunityCall::start(&owner, CommunityRequest{refused, RequestEffect::Read},
                         [&](const WQJSON* envelope, const ServiceFailure& f) {
                             ++calls;
                             // A failed call passes no envelope, so a completion must look at the
                             // failure before it dereferences the pointer.
                             EXPECT_EQ(envelope, nullptr);
                             failure = f;
                         });
    ASSERT_TRUE(testing_support::spinUntil([&] { return calls > 0; }));
    EXPECT_EQ(failure.layer(), Layer::Network);

    // The owner goes before the reply: the connection is dropped and the completion never runs.
    _server.reply("GET", "/slow", Reply::ok().delay(200));
    // Held by pointer so that the test can destroy the owner in the middle of the call.
    auto gone = std::make_unique<QObject>();
    int late = 0;
    CommunityCall::start(gone.get(), CommunityRequest{_server.url("/slow"), RequestEffect::Read},
                         [&](const WQJSON*, const ServiceFailure&) { ++late; });
    // The owner may go only once the server holds the request; otherwise the test could pass
    // without a call in flight. The refused call never reached this server, so the count starts
    // from zero.
    ASSERT_TRUE(testing_support::spinUntil([&] { return _server.requests().size() == 1; }));
    gone.reset();
    // Waits for the server to see the connection drop, which shows that the transfer itself was
    // ended and the completion not merely silenced.
    ASSERT_TRUE(testing_support::spinUntil([&] { return _server.droppedRequests().size() == 1; }));
    testing_support::spin();
    EXPECT_EQ(late, 0);
}

TEST_F(ServiceCallTest, ADescribedRequestSendsWhatTheHandBuiltOneSent) {
    // What the service classes describe must reach the peer byte for byte as the request the shell
    // and the kit built by hand: same method, headers (compression included), cookies and body.
    _server.setDefaultReply(Reply::ok());
    const QUrl url = _server.url("/same");
    // handBuilt is a function so that each request is created only when its row runs, after the
    // server's record has been cleared.
    struct Row {
        const char* what;
        CommunityRequest described;
        std::function<std::shared_ptr<GXHTTPRequest>()> handBuilt;
    };
    CommunityRequest emptyForm{url, RequestEffect::Read};
    // With no fields to imply a form, the flag alone makes this a POST. Its counterpart is the
    // request built from an empty map.
    emptyForm.form = true;
    CommunityRequest form{url, RequestEffect::Read};
    form.field("b", "2").field("a", "1");
    CommunityRequest post{url, RequestEffect::Change};
    post.method = "POST";
    post.checkSession = false;
    // The empty codeUser is set on both sides, so the comparison also covers how a field without a
    // value is written.
    post.field("token", "t").field("codeUser", "");
    const std::vector<Row> rows{
        {"GET", CommunityRequest{url, RequestEffect::Read},
         [&] {
             // A read, as the described one (a change unless set, and a change GET goes with an
             // empty body that refuses to go out twice).
             auto r = GXHTTPRequest::requestWithURL(url);
             r->setEffect(RequestEffect::Read);
             return r;
         }},
        {"empty form POST", emptyForm, [&] { return GXHTTPRequest::requestWithURL(url, QVariantMap{}); }},
        {"form in field order", form,
         [&] {
             auto r = GXHTTPRequest::requestWithURL(url);
             // setPostValue() takes the value first and the name second, the reverse of field().
             r->setPostValue("2", "b");
             r->setPostValue("1", "a");
             return r;
         }},
        {"explicit POST", post,
         [&] {
             auto r = GXHTTPRequest::requestWithURL(url);
             r->setRequestMethod("POST");
             r->setPostValue("t", "token");
             r->setPostValue("", "codeUser");
             r->setNeedSessionCheck(false);
             return r;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Clearing the record puts this row's pair at indexes 0 and 1.
        _server.clearRecord();
        auto old = row.handBuilt();
        bool oldDone = false;
        old->setCompletionBlock([&](GXHTTPRequest&) { oldDone = true; });
        // The hand-built request finishes before the described one starts, which fixes their order
        // in the record: 0 is the expected one, 1 the one under test.
        old->startAsynchronous();
        ASSERT_TRUE(testing_support::spinUntil([&] { return oldDone; }));
        bool done = false;
        // Without an owner the completion still runs. The wait below keeps the captured flag alive
        // until then.
        CommunityCall::start(nullptr, row.described,
                             [&](const WQJSON*, const ServiceFailure&) { done = true; });
        ASSERT_TRUE(testing_support::spinUntil([&] { return done; }));
        ASSERT_EQ(_server.requestCount(), 2);
        const auto expected = _server.request(0);
        const auto sent = _server.request(1);
        // Joins method, headers in recorded order, and body into one text, so a header that is
        // missing, added or moved fails the comparison too.
        const auto render = [](const HttpTestServer::Request& r) {
            QByteArray text = r.method + '\n';
            for (const auto& [name, value] : r.headers) text += name + ": " + value + '\n';
            return (text + r.body).toStdString();
        };
        EXPECT_EQ(render(sent), render(expected));
    }
    // Unset, the time-out is the layer's default of the moment.
    GXHTTPRequest::setDefaultTimeOutSeconds(7);
    // build() only makes the request, and nothing is sent. The default is shared by all requests,
    // so it is put back afterwards; EXPECT_EQ does not return, so that happens even on a mismatch.
    EXPECT_EQ(CommunityCall::build(CommunityRequest{url, RequestEffect::Read})->timeOutSeconds(), 7);
    GXHTTPRequest::setDefaultTimeOutSeconds(GXHTTPRequest::kDefaultTimeOutSeconds);
}

TEST_F(ServiceCallTest, AHubResultIsJudgedByItsCallsRuleAndItsFailuresOrigin) {
    using apache::thrift::protocol::TProtocolException;
    using apache::thrift::transport::TTransportException;
    TypeTZulException platform;
    platform.setCode(2003);
    platform.setMsg("已订阅");

    auto refusedBatch = ServiceObject::objectWithState(0, QString("batch problems"), nullptr);
    // State 0 alone is no refusal, as the "state 0 call" row shows; this flag is what makes the
    // result a Thrift failure.
    refusedBatch->setSucceeded(false);
    struct Row {
        const char* what;
        std::shared_ptr<ServiceObject> object;
        Layer layer;
        int code;
        QString value;
    };
    // Only the declared exception brings its own code, 2003. Transport and protocol exceptions are
    // told apart by type, as Network and Reply, with code 0. A qint32 where a QString is asked
    // for, or no object at all, is also a Reply failure.
    const std::vector<Row> rows{
        {"state 1", ServiceObject::objectWithState(1, QString("ok"), nullptr), Layer::None, 0, "ok"},
        {"state 0 call", ServiceObject::objectWithState(0, QString("news"), nullptr), Layer::None, 0, "news"},
        {"refused by the rule, data kept", refusedBatch, Layer::Thrift, 0, "batch problems"},
        {"declared exception", ServiceObject::objectWithException(platform), Layer::Thrift, 2003, ""},
        {"transport", ServiceObject::objectWithException(TTransportException("refused")), Layer::Network, 0,
         ""},
        {"malformed reply",
         ServiceObject::objectWithException(TProtocolException(TProtocolException::SIZE_LIMIT)), Layer::Reply,
         0, ""},
        {"another type", ServiceObject::objectWithState(1, qint32(3), nullptr), Layer::Reply, 0, ""},
        {"nothing", nullptr, Layer::Reply, 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QObject owner;
        int calls = 0;
        QString value;
        ServiceFailure failure;
        const ServiceCompletion completion =
            thriftResult<QString>(&owner, [&](QString v, const ServiceFailure& f) {
                ++calls;
                value = v;
                failure = f;
            });
        // The completion calls back before it returns, so the checks follow without spinning the
        // event loop.
        completion(row.object);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(failure.layer(), row.layer) << failure.description().toStdString();
        EXPECT_EQ(failure.code(), row.code);
        // A refusal and a value can come together: the refused batch reports Layer::Thrift and
        // still delivers "batch problems".
        EXPECT_EQ(value, row.value);
    }
    // A call without a result, and a completion whose owner is gone.
    int voids = 0;
    // Counts only a call without failure: an empty std::any is a valid result for ThriftVoid, and
    // a null owner does not hold the completion back.
    thriftResult<ThriftVoid>(nullptr, [&](ThriftVoid, const ServiceFailure& f) { voids += f ? 0 : 1; })(
        ServiceObject::objectWithState(1, std::any(), nullptr));
    EXPECT_EQ(voids, 1);
    auto owner = std::make_unique<QObject>();
    // Wrapped while the owner lives and invoked after it is gone. It would raise the same counter,
    // so voids staying at 1 shows it never ran.
    const ServiceCompletion orphan =
        thriftResult<QString>(owner.get(), [&](QString, const ServiceFailure&) { ++voids; });
    owner.reset();
    orphan(ServiceObject::objectWithState(1, QString("late"), nullptr));
    EXPECT_EQ(voids, 1);
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
