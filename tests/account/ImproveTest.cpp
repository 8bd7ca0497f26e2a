/*
 * Drives the screen where a platform user adds an e-mail address and a password, against a local
 * HTTP server and a Thrift login that the tests answer by hand. A submission passes the local
 * checks, goes to /sns/dova/login, and on acceptance stores the login, starts the Thrift login if
 * a session cookie came, and moves on to the recommended users. Tests that post must set the
 * server's reply before they tap. The rest covers the greeting, the avatar and how the form
 * behaves with the keyboard.
 */
#include "account/AccountScreens.h"
#include "account/AccountTestSupport.h"
#include "account/GXImproveController.h"
#include "account/GXLoginState.h"
#include "account/PlatformUser.h"
#include "people/GXRecommendController.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"
#include "platform/TextField.h"
#include "services/GXCrypto.h"
#include "services/GXFileManager.h"
#include "support/OnScreenKeyboard.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {
namespace CAMPUS_TEST_FILE {

using Reply = peers::HttpTestServer::Reply;

// Avatar 0 stands for no avatar of the user's own. The number in idsNo is what an accepted login
// later stores as the campus account.
std::shared_ptr<PlatformUser> campusUser(std::int64_t avatar = 0) {
    auto user = std::make_shared<PlatformUser>();
    user->id = 20260003;
    user->idsNo = "20260003";
    user->nickname = "小刚";
    user->gender = 2;
    user->avatar = avatar;
    return user;
}

class ImproveTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        registerAccountScreens();
        GXScreenRegistry::registerScreens<GXRecommendController>();
        // The recommended users' page asks for its users when it shows: none to recommend.
        server.reply("GET", "/sid/friendService/vid/recommendPerson",
                     peers::HttpTestServer::Reply::ok(QJsonObject{{"list", QJsonArray{}}}));
        // The same platform token is stored here and handed to the screen in open(), so both
        // sources agree.
        defaults().setObject(QStringLiteral("platform-token-3"), GXLoginState::kPlatformToken);
    }
    // The default argument is evaluated on each call, so every screen opened without a user gets a
    // new one and no change carries over.
    GXImproveController* open(std::shared_ptr<PlatformUser> user = campusUser()) {
        auto* screen = new GXImproveController();
        screen->setPlatformToken(QStringLiteral("platform-token-3"));
        screen->setPlatformUser(std::move(user));
        return show(screen);
    }
    // Sets the text directly instead of typing it, so what the tap meets is the submit check.
    void submit(GXImproveController* screen, const QString& email, const QString& password) {
        screen->txdEmail()->setText(email);
        screen->txdPwd()->setText(password);
        screen->btnLogin()->sendActions(pf::Control::TouchUpInside);
    }
};

// Each row expects exactly one toast, so the checks must stop at the first failure. Passwords of 6
// to 12 characters pass the length check: "abc12" has 5 and "abc123456789x" has 13. The CJK
// password has 6 characters but 18 bytes in UTF-8, so its toast about the characters shows that
// the length is not counted in bytes.
TEST_F(ImproveTest, CheckTable) {
    struct Row {
        const char* email;
        const char* password;
        const char* toast;
    };
    const Row rows[] = {
        {"", "abc123", "请输入邮箱"},
        {"a@b.cn", "", "请输入密码"},
        {"a @b.cn", "abc123", "您输入的邮箱格式不正确"},
        {"not-an-address", "abc123", "您输入的邮箱格式不正确"},
        {"a@b.cn", "abc12", "密码长度太短，最少需要输入6个字符"},
        {"a@b.cn", "abc123456789x", "密码长度太长，最多只能输入12个字符"},
        {"a@b.cn", "abc_123", "密码仅支持英文大小写和数字"},
        {"a@b.cn", "密码密码密码", "密码仅支持英文大小写和数字"},
    };
    auto* screen = open();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.email + std::string(" / ") + row.password);
        clearToasts();
        submit(screen, QString::fromUtf8(row.email), QString::fromUtf8(row.password));
        EXPECT_EQ(toasts(), QStringList{QString::fromUtf8(row.toast)});
    }
    // Waits a little, so that a request wrongly sent by one of the rows would be counted.
    settle(100);
    EXPECT_EQ(server.requestCount("/sns/dova/login"), 0);
    // Text around an address passes the address check.
    clearToasts();
    // The reply refuses, but that does not matter: the request arriving is the proof that the
    // address passed.
    server.reply("POST", "/sns/dova/login", Reply::envelope(1, 0, QStringLiteral("已被占用")));
    submit(screen, QStringLiteral("mail:a@b.cn"), QStringLiteral("abc123"));
    ASSERT_TRUE(waitFor("/sns/dova/login"));
}

