// The account settings: the account model, the field rules (with the length bound that holds
// wherever text is inserted), and the page against a local community service: saves, the
// password dialog, binding and unbinding platforms.
#include "account/Account.h"
#include "account/AccountCell.h"
#include "account/GXLoginState.h"
#include "account/GXMyAcountController.h"
#include "account/PwdView.h"
#include "kit/GXActivity.h"
#include "kit/GXTipView.h"
#include "peers/HttpTestServer.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/NavigationController.h"
#include "platform/Switch.h"
#include "platform/TableView.h"
#include "platform/TextField.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "sharing/ShareManager.h"
#include "support/FadeRecorder.h"
#include "support/OnScreenKeyboard.h"
#include "support/ScreenFixture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

#include <optional>

namespace {
namespace CAMPUS_TEST_FILE {

using peers::HttpTestServer;
using Reply = HttpTestServer::Reply;
using testing_support::spinUntil;

namespace {

// Paths on the local service. They serve both to script replies and to look up the requests
// recorded for them, so a path that differs from the one the page calls shows up as a missing
// request.
constexpr char kSave[] = "/sid/userCenterService/vid/saveAccountInfo";
constexpr char kInfo[] = "/sid/userCenterService/vid/getAccountInfo";
constexpr char kAddBound[] = "/sid/userCenterService/vid/addBound";
constexpr char kRemoveBound[] = "/sid/userCenterService/vid/removeBound";

TEST(AccountTest, AccountReadsFromADictionaryOnly) {
    // Numbers and texts are mixed: sinaBound is the number 1 and renrenBound the text "1", and
    // both count as bound, whereas the text "0" for qqBound does not.
    const auto account = Account::accountFromDic(
        QJsonDocument::fromJson(R"({"nameUser": "小明", "mail": "a@b.cn", "sinaBound": 1, "qqBound": "0",
                                    "renrenBound": "1", "hasPassword": 1, "logoSchool": ""})")
            .object()
            .toVariantMap());
    // Stops the test if parsing gave none, since the lines below dereference the result.
    ASSERT_TRUE(account);
    EXPECT_EQ(account->name, "小明");
    EXPECT_TRUE(account->sinaBound);
    EXPECT_FALSE(account->qqBound);
    EXPECT_TRUE(account->renrenBound);
    EXPECT_FALSE(account->hasPassword);  // only the text "1" counts
    EXPECT_FALSE(account->urlSchoolLogo.isValid());
    EXPECT_TRUE(Account::accountFromDic(QVariantMap{{"hasPassword", "1"}})->hasPassword);
    // An invalid variant and plain text both give none, not an account with empty fields.
    EXPECT_FALSE(Account::accountFromDic(QVariant()));
    EXPECT_FALSE(Account::accountFromDic(QVariant("text")));
}

TEST(AccountTest, TypingLimitsHoldWhereverTheTextGoes) {
    struct Case {
        const char* name;
        bool password;
        QString current;
        // The part of current that the replacement takes the place of, as start and length: {33,
        // 0} inserts after 33 characters, {0, 10} replaces the first ten.
        pf::TextRange range;
        QString replacement;
        bool accepted;
    };
    const QString mail33(33, QLatin1Char('a'));
    const QString pwd11(11, QLatin1Char('a'));
    // What counts is the length after the edit, at most 34 for a mail address and 12 for a
    // password. Replacing ten of 34 characters by ten gives 34 and is accepted; inserting one at
    // the front gives 35 and is refused. For a password a sign in the replacement is refused at
    // any length, even next to a letter as in "d!".
    const Case cases[] = {
        {"mail: the 34th at the end", false, mail33, {33, 0}, "b", true},
        {"mail: a 35th at the end", false, mail33 + "a", {34, 0}, "b", false},
        {"mail: a 35th at the front", false, mail33 + "a", {0, 0}, "b", false},
        {"mail: a paste that replaces", false, mail33 + "a", {0, 10}, "bbbbbbbbbb", true},
        {"mail: deleting", false, mail33 + "a", {0, 1}, "", true},
        {"password: the 12th", true, pwd11, {11, 0}, "b", true},
        {"password: a 13th at the front", true, pwd11 + "a", {0, 0}, "b", false},
        {"password: a sign", true, "abc", {3, 0}, "!", false},
        {"password: a letter with a sign", true, "abc", {3, 0}, "d!", false},
        {"password: deleting", true, pwd11 + "a", {0, 1}, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool accepted = c.password ? Account::passwordChangeAllowed(c.current, c.range, c.replacement)
                                         : Account::mailChangeAllowed(c.current, c.range, c.replacement);
        EXPECT_EQ(accepted, c.accepted);
    }
}

TEST(AccountTest, FieldChecksBeforeSaving) {
    const QString badMail = "您输入的邮箱格式不正确。";
    const QString badLength = "昵称长度应为4-10";
    const QString badChars = "昵称仅支持中文、字母、数字以及\"_\"。";
    const QString badPwd = "密码长度不符，长度应为6~12个字符。";
    const QString mismatch = "新密码和确认密码不一致。";
    struct MailCase {
        QString text, error;
    };
    // The refused addresses are an empty one, one with a blank and one without "@"; all three get
    // the same message.
    for (const MailCase& c : {MailCase{"a.b@school.edu.cn", ""}, MailCase{"", badMail},
                              MailCase{"a b@c.cn", badMail}, MailCase{"ab.cn", badMail}}) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(Account::mailError(c.text), c.error);
    }
    struct NameCase {
        QString text, error;
    };
    // Chinese characters count double, so 小明 is 4 and 江屿大学生 is 10, the two ends of the range,
    // while 江屿大学学生 is 12 and too long. "ab-cd" and "ab cd" count 5, which fits, so only their
    // characters can be the reason for the refusal.
    for (const NameCase& c : {NameCase{"小明", ""}, NameCase{"江屿大学生", ""}, NameCase{"abc", badLength},
                              NameCase{"江屿大学学生", badLength}, NameCase{"ab-cd", badChars},
                              NameCase{"ab cd", badChars}, NameCase{"ab_12", ""}}) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(Account::nicknameError(c.text), c.error);
    }
    struct PwdCase {
        const char* name;
        bool hasOld;
        QString old, fresh, confirm, error;
    };
    // The lengths sit on and just outside the bounds: "new123" has 6 characters, "old12" and
    // "new12" have 5, "new1234567890" has 13. An empty old password is accepted when hasOld is
    // false. In the last row both new texts have a valid length, so the mismatch alone decides.
    const PwdCase pwds[] = {
        {"fine", true, "old123", "new123", "new123", ""},
        {"no old needed", false, "", "new123", "new123", ""},
        {"old too short", true, "old12", "new123", "new123", badPwd},
        {"new of 5", false, "", "new12", "new12", badPwd},
        {"new of 13", false, "", "new1234567890", "new1234567890", badPwd},
        {"confirmation differs", false, "", "new123", "new124", mismatch},
    };
    for (const PwdCase& c : pwds) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Account::passwordCommitError(c.hasOld, c.old, c.fresh, c.confirm), c.error);
    }
}

