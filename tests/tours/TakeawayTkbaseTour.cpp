// The takeaway as a student walks into it from the home tab's shortcut: the takeaway home with its
// posters, today's goods and hot shops, the category drawer, and a category's shop list with its
// sorts.
#include "support/TourFixture.h"

#include "kit/SideDrawerController.h"
#include "platform/View.h"
#include "platform/ViewController.h"

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::TourTest;

class TakeawayHomeTour : public TourTest {
protected:
    void SetUp() override {
        TourTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(driver().waitForText(QStringLiteral("校园新闻"))) << driver().describe().toStdString();
    }
    SideDrawerController* container() { return qobject_cast<SideDrawerController*>(driver().screen()); }
    QString centreClass() {
        SideDrawerController* drawer = container();
        return drawer && drawer->centerViewController()
                   ? QString::fromLatin1(drawer->centerViewController()->metaObject()->className())
                   : QString();
    }
};

TEST_F(TakeawayHomeTour, HomeThenTheDrawerThenACategorysShops) {
    ASSERT_TRUE(driver().tap(QStringLiteral("校园外卖"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return centreClass() == "GoodsRecommendController"; }))
        << driver().describe().toStdString();
    // The home: its title, today's goods and the hot shops of the demo (most comments first).
    for (const char* text : {"快点餐", "今日推荐", "人气店铺"})
        EXPECT_TRUE(driver().waitForText(QString::fromUtf8(text))) << text << "\n"
                                                                   << driver().describe().toStdString();
    EXPECT_TRUE(driver().scrollTo(QStringLiteral("一点点奶茶（南湖店）")))
        << driver().describe().toStdString();

    // A finger drawn leftwards over the bar opens the categories.
    SideDrawerController* home = container();
    ASSERT_NE(home, nullptr);
    driver().swipe(QPointF(200, 44), QPointF(40, 44));
    ASSERT_TRUE(driver().waitFor([&] { return home->isRightDrawerOpen(); }))
        << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitForText(QStringLiteral("热门推荐"))) << driver().describe().toStdString();

    // A category: the drawer closes and the category's shops open, most popular first.
    ASSERT_TRUE(driver().tap(QStringLiteral("快餐简餐"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return centreClass() == "ShopCategoryController"; }))
        << driver().describe().toStdString();
    EXPECT_FALSE(home->isRightDrawerOpen());
    EXPECT_TRUE(driver().waitForText(QStringLiteral("南湖麻辣香锅"))) << driver().describe().toStdString();
    EXPECT_TRUE(driver().find(QStringLiteral("人气↓"))) << driver().describe().toStdString();
    // The closed shop of the category says so, further down.
    EXPECT_TRUE(driver().scrollTo(QStringLiteral("老王煎饼果子"))) << driver().describe().toStdString();
    EXPECT_TRUE(driver().find(QStringLiteral("已停业"))) << driver().describe().toStdString();

    // The price sort starts with the lowest minimum order.
    ASSERT_TRUE(driver().tap(QStringLiteral("价格"))) << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitForText(QStringLiteral("价格↑"))) << driver().describe().toStdString();

    // Back to the takeaway home, then out of the takeaway.
    ASSERT_TRUE(driver().back());
    ASSERT_TRUE(driver().waitFor([&] { return centreClass() == "GoodsRecommendController"; }))
        << driver().describe().toStdString();
    ASSERT_TRUE(driver().back());
    EXPECT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXMainPageController"; }))
        << driver().describe().toStdString();
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
