// The login roads of the shell against local peers: the current user's request, and whole logins
// from the chooser to a stream authenticated on a real chat server (TLS, as the application
// requires) with the Thrift session open.
#include "LoginScreens.h"

#include "account/GXCommunityLoginController.h"
#include "account/GXCompleteController.h"
#include "account/GXImproveController.h"
#include "account/GXPlatformLoginController.h"
#include "account/GXRegisterController.h"
#include "account/SingleRowView.h"
#include "account/loginViewController.h"
#include "app/GXTabBarController.h"
#include "chat/GXXMPPChatSession.h"
#include "kit/GXTipView.h"
#include "kit/GXYearPickView.h"
#include "peers/ProsodyServer.h"
#include "people/GXRecommendController.h"
#include "platform/Button.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "platform/TextField.h"
#include "services/GXSessionState.h"
#include "session/GXUserCenterModel.h"
#include "support/TestCertificates.h"
#include "userrows/GXAcademyController.h"

#include "OIdentityService.h"
#include "platform/Label.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <mutex>

namespace {
namespace CAMPUS_TEST_FILE {

using Reply = peers::HttpTestServer::Reply;
// Both the canned replies and the request counts are keyed by this path, so it has to match the
// path the application requests.
const QString kCurrentUser = "/sid/userCenterService/vid/index";

// Launches to the tabs and only then starts recording, so notifications posted during the launch
// stay out of `posted`. Comparing the whole list with a single name therefore catches a second
// post as well as a wrong outcome.
class CurrentUserTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        launchToTabs();
        for (const char* name : {"userDetailsAcquireSuccessful", "userDetailsAcquireFailed"}) {
            pf::NotificationCenter::defaultCenter().addObserver(
                this, name, [this](const pf::Notification& note) { posted << note.name; });
        }
    }
    // Looks only at the window's direct subviews, at the moment of the call: a tip view nested
    // deeper or already removed is not listed.
    QStringList toasts() const {
        QStringList titles;
        for (pf::View* v : delegate->window()->subviews())
            if (auto* tip = qobject_cast<GXTipView*>(v)) titles << tip->title();
        return titles;
    }
    // Names in order of arrival, repeats kept. A test that sends another request after a checked
    // one clears it first.
    QStringList posted;
};

// Counts are compared with `before`, not with zero, because the launch may have asked for the user
// already. The first call finds a model and must leave the count as it is; the second differs only
// in its force argument and must add one request.
TEST_F(CurrentUserTest, NoRequestWhileAModelExistsUnlessForced) {
    delegate->setModelUser(GXUserCenterModel::modelFromData(QVariantMap{{"nameUser", "x"}}));
    const int before = server.requestCount(kCurrentUser);
    delegate->acquireCurrentUser(false, false);
    // Gives a request sent by mistake time to reach the server; compared at once, the count would
    // look right either way.
    settle();
    EXPECT_EQ(server.requestCount(kCurrentUser), before);
    server.reply("GET", kCurrentUser, Reply::ok(QJsonObject{{"nameUser", "小明"}}));
    delegate->acquireCurrentUser(false, true);
    ASSERT_TRUE(waitForRequests(kCurrentUser, before + 1));
    ASSERT_TRUE(testing_support::spinUntil([&] { return !posted.isEmpty(); }));
    EXPECT_EQ(posted, QStringList{"userDetailsAcquireSuccessful"});
}