// Gives each test a local service, a window and an account with QQ bound and no password. Tests
// add or replace replies for the requests they cause and then compare what the service recorded
// with what the page shows.
class AccountSettingsTest : public testing_support::ScreenFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(startPeerAndContext({}, {{"passwordaeskey", "test-aes-key"}}));
        // The share manager is one shared instance, so scripted authorisations and recorded calls
        // would otherwise carry over from an earlier test.
        ShareManager::instance().resetForTesting();
        // Requests without a scripted reply get an envelope starting with 0, like the refusals
        // further down, so a test has to script each request that it expects to succeed.
        server.setDefaultReply(Reply::envelope(0, 0));
        // Later tests rest on these values: the password dialog has no old password to ask for,
        // and the unbinding test starts from a bound QQ account.
        server.reply("GET", kInfo,
                     Reply::ok(QJsonObject{{"nameUser", "小明同学"},
                                           {"mail", "ming@school.cn"},
                                           {"sinaBound", 0},
                                           {"renrenBound", 0},
                                           {"qqBound", 1},
                                           {"hasPassword", "0"}}));
        openWindow();
    }
    // Takes things down in the reverse order of SetUp: the window, then the share manager, then
    // the context it was started in.
    void TearDown() override {
        closeWindow();
        ShareManager::instance().resetForTesting();
        closeContext();
    }
    GXMyAcountController* open() {
        openNavigation();
        return push(new GXMyAcountController());
    }
    // Looks the cell up on each call. Callers should fetch it again after a reload, because the
    // row may then be shown by a different cell.
    static AccountCell* cell(GXMyAcountController* page, int section, int row) {
        return qobject_cast<AccountCell*>(page->table()->cellForRow({section, row}));
    }
    // Keeps the fields in the order the request yields them, so comparing lists checks names,
    // values, order and the absence of extra fields at once.
    static QStringList fieldList(const HttpTestServer::Request& request) {
        QStringList out;
        for (const auto& [name, value] : request.formFields) out << name + "=" + value;
        return out;
    }
    // The state changes before the event is sent, so a handler that reads the switch finds the new
    // value, as after a real tap.
    static void flip(pf::Switch* sw) {
        sw->setOn(!sw->isOn());
        sw->sendActions(pf::Control::ValueChanged);
    }

    // Delays and fades are stepped with advance(), which lets a test look at a dialog at 299 ms
    // and again at 300 ms. As a member it exists before SetUp runs.
    testing_support::ManualClock clock;
};

