#include "account/AccountService.h"
#include "account/AccountTestSupport.h"
#include "account/GXImproveController.h"
#include "account/GXLoginState.h"
#include "account/GXPlatformLoginController.h"
#include "interfaces/identity/Identity.h"
#include "platform/Button.h"
#include "platform/ScrollView.h"
#include "platform/TextField.h"

#include "OIdentityService.h"
#include "support/OnScreenKeyboard.h"

#include <QJsonObject>
#include <QLineEdit>
#include <QTest>

#include <cstdlib>
#include <ctime>
#include <mutex>

namespace {
namespace CAMPUS_TEST_FILE {

using Reply = peers::HttpTestServer::Reply;

// Sets the process time zone for the scope (dates are formatted in the device's zone).
class TimeZoneGuard final {
public:
    explicit TimeZoneGuard(const char* zone) : _old(qgetenv("TZ")), _had(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZoneGuard() {
        if (_had) {
            qputenv("TZ", _old);
        } else {
            qunsetenv("TZ");
        }
        tzset();
    }

private:
    QByteArray _old;
    bool _had;
};

// The campus platform's identity service: a login with the campus account and the campus user.
class CampusIdentity final : public ::Identity::OIdentityServiceNull {
public:
    bool refuseLogin = false;
    bool refuseUser = false;
    ::Identity::OUser user;

    void login(std::string& token, const ::Identity::TCredential& credential, const int64_t) override {
        std::lock_guard lock(_mutex);
        lastCredential = credential;
        if (refuseLogin) throw refusal();
        token = "platform-token-1";
    }
    void getSimpleUser(::Identity::OUser& result) override {
        std::lock_guard lock(_mutex);
        if (refuseUser) throw refusal();
        result = user;
    }
    ::Identity::TCredential lastCredential;

private:
    static ::Type::TZulException refusal() {
        ::Type::TZulException error;
        error.__set_code(401);
        error.__set_msg("refused");
        return error;
    }
    std::mutex _mutex;
};

class CampusLoginTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        identity = std::make_shared<CampusIdentity>();
        identity->user.__set_id(20260001);
        identity->user.__set_idsNo("20260001");
        identity->user.__set_nickname("小明");
        identity->user.__set_realname("王小明");
        identity->user.__set_gender(1);
        identity->user.__set_enterDate(1788192000000LL);
        identity->user.__set_birthday(946684800000LL);
        identity->user.__set_specialtyName("软件工程");
        identity->user.__set_email("20260001@campus.local");
        identity->user.__set_avatar(77);
        ::Standard::TRegion region;
        region.__set_code("110101");
        identity->user.__set_birthRegion(region);
        thrift.setProcessor("oIdentityService",
                            std::make_shared<::Identity::OIdentityServiceProcessor>(identity));
    }
    GXPlatformLoginController* open() { return show(new GXPlatformLoginController()); }
    // A point of a view, in the window, from its top (0) to its bottom (1).
    QPoint at(pf::View* view, double height) const {
        return view->mapTo(window.get(), QPoint(view->width() / 2, int(view->height() * height)));
    }
    // Clicks into the account and then the password field through the window, as a pointer would,
    // and types into each: the form is raised by the editing (with a keyboard drawn on the screen).
    void typeIntoBothFields(GXPlatformLoginController* screen) {
        for (pf::TextField* field : {screen->txdEmail(), screen->txdPwd()}) {
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at(field, 0.5));
            clock.advance(400);
            ASSERT_TRUE(field->isEditing());
            QTest::keyClicks(field->findChild<QLineEdit*>(), field == screen->txdEmail()
                                                                 ? QStringLiteral("20260001")
                                                                 : QStringLiteral("demo123"));
        }
        ASSERT_EQ(screen->scroll()->contentOffset(), QPointF(0, 20));
    }
    void login(GXPlatformLoginController* screen, const QString& account = "20260001",
               const QString& password = "demo123") {
        screen->txdEmail()->setText(account);
        screen->txdPwd()->setText(password);
        screen->btnLogin()->sendActions(pf::Control::TouchUpInside);
    }
    std::shared_ptr<CampusIdentity> identity;
};