TEST_F(CurrentUserTest, ARunningRequestIsNotRepeatedAndForceCancelsAndResends) {
    delegate->setModelUser(nullptr);
    // The first reply is held back for 300 ms so that its request is still running when the next
    // two calls come. The second reply is immediate.
    server.replySequence("GET", kCurrentUser,
                         {Reply::ok(QJsonObject{{"nameUser", "first"}}).delay(300),
                          Reply::ok(QJsonObject{{"nameUser", "second"}})});
    const int before = server.requestCount(kCurrentUser);
    delegate->acquireCurrentUser(true, false);
    delegate->acquireCurrentUser(true, false);  // one is running: nothing
    EXPECT_EQ(GXActivity::counter(), 1);
    // The first request must have reached the server before it is cancelled. Cancelled earlier, it
    // might never be counted, and the wait for `before + 2` would fail.
    ASSERT_TRUE(waitForRequests(kCurrentUser, before + 1));
    delegate->acquireCurrentUser(false, true);  // cancels the first, sends again
    ASSERT_TRUE(waitForRequests(kCurrentUser, before + 2));
    ASSERT_TRUE(testing_support::spinUntil([&] { return !posted.isEmpty(); }));
    // Outlasts the 300 ms delay of the first reply: had the cancelled request still been listened
    // to, its notification would be in `posted` by now as a second entry.
    settle(500);
    EXPECT_EQ(posted, QStringList{"userDetailsAcquireSuccessful"});
    ASSERT_TRUE(delegate->modelUser());
    EXPECT_EQ(server.requestCount(kCurrentUser), before + 2);
    // The cancelled request took its progress indicator with it.
    EXPECT_EQ(GXActivity::counter(), 0);
}

TEST_F(CurrentUserTest, AFailureIsPostedOnceWithItsToastAndTheProgressHiddenOnce) {
    delegate->setModelUser(nullptr);
    server.reply("GET", kCurrentUser, Reply::dropped());
    delegate->acquireCurrentUser(true, false);
    EXPECT_EQ(GXActivity::counter(), 1);
    ASSERT_TRUE(testing_support::spinUntil([&] { return !posted.isEmpty(); }));
    // The wait above ends at the first notification, so a repeated one needs this extra time to
    // show before the list is compared.
    settle();
    EXPECT_EQ(posted, QStringList{"userDetailsAcquireFailed"});
    EXPECT_EQ(toasts(), QStringList{"网络异常, 请稍后再试"});
    EXPECT_EQ(GXActivity::counter(), 0);
    // A refused reply posts the failure without a toast.
    posted.clear();
    // Here the server does answer, but with a refusal in the envelope, where the case above lost
    // the connection. Both end in the same failure notification.
    server.reply("GET", kCurrentUser, Reply::envelope(0, 0, "请先登录"));
    delegate->acquireCurrentUser(false, false);
    ASSERT_TRUE(testing_support::spinUntil([&] { return !posted.isEmpty(); }));
    EXPECT_EQ(posted, QStringList{"userDetailsAcquireFailed"});
}

namespace {

// The campus platform's identity service: the campus account 20260003 and the Thrift logins with
// a community session id ("sess-<user code>").
class LoginIdentity final : public ::Identity::OIdentityServiceNull {
public:
    // `rfind` with position 0 is a prefix test, and `substr(5)` drops the five characters of
    // "sess-": "sess-10001" gives the token "zul-st-10001". The token thus tells which community
    // session opened the Thrift session. Any other credential ends in the exception with code 401.
    void login(std::string& token, const ::Identity::TCredential& credential, const int64_t) override {
        if (credential.type == 7 && credential.name == "20260003" && credential.value == "demo123") {
            token = "platform-3";
            return;
        }
        if (credential.type == 8 && credential.name.rfind("sess-", 0) == 0) {
            token = "zul-st-" + credential.name.substr(5);
            return;
        }
        ::Type::TZulException error;
        error.__set_code(401);
        error.__set_msg("refused");
        throw error;
    }
    // Answers the same user whatever token the call carries, so the tests judge the account by the
    // token header and not by this reply.
    void getSimpleUser(::Identity::OUser& user) override {
        user.__set_id(20260003);
        user.__set_idsNo("20260003");
        user.__set_nickname("小刚");
        user.__set_gender(1);
        user.__set_avatar(3);
    }
};

}  // namespace

