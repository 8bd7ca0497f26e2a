// The shop list of a category against the commerce peer: the eight orders and their arrows, paging
// up to the total, a change of category, answers that come too late, the shop rows and the
// position sent for the distance order.
#include "kit/GXManualLoadMoreView.h"
#include "kit/GXPullRefreshTableView.h"
#include "platform/Button.h"
#include "platform/LocationManager.h"
#include "platform/TableView.h"
#include "takeaway/ZuzOraLoadingView.h"
#include "takeaway/shop/GoodsRecommendSideController.h"
#include "takeaway/shop/ShopCategoryCell.h"
#include "takeaway/shop/ShopCategoryController.h"
#include "takeaway/shop/ShopDetailController.h"

#include "TakeawayFixture.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>

#include <set>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace takeaway_testing;

// A shop query as the peer recorded it.
struct Query {
    int order = -1;
    int offset = -1;
    std::string key;
    std::string text;
};

Query readQuery(const BusinessPeer::Call& call) {
    Query q;
    q.text = call.arguments.empty() ? std::string() : call.arguments[0];
    const QString text = QString::fromStdString(q.text);
    static const QRegularExpression order(QStringLiteral("\\border=(-?\\d+)"));
    static const QRegularExpression offset(QStringLiteral("\\boffset=(\\d+)"));
    static const QRegularExpression key(QStringLiteral("\\bcatKey=([^,)]*)"));
    q.order = order.match(text).captured(1).toInt();
    q.offset = offset.match(text).captured(1).toInt();
    q.key = key.match(text).captured(1).toStdString();
    return q;
}

class ShopCategoryControllerTest : public TakeawayFixture {
protected:
    // The list of a category in its drawer container, as the home opens it; pushed, not answered.
    void openUnanswered(const QString& key = QStringLiteral("kuaican")) {
        screen = new ShopCategoryController();
        screen->setKey(key);
        screen->setNavTitle(QStringLiteral("快餐简餐"));
        side = new GoodsRecommendSideController();
        container = ZuzOraCommenController::takeawayDrawer(screen, side);
        screen->setDrawerController(container);
        side->setDrawerController(container);
        side->setCategoryController(screen);
        side->setSelectedKey(key);
        nav->pushViewController(container, false);
    }
    void open(const QString& key = QStringLiteral("kuaican")) {
        openUnanswered(key);
        settle();
        categories();
    }
    // Gives the drawer list the categories of the home's answer.
    void categories() {
        GoodsRecommendSideController::Categories all;
        for (const auto& c : peer->data().categories)
            all.append({c.id, QString::fromStdString(c.key), QString::fromStdString(c.name)});
        side->setCategoryArray(all);
    }
    std::vector<Query> queries() const {
        std::vector<Query> out;
        for (const auto& call : calls("oShopService", "queryShop")) out.push_back(readQuery(call));
        return out;
    }
    void tapSegment(int index) {
        screen->segmentControl()->buttonArray()[index]->sendActions(pf::Control::TouchUpInside);
        settle();
    }
    int shopsIn(const std::string& key) const {
        int n = 0;
        for (const auto& [id, keys] : peer->data().shopCategoryKeys) n += keys.count(key) ? 1 : 0;
        return n;
    }
    // Waits until the peer has had `count` shop queries, sleeping instead of turning the loop: their
    // answers reach the main thread only when it turns, so each of them is still on its way. The
    // order two running queries reach the peer in is the threads' to decide; this one is the
    // test's.
    bool peerHasQueriesWithoutTurningTheLoop(size_t count) const {
        QElapsedTimer waited;
        waited.start();
        while (queries().size() < count) {
            if (waited.elapsed() > 10000) return false;
            QThread::msleep(2);
        }
        return true;
    }
    std::set<int64_t> shopIdsShown() const {
        std::set<int64_t> ids;
        for (const auto& shop : screen->dataTable()->rows()) ids.insert(shop->id);
        return ids;
    }

    ShopCategoryController* screen = nullptr;
    GoodsRecommendSideController* side = nullptr;
    SideDrawerController* container = nullptr;
};

