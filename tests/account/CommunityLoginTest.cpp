/*
 * Drives the community login by filling in the two fields and firing the button's action, then
 * checks the request sent, the values stored, the steps logged by the shell and the toast shown.
 * An accepted reply with a session cookie leads on to a Thrift login that waits for the test's
 * answer; without the cookie the login closes by itself. The table tests reuse one fixture for all
 * rows, so they reset whatever the next row reads, such as toasts, scripted replies or the log.
 * The last tests cover the form itself: the password limit, the remembered name, the ways to other
 * screens and the scrolling for a keyboard.
 */
#include "account/AccountTestSupport.h"
#include "account/GXCommunityLoginController.h"
#include "account/GXLoginFormController.h"
#include "account/GXLoginState.h"
#include "account/GXPlatformLoginController.h"
#include "account/loginViewController.h"
#include "platform/Button.h"
#include "platform/ScrollView.h"
#include "platform/TextField.h"
#include "services/GXCrypto.h"
#include "support/OnScreenKeyboard.h"

#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

#include <optional>

namespace {
namespace CAMPUS_TEST_FILE {

using Reply = peers::HttpTestServer::Reply;

// The cookie's value is the session id that the Thrift login later reads, hence "thrift:sess-1" in
// the log. With cookie set to false there is no session, and the login skips the Thrift step.
Reply accepted(const QJsonObject& data, bool cookie = true) {
    Reply reply = Reply::envelope(1, 1, QStringLiteral("登录成功"), data);
    if (cookie) reply.setCookie("idSession", "sess-1", "Path=/");
    return reply;
}

// After a login codeUser is found under kUserName, key under kChatKey, token under kAutoLoginToken
// and isUserReg under kHasIMEI.
const QJsonObject kStudent{
    {"codeUser", "10001"}, {"key", "chat-10001"}, {"token", "tok-1"}, {"isUserReg", "1"}};

class CommunityLoginTest : public AccountTest {
protected:
    GXCommunityLoginController* open() { return show(new GXCommunityLoginController()); }
    // Returns before any reply has arrived, so callers must spin the event loop before they check
    // the outcome.
    void login(GXCommunityLoginController* screen, const QString& name, const QString& password) {
        screen->txdEmail()->setText(name);
        screen->txdPwd()->setText(password);
        screen->btnLogin()->sendActions(pf::Control::TouchUpInside);
    }
};

TEST_F(CommunityLoginTest, SendsTrimmedStoresAsTypedAndClosesOnlyAfterTheThriftAnswer) {
    server.reply("POST", "/sns/login", accepted(kStudent));
    auto* screen = open();
    // Blanks around both values show the difference between sending and storing: the request
    // carries "student1" and "campus123", while the defaults keep the text with its spaces and
    // tab.
    login(screen, QStringLiteral("  student1\t"), QStringLiteral(" campus123 "));
    EXPECT_EQ(GXActivity::counter(), 1);
    // A pending Thrift login marks the point where the stores and the shell's earlier steps are
    // done, so the checks below need no further waiting.
    ASSERT_TRUE(testing_support::spinUntil([&] { return hooks.pending != nullptr; }));

    const auto request = server.lastRequest();
    // The position of a field is checked here, not just its presence: imei comes first and
    // numVersion fourth. value() gives an empty pair for a missing index, so a short form fails
    // the check instead of crashing.
    EXPECT_EQ(request.formFields.value(0).first, "imei");
    EXPECT_EQ(request.formField("name"), "student1");
    EXPECT_EQ(request.formField("password"), "campus123");
    EXPECT_EQ(request.formFields.value(3).first, "numVersion");

    EXPECT_EQ(stored(GXLoginState::kLoginName), "  student1\t");
    // The password is stored encrypted, so it is decrypted with the configured key before the
    // comparison.
    EXPECT_EQ(GXCrypto::aesDecrypt(stored(GXLoginState::kPassword), kAesKey), " campus123 ");
    EXPECT_EQ(stored(GXLoginState::kUserName), "10001");
    EXPECT_EQ(stored(GXLoginState::kChatKey), "chat-10001");
    EXPECT_EQ(stored(GXLoginState::kAutoLoginToken), "tok-1");
    EXPECT_EQ(stored(GXLoginState::kHasIMEI), "1");
    // The community login stores type 0 and the campus login type 1; the login screens use it to
    // decide whether to show the stored name.
    EXPECT_EQ(stored(GXLoginState::kLoginType), "0");

    // Steps 2, 3, 4, 5, 7 and 8 in order; no tab-bar step; the presentation waits for Thrift.
    EXPECT_EQ(shell.log,
              QStringList({"audio", "chat", "tabs", "refresh", "push", "checks", "thrift:sess-1"}));
    EXPECT_EQ(GXActivity::counter(), 1);  // shown again while the Thrift login runs
    hooks.answer(1, QStringLiteral("zul-st-1"));
    // mid(7) skips the seven steps compared above and leaves only what the answer added: the token
    // first, then the closing.
    EXPECT_EQ(shell.log.mid(7), QStringList({"token:zul-st-1", "dismiss"}));
    EXPECT_EQ(GXSessionState::token().value_or(QString()), "zul-st-1");
    EXPECT_EQ(GXActivity::counter(), 0);
}

TEST_F(CommunityLoginTest, AFailedThriftLoginStoresNoTokenAndStillCloses) {
    server.reply("POST", "/sns/login", accepted(kStudent));
    login(open(), "student1", "campus123");
    ASSERT_TRUE(testing_support::spinUntil([&] { return hooks.pending != nullptr; }));
    // answer() runs the callback on the spot, so the results can be checked without spinning the
    // event loop.
    hooks.answer(0, QString());
    EXPECT_EQ(shell.log.last(), "dismiss");
    EXPECT_FALSE(GXSessionState::token());
    EXPECT_EQ(GXActivity::counter(), 0);
}

TEST_F(CommunityLoginTest, WithoutASessionCookieTheRoadClosesWithoutAThriftSession) {
    server.reply("POST", "/sns/login", accepted(kStudent, false));
    login(open(), "student1", "campus123");
    ASSERT_TRUE(testing_support::spinUntil([&] { return shell.log.contains("dismiss"); }));
    // The same steps as with a cookie, except that "dismiss" stands where the Thrift login would
    // have been and nothing has to be answered.
    EXPECT_EQ(shell.log, QStringList({"audio", "chat", "tabs", "refresh", "push", "checks", "dismiss"}));
    EXPECT_EQ(hooks.pending, nullptr);
    EXPECT_EQ(stored(GXLoginState::kUserName), "10001");
    EXPECT_EQ(GXActivity::counter(), 0);
}

TEST_F(CommunityLoginTest, ReplyValueTable) {
    struct Row {
        const char* name;
        QJsonObject data;
        const char* token;    // stored token afterwards
        const char* hasIMEI;  // nullptr: key removed
        const char* chatKey;  // nullptr: key removed
    };
    // isUserReg comes both as a string and as a number, and either form ends up as a stored
    // string: 1 becomes "1". An empty, null or absent token leaves the old one alone, whereas a
    // null key or an absent isUserReg removes the stored value.
    const Row rows[] = {
        {"empty token keeps the old",
         {{"codeUser", "1"}, {"key", "k"}, {"token", ""}, {"isUserReg", "0"}},
         "old-token",
         "0",
         "k"},
        {"null token keeps the old",
         {{"codeUser", "1"}, {"key", "k"}, {"token", QJsonValue::Null}, {"isUserReg", 1}},
         "old-token",
         "1",
         "k"},
        {"absent token keeps the old; no isUserReg removes hasIMEI",
         {{"codeUser", "1"}, {"key", "k"}},
         "old-token",
         nullptr,
         "k"},
        {"null key removes the chat key",
         {{"codeUser", "1"}, {"key", QJsonValue::Null}, {"token", "new"}},
         "new",
         nullptr,
         nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Every key starts with a value that no reply contains, so a kept, a replaced and a
        // removed value can be told apart.
        defaults().setObject(QStringLiteral("old-token"), GXLoginState::kAutoLoginToken);
        defaults().setObject(QStringLiteral("9"), GXLoginState::kHasIMEI);
        defaults().setObject(QStringLiteral("stale"), GXLoginState::kChatKey);
        server.clearScript();
        server.reply("POST", "/sns/login", accepted(row.data, false));
        // Without this, the "dismiss" of the previous row would end the wait below before the new
        // login has finished.
        shell.log.clear();
        login(open(), "student1", "campus123");
        ASSERT_TRUE(testing_support::spinUntil([&] { return shell.log.contains("dismiss"); }));
        EXPECT_EQ(stored(GXLoginState::kAutoLoginToken), row.token);
        // Presence is compared on its own, because a null column means that the key must be gone
        // and leaves no text to compare.
        EXPECT_EQ(has(GXLoginState::kHasIMEI), row.hasIMEI != nullptr);
        if (row.hasIMEI) {
            EXPECT_EQ(stored(GXLoginState::kHasIMEI), row.hasIMEI);
        }
        EXPECT_EQ(has(GXLoginState::kChatKey), row.chatKey != nullptr);
        if (row.chatKey) {
            EXPECT_EQ(stored(GXLoginState::kChatKey), row.chatKey);
        }
    }
}

TEST_F(CommunityLoginTest, RefusedThenAcceptedStoresOnlyTheSecond) {
    server.replySequence("POST", "/sns/login",
                         {Reply::envelope(0, 0, QStringLiteral("用户名或密码错误")), accepted(kStudent)});
    // One screen serves both attempts, so this also shows that a refusal leaves the form ready for
    // another try.
    auto* screen = open();
    login(screen, "student1", "wrong");
    ASSERT_TRUE(testing_support::spinUntil([&] { return toasts().contains("用户名或密码错误"); }));
    // The name and password were typed before the refusal, yet nothing of them may reach the
    // defaults.
    EXPECT_FALSE(has(GXLoginState::kUserName));
    EXPECT_FALSE(has(GXLoginState::kPassword));
    EXPECT_FALSE(has(GXLoginState::kLoginName));
    EXPECT_TRUE(shell.log.isEmpty());
    EXPECT_EQ(GXActivity::counter(), 0);

    login(screen, "student1", "campus123");
    ASSERT_TRUE(testing_support::spinUntil([&] { return hooks.pending != nullptr; }));
    EXPECT_EQ(GXCrypto::aesDecrypt(stored(GXLoginState::kPassword), kAesKey), "campus123");
    EXPECT_EQ(stored(GXLoginState::kUserName), "10001");
}

TEST_F(CommunityLoginTest, FailureToastTable) {
    struct Row {
        const char* name;
        const char* user;
        const char* password;
        // The two rows with an empty field must stop at the form's own check, before anything goes
        // to the server.
        std::optional<Reply> reply;  // none: no request expected
        const char* toast;
    };
    const Row rows[] = {
        {"empty name", "", "x", std::nullopt, "请输入邮箱或昵称"},
        {"empty password", "a", "", std::nullopt, "请输入密码"},
        {"refused without a message", "a", "b", Reply::envelope(0, 0), "网络异常, 请稍后再试"},
        {"no envelope", "a", "b", Reply::raw("<html>", "text/html"), "网络异常, 请稍后再试"},
        {"no reply", "a", "b", Reply::dropped(), "服务器连接失败"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        server.clearScript();
        if (row.reply) server.reply("POST", "/sns/login", *row.reply);
        clearToasts();
        // The rows share one server, so the count is compared with its value before this login and
        // not with zero.
        const int before = server.requestCount("/sns/login");
        login(open(), row.user, row.password);
        ASSERT_TRUE(testing_support::spinUntil([&] { return !toasts().isEmpty(); }));
        EXPECT_EQ(toasts(), QStringList{row.toast});
        // (the HTTP layer sends a request whose connection dropped once more)
        EXPECT_EQ(server.requestCount("/sns/login") > before, row.reply.has_value());
        EXPECT_EQ(GXActivity::counter(), 0);
        // The defaults are not cleared between rows, so this also covers what the earlier rows
        // might have left.
        EXPECT_FALSE(has(GXLoginState::kUserName));
    }
}

// A cipher module that does not load (replaced under the running program): the login goes on, the
// typed password is not stored empty, the stored one stays as it was and the student is told.
// Once the module loads again the next login stores its password.
TEST_F(CommunityLoginTest, APasswordThatCannotBeEncryptedIsNotStoredAndTheStudentIsTold) {
    QTemporaryDir dir;
    const QString notALibrary = dir.filePath("campus_cipher.so");
    {
        // The inner block closes the file at its end, so the text is written out before the module
        // path is pointed at it.
        QFile file(notALibrary);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a library");
    }
    struct Row {
        const char* name;
        std::optional<QString> before;  // the stored password before the login, as typed
    } rows[] = {
        {"no stored password", std::nullopt},
        {"a stored password", QStringLiteral("earlier-pass")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        defaults().removeObjectForKey(QString::fromLatin1(GXLoginState::kPassword));
        // The earlier password has to be encrypted while the working module is still in place,
        // that is, before the switch below.
        if (row.before)
            defaults().setObject(GXCrypto::aesEncrypt(*row.before, kAesKey),
                                 QString::fromLatin1(GXLoginState::kPassword));
        const QString storedBefore = stored(GXLoginState::kPassword);
        clearToasts();
        server.reply("POST", "/sns/login", accepted(kStudent));
        GXCrypto::setCipherModuleFileForTesting(notALibrary);
        login(open(), "student1", "campus123");
        ASSERT_TRUE(testing_support::spinUntil([&] { return hooks.pending != nullptr; }));
        // Switched back only once the login has reached its Thrift step, by which time the
        // password step is over. The decryption in the checks below needs the working module
        // again.
        GXCrypto::setCipherModuleFileForTesting({});
        hooks.answer(1, QStringLiteral("zul-st-1"));

        EXPECT_EQ(toasts(), QStringList{QString::fromUtf8(GXLoginState::kPasswordNotKept)});
        // Compares the encrypted text itself, so even storing the same password anew in a
        // different form would show.
        EXPECT_EQ(stored(GXLoginState::kPassword), storedBefore);
        EXPECT_EQ(has(GXLoginState::kPassword), row.before.has_value());
        EXPECT_EQ(GXCrypto::aesDecrypt(stored(GXLoginState::kPassword), kAesKey),
                  row.before.value_or(QString()));
        // The rest of the login is kept: the session goes on with its token.
        EXPECT_EQ(stored(GXLoginState::kAutoLoginToken), "tok-1");
        EXPECT_EQ(stored(GXLoginState::kUserName), "10001");
    }
    // The module back in place: the next login keeps its password.
    clearToasts();
    server.reply("POST", "/sns/login", accepted(kStudent));
    login(open(), "student1", "campus123");
    ASSERT_TRUE(testing_support::spinUntil([&] { return hooks.pending != nullptr; }));
    hooks.answer(1, QStringLiteral("zul-st-1"));
    EXPECT_EQ(GXCrypto::aesDecrypt(stored(GXLoginState::kPassword), kAesKey), "campus123");
    // The toasts were cleared before this login, so an empty list means that the notice about the
    // password did not come back.
    EXPECT_TRUE(toasts().isEmpty());
}

TEST_F(CommunityLoginTest, PasswordFieldHoldsFifteenUnits) {
    struct Row {
        const char* name;
        int length;
        pf::TextRange range;
        const char* replacement;
        bool accepted;
    };
    // The length after the edit counts: the old length, less the selection, plus the replacement,
    // may be at most 15. Pasting 4 characters after 12 gives 16 and is refused, while replacing 3
    // of 15 by 3 stays at 15 and passes. A pure deletion passes even when the rest is still too
    // long, as with 20 less 1, so an overlong text can be shortened.
    const Row rows[] = {
        {"fifteenth character", 14, {14, 0}, "a", true},
        {"sixteenth character", 15, {15, 0}, "a", false},
        {"paste reaching 16 is refused whole", 12, {12, 0}, "abcd", false},
        {"paste reaching 15", 12, {12, 0}, "abc", true},
        {"insert at the front of 15", 15, {0, 0}, "z", false},
        {"replace a selection keeping 15", 15, {0, 3}, "xyz", true},
        {"deletion of a full field", 15, {14, 1}, "", true},
        {"deletion beyond the limit (pasted before)", 20, {0, 1}, "", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(GXLoginFormController::acceptsPasswordEdit(row.length, row.range,
                                                             QString::fromLatin1(row.replacement)),
                  row.accepted);
    }
    // Through the field as the user types: the sixteenth character does not arrive; the name field
    // has no limit.
    auto* screen = open();
    screen->txdPwd()->becomeFirstResponder();
    screen->txdPwd()->typeForTesting(QStringLiteral("123456789012345"));
    // Typed separately from the first fifteen, since an edit that goes over the limit is refused
    // as a whole.
    screen->txdPwd()->typeForTesting(QStringLiteral("6"));
    EXPECT_EQ(screen->txdPwd()->text(), "123456789012345");
    screen->txdEmail()->becomeFirstResponder();
    screen->txdEmail()->typeForTesting(QString(40, u'n'));
    EXPECT_EQ(screen->txdEmail()->text().size(), 40);
}

TEST_F(CommunityLoginTest, TheStoredNameShowsOnlyOnTheScreenOfItsLoginType) {
    defaults().setObject(QStringLiteral("student1"), GXLoginState::kLoginName);
    defaults().setObject(QStringLiteral("0"), GXLoginState::kLoginType);
    EXPECT_EQ(open()->txdEmail()->text(), "student1");
    // Only the type changes and the name stays stored, so the empty field comes from the type
    // alone. A new screen is opened for each check because the name is filled in when the screen
    // is set up.
    defaults().setObject(QStringLiteral("1"), GXLoginState::kLoginType);
    EXPECT_EQ(open()->txdEmail()->text(), "");
}

TEST_F(CommunityLoginTest, ChooserPushesBothLogins) {
    auto* chooser = show(new loginViewController());
    chooser->btnCommunity()->sendActions(pf::Control::TouchUpInside);
    flush();
    EXPECT_TRUE(shell.nav->topViewController()->inherits("GXCommunityLoginController"));
    // Popped without animation, so the chooser is on top again before its second button is
    // pressed.
    shell.nav->popViewController(false);
    chooser->btnPlatform()->sendActions(pf::Control::TouchUpInside);
    flush();
    EXPECT_TRUE(shell.nav->topViewController()->inherits("GXPlatformLoginController"));
}

TEST_F(CommunityLoginTest, BothLoginsOpenTheRegistration) {
    // Functions rather than ready screens, because show() replaces the window's root and each
    // screen must be made when its turn comes.
    const std::function<GXLoginFormController*()> screens[] = {
        [this] { return open(); }, [this] { return show(new GXPlatformLoginController()); }};
    testing_support::OnScreenKeyboard drawn;  // the form raised, to see it come back
    for (const auto& make : screens) {
        GXLoginFormController* screen = make();
        SCOPED_TRACE(screen->metaObject()->className());
        screen->txdEmail()->becomeFirstResponder();
        clock.advance(400);
        // Makes sure that the form really was raised; otherwise the later check for an offset of
        // zero would prove nothing.
        ASSERT_NE(screen->scroll()->contentOffset(), QPointF(0, 0));
        screen->registerButtonClicked();
        clock.advance(400);
        flush();
        EXPECT_FALSE(screen->txdEmail()->isEditing());
        EXPECT_EQ(screen->scroll()->contentOffset(), QPointF(0, 0));
        EXPECT_TRUE(shell.nav->topViewController()->inherits("GXRegisterController"));
    }
}

// Only a keyboard drawn on the screen needs room; the desktop's covers nothing and the form stays.
TEST_F(CommunityLoginTest, TheFormScrollsUpWhileTheKeyboardIsUp) {
    for (const double keyboard : {pf::Keyboard::kDesktopHeight, pf::Keyboard::kOnScreenHeight}) {
        SCOPED_TRACE(keyboard);
        testing_support::OnScreenKeyboard drawn(keyboard);
        auto* screen = open();
        // Measured before the editing begins, as the size to which the content must return once
        // the keyboard is gone.
        const QSizeF resting = screen->scroll()->frame().size();
        screen->txdEmail()->becomeFirstResponder();
        clock.advance(400);
        // With a drawn keyboard the content grows to a height of 540 at the same width, which
        // gives the form room to move up by 20 points. With a keyboard height of zero both the
        // size and the offset stay as they were.
        EXPECT_EQ(screen->scroll()->contentSize(), keyboard > 0 ? QSizeF(resting.width(), 540) : resting);
        EXPECT_EQ(screen->scroll()->contentOffset(), QPointF(0, keyboard > 0 ? 20 : 0));
        screen->cancelKeyboard();
        clock.advance(400);
        EXPECT_EQ(screen->scroll()->contentSize(), resting);
        EXPECT_EQ(screen->scroll()->contentOffset(), QPointF(0, 0));
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
