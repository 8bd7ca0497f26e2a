// The takeaway shop pages as a student walks them on the demo peers: from the home tab's shortcut
// to the takeaway home, a hot shop's page with its menu, the shop's information and comments, and
// the map of its address.
#include "support/TourFixture.h"

#include "kit/SideDrawerController.h"
#include "peers/HttpTestServer.h"
#include "platform/ViewController.h"
#include "platform/WebView.h"

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::TourTest;

namespace {

// The demo's most commented shop, first among the home's hot shops (peers/demo/BusinessDemoData.cpp).
const QString kShop = QStringLiteral("一点点奶茶（南湖店）");

}  // namespace

class TakeawayShopTour : public TourTest {
protected:
    void SetUp() override {
        TourTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(driver().waitForText(QStringLiteral("校园新闻"))) << driver().describe().toStdString();
    }
    // The screen on top, looking into the takeaway's drawer container for its centre.
    QString shownClass() {
        pf::ViewController* top = driver().screen();
        if (auto* drawer = qobject_cast<SideDrawerController*>(top); drawer && drawer->centerViewController())
            top = drawer->centerViewController();
        return top ? QString::fromLatin1(top->metaObject()->className()) : QString();
    }
    bool waitForScreen(const char* name) {
        return driver().waitFor([&] { return shownClass() == QLatin1String(name); });
    }
};

TEST_F(TakeawayShopTour, AHotShopItsMenuInformationCommentsAndMap) {
    ASSERT_TRUE(driver().tap(QStringLiteral("校园外卖"))) << driver().describe().toStdString();
    ASSERT_TRUE(waitForScreen("GoodsRecommendController")) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitForText(QStringLiteral("人气店铺"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(kShop)) << driver().describe().toStdString();

    // The shop's page: its name on the bar, the header's terms, a category and its goods.
    ASSERT_TRUE(waitForScreen("ShopDetailController")) << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitForText(kShop)) << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitForText(QStringLiteral("-招牌推荐- 更多 >>")))
        << driver().describe().toStdString();
    for (const char* goods : {"珍珠奶茶", "四季春玛奇朵"})
        EXPECT_TRUE(driver().find(QString::fromUtf8(goods))) << goods << "\n"
                                                             << driver().describe().toStdString();

    // The header row opens the information; the comments are its second page.
    ASSERT_TRUE(driver().tap(QStringLiteral("起送价"), true)) << driver().describe().toStdString();
    ASSERT_TRUE(waitForScreen("ShopInfoController")) << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitForText(QStringLiteral("09:00-22:30"))) << driver().describe().toStdString();
    EXPECT_TRUE(driver().find(QStringLiteral("027-87650002"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("客户点评"), true)) << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitForText(QStringLiteral("有1位同学点评了"))) << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitForText(QStringLiteral("珍珠煮得刚好，少糖很合口味。")))
        << driver().describe().toStdString();

    // Back to the information; its address link opens the map with the shop's bubble.
    ASSERT_TRUE(driver().tap(QStringLiteral("商户信息"), true)) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("南湖校区商业街12号"), true))
        << driver().describe().toStdString();
    ASSERT_TRUE(waitForScreen("ShopMapController")) << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitForText(kShop)) << driver().describe().toStdString();
    EXPECT_TRUE(driver().find(QStringLiteral("027-87650002"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().back());
    ASSERT_TRUE(waitForScreen("ShopInfoController")) << driver().describe().toStdString();

    // The introduction's link to the shop's home page opens it on the takeaway's web screen.
    const QString shopPage = http().baseUrl() + QStringLiteral("/web/about.html");
    auto* introduction = qobject_cast<pf::WebView*>(driver().findClass("pf::WebView"));
    ASSERT_TRUE(introduction) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] {
        return introduction->plainText().contains(QStringLiteral("店铺主页"));
    })) << introduction->plainText().toStdString();
    ASSERT_TRUE(driver().tapLink(introduction, QStringLiteral("店铺主页")))
        << introduction->plainText().toStdString();
    ASSERT_TRUE(waitForScreen("ZuzOraWebController")) << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitForWebPage(QUrl(shopPage), QStringLiteral("欢迎访问校园网")))
        << driver().describe().toStdString();
    ASSERT_TRUE(driver().back());
    ASSERT_TRUE(waitForScreen("ShopInfoController")) << driver().describe().toStdString();
    ASSERT_TRUE(driver().back());
    ASSERT_TRUE(waitForScreen("ShopDetailController")) << driver().describe().toStdString();
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