// Adds a real chat server to the login screens' fixture and launches the application a second time
// against it. The accounts of the later tests are created by their reply handlers, as the
// community would create them during the login; only 10001 exists from the start.
class LoginRoadsChatTest : public LoginScreensTest {
protected:
    void SetUp() override {
        // The skip returns from here before the base fixture is set up and leaves `chatServer`
        // null, which `TearDown` relies on.
        if (!peers::ProsodyServer::available()) GTEST_SKIP() << "prosody is not installed";
        LoginScreensTest::SetUp();
        peers::ProsodyServer::Options options;
        options.tls = true;
        options.rooms = false;
        chatServer = std::make_unique<peers::ProsodyServer>(options);
        chatServer->addAccount("10001", "chat-10001");
        ASSERT_TRUE(chatServer->start()) << chatServer->errorString().toStdString();
        // The chat server already runs here, so its actual port and certificate path go into the
        // configuration. Inserting a map overwrites the keys that the launch configuration has
        // already.
        QVariantMap config = launchConfig();
        config.insert(QVariantMap{
            {"chatserver", "127.0.0.1"},
            {"chatport", QString::number(chatServer->clientPort())},
            {"chatdomain", chatServer->host()},
            {"chatcafile", chatServer->caCertificatePath()},
        });
        // Replaced before the application is made and launched below, so that the launch already
        // finds the chat server's address.
        GXBuildManager::setSharedManager(std::make_unique<GXBuildManager>(config, GXBuildManager::Options{}));
        thrift.setProcessor("oIdentityService", std::make_shared<::Identity::OIdentityServiceProcessor>(
                                                    std::make_shared<LoginIdentity>()));
        // Launched with the application's own chat session.
        application = std::make_unique<pf::Application>(std::make_unique<AppDelegate>());
        // Fetched afresh, because the new application owns a new delegate and a pointer to an
        // earlier one would dangle.
        delegate = AppDelegate::app();
        application->launch({});
        clock.advance(1500);
        flush();
    }
    // GoogleTest calls this after a skipped `SetUp` too; a null `chatServer` then means that the
    // base fixture has nothing to take down. Otherwise the base goes first, so the chat server
    // outlives whatever still uses it, the reply handlers' raw pointers included.
    void TearDown() override {
        if (!chatServer) return;
        LoginScreensTest::TearDown();
        chatServer.reset();
    }
    // Null when there is no session or it is of another class, hence the `xmpp() &&` at the head
    // of each wait.
    GXXMPPChatSession* xmpp() const { return dynamic_cast<GXXMPPChatSession*>(delegate->chatSession()); }
    // The Thrift token travels as "ZUL-ST" on the next takeaway-side call.
    QByteArray sentSessionToken() {
        // `GXSessionState::token()` tells what the application stored, this what it really sends:
        // it makes a call whose result is ignored, waits until the server has counted it, and
        // reads the header there.
        const int before = thrift.callCount();
        ServiceAPIManager::shareManager().getSimpleUser(ServiceCompletion(delegate, [](auto) {}));
        testing_support::spinUntil([&] { return thrift.callCount() > before; });
        return thrift.lastCall().header("ZUL-ST");
    }
    std::unique_ptr<peers::ProsodyServer> chatServer;
};