// An accepted reply carries 1 in both leading values of the envelope; with 1 and 0 the screen must
// treat it as a refusal, show the message and store no login.
TEST_F(ImproveTest, StateWithoutStatusIsRefusedAndStoresNothing) {
    server.reply("POST", "/sns/dova/login", Reply::envelope(1, 0, QStringLiteral("邮箱已被注册")));
    submit(open(), QStringLiteral("new@campus.local"), QStringLiteral("abc123"));
    ASSERT_TRUE(testing_support::spinUntil([&] { return !toasts().isEmpty(); }));
    EXPECT_EQ(toasts(), QStringList{"邮箱已被注册"});
    EXPECT_FALSE(has(GXLoginState::kUserName));
    EXPECT_FALSE(has(GXLoginState::kPassword));
    EXPECT_EQ(GXActivity::counter(), 0);
    EXPECT_TRUE(shell.log.isEmpty());
}

TEST_F(ImproveTest, AcceptedStoresTheCampusLoginKeepsTheTokenAndFinishesFromTheRecommendedScreen) {
    // An older auto-login token is planted to see that it is sent with the request and survives a
    // reply whose own token is empty.
    defaults().setObject(QStringLiteral("old-token"), GXLoginState::kAutoLoginToken);
    server.reply("POST", "/sns/dova/login",
                 Reply::ok(QJsonObject{{"codeUser", "10003"}, {"key", "chat-10003"}, {"token", ""}})
                     .setCookie("idSession", "sess-3", "Path=/"));
    auto* screen = open();
    submit(screen, QStringLiteral("gang@campus.local"), QStringLiteral("abc123"));
    ASSERT_TRUE(testing_support::spinUntil([&] { return shell.nav->topViewController() != screen; }));
    const auto request = server.requests("/sns/dova/login").last();
    EXPECT_EQ(request.formField("email"), "gang@campus.local");
    EXPECT_EQ(request.formField("password"), "abc123");
    // Positions count from 0, so the address is the 18th field. value() gives an empty pair when
    // the list is too short, and the check then fails instead of crashing.
    EXPECT_EQ(request.formFields.value(17).first, "email");
    EXPECT_EQ(request.formFields.value(18).first, "password");
    EXPECT_EQ(request.formFields.value(19).first, "photoUrl");
    EXPECT_EQ(request.formField("token"), "old-token");

    EXPECT_EQ(stored(GXLoginState::kAutoLoginToken), "old-token");
    EXPECT_EQ(stored(GXLoginState::kUserName), "10003");
    EXPECT_EQ(stored(GXLoginState::kChatKey), "chat-10003");
    EXPECT_EQ(stored(GXLoginState::kCampusAccount), "20260003");
    EXPECT_EQ(stored(GXLoginState::kLoginType), "1");
    // The password is stored encrypted, so it is decrypted before it is compared.
    EXPECT_EQ(GXCrypto::aesDecrypt(stored(GXLoginState::kPassword), kAesKey), "abc123");
    EXPECT_FALSE(has(GXLoginState::kLoginName));
    // The recommended users' page shows the indicator while it asks for its users.
    EXPECT_TRUE(testing_support::spinUntil([] { return GXActivity::counter() == 0; }));
    // The Thrift login started; the screen went on without waiting for it.
    EXPECT_EQ(shell.log, QStringList{"thrift:sess-3"});
    auto* recommend = qobject_cast<GXRecommendController*>(shell.nav->topViewController());
    ASSERT_TRUE(recommend);
    // The view is asked for before its button is used.
    recommend->view();
    recommend->btnEnter()->sendActions(pf::Control::TouchUpInside);
    // Once what the road stored is on the disk.
    EXPECT_TRUE(testing_support::spinUntil([&] { return shell.log.size() > 1; }));
    // The first entry is the Thrift login checked above; the rest must come in exactly this order.
    EXPECT_EQ(shell.log.mid(1),
              QStringList({"clearOffline", "chat", "refresh", "push", "home", "checks", "dismiss"}));
    // The Thrift answer comes after the road has finished, and its token must still be kept.
    hooks.answer(1, QStringLiteral("zul-st-3"));
    EXPECT_EQ(GXSessionState::token().value_or(QString()), "zul-st-3");
}

// The cookie is needed only for the Thrift login. Without it none is started, so nothing is logged
// or pending, yet the screen still moves on.
TEST_F(ImproveTest, WithoutASessionCookieTheRoadStillGoesOn) {
    server.reply("POST", "/sns/dova/login", Reply::ok(QJsonObject{{"codeUser", "10003"}, {"key", "k"}}));
    auto* screen = open();
    submit(screen, QStringLiteral("gang@campus.local"), QStringLiteral("abc123"));
    ASSERT_TRUE(testing_support::spinUntil([&] { return shell.nav->topViewController() != screen; }));
    EXPECT_TRUE(shell.nav->topViewController()->inherits("GXRecommendController"));
    EXPECT_TRUE(shell.log.isEmpty());
    EXPECT_EQ(hooks.pending, nullptr);
}

