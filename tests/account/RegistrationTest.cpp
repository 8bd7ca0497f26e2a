// Registration by e-mail against a local community service: the form's checks, typing limits,
// suggestions and leave rule, the department and year pickers, and what a created or refused
// account leaves behind.
#include "account/AccountChecks.h"
#include "account/AccountTestSupport.h"
#include "account/GXCompleteController.h"
#include "account/GXLoginState.h"
#include "account/GXProtocalController.h"
#include "account/GXRegisterController.h"
#include "account/SingleRowView.h"
#include "kit/GXController.h"
#include "kit/GXYearPickView.h"
#include "kit/NSBundleGXExtend.h"
#include "platform/AlertView.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "platform/TextField.h"
#include "services/GXCrypto.h"
#include "support/OnScreenKeyboard.h"
#include "userrows/GXAcademyController.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

namespace {
namespace CAMPUS_TEST_FILE {

using Reply = peers::HttpTestServer::Reply;
// The same constant stubs the reply and counts the requests, so a stub and its count always mean
// the same path.
constexpr char kRegister[] = "/sid/registerTokenService/vid/snsUserRegister";
constexpr char kDepartments[] = "/sid/userCenterService/vid/schDepartmentList";

// Calls the form check directly, without a screen or a server. Each refused row spoils one input
// and keeps the others valid, so the toast that comes back tells which check fired; an empty toast
// means the form may be sent.
TEST(RegistrationChecksTest, TheTenChecksInTheirOrder) {
    const QString app = "江屿";
    const QString incomplete = "请完善您的注册信息";
    const QString badMail = "您输入的邮箱格式不正确";
    struct Case {
        const char* name;
        QString email, password;
        QVariant department;
        QString year;
        bool agreed;
        QString toast;
    };
    // The bad passwords sit just outside the allowed 6 to 12: "abc12" has 5 characters and
    // "abcdefgh12345" has 13. The department comes as a number, as text or as an invalid QVariant,
    // and "0" counts as no department just like the invalid one. The address check looks for an
    // address inside the text, so a trailing comma passes, but a blank in the text is refused.
    const Case cases[] = {
        {"1 no e-mail", "", "abc123", 3, "2014", true, incomplete},
        {"2 no password", "a@b.cn", "", 3, "2014", true, incomplete},
        {"3 a space in a good address", "a b@school.cn", "abc123", 3, "2014", true, badMail},
        {"4 no address", "ab.cn", "abc123", 3, "2014", true, badMail},
        {"5 password of 5", "a@b.cn", "abc12", 3, "2014", true, "密码长度太短，最少需要输入6个字符"},
        {"6 password of 13", "a@b.cn", "abcdefgh12345", 3, "2014", true,
         "密码长度太长，最多只能输入12个字符"},
        {"7 a sign in the password", "a@b.cn", "abc!123", 3, "2014", true, "密码仅支持英文大小写和数字"},
        {"8 no department", "a@b.cn", "abc123", QVariant(), "2014", true, "请选择学院"},
        {"8 department 0", "a@b.cn", "abc123", "0", "2014", true, "请选择学院"},
        {"9 no year", "a@b.cn", "abc123", "03", "", true, "请选择你的入学年份"},
        {"10 not agreed", "a@b.cn", "abc123", "03", "2014", false, "请确认已阅读并同意《江屿注册协议》"},
        {"passes", "a@b.cn", "abc123", "03", "2014", true, ""},
        {"an address followed by a comma passes", "ming@school.cn,", "abc123", 3, "2014", true, ""},
    };
    for (const Case& c : cases) {
        // Adds the row's name to a failure message; the EXPECT below does not stop the loop, so
        // one wrong row does not hide the others.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AccountChecks::registrationForm(c.email, c.password, c.department, c.year, c.agreed, app),
                  c.toast);
    }
}

TEST(RegistrationChecksTest, TypingLimitsAndTheLeaveRule) {
    using F = AccountChecks::RegistrationField;
    struct Edit {
        const char* name;
        F field;
        int length, replaced;
        QString replacement;
        bool accepted;
    };
    // What counts is the length after the edit: length - replaced + the size of the replacement.
    // Pasting 5 characters over 5 selected ones in a full address gives 40 - 5 + 5 = 40 and is
    // accepted, one more character gives 41 and is not. Typing a password stops at 15 while the
    // form takes at most 12, so 13 to 15 characters can be typed and are refused on submit. A sign
    // is refused only when it comes alone; "a!" gets through here and is left to the form check.
    const Edit edits[] = {
        {"e-mail: the 40th", F::Email, 39, 0, "a", true},
        {"e-mail: a 41st", F::Email, 40, 0, "a", false},
        {"e-mail: a paste over a selection", F::Email, 40, 5, "abcde", true},
        {"e-mail: deleting", F::Email, 40, 1, "", true},
        {"password: the 15th", F::Password, 14, 0, "a", true},
        {"password: a 16th", F::Password, 15, 0, "a", false},
        {"password: a sign alone", F::Password, 3, 0, "!", false},
        {"password: a sign with a letter", F::Password, 3, 0, "a!", true},
        {"password: deleting", F::Password, 15, 1, "", true},
        {"another field", F::Other, 100, 0, "!", true},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(AccountChecks::registrationEditAllowed(e.field, e.length, e.replaced, e.replacement),
                  e.accepted);
    }
    struct Leave {
        QString email, password;
        QVariant department;
        bool asks;
    };
    // One character in each field is not worth a question, two in either field are. A chosen
    // department asks by itself, even beside a single character, but "0" again counts as none
    // chosen.
    for (const Leave& l :
         {Leave{"a", "", QVariant(), false}, Leave{"a", "b", "0", false}, Leave{"ab", "", QVariant(), true},
          Leave{"", "ab", QVariant(), true}, Leave{"a", "", "03", true}}) {
        // These rows have no name, so their inputs joined by bars label a failure.
        SCOPED_TRACE((l.email + "|" + l.password + "|" + l.department.toString()).toStdString());
        EXPECT_EQ(AccountChecks::registrationLeaveAsks(l.email, l.password, l.department), l.asks);
    }
}

// Drives the real registration screen against the test server. open() builds the stack, the
// helpers below press the same buttons a user would, and each test then looks at the screen on
// top, the toasts, the stored defaults or the request that arrived.
class RegistrationTest : public AccountTest {
protected:
    void SetUp() override {
        // The base set-up comes first, before its server is given a reply below.
        AccountTest::SetUp();
        // The department picker is another feature's screen, opened by name.
        GXScreenRegistry::registerScreens<GXAcademyController>();
        QJsonArray departments;
        // The codes are text with a leading zero. The tests compare them as text down to the
        // request field, so turning them into numbers on the way would lose the zero and fail.
        departments.append(QJsonObject{{"codeDepartment", "03"}, {"nameDepartment", "外国语学院"}});
        departments.append(QJsonObject{{"codeDepartment", "05"}, {"nameDepartment", "数学学院"}});
        // Set once and served each time a picker opens, also when a test goes through several
        // rounds.
        server.reply("POST", kDepartments, Reply::ok(QJsonObject{{"departmentList", departments}}));
    }
    // On a stack above another screen, so that leaving it has somewhere to go.
    GXRegisterController* open() {
        auto* nav = new pf::NavigationController(new GXController());
        nav->setNavigationBarHidden(true);
        window->setRootViewController(nav);
        // top() reads the stack from the shell, so it has to be set here before a test asks which
        // screen is showing.
        shell.nav = nav;
        auto* screen = new GXRegisterController();
        nav->pushViewController(screen, false);
        // The view is asked for before a test touches any control of the form.
        screen->view();
        flush();
        return screen;
    }
    pf::ViewController* top() const { return shell.nav->topViewController(); }
    // Department and year chosen through their pickers.
    void chooseDepartmentAndYear(GXRegisterController* screen, int departmentRow = 0) {
        screen->rowSchool()->button()->sendActions(pf::Control::TouchUpInside);
        auto* picker = qobject_cast<GXAcademyController*>(top());
        // An ASSERT returns from this helper only, which is why the helper has to return void; the
        // calling test carries on after it.
        ASSERT_TRUE(picker);
        // The same school code must later arrive as "codeSchool" in the registration request.
        EXPECT_EQ(picker->schoolid(), "10086");
        picker->view();
        // The departments come over HTTP, so this really waits, unlike the steps of the manual
        // clock. Two is the number of departments stubbed in SetUp, and without them there is no
        // row to tap.
        ASSERT_TRUE(testing_support::spinUntil([&] { return picker->arrAcademy().size() == 2; }));
        picker->table()->tapRowForTesting({0, departmentRow});
        // Moves the manual clock on so that the picker can finish leaving; the year button may
        // only be pressed once the form is on top again.
        clock.advance(500);
        flush();
        ASSERT_EQ(top(), screen);
        screen->rowYear()->button()->sendActions(pf::Control::TouchUpInside);
        // The years are a popup held by the form and not a screen on the stack, so top() does not
        // find them.
        GXYearPickView* years = screen->yearPicker();
        ASSERT_TRUE(years);
        // Row 2 is the third year, counted down from the current one: 2014, 2013, 2012 when the
        // clock stands in 2014.
        years->table()->tapRowForTesting({0, 2});
        clock.advance(500);
        flush();
    }
    // Puts whole texts in at once. The typing limits are tested separately with typeForTesting,
    // key by key.
    void fill(GXRegisterController* screen, const QString& email, const QString& password) {
        screen->txdEmail()->setText(email);
        screen->txdPassword()->setText(password);
    }
    void submit(GXRegisterController* screen) {
        screen->btnRegister()->sendActions(pf::Control::TouchUpInside);
    }
};

TEST_F(RegistrationTest, FormStartsTickedAndThePickersFillTheirRows) {
    // Fixed before the screen opens, because the list of years depends on the current date and the
    // test expects 2012 for the third row.
    pf::Clock::shared().setWallTime(QDateTime(QDate(2014, 9, 1), QTime(9, 0)).toMSecsSinceEpoch());
    auto* screen = open();
    EXPECT_EQ(screen->strPageName(), "注册");
    // The box starts ticked, so the other tests can submit without touching it.
    EXPECT_TRUE(screen->btnCheckbox()->isSelected());
    EXPECT_EQ(screen->txdEmail()->placeholder(), "注册邮箱");
    EXPECT_EQ(screen->txdPassword()->placeholder(), "6-12位");
    EXPECT_EQ(screen->rowSchool()->txfield()->placeholder(), "请选择你的学院");
    EXPECT_EQ(screen->btnProtocal()->title(),
              QStringLiteral("《%1注册协议》").arg(NSBundleGXExtend::appName()));
    // The form below the bar: the input box, the rows 10 apart, the button 60 above the bottom.
    const QRectF content = screen->contentRect();
    // The input box starts 10 below the bar and is 100 high, so it ends at 110 and the department
    // row at 120 leaves a gap of 10. That row is 50 high, hence the shift of 60 for the year row.
    // The button starts 60 above the bottom and is 40 high, which leaves 20 below it.
    EXPECT_EQ(screen->viewInput()->frame(), QRectF(10, content.top() + 10, content.width() - 20, 100));
    EXPECT_EQ(screen->rowSchool()->frame(), QRectF(10, content.top() + 120, content.width() - 20, 50));
    EXPECT_EQ(screen->rowYear()->frame(), screen->rowSchool()->frame().translated(0, 60));
    EXPECT_EQ(screen->btnRegister()->frame(), QRectF(10, content.bottom() - 60, content.width() - 20, 40));
    // The field only shows the choice; the row's button is what opens the picker.
    EXPECT_FALSE(screen->rowSchool()->txfield()->isUserInteractionEnabled());
    EXPECT_TRUE(screen->emailMatchView()->isHidden());
    chooseDepartmentAndYear(screen, 1);
    EXPECT_EQ(screen->selectedAcademy().code.toString(), "05");
    EXPECT_EQ(screen->rowSchool()->txfield()->text(), "数学学院");
    EXPECT_EQ(screen->rowYear()->txfield()->text(), "2012");
    // Leaving the department picker by its back button keeps the department.
    screen->rowSchool()->button()->sendActions(pf::Control::TouchUpInside);
    auto* picker = qobject_cast<GXAcademyController*>(top());
    ASSERT_TRUE(picker);
    // Leaves without tapping a row, so nothing new is chosen and the earlier department must
    // survive.
    picker->back();
    clock.advance(500);
    flush();
    EXPECT_EQ(screen->selectedAcademy().code.toString(), "05");
    EXPECT_EQ(screen->rowSchool()->txfield()->text(), "数学学院");
    // The agreement link opens the agreement.
    screen->btnProtocal()->sendActions(pf::Control::TouchUpInside);
    EXPECT_TRUE(qobject_cast<GXProtocalController*>(top()));
}

TEST_F(RegistrationTest, AYearChosenAfterTheFormWentOnlyClosesThePopup) {
    auto* screen = open();
    // A QPointer turns null when its object is destroyed. The test uses one for the form and one
    // for the popup to see which of them is gone.
    QPointer<GXRegisterController> guard(screen);
    screen->rowYear()->button()->sendActions(pf::Control::TouchUpInside);
    QPointer<GXYearPickView> years = screen->yearPicker();
    ASSERT_TRUE(years);
    screen->back();  // nothing entered: leaves at once
    clock.advance(500);
    flush();
    ASSERT_FALSE(guard);
    // The popup outlives the form that opened it. Its delegate must be cleared by then, or the tap
    // below would call into a destroyed form.
    ASSERT_TRUE(years);
    EXPECT_FALSE(years->delegate());
    years->table()->tapRowForTesting({0, 0});
    clock.advance(500);
    flush();
    // With no delegate to tell, the tap still has to close the popup and destroy it.
    EXPECT_FALSE(years);
}

TEST_F(RegistrationTest, TypingIsLimitedAndTheSuggestionsFollowTheAtSign) {
    auto* screen = open();
    pf::TextField* email = screen->txdEmail();
    email->becomeFirstResponder();
    // The desktop's keyboard covers nothing: the list keeps its height while a field edits.
    EXPECT_DOUBLE_EQ(screen->emailMatchView()->frame().height(), 210);
    email->typeForTesting("ming");
    EXPECT_FALSE(screen->emailMatchView()->isHidden());
    // Each suggestion is the typed text, an at sign and an ending, so the list is rebuilt as the
    // text changes.
    ASSERT_EQ(screen->arrMails().size(), 7);
    for (const QString& entry : screen->arrMails())
        EXPECT_TRUE(entry.startsWith("ming@")) << entry.toStdString();
    ASSERT_EQ(screen->emailMatchView()->numberOfRows(0), 7);
    // Seven rows of 30 make the list's full height of 210.
    EXPECT_DOUBLE_EQ(screen->emailMatchView()->cellForRow({0, 0})->frame().height(), 30);
    // Once the user types the at sign the suggestions go away, and deleting it brings them back
    // with the text "ming".
    email->typeForTesting("@");
    EXPECT_TRUE(screen->emailMatchView()->isHidden());
    email->backspaceForTesting();
    EXPECT_FALSE(screen->emailMatchView()->isHidden());
    screen->emailMatchView()->tapRowForTesting({0, 2});
    EXPECT_EQ(email->text(), screen->arrMails().at(2));
    EXPECT_TRUE(screen->emailMatchView()->isHidden());
    // The field already holds a suggestion, so 40 more keys are more than enough to reach the
    // limit; the keys beyond 40 characters are dropped and the text stays.
    for (int i = 0; i < 40; ++i) email->typeForTesting("x");
    EXPECT_EQ(email->text().size(), 40);

    pf::TextField* password = screen->txdPassword();
    {
        // Above a keyboard drawn on the screen it is shortened while a field edits.
        testing_support::OnScreenKeyboard drawn;
        // The drawn keyboard exists for this block only, so the list is back to its desktop
        // behaviour afterwards.
        password->becomeFirstResponder();
        EXPECT_DOUBLE_EQ(screen->emailMatchView()->frame().height(), 114);
        // Keys arrive one at a time, so "!" is a sign alone and is dropped. The letters a to o
        // fill the 15 places, and p and q are refused.
        for (const QChar key : QStringLiteral("abc!defghijklmnopq")) password->typeForTesting(key);
        EXPECT_EQ(password->text(), "abcdefghijklmno");
        password->resignFirstResponder();
        EXPECT_DOUBLE_EQ(screen->emailMatchView()->frame().height(), 210);
    }
    // A typed password of 15 is refused on submit.
    screen->txdEmail()->setText("ming@school.cn");
    submit(screen);
    // Neither a department nor a year is chosen here, so the toast also shows that the password's
    // length is checked before both.
    EXPECT_EQ(toasts(), QStringList{"密码长度太长，最多只能输入12个字符"});
    EXPECT_EQ(server.requestCount(kRegister), 0);
}

TEST_F(RegistrationTest, LeavingAsksOnlyWhenSomethingWasEntered) {
    struct Case {
        const char* name;
        QString email, password;
        bool chooseDepartment;
        int answer;  // -1: no alert expected
        bool leaves;
    };
    // Answer 0 is the cancel button and 1 the confirming one. In the last row the single character
    // would not ask; the department does.
    const Case cases[] = {
        {"one character each, nothing chosen", "a", "b", false, -1, true},
        {"an address typed, cancelled", "ming@", "", false, 0, false},
        {"an address typed, confirmed", "ming@", "", false, 1, true},
        {"one character and a department", "a", "", true, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* screen = open();
        QPointer<GXRegisterController> guard(screen);
        fill(screen, c.email, c.password);
        if (c.chooseDepartment) chooseDepartmentAndYear(screen);
        screen->back();
        if (c.answer >= 0) {
            // An ASSERT, because the lines after it use the alert.
            ASSERT_TRUE(screen->leaveAlert());
            EXPECT_EQ(screen->leaveAlert()->message(), "您确定放弃已经填写的注册信息么?");
            screen->leaveAlert()->tapButtonForTesting(c.answer);
        } else {
            EXPECT_FALSE(screen->leaveAlert());
        }
        clock.advance(500);
        flush();
        // If the form left and was destroyed, guard is null and differs from the screen below it,
        // now on top; if it stayed, both are the same pointer. The comparison therefore works
        // without touching a destroyed form.
        EXPECT_EQ(top() != guard.data(), c.leaves);
    }
}

TEST_F(RegistrationTest, ACreatedAccountIsStoredAndLeadsToTheCompletion) {
    // A login of an earlier user whose keys the new account replaces or removes.
    defaults().setObject("old-token", GXLoginState::kAutoLoginToken);
    defaults().setObject("old-key", GXLoginState::kChatKey);
    // The first number of the envelope decides: it is 1 here and the account counts as created
    // although the second is 0. The refused rows of the next test have 0 in first place, once with
    // 0 and once with 1 after it.
    server.reply(
        "POST", kRegister,
        Reply::envelope(
            1, 0, "注册成功",
            QJsonObject{
                {"codeUser", "10101"}, {"token", "tok-new"}, {"isUserReg", 1}, {"key", QJsonValue::Null}})
            .setCookie("idSession", "sess-10101", "Path=/"));
    auto* screen = open();
    // A tab is no blank to the checks: the address goes trimmed and is stored as typed.
    fill(screen, "ming@school.cn\t", "abc123");
    chooseDepartmentAndYear(screen);
    submit(screen);
    submit(screen);  // a second tap while the first runs asks for nothing more
    // Two taps, but one activity indicator: the second tap neither sends nor shows anything. The
    // counter must be back at 0 when the completion screen appears.
    EXPECT_EQ(GXActivity::counter(), 1);
    ASSERT_TRUE(testing_support::spinUntil([&] { return qobject_cast<GXCompleteController*>(top()); }));
    EXPECT_EQ(GXActivity::counter(), 0);
    EXPECT_EQ(server.requestCount(kRegister), 1);

    const auto request = server.lastRequest();
    QStringList names;
    for (const auto& [name, value] : request.formFields) names << name;
    // Compared as a whole list, so the order of the fields is fixed and an extra field fails as
    // well.
    EXPECT_EQ(names, (QStringList{"imei", "mail", "password", "userSource", "codeSchool", "schoolYear",
                                  "codeDepartment"}));
    EXPECT_EQ(request.formField("mail"), "ming@school.cn");
    EXPECT_EQ(request.formField("password"), "abc123");
    EXPECT_EQ(request.formField("userSource"), "campus-channel");
    EXPECT_EQ(request.formField("codeSchool"), "10086");
    // This test sets no wall time, so the expected year is read from the row instead of being
    // written out.
    EXPECT_EQ(request.formField("schoolYear"), screen->rowYear()->txfield()->text());
    EXPECT_EQ(request.formField("codeDepartment"), "03");
    // The session cookie first comes with the reply, so the request itself must go out without
    // one.
    EXPECT_TRUE(request.cookie("idSession").isEmpty());

    // The stored user name is the code the service assigned, not the address; the address is kept
    // under the login name, with its tab.
    EXPECT_EQ(stored(GXLoginState::kUserName), "10101");
    EXPECT_EQ(stored(GXLoginState::kLoginName), "ming@school.cn\t");
    // The password is stored encrypted, so it is decrypted with kAesKey before it is compared with
    // what was typed.
    EXPECT_EQ(GXCrypto::aesDecrypt(stored(GXLoginState::kPassword), kAesKey), "abc123");
    EXPECT_EQ(stored(GXLoginState::kAutoLoginToken), "tok-new");
    EXPECT_EQ(defaults().objectForKey(GXLoginState::kHasIMEI).toInt(), 1);
    EXPECT_FALSE(has(GXLoginState::kChatKey));  // null in the reply: removed, not the old key
    EXPECT_FALSE(has(GXLoginState::kLoginType));
    // The tabs are rebuilt before the login is stored, the chat restarts after; nothing else of
    // the post-login steps (the completion and the recommended users do the rest).
    EXPECT_EQ(shell.log, (QStringList{"tabs", "chat"}));
    auto* complete = qobject_cast<GXCompleteController*>(top());
    complete->view();
    EXPECT_EQ(complete->userid(), "10101");
    EXPECT_EQ(complete->labCode()->text(), "NO:10101");
}

TEST_F(RegistrationTest, ARefusedOrFailedRegistrationStoresNothing) {
    struct Case {
        const char* name;
        Reply reply;
        QString toast;
    };
    // An envelope brings the service's own words to the toast. A reply without an envelope and a
    // dropped connection each have a fixed text of their own.
    const Case cases[] = {
        {"refused", Reply::envelope(0, 0, "该邮箱已被注册"), "该邮箱已被注册"},
        {"refused on state alone", Reply::envelope(0, 1, "请稍后再试"), "请稍后再试"},
        {"no envelope", Reply::json(QJsonArray{}), "网络异常, 请稍后再试"},
        {"no answer", Reply::dropped(), "服务器连接失败"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearToasts();
        // An earlier user is put in place first, so that "stores nothing" can be seen as two old
        // values left unchanged.
        defaults().setObject("10001", GXLoginState::kUserName);
        defaults().setObject("old-token", GXLoginState::kAutoLoginToken);
        server.reply("POST", kRegister, c.reply);
        auto* screen = open();
        fill(screen, "ming@school.cn", "abc123");
        chooseDepartmentAndYear(screen);
        // The server counts over all rounds, so each round waits for one request more than it
        // found.
        const int before = server.requestCount(kRegister);
        submit(screen);
        ASSERT_TRUE(waitFor(kRegister, before + 1));
        // The request has arrived but its reply may still be on the way; the indicator going back
        // to 0 marks the end of the handling, and only then do the checks below mean something.
        ASSERT_TRUE(testing_support::spinUntil([&] { return GXActivity::counter() == 0; }));
        flush();
        EXPECT_EQ(toasts(), QStringList{c.toast});
        EXPECT_EQ(top(), screen);
        // The form stays open with its input, so the user can correct it and try again.
        EXPECT_EQ(screen->txdEmail()->text(), "ming@school.cn");
        EXPECT_EQ(stored(GXLoginState::kUserName), "10001");
        EXPECT_EQ(stored(GXLoginState::kAutoLoginToken), "old-token");
        EXPECT_TRUE(shell.log.isEmpty());
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