TEST_F(LoginRoadsChatTest, ACommunityLoginAuthenticatesTheStreamAndOpensTheThriftSession) {
    // One reply feeds both logins: `key` is the password the chat account was created with, and
    // the `idSession` cookie is the name the Thrift login presents, so "sess-10001" must come back
    // as "zul-st-10001".
    server.reply("POST", "/sns/login",
                 Reply::ok(QJsonObject{{"codeUser", "10001"}, {"key", "chat-10001"}, {"token", "auto-10001"}})
                     .setCookie("idSession", "sess-10001", "Path=/"));
    ASSERT_TRUE(delegate->isInLogProcess());
    auto* chooser = top<loginViewController>();
    ASSERT_TRUE(chooser);
    chooser->btnCommunity()->sendActions(pf::Control::TouchUpInside);
    clock.advance(500);
    auto* community = top<GXCommunityLoginController>();
    ASSERT_TRUE(community);
    community->txdEmail()->setText("student1");
    community->txdPwd()->setText("campus123");
    community->btnLogin()->sendActions(pf::Control::TouchUpInside);
    // The chat stream and the Thrift session are opened against separate servers, so the wait
    // needs both and assumes no order between them.
    ASSERT_TRUE(testing_support::spinUntil(
        [&] { return xmpp() && xmpp()->isOnline() && GXSessionState::token().has_value(); }, 20000));
    // The slash closes the host name, so a longer host would not match; the resource after it is
    // left open.
    EXPECT_TRUE(xmpp()->jid().startsWith("10001@" + chatServer->host() + "/"));
    EXPECT_EQ(GXSessionState::token().value_or(QString()), "zul-st-10001");
    EXPECT_EQ(sentSessionToken(), "zul-st-10001");
    clock.advance(1000);
    flush();
    EXPECT_FALSE(delegate->isInLogProcess());
}

TEST_F(LoginRoadsChatTest, AnUnboundCampusAccountEndsTheSameUnderItsNewCode) {
    // An unbound account is what leads from the campus login to the `GXImproveController` form,
    // where an email and a password are still to be given.
    server.reply("POST", "/sns/dova/isBound", Reply::ok(QJsonObject{{"isBound", 0}}));
    peers::ProsodyServer* chat = chatServer.get();
    server.handle("POST", "/sns/dova/login", [chat](const peers::HttpTestServer::Request& request) {
        // Only the campus number typed on the first form is accepted, so getting further shows
        // that it was carried over to this request. The chat account is added before the reply
        // goes out, as the client may log in with the key as soon as it has it.
        if (request.formField("idsNo") != "20260003") return Reply::envelope(1, 0, "no");
        chat->addAccount("10003", "chat-10003");
        return Reply::ok(QJsonObject{{"codeUser", "10003"}, {"key", "chat-10003"}})
            .setCookie("idSession", "sess-10003", "Path=/");
    });
    auto* chooser = top<loginViewController>();
    ASSERT_TRUE(chooser);
    chooser->btnPlatform()->sendActions(pf::Control::TouchUpInside);
    clock.advance(500);
    auto* campus = top<GXPlatformLoginController>();
    ASSERT_TRUE(campus);
    campus->txdEmail()->setText("20260003");
    campus->txdPwd()->setText("demo123");
    campus->btnLogin()->sendActions(pf::Control::TouchUpInside);
    // `campus` is only compared as an address here and may be gone once another screen is on top.
    ASSERT_TRUE(testing_support::spinUntil([&] { return loginNav()->topViewController() != campus; }));
    clock.advance(500);
    auto* improve = top<GXImproveController>();
    ASSERT_TRUE(improve);
    improve->txdEmail()->setText("gang@campus.local");
    improve->txdPwd()->setText("abc123");
    improve->btnLogin()->sendActions(pf::Control::TouchUpInside);
    ASSERT_TRUE(testing_support::spinUntil([&] { return loginNav()->topViewController() != improve; }));
    clock.advance(500);
    auto* recommend = top<GXRecommendController>();
    ASSERT_TRUE(recommend);
    recommend->btnEnter()->sendActions(pf::Control::TouchUpInside);
    ASSERT_TRUE(testing_support::spinUntil(
        [&] { return xmpp() && xmpp()->isOnline() && GXSessionState::token().has_value(); }, 20000));
    EXPECT_TRUE(xmpp()->jid().startsWith("10003@" + chatServer->host() + "/"));
    EXPECT_EQ(GXSessionState::token().value_or(QString()), "zul-st-10003");
    EXPECT_EQ(sentSessionToken(), "zul-st-10003");
    // The stored name is the community's user code 10003, not the campus number 20260003 that was
    // typed.
    EXPECT_EQ(defaults().stringForKey("username"), "10003");
    clock.advance(1000);
    flush();
    EXPECT_FALSE(delegate->isInLogProcess());
}

