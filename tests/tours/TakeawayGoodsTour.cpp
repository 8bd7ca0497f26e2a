// The goods of the takeaway as a student walks them on the demo peers, from the home tab's takeaway
// shortcut: today's goods on the takeaway home, a goods page and its comments, and the search for
// restaurants and dishes from the home's search button; a goods description, the rating form and a
// shop's goods list.
#include "support/TourFixture.h"

#include "demo/DemoPeople.h"

#include "kit/SideDrawerController.h"
#include "peers/HttpTestServer.h"
#include "platform/Button.h"
#include "platform/View.h"
#include "platform/ViewController.h"
#include "platform/WebView.h"
#include "takeaway/ZuzOraCommenController.h"

#include <algorithm>

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::TourTest;

class TakeawayGoodsTour : public TourTest {
protected:
    void SetUp() override {
        TourTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(driver().waitForText(QStringLiteral("校园新闻"))) << driver().describe().toStdString();
        ASSERT_TRUE(driver().tap(QStringLiteral("校园外卖"))) << driver().describe().toStdString();
        ASSERT_TRUE(driver().waitFor([&] { return home() != nullptr; })) << driver().describe().toStdString();
        ASSERT_TRUE(driver().waitForText(QStringLiteral("今日推荐"))) << driver().describe().toStdString();
    }
    // The takeaway home in the centre of its drawer, while it is the screen shown.
    ZuzOraCommenController* home() {
        auto* drawer = qobject_cast<SideDrawerController*>(driver().screen());
        if (!drawer || !drawer->centerViewController()) return nullptr;
        auto* centre = qobject_cast<ZuzOraCommenController*>(drawer->centerViewController());
        return centre && QString(centre->metaObject()->className()) == "GoodsRecommendController" ? centre
                                                                                                  : nullptr;
    }
    bool waitForScreen(const char* name) {
        return driver().waitFor([&] { return driver().screenClass() == name; });
    }
    void checkRoad() {
        EXPECT_TRUE(refusedRequests().isEmpty()) << refusedRequests().join("\n").toStdString();
        EXPECT_TRUE(unresolvedLinks().isEmpty()) << unresolvedLinks().join("\n").toStdString();
        EXPECT_TRUE(failureToasts().isEmpty()) << failureToasts().join("\n").toStdString();
    }
};

TEST_F(TakeawayGoodsTour, TodaysGoodsThenTheGoodsPageThenItsComments) {
    ASSERT_TRUE(driver().tap(QStringLiteral("招牌麻辣香锅（单人份）"))) << driver().describe().toStdString();
    ASSERT_TRUE(waitForScreen("GoodsDetaillController")) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitForText("商品详情"));
    EXPECT_TRUE(driver().waitForText("立即购买")) << driver().describe().toStdString();
    EXPECT_TRUE(driver().scrollTo("南湖校区二食堂一楼东侧")) << driver().describe().toStdString();
    // The comments tab: the top reviewer and the latest comments of the demo data.
    ASSERT_TRUE(driver().waitForText("评论(40)")) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap("评论(40)")) << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitForText("达人推荐")) << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitForText("最新点评")) << driver().describe().toStdString();
    // The top reviewer signs with their own name.
    EXPECT_TRUE(driver().waitForText(peers::demo::demoPerson("20002")->name))
        << driver().describe().toStdString();
    EXPECT_TRUE(driver().find("我要点评"));
    ASSERT_TRUE(driver().back());
    ASSERT_TRUE(driver().waitFor([&] { return home() != nullptr; })) << driver().describe().toStdString();
    checkRoad();
}

