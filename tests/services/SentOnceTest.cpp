// A request goes once more or never when its connection closes after it went out and before any of
// its reply came (a server ending an idle kept-alive connection): a read goes once more and its
// answer reaches the caller; a change is not sent again behind the caller's back (the server may
// have carried it out), the caller is told it failed and may ask again. Each request says which it
// is where its service describes it (CommunityRequest, the hub's client accessors), and that goes
// down to the body the network layer would rewind.
#include "AccessTestConfig.h"

#include "interfaces/commerce/Cart.h"
#include "peers/BusinessPeer.h"
#include "peers/HttpTestServer.h"
#include "peers/ThriftTestServer.h"
#include "platform/Dispatcher.h"
#include "services/CommunityCall.h"
#include "services/GXHTTPQueue.h"
#include "services/GXHTTPRequest.h"
#include "services/ServiceAPIManager.h"
#include "services/ServiceAccess.h"
#include "support/ScopedApplicationContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QJsonObject>

#include <functional>
#include <optional>

namespace {
namespace CAMPUS_TEST_FILE {

using peers::HttpTestServer;
using Reply = HttpTestServer::Reply;

struct Outcome {
    int completions = 0;
    int failures = 0;
    GXHTTPError error;
};

class SentOnceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(_server.start());
        _context.emplace(accessTestConfiguration(_server.baseUrl()));
        ServiceAccess::setUp();
        ASSERT_TRUE(_thrift.start());
        _peer.install(_thrift);
        ServiceAPIManager::Config config;
        config.serviceIP = _thrift.baseUrl();
        config.zul_at = "app-token";
        config.zul_dm = "product-code";
        config.zul_st = QStringLiteral("session-token");
        _hub = std::make_unique<ServiceAPIManager>(std::move(config));
    }
    void TearDown() override {
        testing_support::spinUntil([] { return pf::Dispatcher::backgroundPending() == 0; });
        _hub.reset();
        _context.reset();
    }

    HttpTestServer _server;
    std::optional<testing_support::ScopedApplicationContext> _context;
    peers::ThriftTestServer _thrift;
    peers::BusinessPeer _peer{peers::businessDemoData(1700000000000LL, 10001)};
    std::unique_ptr<ServiceAPIManager> _hub;
};

