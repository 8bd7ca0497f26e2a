// The automatic login against the local servers, the login screen, and the current user.
#include "ShellTestSupport.h"

#include "account/GXLogoutSequence.h"
#include "app/GXTabBar.h"
#include "app/GXTabBarController.h"
#include "circles/GXCircleRoot2Controller.h"
#include "kit/GXAppContext.h"
#include "platform/Render.h"
#include "platform/WindowCapture.h"
#include "services/GXCrypto.h"
#include "services/GXHTTPRequest.h"
#include "services/GXServiceURLs.h"
#include "services/GXSessionRelogin.h"
#include "services/GXSessionState.h"
#include "services/LoginBackoff.h"
#include "session/GXUserCenterModel.h"
#include "support/ScreenToasts.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <atomic>
#include <cstdio>

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

namespace {
namespace CAMPUS_TEST_FILE {

using Reply = peers::HttpTestServer::Reply;
using peers::ThriftTestServer;

const QString kLogin = "/sns/login";

// Every identity call answers with a session token as its result (an empty one opens no session).
QByteArray sessionReply(const QByteArray& message, const std::string& token = "session-token-9") {
    using namespace apache::thrift;
    ThriftTestServer::Call call;
    ThriftTestServer::readMessageHeader(message, call);
    auto buffer = std::make_shared<transport::TMemoryBuffer>();
    protocol::TBinaryProtocol out(buffer);
    out.writeMessageBegin(call.method, protocol::T_REPLY, call.seqid);
    out.writeStructBegin("result");
    out.writeFieldBegin("success", protocol::T_STRING, 0);
    out.writeString(token);
    out.writeFieldEnd();
    out.writeFieldStop();
    out.writeStructEnd();
    out.writeMessageEnd();
    return QByteArray::fromStdString(buffer->getBufferAsString());
}

class AppDelegateLoginTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        thrift.setHandler("oIdentityService",
                          [](const QByteArray& message, const peers::HttpTestServer::Request&) {
                              return sessionReply(message);
                          });
        server.reply("GET", "/sid/gradeService/vid/getRecordInfo",
                     Reply::ok(QJsonObject{{"grade", 1}, {"seconds", 60}}));
    }
    void storeAccount() {
        defaults().setObject("student1", "loingName");
        defaults().setObject(GXCrypto::aesEncrypt("campus123", kAesKey), "password");
    }
    // A splash picture cached from an earlier launch, shown over the main screen.
    void cacheSplashPicture() {
        const QString address = server.baseUrl() + "/splash/one.png";
        defaults().setObject(address, "flashimageurl");
        QDir().mkpath(GXFileManager::documentPath());
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(GXFileManager::documentPath() + "/" +
                                 GXFileManager::fileNameFromURL(QUrl(address))));
    }
    bool splashShown() const { return delegate->window()->viewWithTag(AppDelegate::kFlashImageTag); }
    // The automatic logins the service received (the HTTP layer's re-login sends GETs).
    int autoLogins() const {
        int count = 0;
        for (const auto& request : server.requests(kLogin)) count += request.method == "POST";
        return count;
    }
    int thriftLogins() const { return int(thrift.calls("oIdentityService", "login").size()); }
    // Lets the peers answer what the application started, and what their answers start.
    static void settleNetwork() {
        const auto idle = [] {
            GXHTTPQueue& queue = GXHTTPQueue::shared();
            return queue.runningCount() == 0 && queue.waitingCount() == 0 &&
                   pf::Dispatcher::backgroundPending() == 0;
        };
        for (int round = 0; round < 3; ++round) {
            testing_support::spinUntil(idle, 3000);
            testing_support::spin();
            if (idle()) return;
        }
    }
    static Reply loginAccepted() {
        return Reply::ok(QJsonObject{{"codeUser", "10001"}, {"key", "chat-10001"}})
            .setCookie("idSession", "sid-10001");
    }
};