TEST_F(LoginRoadsChatTest, ARegistrationEndsOnTheTabsUnderTheNewAccount) {
    peers::ProsodyServer* chat = chatServer.get();
    server.handle("POST", "/sid/registerTokenService/vid/snsUserRegister",
                  [chat](const peers::HttpTestServer::Request& request) {
                      if (request.formField("mail") != "gang@campus.local")
                          return Reply::envelope(0, 0, "no");
                      chat->addAccount("10101", "chat-10101");
                      return Reply::ok(QJsonObject{{"codeUser", "10101"},
                                                   {"key", "chat-10101"},
                                                   {"token", "auto-10101"},
                                                   {"isUserReg", "1"}})
                          .setCookie("idSession", "sess-10101", "Path=/");
                  });
    // The profile is saved only under the new account's session.
    server.handle("POST", "/sid/registerTokenService/vid/saveUserInfo",
                  [](const peers::HttpTestServer::Request& request) {
                      // Reaching the next screen depends on this check: the profile request must
                      // carry the cookie set by the registration's reply.
                      if (request.cookie("idSession") != "sess-10101")
                          return Reply::envelope(0, 0, "请先登录");
                      return Reply::ok();
                  });
    ASSERT_TRUE(delegate->isInLogProcess());
    GXRegisterController* form = nullptr;
    // An `ASSERT` that fails inside the helper returns only from the helper. Without this wrapper
    // the test would go on, possibly with `form` still null.
    ASSERT_NO_FATAL_FAILURE(fillTheRegistration(form));
    ASSERT_TRUE(testing_support::spinUntil([&] { return loginNav()->topViewController() != form; }));
    clock.advance(500);
    auto* complete = top<GXCompleteController>();
    ASSERT_TRUE(complete);
    EXPECT_EQ(complete->userid(), "10101");
    // The chat session already runs under the new account.
    ASSERT_TRUE(testing_support::spinUntil([&] { return xmpp() && xmpp()->isOnline(); }, 20000));
    EXPECT_TRUE(xmpp()->jid().startsWith("10101@" + chatServer->host() + "/"));

    complete->txdNickname()->setText("小刚");
    complete->btnMale()->sendActions(pf::Control::TouchUpInside);
    complete->btnNext()->sendActions(pf::Control::TouchUpInside);
    ASSERT_TRUE(
        testing_support::spinUntil([&] { return loginNav()->topViewController() != complete; }, 20000));
    clock.advance(500);
    auto* recommend = top<GXRecommendController>();
    ASSERT_TRUE(recommend);
    // Read without a wait, unlike in the other logins: on this road the Thrift session must be
    // open before the recommendations appear.
    EXPECT_EQ(GXSessionState::token().value_or(QString()), "zul-st-10101");
    recommend->btnEnter()->sendActions(pf::Control::TouchUpInside);
    ASSERT_TRUE(testing_support::spinUntil(
        [&] { return xmpp() && xmpp()->isOnline() && xmpp()->jid().startsWith("10101@"); }, 20000));
    EXPECT_EQ(sentSessionToken(), "zul-st-10101");
    EXPECT_EQ(defaults().stringForKey("username"), "10101");
    // `username` holds the user code, while this key, spelled as the application spells it, holds
    // the email that was typed.
    EXPECT_EQ(defaults().stringForKey("loingName"), "gang@campus.local");
    // The login closes once what the road stored is on the disk.
    EXPECT_TRUE(testing_support::spinUntil([&] {
        // The writing takes real time but the test's clock moves only when told to, so each turn
        // of the wait pushes it on by 100.
        clock.advance(100);
        return !delegate->isInLogProcess();
    }));
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
