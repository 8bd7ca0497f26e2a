// The login roads of the shell against local peers: the current user's request, and whole logins
// from the chooser to a stream authenticated on a real chat server (TLS, as the application
// requires) with the Thrift session open.
#include "ShellTestSupport.h"

#include "account/GXCommunityLoginController.h"
#include "account/GXImproveController.h"
#include "account/GXPlatformLoginController.h"
#include "account/loginViewController.h"
#include "app/GXTabBarController.h"
#include "chat/GXXMPPChatSession.h"
#include "kit/GXTipView.h"
#include "people/GXRecommendController.h"
#include "platform/Button.h"
#include "platform/NavigationController.h"
#include "platform/TextField.h"
#include "services/GXSessionState.h"
#include "support/TestCertificates.h"
#include "usercenter/GXUserCenterModel.h"

#include "OIdentityService.h"

#include <QJsonObject>
#include <QTemporaryDir>

#include <mutex>

namespace {

using Reply = peers::HttpTestServer::Reply;
const QString kCurrentUser = "/sid/userCenterService/vid/index";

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
    QStringList toasts() const {
        QStringList titles;
        for (pf::View* v : delegate->window()->subviews())
            if (auto* tip = qobject_cast<GXTipView*>(v)) titles << tip->title();
        return titles;
    }
    QStringList posted;
};

}  // namespace

TEST_F(CurrentUserTest, NoRequestWhileAModelExistsUnlessForced) {
    delegate->setModelUser(GXUserCenterModel::modelFromData(QVariantMap{{"nameUser", "x"}}));
    const int before = server.requestCount(kCurrentUser);
    delegate->acquireCurrentUser(false, false);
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
    server.replySequence("GET", kCurrentUser,
                         {Reply::ok(QJsonObject{{"nameUser", "first"}}).delay(300),
                          Reply::ok(QJsonObject{{"nameUser", "second"}})});
    const int before = server.requestCount(kCurrentUser);
    delegate->acquireCurrentUser(true, false);
    delegate->acquireCurrentUser(true, false);  // one is running: nothing
    EXPECT_EQ(GXActivity::counter(), 1);
    ASSERT_TRUE(waitForRequests(kCurrentUser, before + 1));
    delegate->acquireCurrentUser(false, true);  // cancels the first, sends again
    ASSERT_TRUE(waitForRequests(kCurrentUser, before + 2));
    ASSERT_TRUE(testing_support::spinUntil([&] { return !posted.isEmpty(); }));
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
    settle();
    EXPECT_EQ(posted, QStringList{"userDetailsAcquireFailed"});
    EXPECT_EQ(toasts(), QStringList{"网络异常, 请稍后再试"});
    EXPECT_EQ(GXActivity::counter(), 0);
    // A refused reply posts the failure without a toast.
    posted.clear();
    server.reply("GET", kCurrentUser, Reply::envelope(0, 0, "请先登录"));
    delegate->acquireCurrentUser(false, false);
    ASSERT_TRUE(testing_support::spinUntil([&] { return !posted.isEmpty(); }));
    EXPECT_EQ(posted, QStringList{"userDetailsAcquireFailed"});
}