TEST_F(AppDelegateLoginTest, SuccessStoresTheUserAndOpensTheChatAndThriftSessions) {
    storeAccount();
    server.reply("POST", kLogin,
                 Reply::ok(QJsonObject{{"codeUser", "10001"}, {"key", "chat-10001"}})
                     .setCookie("idSession", "sid-10001"));
    launchToTabs();
    EXPECT_FALSE(delegate->isInLogProcess());
    ASSERT_TRUE(waitForRequests(kLogin));
    ASSERT_TRUE(testing_support::spinUntil(
        [] { return defaults().stringForKey("zuzOraSessionToken") == "session-token-9"; }));
    const auto request = server.requests(kLogin).front();
    EXPECT_EQ(request.formField("name"), "student1");
    EXPECT_EQ(request.formField("password"), "campus123");
    EXPECT_EQ(request.formField("token"), "");
    EXPECT_EQ(request.formField("imei").size(), 36);
    EXPECT_EQ(defaults().stringForKey("username"), "10001");
    EXPECT_EQ(defaults().stringForKey("chatkey"), "chat-10001");
    EXPECT_EQ(defaults().stringForKey("zuzOraIdSession"), "sid-10001");
    EXPECT_EQ(ServiceAPIManager::shareManager().zul_st(), std::optional<QString>("session-token-9"));
    EXPECT_EQ(GradeService::shareInstance().zul_st(), std::optional<QString>("session-token-9"));
    EXPECT_TRUE(delegate->isRefreshTable());
    EXPECT_EQ(chat->calls(), (QStringList{"teardownStream", "setupStream", "connect"}));
    EXPECT_FALSE(thrift.calls("oIdentityService", "login").isEmpty());
    EXPECT_EQ(defaults().objectForKey("audioSeconds").toInt(), 60);
    // Every login takes the circle tab back to its first page.
    GXCircleRoot2Controller* circles = delegate->circleRootController();
    ASSERT_TRUE(circles);
    circles->moveToIndex(2);
    delegate->setRefreshTable(true);
    EXPECT_EQ(circles->selectedPage(), 0);
}

TEST_F(AppDelegateLoginTest, AfterALoginAndALogoutEveryReaderSeesTheOneSessionState) {
    storeAccount();
    server.reply("POST", kLogin,
                 Reply::ok(QJsonObject{{"codeUser", "10001"}, {"key", "chat-10001"}})
                     .setCookie("idSession", "sid-10001"));
    server.reply("GET", "/probe", Reply::ok());
    launchToTabs();
    ASSERT_TRUE(waitForRequests(kLogin));
    ASSERT_TRUE(testing_support::spinUntil([] { return GXSessionState::token().has_value(); }));
    defaults().setObject("platform-1", "tokenfromplatform");

    // Every reader against the session state: both hubs and the grade manager by what they send
    // now, the HTTP cookies by what a community request carries on the wire.
    const auto expectReadersAgree = [this] {
        EXPECT_EQ(ServiceAPIManager::shareManager().zul_st(), GXSessionState::token());
        EXPECT_EQ(ServiceAPIManager::zulManager().zul_st(), GXSessionState::platformToken());
        EXPECT_EQ(GradeService::shareInstance().zul_st(), GXSessionState::token());
        const int before = server.requestCount("/probe");
        auto probe = GXHTTPRequest::requestWithURL(server.url("/probe"));
        probe->setNeedSessionCheck(false);
        probe->startAsynchronous();
        ASSERT_TRUE(waitForRequests("/probe", before + 1));
        EXPECT_EQ(QString::fromUtf8(server.requests("/probe").last().cookie("idSession")),
                  GXSessionState::sessionId().value_or(QString()));
    };

    {
        SCOPED_TRACE("after the login");
        EXPECT_EQ(GXSessionState::userCode(), "10001");
        EXPECT_EQ(GXSessionState::sessionId(), std::optional<QString>("sid-10001"));
        EXPECT_EQ(GXSessionState::token(), std::optional<QString>("session-token-9"));
        EXPECT_EQ(GXSessionState::platformToken(), std::optional<QString>("platform-1"));
        expectReadersAgree();
    }

    bool loggedOut = false;
    ServiceAPIManager::shareManager().logout(
        {delegate, [&loggedOut](std::shared_ptr<ServiceObject>) { loggedOut = true; }});
    ASSERT_TRUE(testing_support::spinUntil([&] { return loggedOut; }));
    ASSERT_TRUE(testing_support::spinUntil([] { return pf::Dispatcher::backgroundPending() == 0; }));
    {
        SCOPED_TRACE("after the logout");
        // The community session ends; the Thrift token stays until the next login replaces it.
        EXPECT_EQ(GXSessionState::sessionId(), std::nullopt);
        EXPECT_EQ(GXSessionState::token(), std::optional<QString>("session-token-9"));
        expectReadersAgree();
        const auto identityCalls = thrift.calls("oIdentityService");
        ASSERT_FALSE(identityCalls.isEmpty());
        EXPECT_EQ(identityCalls.last().header("ZUL-ST"), "session-token-9");
    }
}