TEST_F(TakeawayGoodsTour, SearchRestaurantsThenDishes) {
    // The home's search button: the left one of the two on the bar's right.
    QList<pf::Button*> buttons;
    for (pf::View* view : home()->navbar()->subviews())
        if (auto* button = qobject_cast<pf::Button*>(view); button && button->frame().x() > 160)
            buttons << button;
    ASSERT_EQ(buttons.size(), 2);
    std::sort(buttons.begin(), buttons.end(),
              [](auto* a, auto* b) { return a->frame().x() < b->frame().x(); });
    driver().tap(buttons.front());
    ASSERT_TRUE(waitForScreen("ShopSearchController")) << driver().describe().toStdString();

    // Restaurants first: a hot word lists them.
    ASSERT_TRUE(driver().waitForText("-热搜餐厅-")) << driver().describe().toStdString();
    driver().settle(1000);  // the words come one by one
    ASSERT_TRUE(driver().tap("麻辣香锅")) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitForText("南湖麻辣香锅")) << driver().describe().toStdString();
    // Then dishes: the mode chooser on the title searches the same word among the dishes.
    ASSERT_TRUE(driver().tap("搜索餐厅")) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitForText("选择搜索方式")) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap("美食")) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitForText("搜索美食")) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitForText("招牌麻辣香锅（单人份）")) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap("招牌麻辣香锅（单人份）")) << driver().describe().toStdString();
    ASSERT_TRUE(waitForScreen("GoodsDetaillController")) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitForText("商品详情"));
    ASSERT_TRUE(driver().back());
    ASSERT_TRUE(waitForScreen("ShopSearchController"));
    checkRoad();
}

// The goods page's description, its rating form (from the comments tab) and its shop's goods list.
TEST_F(TakeawayGoodsTour, TheDescriptionTheRatingAndTheShopsGoodsList) {
    ASSERT_TRUE(driver().tap(QStringLiteral("招牌麻辣香锅（单人份）"))) << driver().describe().toStdString();
    ASSERT_TRUE(waitForScreen("GoodsDetaillController")) << driver().describe().toStdString();
    // The description's "查看更多" opens the whole description.
    ASSERT_TRUE(driver().scrollTo(QStringLiteral("查看更多"), true)) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("查看更多"), true)) << driver().describe().toStdString();
    ASSERT_TRUE(waitForScreen("GoodsDescController")) << driver().describe().toStdString();
    // Its link to the campus web page opens the page on the takeaway's web screen.
    const QString campusPage = http().baseUrl() + QStringLiteral("/web/about.html");
    auto* description = qobject_cast<pf::WebView*>(driver().findClass("pf::WebView"));
    ASSERT_TRUE(description) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return description->plainText().contains(QStringLiteral("校园网")); }))
        << description->plainText().toStdString();
    ASSERT_TRUE(driver().tapLink(description, QStringLiteral("校园网")))
        << description->plainText().toStdString();
    ASSERT_TRUE(waitForScreen("ZuzOraWebController")) << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitForWebPage(QUrl(campusPage), QStringLiteral("欢迎访问校园网")))
        << driver().describe().toStdString();
    ASSERT_TRUE(driver().back());
    ASSERT_TRUE(waitForScreen("GoodsDescController")) << driver().describe().toStdString();
    ASSERT_TRUE(driver().back());
    ASSERT_TRUE(waitForScreen("GoodsDetaillController")) << driver().describe().toStdString();

    // The comments tab's "我要点评": the rating form.
    ASSERT_TRUE(driver().waitForText("评论(40)")) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap("评论(40)")) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitForText("我要点评")) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap("我要点评")) << driver().describe().toStdString();
    ASSERT_TRUE(waitForScreen("GoodsCommentController")) << driver().describe().toStdString();
    ASSERT_TRUE(driver().back());
    ASSERT_TRUE(waitForScreen("GoodsDetaillController")) << driver().describe().toStdString();

    // The shop row, then the shop's whole goods list.
    ASSERT_TRUE(driver().tap("商品介绍")) << driver().describe().toStdString();
    ASSERT_TRUE(driver().scrollTo(QStringLiteral("南湖麻辣香锅"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("南湖麻辣香锅"))) << driver().describe().toStdString();
    ASSERT_TRUE(waitForScreen("ShopDetailController")) << driver().describe().toStdString();
    ASSERT_TRUE(driver().scrollTo(QStringLiteral("查看全部"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("查看全部"))) << driver().describe().toStdString();
    ASSERT_TRUE(waitForScreen("GoodsCategoryController")) << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitForText(QStringLiteral("香辣鸡翅饭"))) << driver().describe().toStdString();
    checkRoad();
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