TEST_F(ShopCategoryControllerTest, SortsAskTheirOrderOnceAndComeBackFromMemory) {
    open();
    struct Step {
        const char* what;
        int tap;        // the segment tapped; -1: a pull-down
        int requested;  // the order asked for; -1: none
        int shown;      // the order on screen
        const char* title;
    } steps[] = {
        {"opening", -2, 0, 0, "人气↓"},
        {"价格 the first time", 2, 5, 5, "价格↑"},
        {"价格 again turns the arrow", 2, 4, 4, "价格↓"},
        {"a third time shows ↑ from memory", 2, -1, 5, "价格↑"},
        {"a pull-down reloads ↑", -1, 5, 5, "价格↑"},
        {"人气 is held", 0, -1, 0, "人气↓"},
        {"评价 starts at ↓", 1, 2, 2, "评价↓"},
        {"距离 starts at ↑", 3, 7, 7, "距离↑"},
        {"back to 人气", 0, -1, 0, "人气↓"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.tap >= 0) tapSegment(s.tap);
        if (s.tap == -1) {
            // A pull-down: the reload goes out half a second after the pull.
            screen->dataTable()->pullRefreshTableViewDidTriggerDownRefresh(screen->dataTable()->tableView());
            settle();
            EXPECT_TRUE(queries().empty());
            clock.advance(500);
            settle();
        }
        const auto asked = queries();
        if (s.requested < 0) {
            EXPECT_TRUE(asked.empty());
        } else {
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].order, s.requested);
            EXPECT_EQ(asked[0].offset, 0);
            EXPECT_EQ(asked[0].key, "kuaican");
        }
        EXPECT_EQ(screen->currentSortOrder(), s.shown);
        EXPECT_EQ(screen->segmentControl()->titleAt(screen->segmentControl()->selectedSegmentIndex()),
                  QString::fromUtf8(s.title));
        EXPECT_EQ(screen->dataTable()->rowCount(), 15);
        EXPECT_FALSE(screen->dataTable()->isHidden());
        for (int order = 0; order < 8; ++order)
            if (order != s.shown) {
                EXPECT_TRUE(screen->list(order)->isHidden());
            }
        peer->clearCalls();
    }
    // 价格 ↑: the lowest minimum orders first.
    screen->segmentControlClickOnCurrent(2);  // ↓ → ... back to a known state
    tapSegment(2);
    const auto& rows = screen->list(5)->rows();
    for (int i = 1; i < rows.size(); ++i)
        EXPECT_LE(rows[i - 1]->deliveryFloorAmount, rows[i]->deliveryFloorAmount);
}

TEST_F(ShopCategoryControllerTest, PagesOfFifteenUntilTheTotalThenNoFooter) {
    // 31 shops in the category.
    peer->edit([](peers::BusinessData& d) {
        int removed = 0;
        for (auto it = d.shops.begin(); it != d.shops.end() && removed < 4;) {
            if (it->shopId >= 2101 && it->shopId < 2105) {
                d.shopCategoryKeys.erase(it->shopId);
                it = d.shops.erase(it);
                ++removed;
            } else {
                ++it;
            }
        }
    });
    ASSERT_EQ(shopsIn("kuaican"), 31);
    open();
    QList<int> counts{screen->dataTable()->rowCount()};
    QList<bool> more{screen->dataTable()->hasMore()};
    while (screen->dataTable()->loadOlder()) {
        settle();
        counts << screen->dataTable()->rowCount();
        more << screen->dataTable()->hasMore();
    }
    EXPECT_EQ(counts, (QList<int>{15, 30, 31}));
    EXPECT_EQ(more, (QList<bool>{true, true, false}));
    EXPECT_EQ(screen->totalOf(0), 31);
    std::vector<int> offsets;
    for (const auto& q : queries()) offsets.push_back(q.offset);
    EXPECT_EQ(offsets, (std::vector<int>{0, 15, 30}));
    EXPECT_EQ(shopIdsShown().size(), 31u);
}