TEST_F(CampusLoginTest, FailureTable) {
    struct Row {
        const char* name;
        const char* account;
        const char* password;
        bool offline;
        bool refuseLogin;
        bool refuseUser;
        std::optional<Reply> binding;
        const char* toast;
        bool platformTokenStored;
    };
    const Row rows[] = {
        {"empty account", "", "p", false, false, false, std::nullopt, "请输入IDS帐号", false},
        {"empty password", "a", "", false, false, false, std::nullopt, "请输入密码", false},
        {"no internet", "a", "p", true, false, false, std::nullopt, "网络异常, 请稍后再试", false},
        {"platform login refused", "a", "p", false, true, false, std::nullopt, "对不起，帐号或密码错误!",
         false},
        {"campus user not received", "a", "p", false, false, true, std::nullopt, "登录失败", true},
        {"binding refused by status", "a", "p", false, false, false, Reply::envelope(1, 0, "no"), "登录失败",
         true},
        {"binding unreadable", "a", "p", false, false, false, Reply::raw("oops", "text/plain"), "登录失败",
         true},
        {"binding request failed", "a", "p", false, false, false, Reply::dropped(), "网络异常, 请稍后再试",
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        clearDefaults();
        clearToasts();
        server.clearScript();
        if (row.binding) server.reply("POST", "/sns/dova/isBound", *row.binding);
        pf::Reachability::shared().setStatusForTesting(
            row.offline ? pf::Reachability::NetworkStatus::NotReachable
                        : pf::Reachability::NetworkStatus::ReachableViaWiFi);
        identity->refuseLogin = row.refuseLogin;
        identity->refuseUser = row.refuseUser;
        login(open(), row.account, row.password);
        ASSERT_TRUE(testing_support::spinUntil([&] { return !toasts().isEmpty(); }));
        EXPECT_EQ(toasts(), QStringList{row.toast});
        EXPECT_EQ(has(GXLoginState::kPlatformToken), row.platformTokenStored);
        EXPECT_FALSE(has(GXLoginState::kUserName));
        EXPECT_TRUE(shell.log.isEmpty());
        EXPECT_EQ(GXActivity::counter(), 0);
    }
}

TEST_F(CampusLoginTest, BoundAccountLogsInAndClosesAtOnce) {
    server.reply(
        "POST", "/sns/dova/isBound",
        Reply::ok(QJsonObject{{"isBound", 1}, {"codeUser", "10001"}, {"token", "tok-c"}, {"key", "chat-c"}})
            .setCookie("idSession", "sess-c", "Path=/"));
    login(open(), "20260001", " demo123");
    ASSERT_TRUE(testing_support::spinUntil([&] { return shell.log.contains("dismiss"); }));
    // The password goes to the platform exactly as typed, in a campus-account credential.
    EXPECT_EQ(identity->lastCredential.type, 7);
    EXPECT_EQ(identity->lastCredential.value, " demo123");
    EXPECT_EQ(shell.log,
              QStringList({"chat", "tabs", "refresh", "push", "home", "checks", "thrift:sess-c", "dismiss"}));
    EXPECT_EQ(GXActivity::counter(), 0);
    EXPECT_EQ(stored(GXLoginState::kUserName), "10001");
    EXPECT_EQ(stored(GXLoginState::kChatKey), "chat-c");
    EXPECT_EQ(stored(GXLoginState::kAutoLoginToken), "tok-c");
    EXPECT_EQ(stored(GXLoginState::kLoginName), "20260001");
    EXPECT_EQ(stored(GXLoginState::kCampusAccount), "20260001");
    EXPECT_EQ(stored(GXLoginState::kLoginType), "1");
    EXPECT_EQ(stored(GXLoginState::kPlatformToken), "platform-token-1");
    // The late Thrift answer stores the token and closes again (nothing when already closed).
    hooks.answer(1, QStringLiteral("zul-st-c"));
    EXPECT_EQ(shell.log.mid(8), QStringList({"token:zul-st-c", "dismiss"}));
}

TEST_F(CampusLoginTest, UnboundAccountGoesOnToTheCommunityAccountWithOnlyTheName) {
    server.reply("POST", "/sns/dova/isBound", Reply::ok(QJsonObject{{"isBound", 0}}));
    auto* screen = open();
    login(screen, "20260003", "demo123");
    ASSERT_TRUE(testing_support::spinUntil([&] { return shell.nav->topViewController() != screen; }));
    auto* improve = qobject_cast<GXImproveController*>(shell.nav->topViewController());
    ASSERT_TRUE(improve);
    EXPECT_EQ(improve->platformToken(), "platform-token-1");
    ASSERT_TRUE(improve->platformUser());
    EXPECT_EQ(improve->platformUser()->idsNo, "20260001");
    EXPECT_EQ(stored(GXLoginState::kLoginName), "20260003");
    EXPECT_FALSE(has(GXLoginState::kUserName));
    EXPECT_FALSE(has(GXLoginState::kLoginType));
    EXPECT_TRUE(shell.log.isEmpty());
    EXPECT_EQ(GXActivity::counter(), 0);
}

TEST_F(CampusLoginTest, BindingFieldsWestOfGreenwichAndAvatarZero) {
    TimeZoneGuard zone("America/New_York");
    identity->user.__set_enterDate(0);
    identity->user.__set_birthday(0);
    identity->user.__set_avatar(0);
    identity->user.__set_gender(2);
    defaults().setObject(QStringLiteral("auto-1"), GXLoginState::kAutoLoginToken);
    server.reply("POST", "/sns/dova/isBound", Reply::ok(QJsonObject{{"isBound", 0}}));
    login(open());
    ASSERT_TRUE(waitFor("/sns/dova/isBound"));
    const auto request = server.lastRequest();
    QStringList names;
    for (const auto& field : request.formFields) names << field.first;
    EXPECT_EQ(names,
              QStringList({"uid", "nickname", "idsNo", "zulToken", "innerApp", "userSource",
                           "codeBoundsource", "codeSchool", "numVersion", "token", "schoolYear", "specialty",
                           "realName", "codeDistrict", "birthday", "codeSex", "qq", "email", "photoUrl"}));
    EXPECT_EQ(request.formField("uid"), "20260001");
    EXPECT_EQ(request.formField("zulToken"), "platform-token-1");
    EXPECT_EQ(request.formField("innerApp"), "01");
    EXPECT_EQ(request.formField("userSource"), "Kemu");
    EXPECT_EQ(request.formField("codeBoundsource"), "04");
    EXPECT_EQ(request.formField("codeSchool"), "10086");
    EXPECT_EQ(request.formField("numVersion"), "1.0.0");
    EXPECT_EQ(request.formField("token"), "auto-1");
    EXPECT_EQ(request.formField("schoolYear"), "1969");
    EXPECT_EQ(request.formField("birthday"), "1969-12-31");
    EXPECT_EQ(request.formField("codeSex"), "2");
    EXPECT_EQ(request.formField("codeDistrict"), "110101");
    EXPECT_EQ(request.formField("photoUrl"), server.baseUrl() + "/fs/user-avatar/0");
}

// A tap on 登录 while a field is being edited, through the window as a pointer's: the press and
// release at one point of the button (its top row, middle, bottom row), held for a while, and with
// the editing ending under the finger (the form moves back down by its 20 points meanwhile). Each
// tap both ends the editing and logs in: the platform hears the typed account at once.
TEST_F(CampusLoginTest, OneTapOnLoginWhileAFieldIsEditedEndsTheEditingAndLogsIn) {
    struct Case {
        double height;  // where on the button, from its top (0) to its bottom (1)
        int heldMs;
        bool editingEndsWhileHeld;
    };
    const Case cases[] = {{0.02, 0, false},  {0.5, 0, false},   {0.98, 0, false}, {0.5, 300, false},
                          {0.02, 400, true}, {0.98, 400, true}, {0.5, 0, true}};
    // The form is raised only for a keyboard drawn on the screen.
    testing_support::OnScreenKeyboard drawn;
    window->show();
    QWindow* pointer = window->windowHandle();
    ASSERT_TRUE(pointer);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "height " << c.height << ", held " << c.heldMs << " ms"
                                        << (c.editingEndsWhileHeld ? ", editing ends while held" : ""));
        identity->lastCredential = {};
        auto* screen = open();
        ASSERT_NO_FATAL_FAILURE(typeIntoBothFields(screen));

        const QPoint tap = at(screen->btnLogin(), c.height);
        QTest::mousePress(pointer, Qt::LeftButton, {}, tap);
        if (c.editingEndsWhileHeld) {
            screen->cancelKeyboard();
            flush();
            EXPECT_EQ(screen->scroll()->contentOffset(), QPointF(0, 0));
        }
        clock.advance(c.heldMs);
        QTest::mouseRelease(pointer, Qt::LeftButton, {}, tap);
        EXPECT_FALSE(screen->txdPwd()->isEditing());
        EXPECT_TRUE(testing_support::spinUntil([&] { return identity->lastCredential.value == "demo123"; }));
        // The refused binding's toast and the indicator go before the next case.
        EXPECT_TRUE(testing_support::spinUntil([&] { return GXActivity::counter() == 0; }));
        clock.advance(3000);
        flush();
    }
}

