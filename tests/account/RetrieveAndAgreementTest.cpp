/*
 * Checks the page that requests a forgotten password by mail, and the page that shows the
 * registration agreement. The retrieve helper fills in the address and presses the button; the
 * tests then read the toast, the form field that reached the test server and the activity counter,
 * which must return to 0 after a reply. Input that fails a check produces its toast at once, while
 * text that passes is sent and answered later, so those cases wait for the server first.
 */
#include "account/AccountTestSupport.h"
#include "account/GXProtocalController.h"
#include "account/GXRetrievePwdController.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/TextField.h"
#include "platform/WebView.h"

namespace {
namespace CAMPUS_TEST_FILE {

using Reply = peers::HttpTestServer::Reply;

class RetrieveTest : public AccountTest {
protected:
    GXRetrievePwdController* open() { return show(new GXRetrievePwdController()); }
    void retrieve(GXRetrievePwdController* screen, const QString& text) {
        screen->tfEmail()->setText(text);
        screen->btnRetrieve()->sendActions(pf::Control::TouchUpInside);
    }
};

TEST_F(RetrieveTest, ChecksAndWhatIsSent) {
    struct Row {
        const char* name;
        const char* typed;
        const char* toast;  // a check's toast; nullptr: sent
        const char* sent;
    };
    const Row rows[] = {
        {"empty", "", "请输入邮箱", nullptr},
        {"no address", "student1", "请输入正确的邮箱格式", nullptr},
        {"spaces around are trimmed", "  a@b.cn  ", nullptr, "a@b.cn"},
        {"text around an address goes unchanged", "mail a@b.cn please", nullptr, "mail a@b.cn please"},
    };
    server.reply("POST", "/sid/resetPassWordService/vid/getPassWord",
                 Reply::envelope(1, 1, QStringLiteral("邮件已发送")));
    auto* screen = open();
    EXPECT_FALSE(screen->labDesc()->text().isEmpty());
    EXPECT_GT(screen->btnRetrieve()->frame().top(), screen->labDesc()->frame().bottom());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        clearToasts();
        // The count runs on over the rows, so each sent row waits for one more than before.
        const int before = server.requestCount("/sid/resetPassWordService/vid/getPassWord");
        retrieve(screen, QString::fromUtf8(row.typed));
        if (row.toast) {
            EXPECT_EQ(toasts(), QStringList{QString::fromUtf8(row.toast)});
            continue;
        }
        ASSERT_TRUE(waitFor("/sid/resetPassWordService/vid/getPassWord", before + 1));
        EXPECT_EQ(server.lastRequest().formFields,
                  (peers::FieldList{{QStringLiteral("mail"), QString::fromUtf8(row.sent)}}));
        ASSERT_TRUE(testing_support::spinUntil([&] { return !toasts().isEmpty(); }));
        EXPECT_EQ(toasts(), QStringList{"邮件已发送"});
        // The trimming applies to what is sent; the field keeps what the user typed.
        EXPECT_EQ(screen->tfEmail()->text(), QString::fromUtf8(row.typed));
        EXPECT_EQ(GXActivity::counter(), 0);
    }
}

TEST_F(RetrieveTest, EveryReplyShowsItsOwnToast) {
    // The replies are served in order: a refusal shows the service's words, plain text without an
    // envelope the general network message, and a dropped connection the message about the server.
    server.replySequence("POST", "/sid/resetPassWordService/vid/getPassWord",
                         {Reply::envelope(0, 0, QStringLiteral("该邮箱未注册")),
                          Reply::raw("x", "text/plain"), Reply::dropped(), Reply::dropped()});
    auto* screen = open();
    retrieve(screen, QStringLiteral("a@b.cn"));
    // The second tap does not wait for the first reply. Unlike the registration button, this one
    // sends again.
    retrieve(screen, QStringLiteral("a@b.cn"));
    EXPECT_EQ(GXActivity::counter(), 2);  // one show per request
    ASSERT_TRUE(testing_support::spinUntil([&] { return toasts().size() == 2; }));
    EXPECT_EQ(toasts(), QStringList({"该邮箱未注册", "网络异常, 请稍后再试"}));
    EXPECT_EQ(GXActivity::counter(), 0);
    clearToasts();
    retrieve(screen, QStringLiteral("a@b.cn"));
    ASSERT_TRUE(testing_support::spinUntil([&] { return !toasts().isEmpty(); }));
    EXPECT_EQ(toasts(), QStringList{"服务器连接失败"});
    EXPECT_EQ(GXActivity::counter(), 0);
}

TEST_F(RetrieveTest, ClearEmptiesTheFieldAndKeepsTheKeyboard) {
    auto* screen = open();
    screen->tfEmail()->becomeFirstResponder();
    screen->tfEmail()->typeForTesting(QStringLiteral("a@b.cn"));
    screen->btnClear()->sendActions(pf::Control::TouchUpInside);
    EXPECT_EQ(screen->tfEmail()->text(), "");
    EXPECT_TRUE(screen->tfEmail()->isEditing());
    // A tap on the page's background closes the keyboard.
    ASSERT_TRUE(screen->backgroundTap());
    screen->backgroundTap()->fireForTesting();
    EXPECT_FALSE(screen->tfEmail()->isEditing());
}

TEST_F(RetrieveTest, TheAgreementPageIsNotBlank) {
    auto* screen = show(new GXProtocalController());
    // The page loads in the background, so its text is read only after loading has ended.
    ASSERT_TRUE(testing_support::spinUntil([&] { return !screen->webview()->isLoading(); }));
    EXPECT_TRUE(screen->webview()->plainText().contains(QStringLiteral("注册协议")));
    // The agreement comes from a local file, so this test stubs no reply for it.
    EXPECT_TRUE(screen->webview()->url().isLocalFile());
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
