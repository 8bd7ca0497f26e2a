/*
 * Checks how a device token is registered for push: the text form of the token, the form body
 * built from it, and the request that reaches a loopback server. The registration runs
 * asynchronously and reports to a delegate, so the test spins the event loop until the delegate
 * has recorded something. The service URL is set before the first registration, once the context
 * holds the server's address.
 */
#include "AccessTestConfig.h"

#include "peers/HttpTestServer.h"
#include "services/GXHTTPQueue.h"
#include "services/GXServiceURLs.h"
#include "services/TARVELPush.h"
#include "support/ScopedApplicationContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QJsonObject>

namespace {
namespace CAMPUS_TEST_FILE {

using peers::HttpTestServer;

namespace {

class RecordingDelegate final : public TARVELPushDelegate {
public:
    QList<QByteArray> finished;
    QStringList failed;
    void tarvelPushDidFinishingWithData(const QByteArray& data) override { finished << data; }
    void tarvelPushDidFailedWithError(const QString& error) override { failed << error; }
};

// Bytes 0, 7, 14 and so on up to 31 * 7 = 217, so no value repeats or overflows a byte.
QByteArray token32() {
    QByteArray token;
    for (int i = 0; i < 32; ++i) token += char(i * 7);
    return token;
}

TEST(TARVELPushBody, TokenIsDescribedAsThePlatformWritesBinaryData) {
    const QString description = TARVELPush::tokenDescription(token32());
    // 32 bytes make 64 hex digits in eight groups of four bytes; 7 spaces and 2 brackets bring
    // that to 73.
    EXPECT_EQ(description.size(), 73);
    EXPECT_TRUE(description.startsWith("<00070e15 1c232a31 "));
    EXPECT_TRUE(description.endsWith(">"));
    // Two bytes do not fill a group, so the description has no space.
    EXPECT_EQ(TARVELPush::registrationBody(QByteArray("\x01\x02", 2), QString::fromUtf8("app码"), "k&x"),
              "token=<0102>&codeApp=app?&clientSecret=k&x");
}

TEST(TARVELPushRegistration, PostsTheTokenAndTellsTheDelegate) {
    testing_support::ManualClock clock;
    HttpTestServer server;
    ASSERT_TRUE(server.start());
    testing_support::ScopedApplicationContext context(accessTestConfiguration(server.baseUrl()));
    server.reply("POST", "/plugins/pushApi/iphone_register",
                 HttpTestServer::Reply::json(QJsonObject{{"result", "I1001"}}));
    RecordingDelegate delegate;

    TARVELPush::setServiceURL(QUrl(GXServiceURLs::pushRegsitering()));
    TARVELPush::registWithToken({}, "campus", "key", &delegate);  // empty: nothing sent
    TARVELPush::registWithToken(token32(), GXBuildManager::tarvelProductCode(),
                                GXBuildManager::tarvelPushClientKey(), &delegate);
    ASSERT_TRUE(testing_support::spinUntil([&] { return !delegate.finished.isEmpty(); }));

    // Both registrations were made by now, so a count of one also proves that the empty token sent
    // nothing.
    ASSERT_EQ(server.requestCount(), 1);
    const auto request = server.lastRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(request.header("Cache-Control"), "no-cache");
    EXPECT_EQ(request.header("Content-Length"), QByteArray::number(request.body.size()));
    EXPECT_EQ(request.body, TARVELPush::registrationBody(token32(), "campus-test", "client-key"));
    EXPECT_TRUE(delegate.finished.first().contains("I1001"));
    EXPECT_TRUE(delegate.failed.isEmpty());

    server.reply("POST", "/plugins/pushApi/iphone_register", HttpTestServer::Reply::dropped());
    TARVELPush::registWithToken(token32(), "campus", "key", &delegate);
    ASSERT_TRUE(testing_support::spinUntil([&] { return !delegate.failed.isEmpty(); }));
    // The dropped connection is reported as a failure only; the earlier success stays the single
    // one.
    EXPECT_EQ(delegate.finished.size(), 1);
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