TEST_F(AppDelegateLoginTest, ALogoutLeavesNoSessionOfTheOldUser) {
    storeAccount();
    server.reply("POST", kLogin,
                 Reply::ok(QJsonObject{{"codeUser", "10001"}, {"key", "chat-10001"}})
                     .setCookie("idSession", "sid-10001"));
    launchToTabs();
    ASSERT_TRUE(waitForRequests(kLogin));
    ASSERT_TRUE(testing_support::spinUntil([] { return GXSessionState::token().has_value(); }));
    settle();
    pf::ViewController* oldHome = delegate->tabBarCtrl()->viewControllers().value(0);

    GXLogoutSequence::run(nullptr);
    flush();
    EXPECT_EQ(delegate->modelUser(), nullptr);
    // The chooser comes once the logout is on the disk.
    EXPECT_TRUE(testing_support::spinUntil([&] { return delegate->isInLogProcess(); }));
    EXPECT_NE(delegate->tabBarCtrl()->viewControllers().value(0), oldHome);
    EXPECT_FALSE(delegate->shouldReconnect());
    EXPECT_FALSE(GXSessionState::sessionId());
    EXPECT_FALSE(GXSessionState::token());
    EXPECT_TRUE(defaults().stringForKey("password").isEmpty());
    EXPECT_EQ(defaults().stringForKey("username"), "10001");

    // The next Thrift call goes without the old user's "ZUL-ST".
    bool answered = false;
    ServiceAPIManager::shareManager().logout(
        {delegate, [&answered](std::shared_ptr<ServiceObject>) { answered = true; }});
    ASSERT_TRUE(testing_support::spinUntil([&] { return answered; }));
    const auto identityCalls = thrift.calls("oIdentityService");
    ASSERT_FALSE(identityCalls.isEmpty());
    EXPECT_TRUE(identityCalls.last().header("ZUL-ST").isEmpty());
}

TEST_F(AppDelegateLoginTest, AfterTheLoginTheMainScreenIsPaintedWithItsTabBar) {
    storeAccount();
    server.reply("POST", kLogin,
                 Reply::ok(QJsonObject{{"codeUser", "10001"}, {"key", "chat-10001"}})
                     .setCookie("idSession", "sid-10001"));
    launchToTabs();
    ASSERT_TRUE(waitForRequests(kLogin));
    settle();
    clock.advance(AppDelegate::kSplashFadeAfterLoginMs + 500);
    flush();
    EXPECT_FALSE(delegate->isInLogProcess());
    ASSERT_TRUE(delegate->tabbar());
    EXPECT_FALSE(delegate->tabbar()->isHidden());

    const QImage shot = pf::WindowCapture::capture(delegate->window());
    ASSERT_EQ(shot.size(), QSize(640, 1136));
    EXPECT_FALSE(pf::Render::isBlank(shot));
    // The bar's 50 points at the bottom carry the four tab titles.
    EXPECT_FALSE(pf::Render::isBlank(shot.copy(0, 1136 - 100, 640, 100)));
    const QString path = qEnvironmentVariable("CAMPUS_TEST_SHOTS");
    if (!path.isEmpty()) shot.save(path + "/main-screen.png");
}

TEST_F(AppDelegateLoginTest, AReplyWithoutAChatKeyLeavesNoStaleKey) {
    storeAccount();
    defaults().setObject("old-key", "chatkey");
    server.reply("POST", kLogin, Reply::ok(QJsonObject{{"codeUser", "10001"}}));
    launchToTabs();
    ASSERT_TRUE(waitForRequests(kLogin));
    ASSERT_TRUE(testing_support::spinUntil([] { return defaults().stringForKey("username") == "10001"; }));
    EXPECT_FALSE(defaults().objectForKey("chatkey").isValid());
}

