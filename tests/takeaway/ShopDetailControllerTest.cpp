// The shop page against the shop service's local peer: the menu as sections and rows, open and
// closed shops, a shop without goods, failures, the screens it opens, the title bubble and the
// flight of goods into the server cart.
#include "ShopPageTestSupport.h"

#include "kit/GXController.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXPullRefreshTableView.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/TableView.h"
#include "router/GXScreenRegistry.h"
#include "takeaway/shop/ShopDetailController.h"
#include "takeaway/shop/ShopDetailGoodsCell.h"
#include "takeaway/shop/ShopDetailHeaderCell.h"
#include "takeaway/shop/ShopDetailNameCell.h"
#include "takeaway/shop/ShopInfoController.h"

namespace {
namespace CAMPUS_TEST_FILE {

using namespace shop_test;

// Puts a navigation controller over a blank root in the window, so that pages are pushed as in the
// application. The two goods screens are replaced in the screen registry by recorders, which lets
// a test check what the shop page asks for without building those screens.
class ShopDetailControllerTest : public ShopServerTest {
protected:
    // The base goes first because the window used here belongs to it. The registry is emptied
    // before the two names are registered, so entries from an earlier test cannot answer instead.
    void SetUp() override {
        ShopServerTest::SetUp();
        nav = new pf::NavigationController(new GXController());
        window->setRootViewController(nav);
        GXScreenRegistry::resetForTesting();
        for (const char* name : {"GoodsCategoryController", "GoodsDetaillController"})
            GXScreenRegistry::registerScreen(QString::fromLatin1(name),
                                             [this, name](const QVariantMap& values) {
                                                 // Notes the request in opened and returns a blank
                                                 // controller to stand for the goods screen. The
                                                 // captured name points to a string literal, so it
                                                 // outlives the loop that registers it.
                                                 opened << qMakePair(QString::fromLatin1(name), values);
                                                 return new GXController();
                                             });
    }
    // Undoes SetUp in reverse. The root leaves the window while the base fixture still exists, and
    // the registry is emptied because its entries hold a pointer to this fixture.
    void TearDown() override {
        window->setRootViewController(nullptr);
        flush();
        GXScreenRegistry::resetForTesting();
        ShopServerTest::TearDown();
    }
    // Pushes a shop page and returns once its index call has reached the server and things have
    // settled. The count is taken before the push and compared as a difference, so this also works
    // for the second and later pages of one test. A refused call counts too, which lets a test
    // open a page that fails to load.
    ShopDetailController* open(int64_t shopId) {
        const int before = indexCalls();
        auto* page = new ShopDetailController();
        page->setShopId(shopId);
        nav->pushViewController(page, false);
        EXPECT_TRUE(testing_support::spinUntil([&] { return indexCalls() > before; }));
        EXPECT_TRUE(settle());
        return page;
    }
    // The index calls that reached the server (answered or refused).
    int indexCalls() const { return int(thrift.calls("oShopIndexService", "index").size()); }
    // Both parts are needed: a loading view that is in its error state but hidden shows the user
    // nothing.
    bool errorShown(ShopDetailController* page) {
        return page->loadingView()->isErrorState() && !page->loadingView()->isHidden();
    }
    // The row the table shows, scrolled into view.
    static pf::TableViewCell* cell(ShopDetailController* page, int section, int row) {
        pf::TableView* table = page->dataTable()->table();
        table->scrollToRow(pf::IndexPath::forRow(row, section), pf::TableView::ScrollPosition::Top, false);
        table->layoutIfNeeded();
        return table->cellForRow(pf::IndexPath::forRow(row, section));
    }
    // Asks the list itself rather than the visible cells, so the result does not depend on
    // scrolling. Index 0 is the shop's own header section; the menu starts at index 1.
    static QList<int> rowsPerSection(ShopDetailController* page) {
        pf::TableView* table = page->dataTable()->table();
        QList<int> rows;
        for (int s = 0; s < page->list()->numberOfSections(table); ++s)
            rows << page->list()->numberOfRows(table, s);
        return rows;
    }