TEST_F(ShopCategoryControllerTest, AnotherCategoryEmptiesEveryListAndStartsAtPopularity) {
    open();
    tapSegment(2);
    ASSERT_EQ(screen->list(5)->rowCount(), 15);
    peer->clearCalls();
    container->openRightDrawer(false);
    side->didSelectRow(side->dataTable(), pf::IndexPath::forRow(2, 0));  // 奶茶饮品
    EXPECT_EQ(screen->key(), QStringLiteral("yinpin"));
    EXPECT_EQ(screen->navbar()->title(), QStringLiteral("奶茶饮品"));
    for (int order = 0; order < 8; ++order) EXPECT_EQ(screen->list(order)->rowCount(), 0);
    EXPECT_EQ(screen->segmentControl()->selectedSegmentIndex(), 0);
    EXPECT_EQ(screen->segmentControl()->titleAt(0), QStringLiteral("人气↓"));
    EXPECT_EQ(screen->segmentControl()->titleAt(2), QStringLiteral("价格"));
    // The load waits for the drawer to close.
    settle();
    EXPECT_TRUE(queries().empty());
    clock.advance(300);
    settle();
    ASSERT_EQ(queries().size(), 1u);
    EXPECT_EQ(queries()[0].key, "yinpin");
    EXPECT_EQ(queries()[0].order, 0);
    EXPECT_FALSE(container->isRightDrawerOpen());
    EXPECT_EQ(screen->dataTable()->rowCount(), shopsIn("yinpin"));
    EXPECT_FALSE(screen->dataTable()->hasMore());
    // Its drawer, opened again, highlights the category.
    container->openRightDrawer(false);
    EXPECT_EQ(side->selectedRow(), 2);
}

TEST_F(ShopCategoryControllerTest, LateAnswersNeverReachTheListOnScreen) {
    // The first category's answer is still on its way when another category is chosen: the peer
    // has its query, and its answer reaches the screen only once the loop turns.
    openUnanswered(QStringLiteral("kuaican"));
    categories();
    ASSERT_TRUE(peerHasQueriesWithoutTurningTheLoop(1));
    screen->setKey(QStringLiteral("yinpin"));
    // It comes while the drawer closes, before the new category is asked for: no list shows it.
    ASSERT_TRUE(spinUntil([] { return pf::Dispatcher::backgroundPending() == 0; }));
    flush();
    ASSERT_EQ(queries().size(), 1u);
    for (int order = 0; order < 8; ++order) EXPECT_EQ(screen->list(order)->rowCount(), 0);
    EXPECT_FALSE(screen->loadingView()->isHidden());
    clock.advance(300);
    settle();
    const auto asked = queries();
    ASSERT_EQ(asked.size(), 2u);  // both were answered
    EXPECT_EQ(asked[0].key, "kuaican");
    EXPECT_EQ(asked[1].key, "yinpin");
    EXPECT_EQ(screen->dataTable()->rowCount(), shopsIn("yinpin"));
    for (int64_t id : shopIdsShown()) EXPECT_TRUE(peer->data().shopCategoryKeys.at(id).count("yinpin"));
    for (int order = 1; order < 8; ++order) EXPECT_EQ(screen->list(order)->rowCount(), 0);

    // A pull-down overtakes a further page that is still running: no row twice.
    screen->setKey(QStringLiteral("kuaican"));
    clock.advance(300);
    settle();
    ASSERT_EQ(screen->dataTable()->rowCount(), 15);
    peer->clearCalls();
    ASSERT_TRUE(screen->dataTable()->loadOlder());
    screen->dataTable()->loadFirstPage();
    settle();
    EXPECT_EQ(queries().size(), 2u);
    EXPECT_EQ(screen->dataTable()->rowCount(), 15);
    EXPECT_EQ(shopIdsShown().size(), 15u);
    // Another order's answer stays with its own list while the first one shows.
    peer->clearCalls();
    screen->segmentControl()->buttonArray()[1]->sendActions(
        pf::Control::TouchUpInside);  // 评价 ↓ is asked for
    screen->segmentControl()->buttonArray()[0]->sendActions(pf::Control::TouchUpInside);  // and 人气 is back
    settle();
    ASSERT_EQ(queries().size(), 1u);
    EXPECT_EQ(screen->currentSortOrder(), 0);
    EXPECT_EQ(screen->dataTable()->rowCount(), 15);
    EXPECT_EQ(screen->list(2)->rowCount(), 15);
}

