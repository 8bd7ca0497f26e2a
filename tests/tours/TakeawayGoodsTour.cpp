// The goods of the takeaway as a student walks them on the demo peers: a shop's goods list, a goods
// page and its comments, and the search for restaurants and dishes. The takeaway home is not on
// this road yet: the walk starts from the home tab with the screens the router opens by name.
#include "support/TourFixture.h"

#include "platform/NavigationController.h"
#include "platform/ViewController.h"
#include "router/GXScreenRegistry.h"

using testing_support::TourTest;

class TakeawayGoodsTour : public TourTest {
protected:
    void SetUp() override {
        TourTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(driver().waitForText(QStringLiteral("校园新闻"))) << driver().describe().toStdString();
    }
    // Opens a screen by name on the home tab's stack, as the router does for a link.
    void openByRouter(const QString& name, const QVariantMap& values) {
        pf::ViewController* home = driver().screen();
        ASSERT_TRUE(home && home->navigationController());
        GXScreenRegistry::pushScreen(home->navigationController(), name, values);
        ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == name; }))
            << driver().describe().toStdString();
    }
};

TEST_F(TakeawayGoodsTour, AShopsGoodsThenAGoodsPageThenItsComments) {
    openByRouter("GoodsCategoryController", {{"shopId", 2001}, {"title", "全部"}, {"shopOpen", true}});
    ASSERT_TRUE(driver().waitForText("招牌麻辣香锅（单人份）")) << driver().describe().toStdString();
    EXPECT_TRUE(driver().find("香辣鸡翅饭"));
    ASSERT_TRUE(driver().tap("招牌麻辣香锅（单人份）")) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GoodsDetaillController"; }))
        << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitForText("商品详情"));
    EXPECT_TRUE(driver().scrollTo("南湖校区二食堂一楼东侧")) << driver().describe().toStdString();
    // The comments tab: the top reviewer and the latest comments of the demo data.
    ASSERT_TRUE(driver().waitForText("评论(40)")) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap("评论(40)")) << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitForText("达人推荐")) << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitForText("最新点评")) << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitForText("吃货小分队")) << driver().describe().toStdString();
    EXPECT_TRUE(driver().find("我要点评"));
    ASSERT_TRUE(driver().back());
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GoodsCategoryController"; }));
    ASSERT_TRUE(driver().back());
    EXPECT_TRUE(refusedRequests().isEmpty()) << refusedRequests().join("\n").toStdString();
    EXPECT_TRUE(failureToasts().isEmpty()) << failureToasts().join("\n").toStdString();
}

TEST_F(TakeawayGoodsTour, SearchRestaurantsThenDishes) {
    openByRouter("ShopSearchController", {});
    // Restaurants first: a hot word lists them.
    ASSERT_TRUE(driver().waitForText("-热搜餐厅-")) << driver().describe().toStdString();
    driver().settle(1000);  // the words come one by one
    ASSERT_TRUE(driver().tap("麻辣香锅")) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitForText("南湖麻辣香锅")) << driver().describe().toStdString();
    // Then dishes: the mode chooser on the title, and a hot dish.
    ASSERT_TRUE(driver().tap("搜索餐厅")) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitForText("选择搜索方式")) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap("美食")) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitForText("搜索美食")) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().find("招牌麻辣香锅（单人份）") != nullptr; }))
        << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap("招牌麻辣香锅（单人份）")) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GoodsDetaillController"; }))
        << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitForText("商品详情"));
    ASSERT_TRUE(driver().back());
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "ShopSearchController"; }));
    EXPECT_TRUE(refusedRequests().isEmpty()) << refusedRequests().join("\n").toStdString();
    EXPECT_TRUE(unresolvedLinks().isEmpty()) << unresolvedLinks().join("\n").toStdString();
    EXPECT_TRUE(failureToasts().isEmpty()) << failureToasts().join("\n").toStdString();
}
