// The takeaway shop pages as a student walks them on the demo peers: a shop's page with its menu,
// the shop's information and comments, the map of its address, a goods page from a comment.
#include "support/TourFixture.h"

#include "platform/NavigationController.h"
#include "platform/ViewController.h"
#include "router/GXScreenRegistry.h"

using testing_support::TourTest;

namespace {

// The demo's canteen (peers/demo/TakeawayShopDemo.cpp).
const QString kCanteen = QStringLiteral("南湖一食堂小炒窗口");
constexpr qint64 kCanteenId = 2601;

}  // namespace

class TakeawayShopTour : public TourTest {
protected:
    void SetUp() override {
        TourTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(driver().waitForText(QStringLiteral("校园新闻"))) << driver().describe().toStdString();
    }

    bool waitForScreen(const char* name) {
        return driver().waitFor([&] { return driver().screenClass() == QLatin1String(name); });
    }

    // The canteen's page, opened as a shop link of the home opens it.
    void openCanteen() {
        pf::ViewController* top = driver().screen();
        ASSERT_NE(top, nullptr);
        ASSERT_NE(top->navigationController(), nullptr);
        GXScreenRegistry::pushScreen(top->navigationController(), QStringLiteral("ShopDetailController"),
                                     {{QStringLiteral("shopId"), kCanteenId}});
        ASSERT_TRUE(waitForScreen("ShopDetailController")) << driver().describe().toStdString();
        ASSERT_TRUE(driver().waitForText(kCanteen)) << driver().describe().toStdString();
    }
};

TEST_F(TakeawayShopTour, AShopItsMenuItsInformationAndComments) {
    openCanteen();
    // The menu: the first category's heading and dishes, the order terms of the header.
    EXPECT_TRUE(driver().waitForText(QStringLiteral("-招牌盖饭- 更多 >>")))
        << driver().describe().toStdString();
    EXPECT_TRUE(driver().find(QStringLiteral("红烧肉盖饭"))) << driver().describe().toStdString();
    EXPECT_TRUE(driver().find(QStringLiteral("起送价"), true)) << driver().describe().toStdString();

    // The header row opens the information; the comments are its second page.
    ASSERT_TRUE(driver().tap(QStringLiteral("起送价"), true));
    ASSERT_TRUE(waitForScreen("ShopInfoController")) << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitForText(QStringLiteral("营业时间 :"))) << driver().describe().toStdString();
    EXPECT_TRUE(driver().find(QStringLiteral("027-87651234,13900001111")))
        << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("客户点评(31)"))) << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitForText(QStringLiteral("有31位同学点评了")))
        << driver().describe().toStdString();

    // The address link opens the map with the shop's bubble.
    ASSERT_TRUE(driver().tap(QStringLiteral("商户信息"), true));
    ASSERT_TRUE(driver().tap(QStringLiteral("南湖校区一食堂二楼小炒窗口"), true));
    ASSERT_TRUE(waitForScreen("ShopMapController")) << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitForText(kCanteen)) << driver().describe().toStdString();
    EXPECT_TRUE(driver().find(QStringLiteral("027-87651234"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().back());
    ASSERT_TRUE(waitForScreen("ShopInfoController"));
    ASSERT_TRUE(driver().back());
    ASSERT_TRUE(waitForScreen("ShopDetailController"));
}
