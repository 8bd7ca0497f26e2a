// The settings as a student walks them: every row, then logging out and in again.
#include "AccountRoads.h"
#include "TourSteps.h"
#include "support/TourFixture.h"

#include "kit/GXTipView.h"
#include "platform/URLOpener.h"

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::TourTest;

namespace {

// The settings' rows that open a screen of their own.
const char* const kRows[] = {"个人资料（编辑昵称、签名）",
                             "账号设置（编辑邮箱、密码）",
                             "消息设置",
                             "提醒设置",
                             "夜间模式设置",
                             "隐私设置",
                             "黑名单管理",
                             "意见反馈",
                             "关于产品"};

}  // namespace

// Starts each test of this group on the settings screen, so the bodies can tap its rows at once.
class SettingsTour : public tour_steps::StepsTour {
protected:
    void SetUp() override {
        StepsTour::SetUp();
        // A skip or a fatal failure in the base SetUp ends only that function, so it is checked
        // here before any step drives the application.
        if (IsSkipped() || HasFatalFailure()) return;
        openSettings();
    }
};

// Walks the rows as a round trip: tap, leave the settings, go back. It passes on any change of
// screen class and does not check which screen a row opens.
TEST_F(SettingsTour, EveryRowOpensItsScreen) {
    for (const char* row : kRows) {
        SCOPED_TRACE(row);
        ASSERT_TRUE(driver().tap(QString::fromUtf8(row))) << driver().describe().toStdString();
        EXPECT_TRUE(driver().waitFor([&] {
            return driver().screenClass() != "GXUserCenterSettingsViewController";
        })) << driver().describe().toStdString();
        ASSERT_TRUE(driver().back()) << driver().describe().toStdString();
        // The next tap looks its row up on the settings, so the loop goes on only once that screen
        // is back.
        ASSERT_TRUE(driver().waitFor([&] {
            return driver().screenClass() == "GXUserCenterSettingsViewController";
        })) << driver().describe().toStdString();
    }
}

TEST_F(SettingsTour, LogoutThenLogInAgainWithTheCommunityAccount) {
    ASSERT_TRUE(driver().tap(QStringLiteral("注销登录"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "loginViewController"; }))
        << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("社区账号登录")));
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXCommunityLoginController"; }))
        << driver().describe().toStdString();
    const QList<pf::View*> fields = driver().findAll("pf::TextField");
    // Guards the two at() calls below, which need indexes 0 and 1 to exist; the account goes into
    // the first field and the password into the second.
    ASSERT_GE(fields.size(), 2) << driver().describe().toStdString();
    driver().tap(fields.at(0));
    ASSERT_TRUE(driver().type(QStringLiteral("student1")));
    driver().tap(fields.at(1));
    ASSERT_TRUE(driver().type(QStringLiteral("campus123")));
    ASSERT_TRUE(driver().tap(QStringLiteral("登 录"))) << driver().describe().toStdString();
    // Back on the tabs as the same student, the chat session online again.
    ASSERT_TRUE(driver().waitFor(
        [&] {
            // Both halves must hold: the tab's label is found and the login screen is no longer
            // the current one.
            return driver().find(QStringLiteral("广场")) &&
                   driver().screenClass() != "GXCommunityLoginController";
        },
        15000))
        << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("我")));
    EXPECT_TRUE(driver().waitForText(QStringLiteral("小明"), true)) << driver().describe().toStdString();
}

TEST_F(SettingsTour, LogoutThenLogInAgainWithTheCampusAccount) {
    ASSERT_TRUE(driver().tap(QStringLiteral("注销登录"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "loginViewController"; }))
        << driver().describe().toStdString();
    // The campus account bound to the same student.
    account_roads::campusLogIn(driver(), QStringLiteral("20260001"), QStringLiteral("demo123"));
    // A fatal assertion inside the helper returns only from the helper, so without this check the
    // test would go on without a login.
    if (HasFatalFailure()) return;
    account_roads::meShows(driver(), QStringLiteral("小明"));
}

TEST_F(SettingsTour, TheRowsAreTheSettingsInTheirOrder) {
    // Top to bottom, scrolling down to the last.
    QStringList shown;
    // Appends each settings row not seen yet, in the order the driver lists the texts. The texts
    // are the outer loop for that reason: with kRows outside, one pass would always yield the
    // expected order and hide a swapped pair. A row met in both passes keeps its first place.
    const auto collect = [&] {
        for (const QString& text : driver().texts())
            for (const char* row : kRows)
                if (text == QString::fromUtf8(row) && !shown.contains(text)) shown << text;
    };
    collect();
    // The logout button is not in kRows, so it serves only as the scroll target and never enters
    // the list.
    ASSERT_TRUE(driver().scrollTo(QStringLiteral("注销登录"))) << driver().describe().toStdString();
    collect();
    QStringList expected;
    for (const char* row : kRows) expected << QString::fromUtf8(row);
    EXPECT_EQ(shown, expected);
}

// "现在升级" where no browser takes the download address: a message gives the address, stands long
// enough to be read and typed, then goes like any other, and the row that lay under it takes a
// tap again.
TEST_F(SettingsTour, AnUpgradeWithoutABrowserSaysSoAndTheMessageGoes) {
    // With http refused by the shared opener, the upgrade button has to take the branch that shows
    // the message.
    pf::URLOpener::shared().setCanOpenScheme(QStringLiteral("http"), false);
    ASSERT_TRUE(driver().scrollTo(QStringLiteral("检测新版本"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("检测新版本"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("现在升级"))) << driver().describe().toStdString();
    auto* message = driver().find<GXTipView>();
    ASSERT_TRUE(message && message->title().contains(QStringLiteral("无法打开下载地址")))
        << driver().describe().toStdString();
    // The centre in window coordinates, taken while the message still exists, because the tap
    // comes after it has gone. A message of 240 by 80 at (40, 300) gives (160, 340).
    const QPointF where =
        QRectF(QPointF(message->mapTo(driver().window(), QPoint(0, 0))), QSizeF(message->size())).center();
    // The two waits bracket the message's life: still there after 4 s, gone after 7 s more, so one
    // that vanishes at 2 s or stays for 12 s fails.
    driver().settle(4000);
    EXPECT_TRUE(driver().find(QStringLiteral("无法打开下载地址"), true)) << driver().describe().toStdString();
    driver().settle(7000);
    EXPECT_FALSE(driver().find(QStringLiteral("无法打开下载地址"), true))
        << driver().describe().toStdString();
    // Leaving the settings shows that the tap reached the row; anything left over that still took
    // taps there would keep the screen unchanged.
    driver().tapAt(where);
    EXPECT_TRUE(driver().waitFor([&] {
        return driver().screenClass() != "GXUserCenterSettingsViewController";
    })) << "a tap where the message stood opened nothing: "
        << driver().describe().toStdString();
    pf::URLOpener::resetForTesting();
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