TEST_F(AccountSettingsTest, LeavingAFieldSavesWhatPassesItsCheck) {
    server.reply("POST", kSave, Reply::ok());
    auto* page = open();
    ASSERT_TRUE(page->myAccount());
    pf::TextField* mail = cell(page, 0, 0)->tfText();
    EXPECT_EQ(mail->text(), "ming@school.cn");
    // An unchanged valid address is saved again; a bad one is refused on the device.
    pf::UserDefaults::standardUserDefaults().setObject("old@school.cn", GXLoginState::kLoginName);
    page->textFieldDidEndEditing(mail);
    settle();
    // The save reloaded the table: the first row may show another reused cell now.
    mail = cell(page, 0, 0)->tfText();
    mail->setText("bad address@x.cn");
    page->textFieldDidEndEditing(mail);
    settle();
    pf::TextField* name = cell(page, 0, 1)->tfText();
    // "abc" counts 3 and is stopped on the device; 江屿同学 counts 8 and is sent.
    name->setText("abc");
    page->textFieldDidEndEditing(name);
    name->setText("江屿同学");
    page->textFieldDidEndEditing(name);
    settle();
    const auto saves = server.requests(kSave);
    // Four edits lead to two requests: the bad address and the short nickname never reached the
    // service. Each request carries only the field that was left.
    ASSERT_EQ(saves.size(), 2);
    EXPECT_EQ(fieldList(saves[0]), QStringList{"mail=ming@school.cn"});
    EXPECT_EQ(fieldList(saves[1]), QStringList{"nameUser=江屿同学"});
    EXPECT_TRUE(toasts().contains("您输入的邮箱格式不正确。"));
    EXPECT_TRUE(toasts().contains("昵称长度应为4-10"));
    EXPECT_EQ(page->myAccount()->name, "江屿同学");
    // The login name held an address, so the saved address replaced it; no login token, so the
    // nickname did not.
    EXPECT_EQ(pf::UserDefaults::standardUserDefaults().stringForKey(GXLoginState::kLoginName),
              "ming@school.cn");
}

TEST_F(AccountSettingsTest, PasswordDialogAsksForTheOldOneOnlyWhenThereIsOne) {
    // The token in this reply is what autoLoginToken() must return after the save.
    server.reply("POST", kSave, Reply::ok(QJsonObject{{"token", "auto-token"}}));
    auto* page = open();
    page->table()->tapRowForTesting({0, 2});
    flush();
    PwdView* dialog = page->passwordDialog();
    ASSERT_TRUE(dialog);
    // Follows from the "hasPassword" text "0" in the account reply of SetUp.
    EXPECT_FALSE(dialog->hasOldPwd());
    EXPECT_TRUE(dialog->tfOld()->isHidden());
    // The panel's height while the old password field is hidden; the next test computes its
    // positions from the same 210.
    EXPECT_DOUBLE_EQ(dialog->container()->frame().height(), 210);
    dialog->tfNew()->becomeFirstResponder();
    // Typed key by key: the sign and the 13th character are not taken.
    for (const QChar key : QStringLiteral("abc!def1234567")) dialog->tfNew()->typeForTesting(key);
    // Fourteen keys were typed. Without the sign thirteen are left, and the final 7 is the one
    // beyond the limit of 12.
    EXPECT_EQ(dialog->tfNew()->text(), "abcdef123456");
    dialog->tfNewConfirm()->becomeFirstResponder();
    dialog->tfNewConfirm()->typeForTesting("abcdef123456");
    dialog->btnDone()->sendActions(pf::Control::TouchUpInside);
    settle();
    const auto saves = server.requests(kSave);
    ASSERT_EQ(saves.size(), 1);
    // Neither an old password nor the confirmation is sent; the confirmation is compared on the
    // device only.
    EXPECT_EQ(fieldList(saves[0]), QStringList{"passwordNew=abcdef123456"});
    EXPECT_EQ(GXLoginState::autoLoginToken(), "auto-token");
    // Something must be stored under the password key, but not the text that was typed.
    EXPECT_FALSE(pf::UserDefaults::standardUserDefaults().stringForKey(GXLoginState::kPassword).isEmpty());
    EXPECT_NE(pf::UserDefaults::standardUserDefaults().stringForKey(GXLoginState::kPassword), "abcdef123456");
    // The dialog fades out before it goes.
    clock.advance(300);
    flush();
    EXPECT_FALSE(page->passwordDialog());
}