TEST_F(AppDelegateLoginTest, RefusalPresentsTheLoginScreenAndKeepsTheAccount) {
    storeAccount();
    server.reply("*", kLogin, Reply::envelope(0, 0, "用户名或密码错误"));
    launchToTabs();
    ASSERT_TRUE(testing_support::spinUntil([&] { return delegate->isInLogProcess(); }));
    EXPECT_EQ(delegate->tabBarCtrl()->presentedViewController()->modalTransitionStyle(),
              pf::ViewController::ModalTransitionStyle::CrossDissolve);
    EXPECT_EQ(defaults().stringForKey("loingName"), "student1");
    EXPECT_FALSE(defaults().objectForKey("username").isValid());
    EXPECT_TRUE(chat->calls().isEmpty());
}

TEST_F(AppDelegateLoginTest, WithoutAReplyTheSplashFadesAfterEightTenthsOfASecondAndNothingElse) {
    storeAccount();
    cacheSplashPicture();
    // The peer holds the login until the test has counted the calls already waiting, so that a
    // quick failure cannot schedule the fade before the count.
    std::atomic<bool> answer{false};
    server.handle("*", kLogin, [&](const peers::HttpTestServer::Request&) {
        QElapsedTimer held;
        held.start();
        while (!answer && held.elapsed() < 10000) QThread::msleep(1);
        return Reply::dropped();
    });
    launchToTabs();
    ASSERT_TRUE(splashShown());
    const int pending = pf::Clock::shared().pendingCount(delegate);
    answer = true;
    ASSERT_TRUE(waitForRequests(kLogin));
    // The failure arrives and schedules the fade.
    ASSERT_TRUE(
        testing_support::spinUntil([&] { return pf::Clock::shared().pendingCount(delegate) > pending; }));
    clock.advance(799);
    EXPECT_TRUE(splashShown());
    clock.advance(1 + 300);
    flush();
    EXPECT_FALSE(splashShown());
    EXPECT_FALSE(delegate->isInLogProcess());
    EXPECT_FALSE(delegate->isRefreshTable());
}

TEST_F(AppDelegateLoginTest, NothingStoredPresentsTheLoginScreenAtOnceAndFadesAfterTwoSeconds) {
    cacheSplashPicture();
    launchToTabs();
    EXPECT_TRUE(delegate->isInLogProcess());
    EXPECT_EQ(server.requestCount(kLogin), 0);
    clock.advance(1999);
    EXPECT_TRUE(splashShown());
    clock.advance(1 + 300);
    flush();
    EXPECT_FALSE(splashShown());
    delegate->showLoginViewController(true);  // one login screen at a time
    EXPECT_TRUE(delegate->isInLogProcess());
}

TEST_F(AppDelegateLoginTest, AnExpiredScoreSessionLogsInAgainAndThenRepeatsTheCall) {
    storeAccount();
    server.reply("POST", kLogin,
                 Reply::ok(QJsonObject{{"codeUser", "10001"}, {"key", "k"}}).setCookie("idSession", "s"));
    launch();
    int repeated = 0;
    GradeService::shareInstance().delegate()->gradeRequestEncountError(1, [&] { ++repeated; });
    ASSERT_TRUE(testing_support::spinUntil([&] { return repeated == 1; }));
}

// The grade screens' repeat waits through the automatic login's retries: a login without an
// answer keeps it, the retry that opens the session runs it once; a logout meanwhile drops it.
class ScoreRepeatAcrossRetriesTest : public AppDelegateLoginTest,
                                     public ::testing::WithParamInterface<bool> {};

