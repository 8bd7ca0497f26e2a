// The user centre as a student walks it: their own home, their fans, another user's page; finding
// people from the home's shortcut.
#include "TourSteps.h"
#include "support/TourFixture.h"

#include "kit/GXSearchBar.h"
#include "people/FriendSearchFocusCell.h"
#include "platform/ImageView.h"
#include "platform/TextField.h"

namespace {
namespace CAMPUS_TEST_FILE {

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
    // A post of the feed, opened on its title.
    ASSERT_NO_FATAL_FAILURE(tour_steps::openFriendsFeedPost(driver()));
    EXPECT_FALSE(driver().find(QStringLiteral("帖子不存在"), true)) << driver().describe().toStdString();
    // The post the feed's row named: its writer and its comments, under its three pictures.
    EXPECT_TRUE(driver().waitForText(QStringLiteral("天气很好"), true)) << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitFor([&] { return driver().scrollTo(QStringLiteral("评论("), true); }))
        << driver().describe().toStdString();
    ASSERT_TRUE(driver().back());
    EXPECT_EQ(driver().screenClass(), "DynamicController");
}

// The people one may know, scrolled to the last of them on their next page; then a nickname search
// scrolled to its third page (peers/demo/PeopleFindDemo.cpp: "马佳琪" is the first one may know,
// "孙一鸣" the first student found, "郑诗涵" the last of both).
TEST_F(TourTest, FindPeopleMayKnowThenASearchToItsLastPage) {
    ASSERT_TRUE(driver().tap(QStringLiteral("找人"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "FriendSearch3Controller"; }))
        << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("可能认识"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "LaoxiangController"; }))
        << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitForText(QStringLiteral("马佳琪"))) << driver().describe().toStdString();
    EXPECT_TRUE(driver().scrollTo(QStringLiteral("郑诗涵"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().back());
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "FriendSearch3Controller"; }))
        << driver().describe().toStdString();

    ASSERT_TRUE(driver().tap(QStringLiteral("请输入昵称搜索"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().type(QStringLiteral("学院")));
    auto* bar = driver().find<GXSearchBar>();
    ASSERT_TRUE(bar) << driver().describe().toStdString();
    bar->txfield()->returnForTesting();  // the return key searches
    EXPECT_TRUE(driver().waitForText(QStringLiteral("孙一鸣"))) << driver().describe().toStdString();
    // The certified students' badge is a badge: a round mark with clear corners, not a square.
    QList<QImage> badges;
    EXPECT_TRUE(driver().waitFor([&] {
        badges.clear();
        for (pf::View* row : driver().findAll("FriendSearchFocusCell")) {
            pf::ImageView* badge = static_cast<FriendSearchFocusCell*>(row)->ivCertification();
            if (driver().isVisible(badge) && !badge->image().isNull()) badges << badge->image().pixels();
        }
        return !badges.isEmpty();
    })) << driver().describe().toStdString();
    for (const QImage& badge : badges) EXPECT_LT(qAlpha(badge.pixel(0, 0)), 32) << "a square badge";
    EXPECT_TRUE(driver().scrollTo(QStringLiteral("郑诗涵"))) << driver().describe().toStdString();
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
