// The user centre as a student walks it: their own home, their fans, another user's page.
#include "support/TourFixture.h"

using testing_support::TourTest;

TEST_F(TourTest, MeThenFansThenAnotherUsersPage) {
    ASSERT_TRUE(driver().tap(QStringLiteral("我"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXUserCenterRootViewController"; }))
        << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("粉丝"), true)) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] {
        return driver().screenClass() == "GXUserCenterPersonsViewController";
    })) << driver().describe().toStdString();
    const QString before = driver().screenClass();
    pf::View* row = nullptr;
    ASSERT_TRUE(driver().waitFor([&] {
        return (row = driver().findClass("CellForUserCenterPersons")) != nullptr;
    })) << driver().describe().toStdString();
    driver().tap(row);
    EXPECT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXUserDetailsViewController"; }))
        << driver().describe().toStdString();
    ASSERT_TRUE(driver().back());
    EXPECT_EQ(driver().screenClass(), before);
}

TEST_F(TourTest, TheFeedThenAPost) {
    ASSERT_TRUE(driver().tap(QStringLiteral("消息"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("好友动态"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "DynamicController"; }))
        << driver().describe().toStdString();
    // A post of the feed, opened on its title.
    ASSERT_TRUE(driver().scrollTo(QStringLiteral("周末去紫金山"), true)) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("周末去紫金山"), true));
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "DynamicDetailController"; }))
        << driver().describe().toStdString();
    EXPECT_FALSE(driver().find(QStringLiteral("帖子不存在"), true)) << driver().describe().toStdString();
    // The post the feed's row named: its writer and its comments.
    EXPECT_TRUE(driver().waitForText(QStringLiteral("评论("), true)) << driver().describe().toStdString();
    ASSERT_TRUE(driver().back());
    EXPECT_EQ(driver().screenClass(), "DynamicController");
}