TEST_F(AccountSettingsTest, PasswordDialogFadesAndMovesAboveTheKeyboard) {
    testing_support::FadeRecorder fades;
    const QRectF screen = window->bounds();
    auto* other = new pf::TextField(QRectF(10, 10, 100, 30));
    window->addSubview(other);
    // A QPointer becomes null when the dialog is deleted, which is how the end of the test sees
    // that it is gone.
    QPointer<PwdView> dialog = new PwdView();
    // Watching starts before show(), so that the fade-in is recorded as the first of the two
    // fades.
    fades.watch(dialog);
    dialog->setHasOldPwd(false);
    dialog->show();
    clock.advance(200);
    // Centred both ways: in a window of 320 by 480 the origin would be (320 - 250) / 2 = 35 and
    // (480 - 210) / 2 = 135.
    const QRectF middle((screen.width() - 250) / 2, (screen.height() - 210) / 2, 250, 210);
    EXPECT_EQ(dialog->container()->frame(), middle);
    // The desktop's keyboard covers nothing: the panel stays in the middle while a field edits.
    dialog->tfNew()->becomeFirstResponder();
    // The clock moves on after each change of focus, so the frame is read once the panel has had
    // time to move.
    clock.advance(250);
    EXPECT_FALSE(dialog->isRaised());
    EXPECT_EQ(dialog->container()->frame(), middle);
    dialog->hideKeyBoard();
    clock.advance(250);
    // Above a keyboard drawn on the screen while one of its fields has it: centred across, the
    // bottom on the keyboard's top edge; moving to the next field keeps it there.
    testing_support::OnScreenKeyboard drawn;
    // In a window 480 high the top would be 480 - 216 - 210 = 54, which puts the panel's bottom at
    // 264, where a keyboard of 216 begins.
    const QRectF raised(middle.x(), screen.height() - 216 - 210, 250, 210);
    dialog->tfNew()->becomeFirstResponder();
    clock.advance(250);
    EXPECT_TRUE(dialog->isRaised());
    EXPECT_EQ(dialog->container()->frame(), raised);
    dialog->tfNewConfirm()->becomeFirstResponder();
    clock.advance(250);
    EXPECT_EQ(dialog->container()->frame(), raised);
    // Return hides the keyboard and brings the panel back to the middle.
    dialog->tfNewConfirm()->returnForTesting();
    clock.advance(250);
    EXPECT_FALSE(dialog->isRaised());
    EXPECT_EQ(dialog->container()->frame(), middle);
    // A keyboard for a field that is not the dialog's leaves the panel where it is.
    other->becomeFirstResponder();
    clock.advance(250);
    EXPECT_EQ(dialog->container()->frame(), middle);
    other->resignFirstResponder();
    clock.advance(250);
    // Cancel hides the keyboard, fades to 0.1 over 0.3 s, then the dialog goes.
    dialog->tfNew()->becomeFirstResponder();
    clock.advance(250);
    dialog->btnCancel()->sendActions(pf::Control::TouchUpInside);
    // Stops one millisecond short of the 300 the fade takes: the dialog must still exist, already
    // back in the middle, and the next millisecond must remove it.
    clock.advance(299);
    flush();
    // Ends the test if the dialog went too early, because the next line reads its frame.
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->container()->frame(), middle);
    clock.advance(1);
    flush();
    EXPECT_FALSE(dialog);
    // Showing and cancelling account for both fades; moving the panel for the keyboard adds none.
    ASSERT_EQ(fades.fades().size(), 2);
    EXPECT_DOUBLE_EQ(fades.fades()[0].from, 0.1);
    EXPECT_DOUBLE_EQ(fades.fades()[0].to, 1.0);
    EXPECT_DOUBLE_EQ(fades.fades()[1].from, 1.0);
    EXPECT_DOUBLE_EQ(fades.fades()[1].to, 0.1);
    EXPECT_DOUBLE_EQ(fades.fades()[1].seconds, 0.3);
}