TEST_F(ShopCategoryControllerTest, RowsShowStateStarsAndDeliveryAndOpenTheShop) {
    open();
    tapSegment(2);  // 价格 ↑: the closed shop (8.0) comes early
    const auto& rows = screen->dataTable()->rows();
    int closedRow = -1;
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i]->id == 2005) closedRow = i;
    ASSERT_GE(closedRow, 0);
    pf::TableView* table = screen->dataTable()->table();
    table->scrollToRow(pf::IndexPath::forRow(closedRow, 0), pf::TableView::ScrollPosition::Top, false);
    flush();
    auto* closed = qobject_cast<ShopCategoryCell*>(table->cellForRow(pf::IndexPath::forRow(closedRow, 0)));
    ASSERT_NE(closed, nullptr);
    EXPECT_EQ(closed->stateLabel()->text(), QStringLiteral("已停业"));
    EXPECT_EQ(closed->nameLabel()->text(), QStringLiteral("老王煎饼果子"));
    EXPECT_EQ(closed->descLabel()->text(), QStringLiteral("特色 : 山东杂粮煎饼，薄脆现烤"));
    // No one commented on its goods: its stars without a count.
    EXPECT_EQ(closed->commentLabel()->text(), QStringLiteral("★★★★★"));
    EXPECT_EQ(closed->infoLabel()->text(), QStringLiteral("起送 : ¥8.00   送餐时间 : 15`"));
    auto* open = qobject_cast<ShopCategoryCell*>(table->cellForRow(pf::IndexPath::forRow(closedRow + 1, 0)));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->stateLabel()->text(), QStringLiteral("营业中..."));
    EXPECT_EQ(open->frame().height(), 95);

    screen->dataTable()->didSelectRow(table, pf::IndexPath::forRow(closedRow, 0));
    flush();
    auto* page = qobject_cast<ShopDetailController*>(nav->topViewController());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->shopId(), 2005);
}

TEST_F(ShopCategoryControllerTest, PositionGoesWithRequestsAndItsAbsenceIsSaid) {
    pf::LocationManager::setLocationServicesEnabled(false);
    open();
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("定位服务被禁用")});
    EXPECT_EQ(pf::LocationManager::updatingCount(), 0);
    nav->popToRootViewController(false);
    flush();

    pf::LocationManager::setLocationServicesEnabled(true);
    peer->clearCalls();
    open();
    EXPECT_TRUE(toasts().isEmpty());
    EXPECT_EQ(pf::LocationManager::updatingCount(), 1);
    pf::LocationManager::deliverFixForTesting({30.5, 114.25});
    tapSegment(3);
    const auto asked = queries();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_NE(asked[0].text.find("longtitude=0"), std::string::npos);
    EXPECT_NE(asked[1].text.find("longtitude=114.25"), std::string::npos);
    EXPECT_NE(asked[1].text.find("latitude=30.5"), std::string::npos);
    const auto& rows = screen->dataTable()->rows();
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(screen->currentSortOrder(), 7);
}

TEST_F(ShopCategoryControllerTest, FailedFirstPageOffersARetryOfTheOrderOnScreen) {
    fail(QStringLiteral("oShopService"), "queryShop", 1);
    open();
    EXPECT_TRUE(screen->loadingView()->isErrorState());
    EXPECT_FALSE(screen->loadingView()->isHidden());
    screen->reloadData();
    settle();
    EXPECT_TRUE(screen->loadingView()->isHidden());
    EXPECT_EQ(screen->dataTable()->rowCount(), 15);
    // A later failure keeps the rows.
    fail(QStringLiteral("oShopService"), "queryShop", 1);
    screen->dataTable()->loadOlder();
    settle();
    EXPECT_EQ(screen->dataTable()->rowCount(), 15);
    EXPECT_TRUE(screen->loadingView()->isHidden());
    EXPECT_TRUE(screen->dataTable()->hasMore());
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
