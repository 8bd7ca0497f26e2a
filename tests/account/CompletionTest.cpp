// The registration completion against a local community service: nickname rules, the sex
// buttons, the avatar from the picker, the skip and next roads, the save under the session the
// registration left, and the Thrift session it opens before the recommended users.
#include "account/AccountChecks.h"
#include "account/AccountTestSupport.h"
#include "account/GXCompleteController.h"
#include "kit/GXController.h"
#include "people/GXRecommendController.h"
#include "platform/ActionSheet.h"
#include "platform/AlertView.h"
#include "platform/Button.h"
#include "platform/ImagePicker.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"
#include "platform/TextField.h"
#include "support/OnScreenKeyboard.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {
namespace CAMPUS_TEST_FILE {

using Reply = peers::HttpTestServer::Reply;
// Save requests are counted at this path, so a count of 0 means that no save went out.
constexpr char kSave[] = "/sid/registerTokenService/vid/saveUserInfo";
// The avatar is uploaded here before the save, which then refers to it by the returned id.
constexpr char kTempUpload[] = "/file/sid/user/flagTemp/0/";

// An empty toast means the nickname is accepted. Length is counted in half widths: a CJK character
// is 2 and a letter, digit or underscore 1, and 4 to 10 pass. So "abc" (3) and one CJK character
// (2) are refused, while "abcd" (4) and five CJK characters (10) pass. The space and hyphen rows
// are both 5 wide, so only the character rule can refuse them.
TEST(CompletionChecksTest, NicknameRules) {
    const QString badLength = "昵称长度须为2-5个字";
    const QString badChars = "昵称仅支持中文、字母、数字以及\"_\"";
    struct Case {
        const char* name;
        QString nickname, toast;
    };
    const Case cases[] = {
        {"empty: nothing to check", "", ""},
        {"one CJK character (2)", "明", badLength},
        {"two CJK characters (4)", "小明", ""},
        {"five CJK characters (10)", "江屿大学生", ""},
        {"six CJK characters (12)", "江屿大学学生", badLength},
        {"three letters (3)", "abc", badLength},
        {"four letters (4)", "abcd", ""},
        {"eleven letters (11)", "abcdefghijk", badLength},
        {"a space", "小 明", badChars},
        {"a hyphen", "ab-cd", badChars},
        {"underscore and digits", "ab_12", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AccountChecks::completionNickname(c.nickname), c.toast);
    }
}

// The cookie matters as much as the accepted envelope: its value is the session the Thrift login
// is opened with. The same envelope without the cookie leaves the screen where it is.
Reply savedWithSession(const QByteArray& session = "sess-10101") {
    return Reply::envelope(1, 1, "保存成功").setCookie("idSession", session, "Path=/");
}

// Runs the completion screen on a real navigation stack. Tests set the server's reply first, then
// open(), fill in, tap, and read the outcome from the requests, the toasts, shell.log and the
// controller on top.
class CompletionTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        GXScreenRegistry::registerScreens<GXRecommendController>();
        // The recommended users' page asks for its users when it shows: none to recommend.
        server.reply("GET", "/sid/friendService/vid/recommendPerson",
                     peers::HttpTestServer::Reply::ok(QJsonObject{{"list", QJsonArray{}}}));
        // The picker is one shared object, so a pick left in its queue by one test would reach the
        // next; it is reset both before and after.
        pf::ImagePicker::resetForTesting();
    }
    void TearDown() override {
        pf::ImagePicker::resetForTesting();
        AccountTest::TearDown();
    }
    // Builds a new navigation stack on each call and points shell.nav at it, so a table test can
    // call it per row and onRecommended() judges that row's stack only. The user id is set before
    // view() is asked for, and view() is called before any test touches the buttons and fields.
    GXCompleteController* open() {
        auto* nav = new pf::NavigationController(new GXController());
        nav->setNavigationBarHidden(true);
        window->setRootViewController(nav);
        shell.nav = nav;
        auto* screen = new GXCompleteController();
        screen->setUserid("10101");
        nav->pushViewController(screen, false);
        screen->view();
        flush();
        return screen;
    }
    // qobject_cast gives null for a controller of another class, and the pointer turns into the
    // bool.
    bool onRecommended() const {
        return qobject_cast<GXRecommendController*>(shell.nav->topViewController());
    }
    // Keeps the fields in the order they were sent and shows a field sent empty as "name=", so
    // comparing the whole list also catches a field that is missing, extra or out of place.
    static QStringList fieldList(const peers::HttpTestServer::Request& request) {
        QStringList out;
        for (const auto& [name, value] : request.formFields) out << name + "=" + value;
        return out;
    }
    // A picture from the album through the avatar's sheet.
    void chooseAvatar(GXCompleteController* screen, const QImage& image, qint64 byteSize) {
        // The pick is queued before the tap so that it is waiting when the sheet opens the picker.
        // The byte size is given apart from the image, which lets a test claim a big file without
        // making one.
        pf::ImagePicker::shared().enqueuePickForTesting({image, byteSize, "a.png"});
        screen->btnHead()->sendActions(pf::Control::TouchUpInside);
        ASSERT_TRUE(screen->headSheet());
        // Button 1 of the sheet is the album; button 0 is the camera.
        screen->headSheet()->tapButtonForTesting(1);
        flush();
        // A failed ASSERT here leaves only this helper, and the calling test runs on.
        ASSERT_FALSE(screen->headImage().isNull());
    }
    void next(GXCompleteController* screen) { screen->btnNext()->sendActions(pf::Control::TouchUpInside); }
};

