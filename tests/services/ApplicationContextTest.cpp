// The application context: the named accessors reach the current context, a context shares
// nothing with the one before it, the one before comes back intact, and ending a context ends its
// running work without a late call.
#include "peers/HttpTestServer.h"
#include "platform/DataFolder.h"
#include "services/ApplicationContext.h"
#include "services/ChatStoreAccess.h"
#include "services/DatabaseManager.h"
#include "services/GXBuildManager.h"
#include "services/GXFileManager.h"
#include "services/GXHTTPQueue.h"
#include "services/GXHTTPRequest.h"
#include "services/GXServiceURLs.h"
#include "services/GXSessionState.h"
#include "services/ReloginHooks.h"
#include "services/ServiceAPIManager.h"
#include "services/ServiceAccess.h"
#include "services/ServiceHubHooks.h"
#include "services/TARVELPush.h"
#include "support/ScopedApplicationContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QNetworkCookie>
#include <QNetworkCookieJar>

namespace {
namespace CAMPUS_TEST_FILE {

using peers::HttpTestServer;
using testing_support::ScopedApplicationContext;

namespace {

const QUrl kCommunityURL("http://127.0.0.1:9/sns/login");

class NoChatStore final : public ChatStoreAccess {
public:
    std::optional<QList<std::shared_ptr<ChatPartnerRecord>>> fetchChatters(const QString&) override {
        return std::nullopt;
    }
    std::shared_ptr<ChatPartnerRecord> insertChatter() override { return nullptr; }
    bool save() override { return true; }
    int countUnreadCircleMessages(const QString&) override { return 7; }
};

// A part a layer above keeps in the context.
struct LayerPart {
    int value = 0;
};

// A part that, as it ends, still uses the context's own objects.
struct EndingPart {
    bool* reachedQueue = nullptr;
    ~EndingPart() {
        if (reachedQueue)
            *reachedQueue =
                GXHTTPQueue::shared().runningCount() == 0 && !GXBuildManager::mainHost().isEmpty();
    }
};

// What a signed-in user leaves in a context: a session cookie, the session values, a cached file,
// a changed setting and the hooks and chat store the shell lends.
struct Leftovers {
    ServiceHubHooks hubHooks;
    ReloginHooks reloginHooks;
    NoChatStore chatStore;
};

void signIn(Leftovers& lent) {
    GXHTTPQueue::shared().cookieStore().setCookiesFromUrl({QNetworkCookie("idSession", "s-1")},
                                                          kCommunityURL);
    GXSessionState::setUserCode("u-1");
    GXSessionState::setSessionId("s-1");
    GXSessionState::setToken("t-1");
    QFile cached(GXFileManager::pathForFileCache() + "/cached");
    ASSERT_TRUE(cached.open(QIODevice::WriteOnly));
    cached.write("x");
    cached.close();
    GXHTTPRequest::setDefaultTimeOutSeconds(3);
    ServiceAPIManager::setHooks(&lent.hubHooks);
    ServiceAccess::setReloginHooks(&lent.reloginHooks);
    DatabaseManager::setChatStore(&lent.chatStore);
    ApplicationContext::current().part<LayerPart>().value = 5;
}

TEST(ApplicationContext, NamedAccessorsReachTheCurrentContext) {
    ScopedApplicationContext scoped;
    ApplicationContext& context = scoped.context();
    EXPECT_EQ(ApplicationContext::installed(), &context);
    EXPECT_EQ(&ApplicationContext::current(), &context);
    EXPECT_EQ(&GXBuildManager::sharedManager(), &context.configuration());
    EXPECT_EQ(&GXHTTPQueue::shared(), &context.httpQueue());
    EXPECT_EQ(&GXHTTPQueue::shared().cookieStore(), &context.cookieStore());
    EXPECT_EQ(&GXServiceURLs::sharedServiceURL(), &context.serviceURLs());
    EXPECT_EQ(&ServiceAPIManager::shareManager(), &context.shareHub());
    EXPECT_EQ(&ServiceAPIManager::zulManager(), &context.zulHub());
    EXPECT_EQ(&DatabaseManager::sharedDataManagerInstance(), &context.database());
    EXPECT_EQ(&TARVELPush::sharedPush(), &context.push());
    EXPECT_TRUE(GXFileManager::documentPath().startsWith(scoped.dataFolder() + "/"));

    // The hubs are made from the context's configuration and read the token of its session.
    EXPECT_EQ(ServiceAPIManager::shareManager().serviceIP(), "http://127.0.0.1:9");
    EXPECT_EQ(ServiceAPIManager::zulManager().fileServerIP(), "http://127.0.0.1:9");
    GXSessionState::setToken("t-2");
    EXPECT_EQ(ServiceAPIManager::shareManager().zul_st(), std::optional<QString>("t-2"));
}

TEST(ApplicationContext, TwoContextsOneAfterTheOtherShareNothing) {
    Leftovers lent;
    QString firstCacheFolder;
    {
        ScopedApplicationContext first;
        signIn(lent);
        firstCacheFolder = GXFileManager::pathForFileCache();
        ASSERT_EQ(GXHTTPQueue::shared().cookieStore().cookiesForUrl(kCommunityURL).size(), 1);
        ASSERT_EQ(ServiceAPIManager::shareManager().zul_st(), std::optional<QString>("t-1"));
    }

    ScopedApplicationContext second(ScopedApplicationContext::testConfiguration("http://127.0.0.1:19"));
    // Cookies and the session state.
    EXPECT_TRUE(GXHTTPQueue::shared().cookieStore().cookiesForUrl(kCommunityURL).isEmpty());
    EXPECT_TRUE(GXSessionState::userCode().isEmpty());
    EXPECT_EQ(GXSessionState::sessionId(), std::nullopt);
    EXPECT_EQ(GXSessionState::token(), std::nullopt);
    // The hubs: made anew from this configuration, without the first session's token.
    EXPECT_EQ(ServiceAPIManager::shareManager().serviceIP(), "http://127.0.0.1:19");
    EXPECT_EQ(ServiceAPIManager::shareManager().zul_st(), std::nullopt);
    EXPECT_EQ(ServiceAPIManager::zulManager().serviceIP(), "http://127.0.0.1:19");
    // The file cache folder.
    EXPECT_NE(GXFileManager::pathForFileCache(), firstCacheFolder);
    EXPECT_FALSE(QFile::exists(GXFileManager::pathForFileCache() + "/cached"));
    // Settings and what the shell lent.
    EXPECT_EQ(GXHTTPRequest::defaultTimeOutSeconds(), GXHTTPRequest::kDefaultTimeOutSeconds);
    EXPECT_NE(&ServiceAPIManager::hooks(), &lent.hubHooks);
    EXPECT_NE(&ServiceAccess::reloginHooks(), &lent.reloginHooks);
    EXPECT_EQ(second->chatStore(), nullptr);
    EXPECT_EQ(DatabaseManager::getCircleMsgUnread("c"), 0);
    EXPECT_EQ(second->part<LayerPart>().value, 0);
}

TEST(ApplicationContext, TheContextBeforeComesBackIntactWhenANestedOneEnds) {
    Leftovers lent;
    ScopedApplicationContext outer;
    signIn(lent);
    GXHTTPQueue* outerQueue = &GXHTTPQueue::shared();
    {
        ScopedApplicationContext inner(ScopedApplicationContext::testConfiguration("http://127.0.0.1:19"));
        EXPECT_EQ(GXSessionState::token(), std::nullopt);
        GXSessionState::setToken("inner");
        EXPECT_NE(&GXHTTPQueue::shared(), outerQueue);
    }
    EXPECT_EQ(&ApplicationContext::current(), &outer.context());
    EXPECT_EQ(&GXHTTPQueue::shared(), outerQueue);
    EXPECT_EQ(GXHTTPQueue::shared().cookieStore().cookiesForUrl(kCommunityURL).size(), 1);
    EXPECT_EQ(GXSessionState::userCode(), "u-1");
    EXPECT_EQ(GXSessionState::sessionId(), std::optional<QString>("s-1"));
    EXPECT_EQ(GXSessionState::token(), std::optional<QString>("t-1"));
    EXPECT_EQ(ServiceAPIManager::shareManager().serviceIP(), "http://127.0.0.1:9");
    EXPECT_TRUE(QFile::exists(GXFileManager::pathForFileCache() + "/cached"));
    EXPECT_EQ(&ServiceAPIManager::hooks(), &lent.hubHooks);
    EXPECT_EQ(DatabaseManager::getCircleMsgUnread("c"), 7);
    EXPECT_EQ(outer->part<LayerPart>().value, 5);
}

TEST(ApplicationContext, ContextsEndedOutOfOrderLeaveTheLaterOneInPlace) {
    ApplicationContext* before = ApplicationContext::installed();
    const QString beforeFolder = pf::DataFolder::path();
    auto first = std::make_unique<ScopedApplicationContext>();
    auto second = std::make_unique<ScopedApplicationContext>();
    GXSessionState::setToken("second");
    first.reset();
    EXPECT_EQ(&ApplicationContext::current(), &second->context());
    EXPECT_EQ(pf::DataFolder::path(), second->dataFolder());
    EXPECT_EQ(GXSessionState::token(), std::optional<QString>("second"));
    second.reset();
    EXPECT_EQ(ApplicationContext::installed(), before);
    EXPECT_EQ(pf::DataFolder::path(), beforeFolder);
}

TEST(ApplicationContext, PartsOfTheLayersAboveEndBeforeTheContextsOwnObjects) {
    bool reachedQueue = false;
    {
        ScopedApplicationContext scoped;
        scoped->part<EndingPart>().reachedQueue = &reachedQueue;
    }
    EXPECT_TRUE(reachedQueue);
}

TEST(ApplicationContext, EndingAContextEndsItsRunningWorkWithoutALateCall) {
    HttpTestServer server;
    ASSERT_TRUE(server.start());
    server.setDefaultReply(HttpTestServer::Reply::ok().delay(1000));
    struct Recorder final : TARVELPushDelegate {
        int calls = 0;
        void tarvelPushDidFinishingWithData(const QByteArray&) override { ++calls; }
        void tarvelPushDidFailedWithError(const QString&) override { ++calls; }
    } pushDelegate;
    int requestCalls = 0;
    {
        ScopedApplicationContext scoped(ScopedApplicationContext::testConfiguration(server.baseUrl()));
        auto request = GXHTTPRequest::requestWithURL(server.url("/sid/feedService/vid/listSeven"));
        request->setCompletionBlock([&](GXHTTPRequest&) { ++requestCalls; });
        request->setFailedBlock([&](GXHTTPRequest&) { ++requestCalls; });
        request->startAsynchronous();
        TARVELPush::setServiceURL(server.url("/plugins/pushApi/iphone_register"));
        TARVELPush::registWithToken("token", "campus-test", "client-key", &pushDelegate);
        ASSERT_TRUE(testing_support::spinUntil([&] { return server.requestCount() == 2; }));
    }
    // Both connections are dropped on the wire and nobody is called.
    EXPECT_TRUE(testing_support::spinUntil([&] { return server.droppedRequests().size() == 2; }));
    testing_support::spin();
    EXPECT_EQ(requestCalls, 0);
    EXPECT_EQ(pushDelegate.calls, 0);
}

// One user at a time: a login keeps the running generation for its own user and ends it for another
// one; a logout ends it. An ended generation stops its calls once, takes no new ones, and its running
// requests are dropped on the wire without a call.
TEST(ApplicationContext, ALoginAsAnotherUserOrALogoutEndsTheRunningSessionGeneration) {
    HttpTestServer server;
    ASSERT_TRUE(server.start());
    server.setDefaultReply(HttpTestServer::Reply::ok().delay(1000));
    ScopedApplicationContext scoped(ScopedApplicationContext::testConfiguration(server.baseUrl()));
    ApplicationContext& context = ApplicationContext::current();
    SessionGeneration& generations = context.session();
    int calls = 0;
    const auto send = [&](const QString& path) {
        auto request = GXHTTPRequest::requestWithURL(server.url(path));
        request->setCompletionBlock([&](GXHTTPRequest&) { ++calls; });
        request->setFailedBlock([&](GXHTTPRequest&) { ++calls; });
        request->startAsynchronous();
    };

    const std::shared_ptr<SessionTicket> first = generations.ticket();
    EXPECT_FALSE(generations.hasUser());
    // The first login adopts the running generation; the same user logging in again keeps it.
    context.beginSession("10001");
    context.beginSession("10001");
    EXPECT_EQ(generations.ticket(), first);
    EXPECT_EQ(generations.userCode(), "10001");
    int stops = 0;
    first->onEnd([&stops] { ++stops; });
    first->forget(first->onEnd([&stops] { stops += 100; }));
    send("/first");
    ASSERT_TRUE(testing_support::spinUntil([&] { return server.requestCount() == 1; }));

    // Another user: the first user's generation ends before the new one runs.
    context.beginSession("10002");
    EXPECT_TRUE(first->isEnded());
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(first->onEnd([&stops] { ++stops; }), 0u);
    const std::shared_ptr<SessionTicket> second = generations.ticket();
    EXPECT_NE(second, first);
    EXPECT_GT(second->number(), first->number());
    EXPECT_EQ(generations.userCode(), "10002");
    EXPECT_TRUE(testing_support::spinUntil([&] { return server.droppedRequests() == QList<int>{0}; }));

    // A logout ends it too and leaves a generation without a user, which the next login adopts.
    send("/second");
    ASSERT_TRUE(testing_support::spinUntil([&] { return server.requestCount() == 2; }));
    context.endSession();
    EXPECT_TRUE(second->isEnded());
    EXPECT_FALSE(generations.hasUser());
    const std::shared_ptr<SessionTicket> third = generations.ticket();
    EXPECT_FALSE(third->isEnded());
    context.beginSession("10001");
    EXPECT_EQ(generations.ticket(), third);
    EXPECT_TRUE(testing_support::spinUntil([&] { return server.droppedRequests() == (QList<int>{0, 1}); }));
    testing_support::spin();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(stops, 1);
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