    pf::NavigationController* nav = nullptr;
    // The screens asked for through the registry, by name and values, in the order they were
    // opened. It keeps growing during a test, so a test that looks at fixed positions more than
    // once clears it first.
    QList<QPair<QString, QVariantMap>> opened;
};

// In a shop with goods, row 0 of each menu section is its heading, so the goods number one less
// than the rows. The canteen's 16, 16, 11 and 1 rows mean 15, 15, 10 and 0 goods, the forty of
// kCanteen; its last section is a heading alone. An empty list of headings marks the shop without
// goods and picks the other branch below.
TEST_F(ShopDetailControllerTest, MenuAsSectionsOpenClosedAndEmptyShops) {
    const struct {
        const char* name;
        int64_t shop;
        QList<int> rows;
        QStringList headings;
        bool open;
    } cases[] = {
        {"canteen",
         kCanteen,
         {1, 16, 16, 11, 1},
         {"-招牌盖饭- 更多 >>", "-全部-", "-饮品甜点- 更多 >>", "-夜宵套餐-"},
         true},
        {"closed", kClosedShop, {1, 2}, {"-招牌推荐- 更多 >>"}, false},
        {"no goods", kNewShop, {1, 1}, {}, true},
    };
    for (const auto& c : cases) {
        // Names the case in failure messages. A failed ASSERT leaves the whole test, so the cases
        // after it do not run.
        SCOPED_TRACE(c.name);
        ShopDetailController* page = open(c.shop);
        ASSERT_TRUE(page->shopModel());
        EXPECT_EQ(page->navbar()->title(), page->shopModel()->shop.name);
        EXPECT_EQ(rowsPerSection(page), c.rows);
        EXPECT_EQ(page->shopOpen(), c.open);
        pf::TableView* table = page->dataTable()->table();
        EXPECT_EQ(page->list()->heightForRow(table, pf::IndexPath::forRow(0, 0)), 200);
        auto* header = qobject_cast<ShopDetailNameCell*>(cell(page, 0, 0));
        ASSERT_NE(header, nullptr);
        const auto& shop = page->shopModel()->shop;
        // The expected text is built from the loaded model instead of fixed figures, so it follows
        // the demo data. The amount has two decimals: 15 would read ¥15.00.
        EXPECT_EQ(header->priceLabel()->text(),
                  QStringLiteral("起送价 : %1          配送 : %2分钟")
                      .arg(QString::asprintf("¥%2.2f", shop.deliveryFloorAmount))
                      .arg(shop.deliveryMinutes));
        if (c.headings.isEmpty()) {
            // The header, then one row saying there are no goods; no "查看全部".
            EXPECT_EQ(page->list()->heightForRow(table, pf::IndexPath::forRow(0, 1)), 200);
            // The button is hidden together with the view around it, so the superview is what has
            // to be asked.
            EXPECT_TRUE(page->moreButton()->superview()->isHidden());
            pf::TableViewCell* empty = cell(page, 1, 0);
            ASSERT_NE(empty, nullptr);
            ASSERT_FALSE(empty->contentView()->subviews().isEmpty());
            auto* text = qobject_cast<pf::Label*>(empty->contentView()->subviews().first());
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->text(), QStringLiteral("该店铺暂时没有在售商品!"));
        } else {
            EXPECT_FALSE(page->moreButton()->superview()->isHidden());
            QStringList headings;
            // Starts at 1 to pass over the shop's header section. The cell helper scrolls to each
            // heading in turn, since a long menu does not fit on the screen at once.
            for (int s = 1; s < c.rows.size(); ++s) {
                auto* heading = qobject_cast<ShopDetailHeaderCell*>(cell(page, s, 0));
                ASSERT_NE(heading, nullptr);
                headings << heading->titleLabel()->text();
                EXPECT_EQ(page->list()->heightForRow(table, pf::IndexPath::forRow(0, s)), 39);
            }
            EXPECT_EQ(headings, c.headings);
            auto* goods = qobject_cast<ShopDetailGoodsCell*>(cell(page, 1, 1));
            ASSERT_NE(goods, nullptr);
            EXPECT_EQ(page->list()->heightForRow(table, pf::IndexPath::forRow(1, 1)), 98);
            // A closed shop still lists its goods; what changes is that they cannot be bought.
            EXPECT_EQ(goods->purchaseButton()->isEnabled(), c.open);
        }

        // "查看全部" and a category's link open the goods lists with the shop's state.
        opened.clear();
        // The handlers are called directly, so this part also runs for the shop without goods,
        // where the button is hidden. The category id and title are simply handed over, which is
        // why the same pair serves all three shops.
        page->moreButtonClick();
        page->didClickCategory(4601, QStringLiteral("招牌盖饭"));
        ASSERT_EQ(opened.size(), 2);
        EXPECT_EQ(opened[0].second.value("shopId").toLongLong(), c.shop);
        EXPECT_EQ(opened[0].second.value("title").toString(), QStringLiteral("全部"));
        EXPECT_EQ(opened[0].second.value("shopOpen").toBool(), c.open);
        EXPECT_EQ(opened[1].second.value("categoryId").toLongLong(), 4601);
        EXPECT_EQ(opened[1].second.value("shopOpen").toBool(), c.open);
        // Takes the page and what it opened off the stack, so the next case starts from the blank
        // root again.
        nav->popToRootViewController(false);
        flush();
    }
}

TEST_F(ShopDetailControllerTest, RowsOpenTheInformationAndTheGoods) {
    ShopDetailController* page = open(kCanteen);
    pf::TableView* table = page->dataTable()->table();
    // Row 0 is the heading, so row 2 holds the dish at index 1, whose id is 36001 + 1 = 36002.
    page->list()->didSelectRow(table, pf::IndexPath::forRow(2, 1));  // the second dish of the first category
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].first, "GoodsDetaillController");
    EXPECT_EQ(opened[0].second.value("productId").toLongLong(), kFirstDish + 1);
    nav->popViewController(false);
    page->list()->didSelectRow(table, pf::IndexPath::forRow(0, 1));  // a heading does nothing
    EXPECT_EQ(opened.size(), 1);
    page->list()->didSelectRow(table, pf::IndexPath::forRow(0, 0));
    // The information screen does not come from the recorders, so opened stays as it was and the
    // real controller is looked for on top of the stack. It must hold the same shared model as the
    // page, not one loaded anew.
    auto* info = qobject_cast<ShopInfoController*>(nav->topViewController());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->shopModel(), page->shopModel());
}