// The raised form leaves a band under the login button where the button rests once the editing
// ends: a student who aims at the button there (where it stood before the editing began) gets one
// tap that ends the editing and logs in. A tap on the blank elsewhere only ends the editing.
TEST_F(CampusLoginTest, ATapWhereTheButtonRestsEndsTheEditingAndLogsIn) {
    const struct {
        const char* where;
        double belowButton;  // points below the raised button's bottom edge
        bool logsIn;
    } cases[] = {{"the band's top", 2, true}, {"the band's bottom", 18, true}, {"far below", 120, false}};
    // The band is there only under a form raised for a keyboard drawn on the screen.
    testing_support::OnScreenKeyboard drawn;
    window->show();
    QWindow* pointer = window->windowHandle();
    ASSERT_TRUE(pointer);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        identity->lastCredential = {};
        auto* screen = open();
        ASSERT_NO_FATAL_FAILURE(typeIntoBothFields(screen));
        pf::Button* button = screen->btnLogin();
        const QPoint tap = at(button, 1) + QPoint(0, int(c.belowButton));
        QTest::mouseClick(pointer, Qt::LeftButton, {}, tap);
        EXPECT_FALSE(screen->txdPwd()->isEditing());
        clock.advance(400);
        flush();
        EXPECT_EQ(screen->scroll()->contentOffset(), QPointF(0, 0));
        if (c.logsIn) {
            EXPECT_TRUE(
                testing_support::spinUntil([&] { return identity->lastCredential.value == "demo123"; }));
            EXPECT_TRUE(testing_support::spinUntil([&] { return GXActivity::counter() == 0; }));
        } else {
            testing_support::spin();
            EXPECT_EQ(identity->lastCredential.value, "");
        }
        clock.advance(3000);
        flush();
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