TEST_F(ImproveTest, GreetingAndAvatar) {
    struct Row {
        const char* name;
        QString nickname;
        const char* greeting;
    };
    // A null QString and an empty one must both give the greeting without a comma or a name.
    const Row rows[] = {{"with a nickname", QStringLiteral("小刚"), "你好，小刚"},
                        {"empty nickname", QStringLiteral(""), "你好"},
                        {"no nickname", QString(), "你好"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto user = campusUser();
        user->nickname = row.nickname;
        EXPECT_EQ(GXImproveController::greeting(user.get()), row.greeting);
    }
    // Avatar 0: the default avatar for the campus user's sex, and no download.
    auto* screen = open(campusUser(0));
    EXPECT_EQ(screen->labName()->text(), "你好，小刚");
    EXPECT_FALSE(screen->ivHead()->image().isNull());
    settle(100);
    EXPECT_EQ(server.requestCount("/fs/user-avatar/0"), 0);
    // A cached avatar shows without a request.
    const QUrl cachedUrl(server.baseUrl() + "/fs/user-avatar/41");
    QImage pixels(4, 4, QImage::Format_ARGB32);
    pixels.fill(Qt::blue);
    // The folders must exist before the picture can be saved into them.
    GXFileManager::createAllPath();
    ASSERT_TRUE(pixels.save(GXFileManager::headFilePathForURL(cachedUrl), "PNG"));
    auto* cached = open(campusUser(41));
    EXPECT_FALSE(cached->ivHead()->image().isNull());
    settle(100);
    EXPECT_EQ(server.requestCount("/fs/user-avatar/41"), 0);
}

// Only a keyboard drawn on the screen needs room; the desktop's covers nothing and the form stays.
TEST_F(ImproveTest, TheFormScrollsUpWhileTheKeyboardIsUp) {
    for (const double keyboard : {pf::Keyboard::kDesktopHeight, pf::Keyboard::kOnScreenHeight}) {
        SCOPED_TRACE(keyboard);
        // Declared inside the loop, so each keyboard height lasts for one round only.
        testing_support::OnScreenKeyboard drawn(keyboard);
        auto* screen = open();
        const QSizeF resting = screen->scroll()->frame().size();
        screen->txdPwd()->becomeFirstResponder();
        clock.advance(400);
        // A height of 0 is a keyboard that covers nothing, so the form must not move.
        if (keyboard > 0) {
            EXPECT_EQ(screen->scroll()->contentSize(), QSizeF(resting.width(), resting.height() + 260));
            EXPECT_GT(screen->scroll()->contentOffset().y(), 100);
        } else {
            EXPECT_EQ(screen->scroll()->contentSize(), resting);
            EXPECT_EQ(screen->scroll()->contentOffset(), QPointF(0, 0));
        }
        screen->hideKeyboards();
        clock.advance(400);
        EXPECT_EQ(screen->scroll()->contentSize(), resting);
        EXPECT_EQ(screen->scroll()->contentOffset(), QPointF(0, 0));
    }
}

TEST_F(ImproveTest, ReturnInTheEmailFieldOnlyClosesTheKeyboardAndThePasswordHoldsFifteen) {
    auto* screen = open();
    screen->txdEmail()->becomeFirstResponder();
    screen->txdEmail()->typeForTesting(QStringLiteral("gang@campus.local"));
    screen->txdEmail()->returnForTesting();
    EXPECT_FALSE(screen->txdEmail()->isEditing());
    EXPECT_TRUE(toasts().isEmpty());  // no submission
    screen->txdPwd()->becomeFirstResponder();
    // Units are counted as QString does: 2 for the CJK characters and 14 for the rest. The refused
    // text leaves the field empty, so the next one starts from nothing and its 15 units fit.
    screen->txdPwd()->typeForTesting(QStringLiteral("密码_any-kind-1234"));
    EXPECT_EQ(screen->txdPwd()->text(), "");  // 16 units at once: refused whole
    screen->txdPwd()->typeForTesting(QStringLiteral("密码_any-kind-123"));
    EXPECT_EQ(screen->txdPwd()->text(), "密码_any-kind-123");  // 15 of any kind
    // Return in this field submits. The text also breaks the character rule, so the toast shows
    // that the length is checked first.
    screen->txdPwd()->returnForTesting();
    EXPECT_EQ(toasts(), QStringList{"密码长度太长，最多只能输入12个字符"});  // the submit check limits it
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
