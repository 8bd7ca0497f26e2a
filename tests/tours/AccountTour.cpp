// The account settings as a demo student walks them: changing the password asks for the one they
// log in with, and the new one is the next login's.
#include "AccountRoads.h"
#include "support/TourFixture.h"

#include "demo/DemoAccounts.h"
#include "kit/GXNavigationBar.h"
#include "peers/AccountSettingsPeer.h"
#include "platform/UserDefaults.h"

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::TourTest;

namespace {

// The peers run for the whole process: a tour that changes the student's password gives the old
// one back at its end.
struct PasswordBack {
    ~PasswordBack() { peers::demo::setPassword(QStringLiteral("10001"), QStringLiteral("campus123")); }
};

}  // namespace

TEST_F(TourTest, ThePasswordChangeAsksForTheOneTheStudentLogsInWith) {
    const PasswordBack passwordBack;
    ASSERT_TRUE(driver().tap(QStringLiteral("我"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXUserCenterRootViewController"; }));
    auto* bar = driver().find<GXNavigationBar>();
    ASSERT_TRUE(bar && bar->righView());
    driver().tap(bar->righView());
    ASSERT_TRUE(driver().tap(QStringLiteral("账号设置（编辑邮箱、密码）")))
        << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXMyAcountController"; }));
    // The rows are the student's own.
    EXPECT_TRUE(driver().waitForText(QStringLiteral("10001@school.example")))
        << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("密码设置"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitForText(QStringLiteral("原密码"))) << driver().describe().toStdString();
    const QList<pf::View*> fields = driver().findAll("pf::TextField");
    ASSERT_EQ(fields.size(), 3) << driver().describe().toStdString();
    const char* const texts[] = {"campus123", "campus456", "campus456"};
    for (int i = 0; i < 3; ++i) {
        driver().tap(fields.at(i));
        ASSERT_TRUE(driver().type(QString::fromLatin1(texts[i])));
    }
    ASSERT_TRUE(driver().tap(QStringLiteral("确定"))) << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitFor([&] { return !driver().find(QStringLiteral("原密码")); }))
        << driver().describe().toStdString();
    // The peers took the old password as the student's own.
    EXPECT_TRUE(QString::fromUtf8(
                    peersAnswer("POST", QString::fromLatin1(peers::AccountSettingsPeer::kSaveAccountInfo)))
                    .contains(QStringLiteral("修改成功")));
}

TEST_F(TourTest, TheChangedPasswordIsTheNextLogins) {
    const PasswordBack passwordBack;
    ASSERT_TRUE(driver().tap(QStringLiteral("我"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXUserCenterRootViewController"; }));
    auto* bar = driver().find<GXNavigationBar>();
    ASSERT_TRUE(bar && bar->righView());
    driver().tap(bar->righView());
    ASSERT_TRUE(driver().tap(QStringLiteral("账号设置（编辑邮箱、密码）")))
        << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("密码设置"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitForText(QStringLiteral("原密码"))) << driver().describe().toStdString();
    account_roads::fillFields(driver(), {"campus123", "newpass7", "newpass7"});
    if (HasFatalFailure()) return;
    ASSERT_TRUE(driver().tap(QStringLiteral("确定"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return !driver().find(QStringLiteral("原密码")); }))
        << driver().describe().toStdString();
    // Back to the tabs, out, and in again: the old password no longer opens the account.
    while (driver().back()) {
    }
    account_roads::logOut(driver());
    if (HasFatalFailure()) return;
    expectFailure(QStringLiteral("/sns/login"), QStringLiteral("用户名或密码错误"));
    account_roads::communityLogIn(driver(), QStringLiteral("student1"), QStringLiteral("campus123"));
    if (HasFatalFailure()) return;
    EXPECT_TRUE(driver().waitFor([&] {
        return driver().toasts().join(' ').contains(QStringLiteral("用户名或密码错误"));
    })) << driver().describe().toStdString();
    EXPECT_FALSE(account_roads::onTheTabs(driver()));
    account_roads::fillFields(driver(), {"student1", "newpass7"});
    if (HasFatalFailure()) return;
    ASSERT_TRUE(driver().tap(QStringLiteral("登 录"))) << driver().describe().toStdString();
    account_roads::meShows(driver(), QStringLiteral("小明"));
}

// Two phones of one student: B keeps the demo's stored login (as CAMPUS_DEMO_STUDENT keeps it); on A
// she logs in with her password and changes it in 账号设置. B's next launch has its automatic login
// refused and shows the login chooser; A's next launch is logged in. Failed before: every login's
// token was the user code's digest, and B's opened the account after the change.
TEST_F(TourTest, APasswordChangedOnOnePhoneEndsTheOtherPhonesStoredLogin) {
    const PasswordBack passwordBack;
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    const QString phoneB = defaults.stringForKey(QStringLiteral("autologinpassword"));
    ASSERT_FALSE(phoneB.isEmpty());
    // Phone A: a login with her password.
    account_roads::logOut(driver());
    if (HasFatalFailure()) return;
    account_roads::communityLogIn(driver(), QStringLiteral("student1"), QStringLiteral("campus123"));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(driver().waitFor([&] { return account_roads::onTheTabs(driver()); }, 15000))
        << driver().describe().toStdString();
    const QString phoneA = defaults.stringForKey(QStringLiteral("autologinpassword"));
    account_roads::meShows(driver(), QStringLiteral("小明"));
    if (HasFatalFailure()) return;
    account_roads::dismissLateNotices(driver());
    const auto settings = [&] {
        auto* bar = driver().find<GXNavigationBar>();
        return bar ? bar->righView() : nullptr;
    };
    ASSERT_TRUE(driver().waitFor([&] { return settings() != nullptr; })) << driver().describe().toStdString();
    driver().tap(settings());
    ASSERT_TRUE(driver().tap(QStringLiteral("账号设置（编辑邮箱、密码）")))
        << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("密码设置"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitForText(QStringLiteral("原密码"))) << driver().describe().toStdString();
    account_roads::fillFields(driver(), {"campus123", "lostphone8", "lostphone8"});
    if (HasFatalFailure()) return;
    ASSERT_TRUE(driver().tap(QStringLiteral("确定"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return !driver().find(QStringLiteral("原密码")); }))
        << driver().describe().toStdString();

    // Phone B starts with its stored login: refused, the chooser.
    expectFailure(QStringLiteral("/sns/login"), QStringLiteral("用户名或密码错误"));
    const auto storedLogin = [&](const QString& token) {
        return [&defaults, token] {
            defaults.setObject(token, QStringLiteral("autologinpassword"));
            ASSERT_TRUE(defaults.flush());
        };
    };
    relaunch(storedLogin(phoneB));
    EXPECT_TRUE(driver().waitFor([&] { return driver().screenClass() == "loginViewController"; }, 15000))
        << "phone B after the change: " << driver().describe().toStdString();
    EXPECT_FALSE(account_roads::onTheTabs(driver()));

    // Phone A, which made the change, starts logged in.
    relaunch(storedLogin(phoneA));
    account_roads::meShows(driver(), QStringLiteral("小明"));
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