// One request of each kind, its connection closed after the request and before any reply byte:
// how many times it reached the peer, and whether the caller got the answer. The rows marked
// "before: …" failed so before every request declared what it does (every body refused to go
// out twice, a change without fields went with no body at all).
TEST_F(SentOnceTest, AReadLostBeforeItsReplyGoesOnceMoreAndAChangeNever) {
    // Starts the request; `done(succeeded)` runs once.
    using Start = std::function<void(std::function<void(bool)> done)>;
    const auto community = [this](CommunityRequest request) -> Start {
        return [this, request](std::function<void(bool)> done) {
            CommunityCall::start(nullptr, request,
                                 [done](const WQJSON*, const ServiceFailure& failure) { done(!failure); });
        };
    };
    const auto hub = [this](std::function<void(ServiceAPIManager&, ServiceCompletion)> call) -> Start {
        return [this, call](std::function<void(bool)> done) {
            call(*_hub,
                 ServiceCompletion([done](std::shared_ptr<ServiceObject> o) { done(o && o->succeeded()); }));
        };
    };
    const QUrl action = _server.url("/action");
    CommunityRequest feedList(action, RequestEffect::Read);  // as FeedService::sevenFeedList
    feedList.field("scope", "1").field("action", "refresh").field("timestamp", "0");
    feedList.rule = EnvelopeRule::State;
    CommunityRequest ad(action, RequestEffect::Read);  // as FeedService::adInfo
    ad.method = QStringLiteral("GET");
    ad.rule = EnvelopeRule::State;
    CommunityRequest follow(action, RequestEffect::Change);  // as UserCenterService::addAttention
    follow.field("codeUser", "10002").field("isRecommend", "0");
    CommunityRequest logout(action, RequestEffect::Change);  // as AccountService's logout
    logout.method = QStringLiteral("POST");
    logout.rule = EnvelopeRule::State;
    const Start upload = [action](std::function<void(bool)> done) {  // as PostsService::uploadMedia
        CommunityRequest request(action, RequestEffect::Change);
        request.form = true;
        auto http = CommunityCall::build(request);
        http->addData(QByteArray(3000, 'p'), "photo.jpg", "image/jpeg", "file");
        http->setCompletionBlock([done](GXHTTPRequest& r) { done(!ServiceFailure::fromRequest(r)); });
        http->setFailedBlock([done](GXHTTPRequest&) { done(false); });
        http->startAsynchronous();
    };
    const auto thriftSeen = [this](const char* method) {
        return [this, method] { return int(_thrift.calls("oCartService", method).size()); };
    };
    const auto httpSeen = [this] { return _server.requestCount("/action"); };
    const struct {
        const char* name;
        Start start;
        std::function<void()> loseFirst;
        std::function<int()> seen;
        bool read;
    } rows[] = {
        {"a Thrift read, the cart (before: seen once, failed)",
         hub([](ServiceAPIManager& m, ServiceCompletion c) { m.getCart(c); }),
         [this] {
             _thrift.setFault("oCartService", "getCart", peers::ThriftTestServer::Fault::dropped(), 1);
         },
         thriftSeen("getCart"), true},
        {"a Thrift change, an add to the cart",
         hub([](ServiceAPIManager& m, ServiceCompletion c) { m.addProductToCart(3003, 1, c); }),
         [this] {
             _thrift.setFault("oCartService", "addItem", peers::ThriftTestServer::Fault::dropped(), 1);
         },
         thriftSeen("addItem"), false},
        {"a community read with form fields, the feed list (before: seen once, failed)", community(feedList),
         [this] {
             _server.replySequence("*", "/action", {Reply::dropped(), Reply::ok()});
         },
         httpSeen, true},
        {"a community read without form fields, the ad (a GET)", community(ad),
         [this] {
             _server.replySequence("*", "/action", {Reply::dropped(), Reply::ok()});
         },
         httpSeen, true},
        {"a community change with form fields, a follow", community(follow),
         [this] {
             _server.replySequence("*", "/action", {Reply::dropped(), Reply::ok()});
         },
         httpSeen, false},
        {"a community change without form fields, the logout (before: seen twice, succeeded)",
         community(logout),
         [this] {
             _server.replySequence("*", "/action", {Reply::dropped(), Reply::ok()});
         },
         httpSeen, false},
        {"a community change with a picture, an upload", upload,
         [this] {
             _server.replySequence("*", "/action", {Reply::dropped(), Reply::ok()});
         },
         httpSeen, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row on connections of its own: a loss spends the network layer's own resend
        // attempts on its connection until a reply comes whole.
        GXHTTPQueue::resetSharedForTesting();
        _server.clearRecord();
        _thrift.clearRecord();
        _thrift.clearFaults();
        row.loseFirst();
        std::vector<bool> outcomes;
        row.start([&outcomes](bool succeeded) { outcomes.push_back(succeeded); });
        ASSERT_TRUE(testing_support::spinUntil(
            [&] { return !outcomes.empty() && pf::Dispatcher::backgroundPending() == 0; }));
        testing_support::spin();
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_EQ(row.seen(), row.read ? 2 : 1);
        EXPECT_EQ(outcomes.front(), row.read);
    }
    _thrift.clearFaults();
}

// Each shape of body, its connection lost before the reply or halfway through it. A change goes
// once whatever its body; a read goes once more only when nothing of its reply came (a reply cut
// after its head is not asked again: part of an answer came). The kinds follow one another on the
// same connections, so the reads meet connections whose own resend attempts the losses before
// them spent (the network layer gives them back only when a reply comes whole).
TEST_F(SentOnceTest, ABodyGoesOutAgainOnlyForAReadWhoseReplyNeverCame) {
    using Shape = std::function<void(GXHTTPRequest&)>;
    const struct {
        const char* name;
        Shape shape;
        RequestEffect effect;
    } kinds[] = {
        {"a form (a comment, a follow, a vote, a join)",
         [](GXHTTPRequest& r) {
             r.setPostValue("10001", "codeUser");
             r.setPostValue("好", "content");
         },
         RequestEffect::Change},
        {"a multipart upload (a post with a picture, a chat picture)",
         [](GXHTTPRequest& r) {
             r.setPostValue("发布", "content");
             r.addData(QByteArray(3000, 'p'), "photo.jpg", "image/jpeg", "file");
         },
         RequestEffect::Change},
        {"a raw body", [](GXHTTPRequest& r) { r.setPostBody(R"({"share":1})", "application/json"); },
         RequestEffect::Change},
        {"a read with form fields (a list page)",
         [](GXHTTPRequest& r) {
             r.setPostValue("0", "timestamp");
             r.setPostValue("refresh", "action");
         },
         RequestEffect::Read},
        {"a read without a body", [](GXHTTPRequest&) {}, RequestEffect::Read},
    };
    const struct {
        const char* name;
        Reply first;
        bool replyBegun;
    } losses[] = {
        {"closed before the reply", Reply::dropped(), false},
        {"closed halfway through the reply",
         Reply::ok(QJsonObject{{"id", 7}, {"text", QString(200, QChar('x'))}}).cutHalfway(), true},
    };
    for (const auto& kind : kinds) {
        for (const auto& loss : losses) {
            SCOPED_TRACE(std::string(kind.name) + ", " + loss.name);
            _server.clearRecord();
            _server.replySequence("*", "/action", {loss.first, Reply::ok()});
            Outcome outcome;
            auto request = GXHTTPRequest::requestWithURL(_server.url("/action"));
            request->setNeedSessionCheck(false);
            request->setEffect(kind.effect);
            kind.shape(*request);
            request->setCompletionBlock([&](GXHTTPRequest&) { ++outcome.completions; });
            request->setFailedBlock([&](GXHTTPRequest& r) {
                ++outcome.failures;
                outcome.error = r.error();
            });
            request->startAsynchronous();
            ASSERT_TRUE(
                testing_support::spinUntil([&] { return outcome.completions + outcome.failures > 0; }));
            testing_support::spin();
            const int seen = _server.requestCount("/action");
            const bool again = kind.effect == RequestEffect::Read && !loss.replyBegun;
            EXPECT_EQ(seen, again ? 2 : 1);
            EXPECT_EQ(outcome.completions, again ? 1 : 0);
            EXPECT_EQ(outcome.failures, again ? 0 : 1);
            if (!again) {
                EXPECT_EQ(outcome.error.kind, GXHTTPError::Kind::Connection);
            }
            // Every body the server saw was whole (the multipart one read back by its parts).
            for (int i = 0; i < seen; ++i) {
                const auto received = _server.request(i);
                if (received.parts.isEmpty()) continue;
                ASSERT_NE(received.part("file"), nullptr);
                EXPECT_EQ(received.part("file")->data, QByteArray(3000, 'p'));
                EXPECT_EQ(received.part("file")->fileName, "photo.jpg");
                ASSERT_NE(received.part("content"), nullptr);
                EXPECT_EQ(received.part("content")->data, QString("发布").toUtf8());
            }
        }
    }
}

// With a login stored, a reply without an envelope is the sign of a session the service no longer
// knows: the request logs in again and goes once more. A reply cut short is no such sign.
TEST_F(SentOnceTest, ACutReplyIsNotTakenForARefusedSession) {
    storeTestCredentials("student1", "campus123");
    _server.replySequence(
        "*", "/action",
        {Reply::ok(QJsonObject{{"text", QString(200, QChar('x'))}}).cutHalfway(), Reply::ok()});
    _server.reply("*", "/sns/login", Reply::ok(QJsonObject{{"codeUser", "10001"}}));
    Outcome outcome;
    auto request = GXHTTPRequest::requestWithURL(_server.url("/action"));
    request->setPostValue("好", "content");
    request->setCompletionBlock([&](GXHTTPRequest&) { ++outcome.completions; });
    request->setFailedBlock([&](GXHTTPRequest& r) {
        ++outcome.failures;
        outcome.error = r.error();
    });
    request->startAsynchronous();
    ASSERT_TRUE(testing_support::spinUntil([&] { return outcome.completions + outcome.failures > 0; }));
    testing_support::spin();
    EXPECT_EQ(_server.requestCount("/action"), 1);
    EXPECT_EQ(_server.requestCount("/sns/login"), 0);
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.error.kind, GXHTTPError::Kind::Connection);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