TEST_F(ShopDetailControllerTest, FailuresKeepWhatIsShown) {
    // The last argument limits the fault to one call, so the reload further down succeeds without
    // the fault being taken back.
    thrift.setFault("oShopIndexService", "index",
                    peers::ThriftTestServer::Fault::exception(kInternalError, "down"), 1);
    ShopDetailController* page = open(kCanteen);
    EXPECT_FALSE(page->shopModel());
    EXPECT_TRUE(errorShown(page));
    // Without a model the table has the same shape as for a shop without goods, one row in each of
    // two sections. The failure view, checked above, is what tells the two apart.
    EXPECT_EQ(rowsPerSection(page), (QList<int>{1, 1}));
    EXPECT_TRUE(toasts().isEmpty());
    // A tap on the failure view loads again.
    page->reloadData();
    // The refused call was the first, so the reload is the second and the failing pull further
    // down the third.
    ASSERT_TRUE(testing_support::spinUntil([&] { return indexCalls() == 2; }));
    ASSERT_TRUE(settle());
    ASSERT_TRUE(page->shopModel());
    EXPECT_FALSE(errorShown(page));
    // A pull-down that fails keeps the page and ends the pull.
    const auto shown = page->shopModel();
    thrift.setFault("oShopIndexService", "index",
                    peers::ThriftTestServer::Fault::exception(kInternalError, "down"), 1);
    page->dataTable()->delegate()->pullRefreshTableViewDidTriggerDownRefresh(page->dataTable());
    // The pull waits 500 milliseconds of the manual clock before it loads: after 499 there are
    // still two calls, and the last millisecond lets the third go.
    clock.advance(499);
    EXPECT_EQ(indexCalls(), 2);
    clock.advance(1);
    ASSERT_TRUE(testing_support::spinUntil([&] { return indexCalls() == 3; }));
    ASSERT_TRUE(settle());
    // Compares the shared pointers, so the page must still hold the very model it had before the
    // failed pull.
    EXPECT_EQ(page->shopModel(), shown);
    EXPECT_FALSE(errorShown(page));
    EXPECT_EQ(rowsPerSection(page), (QList<int>{1, 16, 16, 11, 1}));
}