TEST_P(ScoreRepeatAcrossRetriesTest, RunsOnceWhenARetryLogsInAndNeverAfterALogout) {
    const bool logoutMeanwhile = GetParam();
    storeAccount();
    server.setDefaultReply(Reply::envelope(0, 1));
    server.reply("*", kLogin, Reply::withStatus(502, "<html>Bad Gateway</html>"));
    launchToTabs();
    ASSERT_TRUE(testing_support::spinUntil([&] { return autoLogins() == 1; }));
    settleNetwork();
    int repeated = 0;
    GradeService::shareInstance().delegate()->gradeRequestEncountError(202, [&] { ++repeated; });
    ASSERT_TRUE(testing_support::spinUntil([&] { return autoLogins() == 2; }));
    ASSERT_TRUE(testing_support::spinUntil([&] { return delegate->autoLoginRetryRemainingMs() > 0; }));
    settleNetwork();
    EXPECT_EQ(repeated, 0);
    if (logoutMeanwhile) {
        defaults().removeObjectForKey("loingName");
        defaults().removeObjectForKey("password");
        delegate->endUserSession();
    }
    server.reply("*", kLogin, loginAccepted());
    // The retry's moment (a logout took it away), then the replies of what it sent.
    clock.advance(logoutMeanwhile ? LoginBackoff::kFirstPauseMs * 2 : delegate->autoLoginRetryRemainingMs());
    settleNetwork();
    if (!logoutMeanwhile) {
        ASSERT_TRUE(testing_support::spinUntil([&] { return repeated == 1; }));
    }
    clock.advance(LoginBackoff::kFirstPauseMs * 4);
    settleNetwork();
    EXPECT_EQ(autoLogins(), logoutMeanwhile ? 2 : 3);
    EXPECT_EQ(repeated, logoutMeanwhile ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Session, ScoreRepeatAcrossRetriesTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "LoggedOut" : "LoggedInByARetry"; });

