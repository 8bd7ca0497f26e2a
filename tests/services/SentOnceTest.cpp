// A request with a body goes out once: when its connection is lost after it went out, the network
// layer does not send it again behind the caller's back (the server may have carried it out); the
// caller is told the request failed and may ask again. A request without a body (a read) may still
// be sent again by the network layer.
#include "AccessTestConfig.h"

#include "peers/HttpTestServer.h"
#include "services/GXHTTPRequest.h"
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
    }
    void TearDown() override { _context.reset(); }

    HttpTestServer _server;
    std::optional<testing_support::ScopedApplicationContext> _context;
};

TEST_F(SentOnceTest, ARequestWithABodyIsNotSentAgainWhenItsConnectionIsLost) {
    using Shape = std::function<void(GXHTTPRequest&)>;
    const struct {
        const char* name;
        Shape shape;
        bool hasBody;
    } kinds[] = {
        {"a form (a comment, a follow, a vote, a join)",
         [](GXHTTPRequest& r) {
             r.setPostValue("10001", "codeUser");
             r.setPostValue("好", "content");
         },
         true},
        {"a multipart upload (a post with a picture, a chat picture)",
         [](GXHTTPRequest& r) {
             r.setPostValue("发布", "content");
             r.addData(QByteArray(3000, 'p'), "photo.jpg", "image/jpeg", "file");
         },
         true},
        {"a raw body", [](GXHTTPRequest& r) { r.setPostBody(R"({"share":1})", "application/json"); }, true},
        {"a read without a body", [](GXHTTPRequest&) {}, false},
    };
    const struct {
        const char* name;
        Reply first;
    } losses[] = {
        {"closed before the reply", Reply::dropped()},
        {"closed halfway through the reply",
         Reply::ok(QJsonObject{{"id", 7}, {"text", QString(200, QChar('x'))}}).cutHalfway()},
    };
    for (const auto& kind : kinds) {
        for (const auto& loss : losses) {
            SCOPED_TRACE(std::string(kind.name) + ", " + loss.name);
            _server.clearRecord();
            _server.replySequence("*", "/action", {loss.first, Reply::ok()});
            Outcome outcome;
            auto request = GXHTTPRequest::requestWithURL(_server.url("/action"));
            request->setNeedSessionCheck(false);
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
            if (kind.hasBody) {
                EXPECT_EQ(seen, 1);
                EXPECT_EQ(outcome.failures, 1);
                EXPECT_EQ(outcome.completions, 0);
                EXPECT_EQ(outcome.error.kind, GXHTTPError::Kind::Connection);
                // The body the server saw was whole (the multipart one read back by its parts).
                ASSERT_GE(seen, 1);
                const auto received = _server.request(0);
                if (!received.parts.isEmpty()) {
                    ASSERT_NE(received.part("file"), nullptr);
                    EXPECT_EQ(received.part("file")->data, QByteArray(3000, 'p'));
                    EXPECT_EQ(received.part("file")->fileName, "photo.jpg");
                    ASSERT_NE(received.part("content"), nullptr);
                    EXPECT_EQ(received.part("content")->data, QString("发布").toUtf8());
                }
            } else {
                RecordProperty(std::string("reads seen ") + loss.name, seen);
                EXPECT_LE(seen, 2);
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
