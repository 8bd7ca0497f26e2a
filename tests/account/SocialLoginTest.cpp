/*
 * Drives a social login from the third-party authorisation to the page shown at its end, and
 * checks what the app sends, stores and shows on the way. Each test scripts the outcome of the
 * authorisation in the shared ShareManager and the replies of a local HTTP server, then starts the
 * login for QQ, Sina or Renren on an opened screen. Where the login reply sets the session cookie,
 * the flow stops at a pending hook until the test answers it. After that it either closes or, when
 * the reply asks for more info, goes on to the recommended users. Scripts must be in place before
 * the login starts, because the flow runs asynchronously against them.
 */
#include "account/AccountTestSupport.h"
#include "account/GXCommunityLoginController.h"
#include "account/GXLoginState.h"
#include "account/GXSocialLogin.h"
#include "people/GXRecommendController.h"
#include "platform/View.h"
#include "sharing/ShareManager.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>

namespace {
namespace CAMPUS_TEST_FILE {

using Reply = peers::HttpTestServer::Reply;

// Each path serves both to script a reply and to count or fetch the requests that arrived there.
constexpr char kLogin[] = "/sns/oauth/login";
constexpr char kPhotoUpload[] = "/file/sid/updateUserPhoto/flagTemp/0/";
constexpr char kUpdate[] = "/sns/oauth/updateUser";

// Encodes a real 8 by 8 picture in memory, so that a download of it can be decoded, unlike the
// "hello" body used for the opposite case. The buffer writes straight into bytes and has to be
// open before the image is saved to it.
QByteArray pngBytes() {
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A credential whose error is left untouched, which makes the authorisation count as granted. The
// expiry is a fixed number of seconds since the epoch, so a test can compare the sent "expiresIn"
// with exactly 1800000000.
CredentialObj authorised(const char* token, const char* uid) {
    CredentialObj credential;
    credential.accessToken = QString::fromLatin1(token);
    credential.userID = QString::fromLatin1(uid);
    credential.expirationDate = QDateTime::fromSecsSinceEpoch(1800000000);
    return credential;
}

class SocialLoginTest : public AccountTest {
protected:
    // ShareManager is one instance for the whole process, so its script and recorded calls are
    // reset before and after each test; otherwise one test's authorisation could leak into the
    // next.
    void SetUp() override {
        AccountTest::SetUp();
        ShareManager::instance().resetForTesting();
        GXScreenRegistry::registerScreens<GXRecommendController>();
        noRecommendedUsers();
    }
    // The recommended users' page asks for its users when it shows: none to recommend.
    void noRecommendedUsers() {
        server.reply("GET", "/sid/friendService/vid/recommendPerson",
                     peers::HttpTestServer::Reply::ok(QJsonObject{{"list", QJsonArray{}}}));
    }
    void TearDown() override {
        ShareManager::instance().resetForTesting();
        AccountTest::TearDown();
    }
    GXCommunityLoginController* open() { return show(new GXCommunityLoginController()); }
    // The field names of the last request to path.
    QStringList fieldNames(const QString& path) const {
        // Names come back in the order they were sent, so a comparison also pins the order of the
        // form. At least one request to the path must have arrived, since last() needs a non-empty
        // list; callers wait for the login to get that far first.
        QStringList names;
        const auto requests = server.requests(path);
        for (const auto& field : requests.last().formFields) names << field.first;
        return names;
    }
};

// Error code 0 stands for the user cancelling and gives the "cancelled" text; another code, here
// 7, gives the "failed" text. Neither may reach the login request.
TEST_F(SocialLoginTest, AuthorisationCancelledOrFailedShowsItsToastAndSendsNothing) {
    struct Row {
        int type;
        int code;
        const char* toast;
    };
    const Row rows[] = {
        {GXSocialLogin::kQQ, 0, "已取消QQ授权"},         {GXSocialLogin::kQQ, 7, "QQ授权失败"},
        {GXSocialLogin::kSina, 0, "已取消微博授权"},     {GXSocialLogin::kSina, 7, "微博授权失败"},
        {GXSocialLogin::kRenren, 0, "已取消人人网授权"}, {GXSocialLogin::kRenren, 7, "人人网授权失败"},
    };
    auto* screen = open();
    EXPECT_TRUE(screen->viewThirdparty()->isHidden());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.toast);
        // The wait below ends at the first toast, so one left from the previous row would end it
        // at once and be compared with the wrong text.
        clearToasts();
        CredentialObj refused;
        refused.err = CredentialObj::Error{QStringLiteral("ShareSDK"), row.code};
        ShareManager::instance().scriptAuthorisation(row.type, refused);
        screen->socialLogin()->start(row.type);
        ASSERT_TRUE(testing_support::spinUntil([&] { return !toasts().isEmpty(); }));
        EXPECT_EQ(toasts(), QStringList{QString::fromUtf8(row.toast)});
    }
    // Leaves time for a request sent by mistake to arrive; a count of zero taken straight away
    // would prove little.
    settle(100);
    EXPECT_EQ(server.requestCount(kLogin), 0);
}

// Calls the two static mappings directly, without a login. Sex becomes "1" for a man, "2" for a
// woman and "0" when it is missing or something else; an avatar that is missing, null or an https
// address becomes an empty string.
TEST_F(SocialLoginTest, SexAndAvatarOfTheProfiles) {
    struct Row {
        const char* name;
        int type;
        QVariantMap profile;
        const char* sex;
        const char* avatar;
    };
    // Two addresses in one list: the last is expected, so this profile gives l.png and not s.png.
    // It has no "basicInformation", hence sex "0" in its row.
    const QVariantMap renrenAvatars{{"avatar", QVariantList{QVariantMap{{"url", "http://h/s.png"}},
                                                            QVariantMap{{"url", "http://h/l.png"}}}}};
    // Each service keeps its values under its own keys: QQ and Sina have "gender" at the top level
    // but with different words, while Renren nests "sex" inside "basicInformation".
    const Row rows[] = {
        {"QQ man",
         GXSocialLogin::kQQ,
         {{"gender", "男"}, {"figureurl_2", "http://h/q.png"}},
         "1",
         "http://h/q.png"},
        {"QQ woman", GXSocialLogin::kQQ, {{"gender", "女"}}, "2", ""},
        {"QQ not told", GXSocialLogin::kQQ, {{"gender", "保密"}}, "0", ""},
        {"Sina m",
         GXSocialLogin::kSina,
         {{"gender", "m"}, {"avatar_large", "http://h/w.png"}},
         "1",
         "http://h/w.png"},
        {"Sina f, secure avatar refused",
         GXSocialLogin::kSina,
         {{"gender", "f"}, {"avatar_large", "https://h/w.png"}},
         "2",
         ""},
        {"Sina n", GXSocialLogin::kSina, {{"gender", "n"}, {"avatar_large", QVariant()}}, "0", ""},
        {"Renren FEMALE",
         GXSocialLogin::kRenren,
         {{"basicInformation", QVariantMap{{"sex", "FEMALE"}}}},
         "2",
         ""},
        {"Renren other sex",
         GXSocialLogin::kRenren,
         {{"basicInformation", QVariantMap{{"sex", "MALE"}}}},
         "1",
         ""},
        {"Renren no sex", GXSocialLogin::kRenren, {{"basicInformation", QVariantMap{}}}, "0", ""},
        {"Renren last avatar", GXSocialLogin::kRenren, renrenAvatars, "0", "http://h/l.png"},
        {"no profile", GXSocialLogin::kQQ, {}, "0", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(GXSocialLogin::sexForProfile(row.type, row.profile), row.sex);
        EXPECT_EQ(GXSocialLogin::avatarForProfile(row.type, row.profile), row.avatar);
    }
}

// The login reply has no "needInfo", so the flow skips the completion request and ends by
// dismissing the screen.
TEST_F(SocialLoginTest, WithoutNeedInfoTheRoadEndsClosed) {
    ShareManager::instance().scriptAuthorisation(GXSocialLogin::kQQ, authorised("qq-at", "qq-uid"));
    server.reply("POST", kLogin,
                 Reply::ok(QJsonObject{{"codeUser", "10009"}, {"key", "k9"}, {"isUserReg", "1"}})
                     .setCookie("idSession", "sess-9", "Path=/"));
    // Stored beforehand so that its absence later shows a removal, not merely a name that was
    // never set.
    defaults().setObject(QStringLiteral("someone"), GXLoginState::kLoginName);
    open()->socialLogin()->start(GXSocialLogin::kQQ);
    // The flow has stored the login's result by now and waits for the hook's answer, so the
    // request and the stored values can be checked at rest.
    ASSERT_TRUE(testing_support::spinUntil([&] { return hooks.pending != nullptr; }));
    EXPECT_EQ(fieldNames(kLogin), QStringList({"imei", "accessToken", "accountId", "expiresIn", "numVersion",
                                               "source", "codeSchool", "userSource"}));
    const auto request = server.lastRequest();
    EXPECT_EQ(request.formField("accessToken"), "qq-at");
    EXPECT_EQ(request.formField("expiresIn"), "1800000000");
    EXPECT_EQ(request.formField("source"), "07");
    EXPECT_EQ(stored(GXLoginState::kUserName), "10009");
    EXPECT_FALSE(has(GXLoginState::kLoginName));  // a social login removes the login name
    hooks.answer(1, QStringLiteral("zul-9"));
    // The order of the steps matters as well as their presence. The cookie value sess-9 turns up
    // in the Thrift step and the answer zul-9 in the token step, which shows both were passed on.
    EXPECT_EQ(shell.log,
              QStringList({"chat", "tabs", "thrift:sess-9", "token:zul-9", "refresh", "push", "dismiss"}));
    // Back at zero, each activity indicator that was started has also been stopped.
    EXPECT_EQ(GXActivity::counter(), 0);
}

TEST_F(SocialLoginTest, RenrenRestartsTheChatAfterTheThriftAnswerAndSinaSendsItsOrder) {
    ShareManager::instance().scriptAuthorisation(GXSocialLogin::kRenren, authorised("rr-at", "rr-uid"));
    // Neither a cookie nor "needInfo": the flow runs through without a pending hook, so the test
    // waits for "dismiss", the last step, instead of answering one.
    server.reply("POST", kLogin, Reply::ok(QJsonObject{{"codeUser", "1"}}));
    auto* screen = open();
    screen->socialLogin()->start(GXSocialLogin::kRenren);
    ASSERT_TRUE(testing_support::spinUntil([&] { return shell.log.contains("dismiss"); }));
    // No cookie: on to the end without a Thrift session.
    EXPECT_EQ(shell.log, QStringList({"chat", "tabs", "refresh", "push", "dismiss"}));
    EXPECT_EQ(server.lastRequest().formField("tokenSecret"), "rr-secret");
    // Compared before the Sina login starts, as that could add calls of its own to the list.
    EXPECT_EQ(ShareManager::instance().recordedCalls(), QStringList({"loginTo:0", "getUserInfo:0"}));

    ShareManager::instance().scriptAuthorisation(GXSocialLogin::kSina, authorised("wb-at", "wb-uid"));
    screen->socialLogin()->start(GXSocialLogin::kSina);
    // The count includes the Renren login, so the second request is Sina's. Both logins use the
    // same screen, which shows that its login object can be started again.
    ASSERT_TRUE(waitFor(kLogin, 2));
    // The same eight names as for QQ, in a different order.
    EXPECT_EQ(fieldNames(kLogin), QStringList({"imei", "numVersion", "source", "userSource", "accessToken",
                                               "accountId", "codeSchool", "expiresIn"}));
}

// The avatar is optional for the completion: whether it is missing, unreadable, not found or
// refused at upload, the completion request is still sent, just without "fileId".
TEST_F(SocialLoginTest, CompletionAvatarTable) {
    struct Row {
        const char* name;
        const char* avatarPath;  // nullptr: the profile names no avatar
        Reply avatar;
        Reply upload;
        bool uploads;
        const char* fileId;  // nullptr: no "fileId" sent
    };
    // The successful upload answers with two ids and the last one, f1, must be used. In the
    // "upload failed" row the picture does get sent, so uploads is true, yet no id comes back to
    // pass on.
    const Row rows[] = {
        {"picture uploaded", "/avatar/ok.png", Reply::raw(pngBytes(), "image/png"),
         Reply::ok(QJsonArray{QJsonObject{{"fileId", "f0"}}, QJsonObject{{"fileId", "f1"}}}), true, "f1"},
        {"not a picture", "/avatar/text.png", Reply::raw("hello", "text/plain"), Reply::ok(), false, nullptr},
        {"download failed", "/avatar/missing.png", Reply::notFound(), Reply::ok(), false, nullptr},
        {"upload failed", "/avatar/ok2.png", Reply::raw(pngBytes(), "image/png"), Reply::envelope(0, 0), true,
         nullptr},
        {"no avatar", nullptr, Reply::ok(), Reply::ok(), false, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Clearing drops the recommended users' reply set in SetUp too, so it is put back before
        // the row adds its own.
        server.clearScript();
        noRecommendedUsers();
        // The check that "dismiss" is absent must concern this row alone.
        shell.log.clear();
        QVariantMap profile{{"nickname", "小青"}, {"gender", "女"}};
        if (row.avatarPath) {
            profile.insert("figureurl_2", server.baseUrl() + row.avatarPath);
            server.reply("GET", row.avatarPath, row.avatar);
        }
        ShareManager::instance().scriptAuthorisation(GXSocialLogin::kQQ, authorised("qq-at", "qq-uid"));
        ShareManager::instance().scriptProfile(GXSocialLogin::kQQ, profile);
        server.reply(
            "POST", kLogin,
            Reply::ok(QJsonObject{{"codeUser", "10010"}, {"needInfo", "1"}}).setCookie("idSession", "s10"));
        server.reply("POST", kPhotoUpload, row.upload);
        server.reply("POST", kUpdate, Reply::ok());
        // Counts are compared with those from before the row, so requests made by earlier rows do
        // not matter.
        const int uploadsBefore = server.requestCount(kPhotoUpload);
        const int updatesBefore = server.requestCount(kUpdate);
        auto* screen = open();
        screen->socialLogin()->start(GXSocialLogin::kQQ);
        ASSERT_TRUE(testing_support::spinUntil([&] { return hooks.pending != nullptr; }));
        hooks.answer(1, QStringLiteral("zul-10"));
        // The completion request carries the id from the upload's answer and so comes after it;
        // once it has arrived, the upload count can be checked.
        ASSERT_TRUE(waitFor(kUpdate, updatesBefore + 1));
        EXPECT_EQ(server.requestCount(kPhotoUpload) > uploadsBefore, row.uploads);
        if (row.uploads) {
            const auto uploads = server.requests(kPhotoUpload);
            ASSERT_TRUE(uploads.last().part("photo"));
        }
        const auto update = server.requests(kUpdate).last();
        EXPECT_EQ(update.formField("nickBound"), "小青");
        EXPECT_EQ(update.formField("sex"), "2");
        EXPECT_EQ(update.formField("accountId"), "qq-uid");
        EXPECT_EQ(update.formField("source"), "07");
        // Looks for the field by name, because the rows without an id demand that it is absent,
        // not just empty.
        bool hasFileId = false;
        for (const auto& field : update.formFields) hasFileId |= field.first == "fileId";
        EXPECT_EQ(hasFileId, row.fileId != nullptr);
        if (row.fileId) {
            EXPECT_EQ(update.formField("fileId"), row.fileId);
        }
        ASSERT_TRUE(testing_support::spinUntil([&] { return shell.nav->topViewController() != screen; }));
        EXPECT_TRUE(shell.nav->topViewController()->inherits("GXRecommendController"));
        // With "needInfo" the flow moves on to another page in place of closing.
        EXPECT_FALSE(shell.log.contains("dismiss"));
        // The recommended users' page shows the indicator while it asks for its users.
        EXPECT_TRUE(testing_support::spinUntil([] { return GXActivity::counter() == 0; }));
    }
}

// Unlike QQ, whose profile is scripted in ShareManager, Sina's profile is fetched over HTTP with
// the token and user id of the credential. Whatever comes of that request, the recommended users'
// page is reached.
TEST_F(SocialLoginTest, SinaCompletionReadsTheWebProfile) {
    struct Row {
        const char* name;
        Reply profile;
        bool completes;     // the completion request is sent
        const char* toast;  // nullptr: none
    };
    // The numeric screen name 12345 must be sent as the text "12345", and the https avatar is
    // dropped, leaving "fileId" empty. An unreadable body ends quietly, whereas a dropped
    // connection also shows a toast; neither sends a completion request.
    const Row rows[] = {
        {"secure avatar: completed without one",
         Reply::json(
             QJsonObject{{"screen_name", 12345}, {"gender", "f"}, {"avatar_large", "https://h/a.png"}}),
         true, nullptr},
        {"profile not readable: straight to the recommended users", Reply::raw("<html>", "text/html"), false,
         nullptr},
        {"profile request failed", Reply::dropped(), false, "网络异常, 请稍后再试"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        server.clearScript();
        noRecommendedUsers();
        clearToasts();
        ShareManager::instance().scriptAuthorisation(GXSocialLogin::kSina, authorised("wb-at", "wb-uid"));
        server.reply(
            "POST", kLogin,
            Reply::ok(QJsonObject{{"codeUser", "10011"}, {"needInfo", "1"}}).setCookie("idSession", "s11"));
        server.reply("GET", "/2/users/show.json", row.profile);
        server.reply("POST", kUpdate, Reply::ok());
        const int updatesBefore = server.requestCount(kUpdate);
        auto* screen = open();
        screen->socialLogin()->start(GXSocialLogin::kSina);
        ASSERT_TRUE(testing_support::spinUntil([&] { return hooks.pending != nullptr; }));
        hooks.answer(1, QStringLiteral("zul-11"));
        // The change of page is what all three rows have in common; waiting for the completion
        // request would time out in the two that send none.
        ASSERT_TRUE(testing_support::spinUntil([&] { return shell.nav->topViewController() != screen; }));
        const auto profileRequest = server.requests("/2/users/show.json").last();
        EXPECT_EQ(profileRequest.queryItem("source"), "sina-key");
        EXPECT_EQ(profileRequest.queryItem("access_token"), "wb-at");
        EXPECT_EQ(profileRequest.queryItem("uid"), "wb-uid");
        EXPECT_EQ(server.requestCount(kUpdate) > updatesBefore, row.completes);
        if (row.completes) {
            const auto update = server.requests(kUpdate).last();
            EXPECT_EQ(update.formField("nickBound"), "12345");
            EXPECT_EQ(update.formField("sex"), "2");
            EXPECT_EQ(update.formField("source"), "01");
            EXPECT_EQ(update.formField("fileId"), "");
        }
        // The whole list is compared, so a row without a toast fails if one appears.
        EXPECT_EQ(toasts(), row.toast ? QStringList{QString::fromUtf8(row.toast)} : QStringList());
        // The recommended users' page shows the indicator while it asks for its users.
        EXPECT_TRUE(testing_support::spinUntil([] { return GXActivity::counter() == 0; }));
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