TEST(AppDelegateCurrentUserTest, ParseCurrentUser) {
    GXBuildManager::setSharedManager(std::make_unique<GXBuildManager>(
        QVariantMap{{"mainservicehost", "http://main.test"}}, GXBuildManager::Options{}));
    AppDelegate delegate;
    QStringList posted;
    pf::NotificationCenter::defaultCenter().addObserver(&posted, "userDetailsAcquireSuccessful",
                                                        [&](const pf::Notification& n) { posted << n.name; });
    pf::NotificationCenter::defaultCenter().addObserver(&posted, "userDetailsAcquireFailed",
                                                        [&](const pf::Notification& n) { posted << n.name; });
    const auto reply = [](int state, const QJsonValue& data) {
        return QJsonDocument(
                   QJsonObject{{"json", QJsonObject{{"state", state}, {"status", 1}, {"data", data}}}})
            .toJson();
    };
    QJsonArray photos;
    for (int i = 0; i < 6; ++i) photos.append(QJsonObject{{"codePhoto", QString::number(i)}});
    const QJsonObject full{
        {"nameUser", "小明"},
        {"attentionCount", "7"},
        {"codeSex", 2},
        {"flagFinish", 2},
        {"fanCount", 30},
        {"gradeIntro", "/level.html"},
        {"nameDepartment", "计算机"},
        {"point", 120},
        {"photoList", photos},
        {"medalList", QJsonArray{QJsonObject{{"url", "m1"}}, QJsonObject{{"name", "no url"}}}},
        {"visitorList",
         QJsonArray{QJsonObject{{"visitorCode", "v1"}, {"codeSex", "2"}}, QJsonObject{{"visitorCode", 5}}}},
    };
    struct Case {
        const char* name;
        QByteArray body;
        QStringList notifications;
        bool modelReplaced;
    };
    const Case cases[] = {
        {"no envelope", "<html>", {"userDetailsAcquireFailed"}, false},
        {"refused", reply(0, full), {"userDetailsAcquireFailed"}, false},
        {"no data", reply(1, QJsonValue::Null), {}, false},
        {"full", reply(1, full), {"userDetailsAcquireSuccessful"}, true},
        {"empty data", reply(1, QJsonObject{}), {"userDetailsAcquireSuccessful"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        posted.clear();
        const GXUserCenterModel* before = delegate.modelUser();
        delegate.parseCurrentUser(c.body);
        EXPECT_EQ(posted, c.notifications);
        EXPECT_EQ(delegate.modelUser() != before, c.modelReplaced);
        if (QLatin1String(c.name) != QLatin1String("full")) continue;
        const GXUserCenterModel* user = delegate.modelUser();
        ASSERT_TRUE(user);
        EXPECT_EQ(user->mdlNameUser, "小明");
        EXPECT_EQ(user->mdlConstellation, "");
        EXPECT_EQ(user->numberAttentions, 7);
        EXPECT_EQ(user->gender, 2);
        EXPECT_FALSE(user->mdlFinish);
        EXPECT_EQ(user->numberFans, 30);
        EXPECT_EQ(user->strLevelDesc, "http://main.test/level.html");
        EXPECT_EQ(user->strLevelHow, "");
        EXPECT_EQ(user->academy.name.toString(), "计算机");
        EXPECT_FALSE(user->academy.code.isValid());
        EXPECT_EQ(user->score.toInt(), 120);
        EXPECT_EQ(user->arrPhoto.size(), 4);
        EXPECT_EQ(user->arrMedal, QVariantList{"m1"});
        ASSERT_EQ(user->arrVisitor.size(), 2);
        EXPECT_EQ(user->arrVisitor[0]->mdlVisitorId, "v1");
        EXPECT_EQ(user->arrVisitor[0]->gender, 2);
        EXPECT_EQ(user->arrVisitor[1]->mdlVisitorId, "5");
    }
    pf::NotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(&posted));
    GXBuildManager::setSharedManager(nullptr);
}

namespace {

// A forced fetch while an earlier one (with the indicator) still waits for its reply: the earlier
// request is cancelled without running its handler, and the indicator is hidden once for it.
TEST_F(AppDelegateLoginTest, AForcedFetchReplacesTheHeldOneAndKeepsTheIndicatorBalanced) {
    launch();
    flush();
    const QString path = QUrl(GXServiceURLs::userCenterMain()).path();
    const auto data = [](const char* name) { return QJsonObject{{"codeUser", "10001"}, {"nameUser", name}}; };
    server.replySequence("GET", path, {Reply::ok(data("held")).delay(400), Reply::ok(data("fresh"))});
    QStringList posted;
    for (const char* name : {"userDetailsAcquireSuccessful", "userDetailsAcquireFailed"})
        pf::NotificationCenter::defaultCenter().addObserver(
            this, name, [&](const pf::Notification& n) { posted << n.name; });
    const int before = GXActivity::counter();
    delegate->acquireCurrentUser(true, true);
    ASSERT_TRUE(waitForRequests(path, 1));
    EXPECT_EQ(GXActivity::counter(), before + 1);
    delegate->acquireCurrentUser(true, true);
    EXPECT_EQ(GXActivity::counter(), before + 1);
    ASSERT_TRUE(testing_support::spinUntil([&] { return !posted.isEmpty(); }));
    settle(600);
    EXPECT_EQ(posted, QStringList{"userDetailsAcquireSuccessful"});
    ASSERT_TRUE(delegate->modelUser());
    EXPECT_EQ(delegate->modelUser()->mdlNameUser, "fresh");
    // Screens reach the same object through the shell's context and the user centre's accessor.
    ASSERT_EQ(GXAppContext::shared(), static_cast<GXAppContext*>(delegate));
    EXPECT_EQ(GXAppContext::shared()->modelUser(), delegate->modelUser());
    EXPECT_EQ(GXUserCenterModel::current(), delegate->modelUser());
    EXPECT_EQ(GXActivity::counter(), before);
    // Not forced while a model is held: nothing is asked.
    delegate->acquireCurrentUser(true, false);
    settle();
    EXPECT_EQ(server.requestCount(path), 2);
    EXPECT_EQ(GXActivity::counter(), before);
}

}  // namespace

namespace {

// What the launch's automatic login meets at the service.
struct LaunchLoginCase {
    const char* name;
    Reply reply;
    bool kept;  // the stored login stays (and goes again later), or the refusal forgets it
    friend void PrintTo(const LaunchLoginCase& c, std::ostream* os) { *os << c.name; }
};

class LaunchLoginFailureTest : public AppDelegateLoginTest,
                               public ::testing::WithParamInterface<LaunchLoginCase> {
protected:
    // The splash goes 0.8 s after a login without an answer, and fades for 0.3 s.
    static constexpr qint64 kSplashFadeMs = 1200;
    // "Within seconds": a student still looking at the home sees the login go again.
    static constexpr qint64 kFirstRetryAtMostMs = 5000;
    static inline const QString kNetworkFailText = QStringLiteral("网络异常, 请稍后再试");
};

// Only the service's refusal of the login forgets the stored login and asks the student for it.
// Any other failure keeps it, shows no login screen, says on the home that the login failed, and
// the login goes again within seconds and then under a growing back-off until the service answers
// it; then it goes no more.
TEST_P(LaunchLoginFailureTest, OnlyARefusalForgetsTheStoredLogin) {
    const LaunchLoginCase& c = GetParam();
    storeAccount();
    const QString storedPassword = defaults().stringForKey("password");
    // Unscripted requests answer a valid session, so no re-login of the HTTP layer runs.
    server.setDefaultReply(Reply::envelope(0, 1));
    server.reply("*", kLogin, c.reply);
    launchToTabs();
    ASSERT_TRUE(testing_support::spinUntil([&] { return autoLogins() == 1; }));
    testing_support::spinUntil(
        [&] { return delegate->autoLoginRetryRemainingMs() > 0 || delegate->isInLogProcess(); });
    settleNetwork();
    EXPECT_EQ(defaults().stringForKey("password") == storedPassword, c.kept);
    EXPECT_EQ(delegate->isInLogProcess(), !c.kept);
    EXPECT_EQ(defaults().stringForKey("loingName"), "student1");

    // The first retry waits seconds, not a minute.
    const qint64 first = c.kept ? delegate->autoLoginRetryRemainingMs() : LoginBackoff::kFirstPauseMs;
    if (c.kept) {
        EXPECT_GT(first, kSplashFadeMs);
        EXPECT_LE(first, kFirstRetryAtMostMs);
    }
    // Once the splash is gone, the home says the login failed (a refusal shows the login screen).
    clock.advance(kSplashFadeMs);
    flush();
    const QStringList told = testing_support::takeToasts(*delegate->window());
    EXPECT_EQ(told.contains(kNetworkFailText), c.kept) << told.join(" | ").toStdString();
    clock.advance(first - kSplashFadeMs - 1);
    settleNetwork();
    EXPECT_EQ(autoLogins(), 1);
    clock.advance(1);
    settleNetwork();
    if (!c.kept) {
        clock.advance(LoginBackoff::kLongestPauseMs);
        settleNetwork();
        EXPECT_EQ(autoLogins(), 1);
        return;
    }
    // Still failing: the wait doubles.
    ASSERT_TRUE(testing_support::spinUntil([&] { return autoLogins() == 2; }));
    EXPECT_TRUE(
        testing_support::spinUntil([&] { return delegate->autoLoginRetryRemainingMs() == 2 * first; }));
    EXPECT_FALSE(delegate->isInLogProcess());
    // The service answers again.
    server.reply("*", kLogin, loginAccepted());
    clock.advance(2 * first - 1);
    settleNetwork();
    EXPECT_EQ(autoLogins(), 2);
    clock.advance(1);
    ASSERT_TRUE(testing_support::spinUntil([&] { return autoLogins() == 3; }));
    EXPECT_TRUE(testing_support::spinUntil(
        [] { return defaults().stringForKey("zuzOraSessionToken") == "session-token-9"; }));
    EXPECT_EQ(defaults().stringForKey("username"), "10001");
    EXPECT_EQ(defaults().stringForKey("password"), storedPassword);
    EXPECT_TRUE(delegate->isRefreshTable());
    EXPECT_FALSE(delegate->isInLogProcess());
    const auto last = server.requests(kLogin).last();
    EXPECT_EQ(last.formField("name"), "student1");
    EXPECT_EQ(last.formField("password"), "campus123");
    // Logged in: no further attempt.
    clock.advance(LoginBackoff::kLongestPauseMs * 2);
    settleNetwork();
    EXPECT_EQ(autoLogins(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, LaunchLoginFailureTest,
    ::testing::Values(
        LaunchLoginCase{"captive portal page",
                        Reply::raw("<html><body>Please sign in to the network</body></html>", "text/html"),
                        true},
        LaunchLoginCase{"HTTP 502", Reply::withStatus(502, "<html>Bad Gateway</html>"), true},
        LaunchLoginCase{"connection dropped", Reply::dropped(), true},
        LaunchLoginCase{"garbage body",
                        Reply::raw(QByteArray("\x1f\x8b\x08garbage{{", 12), "application/json"), true},
        LaunchLoginCase{"refusal", Reply::envelope(0, 0, "用户名或密码错误"), false}),
    [](const auto& info) {
        std::string name;
        for (const char ch : std::string(info.param.name))
            if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
        return name;
    });

// A student tapping the selected tab again and again while the session stays refused (the current
// user's endpoint answers a sign-in portal's page): ten taps in 30 s let one login round through
// the pause every 10 s at most, counted at the community and Thrift peers.
TEST_F(AppDelegateLoginTest, RetappingTheSelectedTabLetsOneLoginRoundThroughEveryTenSeconds) {
    storeAccount();
    server.setDefaultReply(Reply::envelope(0, 1));
    server.reply("*", kLogin, loginAccepted());
    const QString userPath = QUrl(GXServiceURLs::userCenterMain()).path();
    server.reply("*", userPath, Reply::raw("<html>portal</html>", "text/html"));
    launchToTabs();
    ASSERT_TRUE(testing_support::spinUntil([] { return GXSessionState::token().has_value(); }));
    settleNetwork();
    // A refused request: its round does not cure the refusal, and the automatic login pauses.
    delegate->acquireCurrentUser(false, true);
    ASSERT_TRUE(testing_support::spinUntil([] { return GXSessionRelogin::shared().isPaused(); }));
    settleNetwork();
    GXTabBar* bar = delegate->tabbar();
    ASSERT_TRUE(bar);
    bar->itemMe()->button()->sendActions(pf::Control::TouchUpInside);  // selects the tab
    settleNetwork();

    const int communityBefore = server.requestCount(kLogin);
    const int thriftBefore = thriftLogins();
    const int usersBefore = server.requestCount(userPath);
    for (int tap = 0; tap < 10; ++tap) {
        if (tap > 0) clock.advance(3000);
        bar->itemMe()->button()->sendActions(pf::Control::TouchUpInside);
        settleNetwork();
    }
    const int community = server.requestCount(kLogin) - communityBefore;
    const int thriftCount = thriftLogins() - thriftBefore;
    std::printf("[retaps] 10 taps in 27 s: current-user requests %d, community logins %d, Thrift logins %d\n",
                server.requestCount(userPath) - usersBefore, community, thriftCount);
    std::fflush(stdout);
    // Taps at 0, 12 and 24 s let a round through, each a community and a Thrift login; the pause
    // holds for the seven others.
    EXPECT_EQ(community, 3);
    EXPECT_EQ(thriftCount, 3);
    EXPECT_TRUE(GXSessionRelogin::shared().isPaused());
    // The doubling held: the third failed round pauses 240 s.
    EXPECT_GT(GXSessionRelogin::shared().pauseRemainingMs(), 2 * LoginBackoff::kFirstPauseMs);
}

// The Thrift login after the community login opens no session: the next Thrift call opens it
// again once the back-off allows (60 s after the failure, then 120 s), and once it is open no
// call logs in again.
TEST_F(AppDelegateLoginTest, AFailedThriftSessionOpensAgainAtTheNextThriftCallUnderTheBackoff) {
    std::atomic<bool> healthy{false};
    thrift.setHandler("oIdentityService",
                      [&](const QByteArray& message, const peers::HttpTestServer::Request&) {
                          return sessionReply(message, healthy ? "session-token-9" : "");
                      });
    storeAccount();
    server.setDefaultReply(Reply::envelope(0, 1));
    server.reply("*", kLogin, loginAccepted());
    launchToTabs();
    ASSERT_TRUE(testing_support::spinUntil([&] { return thriftLogins() == 1; }));
    settleNetwork();
    ASSERT_FALSE(GXSessionState::token().has_value());

    const struct {
        const char* name;
        qint64 advanceMs;
        bool healthy;
        int logins;
        bool open;
    } steps[] = {
        {"at once after the failure the back-off waits", 0, false, 1, false},
        {"60 s on the call opens it again, still refused", LoginBackoff::kFirstPauseMs, false, 2, false},
        {"the wait doubled: not before 120 s", 2 * LoginBackoff::kFirstPauseMs - 1, true, 2, false},
        {"at 120 s the call opens it", 1, true, 3, true},
        {"open: calls log in no more", LoginBackoff::kLongestPauseMs, true, 3, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        clock.advance(step.advanceMs);
        healthy = step.healthy;
        bool answered = false;
        ServiceAPIManager::shareManager().getCartNum(
            {delegate, [&answered](std::shared_ptr<ServiceObject>) { answered = true; }});
        ASSERT_TRUE(testing_support::spinUntil([&] { return answered; }));
        settleNetwork();
        EXPECT_EQ(thriftLogins(), step.logins);
        EXPECT_EQ(GXSessionState::token().has_value(), step.open);
    }
    EXPECT_EQ(GXSessionState::token(), std::optional<QString>("session-token-9"));
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