TEST_F(CompletionTest, SexButtonsAreExclusiveAndTapTwiceClears) {
    auto* screen = open();
    // The sex has three states: no value before the first tap, "1" or "2" while a button is
    // selected, and an empty string once the selection is cleared. hasGender() must be false for
    // the empty string too, or a cleared choice would count as input.
    EXPECT_FALSE(screen->gender().has_value());
    screen->btnMale()->sendActions(pf::Control::TouchUpInside);
    screen->btnFemale()->sendActions(pf::Control::TouchUpInside);
    EXPECT_FALSE(screen->btnMale()->isSelected());
    EXPECT_TRUE(screen->btnFemale()->isSelected());
    EXPECT_EQ(screen->gender(), "2");
    screen->btnFemale()->sendActions(pf::Control::TouchUpInside);
    EXPECT_EQ(screen->gender(), "");
    EXPECT_FALSE(screen->hasGender());
    // Nothing counts as entered now: next goes straight on without a request.
    next(screen);
    EXPECT_TRUE(onRecommended());
    EXPECT_EQ(server.requestCount(kSave), 0);
}

// Both roads lead on at once when nothing is entered. With input, skip asks first while next
// checks the nickname, and a refusal keeps the screen and the text as they were.
TEST_F(CompletionTest, SkipAndNextWithNothingOrRefusedInput) {
    struct Case {
        const char* name;
        QString nickname;
        bool male;
        bool skip;
        int answer;  // the skip alert's button, -1 for none
        bool recommended;
        QString toast;
    };
    const Case cases[] = {
        {"skip with nothing entered", "", false, true, -1, true, ""},
        {"next with nothing entered", "", false, false, -1, true, ""},
        {"skip with a nickname, cancelled", "小明", false, true, 1, false, ""},
        {"skip with a sex, confirmed", "", true, true, 0, true, ""},
        {"next with a short nickname", "明", false, false, -1, false, "昵称长度须为2-5个字"},
        {"next with a sign in the nickname", "小-明", true, false, -1, false,
         "昵称仅支持中文、字母、数字以及\"_\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Toasts add up across rows, so each row starts from an empty list.
        clearToasts();
        auto* screen = open();
        screen->txdNickname()->setText(c.nickname);
        if (c.male) screen->btnMale()->sendActions(pf::Control::TouchUpInside);
        if (c.skip)
            screen->btnSkip()->sendActions(pf::Control::TouchUpInside);
        else
            next(screen);
        if (c.answer >= 0) {
            ASSERT_TRUE(screen->skipAlert());
            EXPECT_EQ(screen->skipAlert()->message(), "您确定放弃已填写的个人信息吗?");
            EXPECT_EQ(screen->skipAlert()->buttonTitleAtIndex(0), "确定");
            // Button 0 confirms and gives up the input; button 1 cancels and stays on the screen.
            screen->skipAlert()->tapButtonForTesting(c.answer);
        } else {
            EXPECT_FALSE(screen->skipAlert());
        }
        flush();
        EXPECT_EQ(onRecommended(), c.recommended);
        // The field is read only in the rows where the screen is still the one on top.
        if (!c.recommended) {
            EXPECT_EQ(screen->txdNickname()->text(), c.nickname);
        }
        EXPECT_EQ(toasts(), c.toast.isEmpty() ? QStringList() : QStringList{c.toast});
    }
    // The count covers all the rows together, so a single save from any of them would fail here.
    EXPECT_EQ(server.requestCount(kSave), 0);
    EXPECT_TRUE(shell.log.isEmpty());  // skipping opens no Thrift session
}

// Follows the whole road: the save, the session cookie stored and handed to the Thrift login, the
// token stored, and only then the recommended users. The test holds the Thrift answer back to look
// at the state in between.
TEST_F(CompletionTest, SavedProfileOpensTheThriftSessionBeforeTheRecommendedUsers) {
    server.reply("POST", kSave, savedWithSession());
    auto* screen = open();
    screen->txdNickname()->setText("小明");
    screen->btnMale()->sendActions(pf::Control::TouchUpInside);
    next(screen);
    // Read right after the tap, before the event loop can deliver the reply, so the indicator must
    // still be up.
    EXPECT_EQ(GXActivity::counter(), 1);
    // hooks.pending is set once the Thrift login has started and waits for the test's answer.
    ASSERT_TRUE(testing_support::spinUntil([&] { return hooks.pending != nullptr; }));
    EXPECT_EQ(fieldList(server.lastRequest()), (QStringList{"nameUser=小明", "codeSex=1"}));
    // The indicator covers the save only; it is already down while the Thrift login is still open.
    EXPECT_EQ(GXActivity::counter(), 0);
    EXPECT_EQ(shell.log, QStringList{"thrift:sess-10101"});
    EXPECT_EQ(stored("zuzOraIdSession"), "sess-10101");
    // A second tap while the Thrift login runs is no second road.
    next(screen);
    // Gives a wrong second save time to reach the server before the requests are counted.
    settle();
    EXPECT_EQ(server.requestCount(kSave), 1);
    EXPECT_FALSE(onRecommended());
    hooks.answer(1, "zul-st-10101");
    flush();
    EXPECT_TRUE(shell.log.contains("token:zul-st-10101"));
    EXPECT_EQ(stored("zuzOraSessionToken"), "zul-st-10101");
    EXPECT_TRUE(onRecommended());
}

// Each row stops the road at another point, and the screen must stay and be ready for another try.
// A refusal or a lost connection shows a toast; a missing cookie or a refused Thrift login shows
// none.
TEST_F(CompletionTest, ASaveThatCannotGoOnStaysSilentOrSays) {
    struct Case {
        const char* name;
        Reply reply;
        int thriftState;  // -1: no Thrift login expected
        QString toast;
    };
    const Case cases[] = {
        {"refused", Reply::envelope(0, 0, "昵称已被使用"), -1, "昵称已被使用"},
        {"no answer", Reply::dropped(), -1, "服务器连接失败"},
        {"no session cookie", Reply::envelope(1, 1, "保存成功"), -1, ""},
        {"the Thrift login refuses", savedWithSession(), 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearToasts();
        shell.log.clear();
        server.reply("POST", kSave, c.reply);
        auto* screen = open();
        // The sex alone is enough input for a save, and without an avatar no upload comes first.
        screen->btnFemale()->sendActions(pf::Control::TouchUpInside);
        // The server's count runs on through the rows, so each waits for one more than it found:
        // the third row starts at 2 and waits for 3.
        const int before = server.requestCount(kSave);
        next(screen);
        ASSERT_TRUE(waitFor(kSave, before + 1));
        // The request reaching the server is not enough; the indicator going down tells that its
        // reply has been handled.
        ASSERT_TRUE(testing_support::spinUntil([&] { return GXActivity::counter() == 0; }));
        if (c.thriftState >= 0) {
            ASSERT_TRUE(testing_support::spinUntil([&] { return hooks.pending != nullptr; }));
            hooks.answer(c.thriftState, QString());
        }
        settle();
        EXPECT_EQ(toasts(), c.toast.isEmpty() ? QStringList() : QStringList{c.toast});
        EXPECT_FALSE(onRecommended());
        EXPECT_EQ(shell.log.filter("thrift:").size(), c.thriftState >= 0 ? 1 : 0);
        // A screen left busy would ignore the next tap.
        EXPECT_FALSE(screen->isBusy());
    }
}

// The first save is refused so that next can be tapped twice. The second tap must upload again and
// save with f2, not reuse f1.
TEST_F(CompletionTest, TheAvatarIsShrunkUploadedAgainOnEveryNextAndSavedWithTheNewestId) {
    // The second reply lists a null id after f2, and the save must still carry f2.
    server.replySequence(
        "POST", kTempUpload,
        {Reply::ok(QJsonArray{QJsonObject{{"fileId", "f1"}}}),
         Reply::ok(QJsonArray{QJsonObject{{"fileId", "f2"}}, QJsonObject{{"fileId", QJsonValue::Null}}})});
    // Replies are served in order: a refusal that keeps the screen, then an accepted save with the
    // session.
    server.replySequence("POST", kSave, {Reply::envelope(0, 0, "请稍后再试"), savedWithSession()});
    auto* screen = open();
    // A big file is shrunk (the shorter side capped at 800); a small one is kept as it is.
    QImage big(1600, 1200, QImage::Format_RGB32);
    big.fill(Qt::darkCyan);
    chooseAvatar(screen, big, 500 * 1024);
    EXPECT_DOUBLE_EQ(screen->headImage().size().height(), 800);
    // The shorter side goes from 1200 to 800, so the width becomes 1600 * 800 / 1200 = 1066.67;
    // the tolerance of 1 allows for either rounding.
    EXPECT_NEAR(screen->headImage().size().width(), 1067, 1);
    EXPECT_EQ(pf::ImagePicker::shared().requests().value(0), pf::ImageSourceType::PhotoLibrary);
    QImage small(60, 60, QImage::Format_RGB32);
    small.fill(Qt::red);
    // The second pick replaces the first, so the uploads below carry the small picture.
    chooseAvatar(screen, small, 0);
    EXPECT_EQ(screen->headImage().size(), QSizeF(60, 60));

    next(screen);
    ASSERT_TRUE(waitFor(kSave, 1));
    settle();
    const auto upload = server.requests(kTempUpload).value(0);
    ASSERT_EQ(upload.parts.size(), 1);
    EXPECT_EQ(upload.parts[0].name, "photo");
    EXPECT_EQ(upload.parts[0].fileName, "icon.jpg");
    EXPECT_EQ(upload.parts[0].contentType, "image/jpeg");
    EXPECT_TRUE(upload.parts[0].data.startsWith("\x89PNG"));
    // A nickname that was not entered is left out, while the sex is sent even when empty.
    EXPECT_EQ(fieldList(server.requests(kSave).value(0)), (QStringList{"fileId=f1", "codeSex="}));
    EXPECT_EQ(toasts(), QStringList{"请稍后再试"});

    next(screen);
    ASSERT_TRUE(testing_support::spinUntil([&] { return hooks.pending != nullptr; }));
    EXPECT_EQ(server.requestCount(kTempUpload), 2);
    EXPECT_EQ(fieldList(server.requests(kSave).value(1)), (QStringList{"fileId=f2", "codeSex="}));
    hooks.answer(1, "zul-st-10101");
    flush();
    EXPECT_TRUE(onRecommended());
}

// Without an id the road ends before the save, whether the server refused, accepted with a null id
// or never answered. The server's own message is shown when there is one.
TEST_F(CompletionTest, AnUploadWithoutAFileIdSavesNothing) {
    struct Case {
        const char* name;
        Reply reply;
        QString toast;
    };
    const Case cases[] = {
        {"refused", Reply::envelope(0, 0, "图片太大"), "图片太大"},
        {"accepted without an id",
         Reply::envelope(1, 1, "没有文件", QJsonArray{QJsonObject{{"fileId", QJsonValue::Null}}}),
         "没有文件"},
        {"no answer", Reply::dropped(), "网络异常, 请稍后再试"},
    };
    // One screen serves all the rows, so each failed upload must leave it able to start the next,
    // with the avatar still chosen.
    auto* screen = open();
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::blue);
    chooseAvatar(screen, image, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearToasts();
        server.reply("POST", kTempUpload, c.reply);
        const int before = server.requestCount(kTempUpload);
        next(screen);
        ASSERT_TRUE(waitFor(kTempUpload, before + 1));
        ASSERT_TRUE(testing_support::spinUntil([&] { return GXActivity::counter() == 0; }));
        settle();
        EXPECT_EQ(toasts(), QStringList{c.toast});
        EXPECT_TRUE(screen->filedId().isEmpty());
    }
    EXPECT_EQ(server.requestCount(kSave), 0);
}

TEST_F(CompletionTest, NoCameraSaysSoAndTheFieldClearsTheKeyboard) {
    auto* screen = open();
    screen->btnHead()->sendActions(pf::Control::TouchUpInside);
    ASSERT_TRUE(screen->headSheet());
    screen->headSheet()->tapButtonForTesting(0);
    flush();
    EXPECT_EQ(toasts(), QStringList{"该设备无法拍照"});
    EXPECT_TRUE(screen->headImage().isNull());

    // The resting size is taken before the field gets the focus, as the measure for both
    // keyboards.
    const QSizeF frame = screen->scroll()->frame().size();
    // The desktop's keyboard covers nothing: the form stays where it is.
    screen->txdNickname()->becomeFirstResponder();
    // The test moves the clock itself, so the keyboard's change is over before the form is
    // measured.
    clock.advance(300);
    EXPECT_EQ(screen->scroll()->contentOffset(), QPointF(0, 0));
    EXPECT_EQ(screen->scroll()->contentSize(), frame);
    screen->txdNickname()->returnForTesting();
    clock.advance(300);
    // A keyboard drawn on the screen: the form makes room.
    testing_support::OnScreenKeyboard drawn;
    screen->txdNickname()->becomeFirstResponder();
    clock.advance(300);
    EXPECT_EQ(screen->scroll()->contentOffset(), QPointF(0, 200));
    // The content grows by 260 while the frame keeps its size, which gives the form the room to
    // stand at offset 200.
    EXPECT_EQ(screen->scroll()->contentSize(), QSizeF(frame.width(), frame.height() + 260));
    screen->txdNickname()->returnForTesting();
    clock.advance(300);
    EXPECT_EQ(screen->scroll()->contentOffset(), QPointF(0, 0));
    EXPECT_EQ(screen->scroll()->contentSize(), frame);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