TEST_F(AccountSettingsTest, BindingAndUnbindingPlatforms) {
    struct Case {
        const char* name;
        int row;                                  // 0 Sina Weibo, 1 Renren, 2 QQ
        std::optional<CredentialObj> credential;  // none: the authorisation is cancelled
        Reply reply;
        QStringList fields;  // of the binding request; empty: none sent
        bool boundAfter;
        QString toast;
        QStringList shareCalls;
    };
    CredentialObj renren;
    renren.userID = "rr-1";
    renren.accessToken = "rr-token";
    // This point in time comes back in the request as expiresIn=1800000000: seconds since 1970,
    // not the time remaining.
    renren.expirationDate = QDateTime::fromSecsSinceEpoch(1800000000);
    // A copy with only the user id changed, which is why "rr-token" also appears in the fields
    // expected for Sina Weibo.
    CredentialObj sina = renren;
    sina.userID = "sina-1";
    // Each row flips one switch and lists all visible effects. A refusal leaves the switch off in
    // both refused rows, but the share calls differ: Renren is signed out again with "loginout:0",
    // while Sina Weibo records only its "loginTo:5".
    const Case cases[] = {
        {"cancelled", 0, std::nullopt, Reply::ok(), {}, false, "已取消微博授权", {"loginTo:5"}},
        {"bound",
         0,
         sina,
         Reply::envelope(1, 1, "绑定成功"),
         {"source=01", "accountId=sina-1", "accessToken=rr-token",
          "reAccessToken=", "tokenSecret=", "expiresIn=1800000000"},
         true,
         "绑定成功",
         {"loginTo:5"}},
        {"refused Renren",
         1,
         renren,
         Reply::envelope(0, 1, "已被绑定"),
         {"source=03", "accountId=rr-1", "accessToken=rr-token",
          "reAccessToken=", "tokenSecret=", "expiresIn=1800000000"},
         false,
         "已被绑定",
         {"loginTo:0", "loginout:0"}},
        {"refused Sina Weibo",
         0,
         sina,
         Reply::envelope(0, 1, "已被绑定"),
         {"source=01", "accountId=sina-1", "accessToken=rr-token",
          "reAccessToken=", "tokenSecret=", "expiresIn=1800000000"},
         false,
         "已被绑定",
         {"loginTo:5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShareManager::instance().resetForTesting();
        if (c.credential) {
            // The share manager's platform number is not the table row: row 0 uses 5 and row 1
            // uses 0, the same numbers that appear in the expected "loginTo" calls.
            ShareManager::instance().scriptAuthorisation(c.row == 0 ? 5 : 0, *c.credential);
        } else {
            // Cancelling is scripted as a credential with its err set. Platform 5 is enough here,
            // since the one row without a credential is for Sina Weibo.
            CredentialObj cancelled;
            cancelled.err = CredentialObj::Error{};
            ShareManager::instance().scriptAuthorisation(5, cancelled);
        }
        // Drops the requests of the rows before, so that binds[0] below belongs to this row.
        server.clearRecord();
        server.reply("POST", kAddBound, c.reply);
        auto* page = open();
        flip(cell(page, 1, c.row)->swtch());
        EXPECT_FALSE(cell(page, 1, c.row)->swtch()->isOn());  // off until the service agrees
        clock.advance(100);
        settle();
        const auto binds = server.requests(kAddBound);
        // With no request recorded an empty list is compared, which proves for the cancelled row
        // that nothing was sent and avoids indexing an empty list.
        EXPECT_EQ(binds.isEmpty() ? QStringList{} : fieldList(binds[0]), c.fields);
        EXPECT_EQ(cell(page, 1, c.row)->swtch()->isOn(), c.boundAfter);
        EXPECT_TRUE(toasts().contains(c.toast));
        EXPECT_EQ(ShareManager::instance().recordedCalls(), c.shareCalls);
    }

    // Unbinding QQ: refused shows it bound again; accepted clears it and signs QQ out.
    ShareManager::instance().resetForTesting();
    server.reply("POST", kRemoveBound, Reply::envelope(0, 1, "不能解除"));
    auto* page = open();
    // The account reply reports QQ as bound, so this flip turns the switch off and asks for the
    // unbinding.
    flip(cell(page, 1, 2)->swtch());
    settle();
    EXPECT_TRUE(cell(page, 1, 2)->swtch()->isOn());
    server.reply("POST", kRemoveBound, Reply::envelope(1, 1, "已解除"));
    flip(cell(page, 1, 2)->swtch());
    settle();
    EXPECT_FALSE(cell(page, 1, 2)->swtch()->isOn());
    EXPECT_FALSE(page->myAccount()->qqBound);
    // QQ was flipped twice but signed out once, so the refused attempt left the session alone.
    EXPECT_EQ(ShareManager::instance().recordedCalls(), QStringList{"loginout:3"});
    // The unbinding must also be the last request: a reload of the account after it would take its
    // place here.
    EXPECT_EQ(fieldList(server.lastRequest()), QStringList{"source=07"});
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