TEST_F(ShopDetailControllerTest, TitleBubble) {
    ShopDetailController* page = open(kCanteen);
    page->didCircleTitleTapped();
    // The bubble's cover is found by its tag, 333. The same lookup must find nothing once the
    // bubble is dismissed.
    pf::View* cover = page->view()->viewWithTag(333);
    ASSERT_NE(cover, nullptr);
    ASSERT_NE(page->titleLabel(), nullptr);
    EXPECT_EQ(page->titleLabel()->text(), QStringLiteral("标题 : 南湖一食堂小炒窗口"));
    page->dismissTap();
    flush();
    EXPECT_EQ(page->view()->viewWithTag(333), nullptr);
}

TEST_F(ShopDetailControllerTest, GoodsFlyIntoTheCartAndArriveASecondLater) {
    const struct {
        const char* name;
        int64_t shop;
        bool adds;
    } cases[] = {{"open", kCanteen, true}, {"closed", kClosedShop, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets the calls of the case before, so the count of adds, one or none, belongs to this
        // shop alone.
        peer.clearCalls();
        ShopDetailController* page = open(c.shop);
        auto* goods = qobject_cast<ShopDetailGoodsCell*>(cell(page, 1, 1));
        ASSERT_NE(goods, nullptr);
        const int64_t productId = goods->productItem().id;
        goods->tapGesture(QPointF(20, 21));
        if (c.adds) {
            const QPointF start = ZuzOraCommenController::storedCartButtonCenter();
            // The tap point is relative to the purchase button, while the flight starts from a
            // point in the page's view. With the button at (270, 30) in the page, a tap at (20,
            // 21) would start at (290, 51).
            EXPECT_EQ(start, goods->purchaseButton()->mapTo(page->view(), QPoint(20, 21)));
        }
        clock.advance(999);
        // Lets a request that was sent too early arrive before the count is read; otherwise the
        // zero below would prove little. The remaining millisecond then completes the second.
        ASSERT_TRUE(settle());
        EXPECT_EQ(calls("oCartService", "addItem"), 0);
        clock.advance(1);
        if (c.adds) {
            ASSERT_TRUE(testing_support::spinUntil([&] { return calls("oCartService", "addItem") == 1; }));
        }
        // For the closed shop there is no call to wait for, so settling gives an unwanted one time
        // to show up before the adds are counted.
        ASSERT_TRUE(settle());
        const auto adds = peer.calls("oCartService", "addItem");
        ASSERT_EQ(adds.size(), c.adds ? 1u : 0u);
        if (c.adds) {
            // The peer records arguments as text: the id of the tapped goods, read from the cell
            // before the tap, and then "1".
            EXPECT_EQ(adds[0].arguments, (std::vector<std::string>{std::to_string(productId), "1"}));
            EXPECT_TRUE(testing_support::spinUntil(
                [&] { return toasts().contains(QStringLiteral("加入购物车成功")); }));
        }
        nav->popToRootViewController(false);
        flush();
    }
}

TEST_F(ShopDetailControllerTest, ScreenshotsShowThePage) {
    // Covers both looks of the page, with a menu and without goods. The pictures are named after
    // the shop, such as shop-page-2601, so one does not replace the other.
    for (const int64_t shop : {kCanteen, kNewShop}) {
        SCOPED_TRACE(shop);
        ShopDetailController* page = open(shop);
        const QImage shot = pf::Render::toImage(page->view());
        keepShot(shot, QStringLiteral("shop-page-%1").arg(shop));
        EXPECT_FALSE(pf::Render::isBlank(shot));
        nav->popToRootViewController(false);
        flush();
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
