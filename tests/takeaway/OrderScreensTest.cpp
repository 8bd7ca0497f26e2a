// The order lists, an order's detail with its cancellation, and the purchase completion against
// the commerce peer's demo orders.
#include "TakeawayOrderFixture.h"
#include "support/TcpProxy.h"

#include "interfaces/commerce/Order.h"
#include "kit/GXPullRefreshTableView.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Label.h"
#include "platform/TableView.h"
#include "takeaway/ZuzOraLoadingView.h"
#include "takeaway/order/CartCompleteController.h"
#include "takeaway/order/OrderDetailController.h"
#include "takeaway/order/OrderDetailGoodsNameCell.h"
#include "takeaway/order/OrderDetailNameCell.h"
#include "takeaway/order/OrderManageCell.h"
#include "takeaway/order/OrderManageController.h"
#include "takeaway/order/OrderManageFinishView.h"
#include "takeaway/order/OrderManageProcessingView.h"
#include "takeaway/order/TakeawayOrderRules.h"

namespace {
namespace CAMPUS_TEST_FILE {

using OrderPtr = commerce::Order;

// OrderPtr stands for commerce::Order itself, so orders are held and copied by value here and
// there is no null to check.
int statusOf(const OrderPtr& order) { return order.status; }

// Tests read the lists straight after openLists(), without a settle() of their own, so they count
// on push() coming back with the opening loads answered. Loads that a test starts later need their
// own settle() before anything is checked.
class OrderScreensTest : public TakeawayOrderTest {
protected:
    OrderManageController* openLists(int index = 0) {
        auto* screen = new OrderManageController();
        screen->setOpenIndex(index);
        push(screen);
        return screen;
    }
    // The home buttons on a screen's bar.
    static int homeButtons(ZuzOraCommenController* screen) {
        // Buttons are matched by frame, not by pointer, so a second home button laid exactly over
        // the first is counted too. A screen without a home button gives 0.
        int count = 0;
        for (pf::View* view : screen->navbar()->subviews())
            if (auto* button = qobject_cast<pf::Button*>(view);
                button && screen->homeButton() && button->frame() == screen->homeButton()->frame())
                ++count;
        return count;
    }
    // The cell a list shows for a row.
    static OrderManageCell* row(OrderManageListView* list, int index) {
        // The cell comes from the list's own cellForRow, so the list fills it just as it does for
        // its table. The index has to lie within the list's orderArray().
        return keptByTable<OrderManageCell>(
            list->list()->table(),
            list->list()->cellForRow(list->list()->table(), pf::IndexPath::forRow(index, 0)));
    }
};

TEST_F(OrderScreensTest, BothListsLoadTheirStatusesAndPageByTheServersTotal) {
    auto* screen = openLists(1);
    auto* open = screen->processingView();
    auto* finished = screen->finishView();
    // Opening on the finished tab still loads both lists.
    EXPECT_EQ(screen->scrollView()->contentOffset().x(), 320);
    const auto queries = orderCalls("query");
    ASSERT_EQ(queries.size(), 2u);
    const auto data = peer.data();
    const int openTotal =
        static_cast<int>(std::count_if(data.orders.begin(), data.orders.end(), [](const auto& o) {
            return o.base.status >= 1 && o.base.status <= 4;
        }));
    // Paging is checked with one further page of fifteen, so the total has to lie above 15 and at
    // most 30. With 20 orders the first page holds 15 and the next brings 5.
    EXPECT_GE(openTotal, 20);
    EXPECT_EQ(open->totalCount(), openTotal);
    EXPECT_EQ(open->orderArray().size(), 15);
    EXPECT_TRUE(open->list()->hasMore());
    for (const auto& order : open->orderArray())
        EXPECT_TRUE(TakeawayOrderRules::badgeForStatus(statusOf(order))->open);
    for (const auto& order : finished->orderArray())
        EXPECT_FALSE(TakeawayOrderRules::badgeForStatus(statusOf(order))->open);
    // A set ignores order and repeats, so this asks for at least one order of each closed status
    // among the finished rows loaded, and for no other status.
    QSet<int> finishedStatuses;
    for (const auto& order : finished->orderArray()) finishedStatuses.insert(statusOf(order));
    EXPECT_EQ(finishedStatuses, (QSet<int>{0, 5, 6}));

    // The next page starts at the orders held; then paging ends at the total.
    ASSERT_TRUE(open->list()->loadOlder());
    settle();
    const std::string next = orderCalls("query").back().arguments[0];
    EXPECT_NE(next.find("offset=15"), std::string::npos) << next;
    // The match is on text, so the sequence 1, 2, 4, 3 counts as well as the statuses themselves.
    EXPECT_NE(next.find("status=[1, 2, 4, 3]"), std::string::npos) << next;
    EXPECT_EQ(open->orderArray().size(), openTotal);
    EXPECT_FALSE(open->list()->hasMore());

    // Each row shows its first goods, the amount and count in red, and its status badge.
    auto* cell = row(open, 0);
    ASSERT_TRUE(cell);
    const OrderPtr& first = open->orderArray().first();
    EXPECT_FALSE(cell->nameLabel()->text().isEmpty());
    EXPECT_TRUE(cell->priceLabel()->text().startsWith(QStringLiteral("总价:¥")));
    EXPECT_EQ(cell->stateButton()->title(), TakeawayOrderRules::badgeForStatus(statusOf(first))->text);
    EXPECT_TRUE(nonBlank(screen));
}

TEST_F(OrderScreensTest, AnOrderWithoutGoodsShowsThePlaceholderAndNoName) {
    commerce::Order order;
    order.status = 2;
    order.orderAmount = 3;
    OrderManageCell cell(QStringLiteral("manageCell"));
    cell.setOrderItem(order);
    EXPECT_EQ(cell.nameLabel()->text(), QString());
    // The amount 3 is written with two decimals as 3.00, and the empty goods list counts as 0.
    EXPECT_EQ(cell.priceLabel()->text(), QStringLiteral("总价:¥3.00   数量: 0"));
    EXPECT_EQ(cell.stateButton()->title(), QStringLiteral("待发货"));
}

TEST_F(OrderScreensTest, ARefreshOvertakesARunningNextPageAndTheBarKeepsOneHomeButton) {
    auto* screen = openLists();
    auto* open = screen->processingView();
    ASSERT_EQ(open->orderArray().size(), 15);
    ASSERT_TRUE(open->list()->hasMore());
    // The next page is still on its way when the list is pulled down: only the first page shows.
    ASSERT_TRUE(open->list()->loadOlder());
    // No settle() stands between the two calls, so both loads are under way together. If the next
    // page were still appended, the list would hold more than fifteen rows.
    open->loadData(true);
    settle();
    EXPECT_EQ(open->orderArray().size(), 15);
    QSet<qint64> ids;
    for (const auto& order : open->orderArray()) ids.insert(order.id);
    EXPECT_EQ(ids.size(), 15);
    EXPECT_TRUE(open->list()->hasMore());
    // Every finished load asked for the home button; the bar has one.
    screen->finishView()->loadData(true);
    settle();
    EXPECT_EQ(homeButtons(screen), 1);
}

TEST_F(OrderScreensTest, TheFailureViewsTapReloadsTheOpenList) {
    testing_support::TcpProxy proxy(thrift.port());
    proxy.setRefusing(true);
    // The host is switched before the screen opens, because its loads go out with the push.
    useCommerceHost(QStringLiteral("http://127.0.0.1:%1").arg(proxy.port()));
    auto* screen = openLists();
    EXPECT_TRUE(screen->processingView()->orderArray().isEmpty());
    // The peer saw no query at all, so the error state comes from the refused connection and not
    // from an answer.
    EXPECT_TRUE(orderCalls("query").empty());
    ASSERT_TRUE(screen->loadingView()->isErrorState());
    EXPECT_FALSE(screen->loadingView()->isHidden());
    proxy.setRefusing(false);
    screen->reloadData();  // what the failure view's tap runs
    settle();
    EXPECT_TRUE(screen->loadingView()->isHidden());
    EXPECT_EQ(screen->processingView()->orderArray().size(), 15);
}

TEST_F(OrderScreensTest, DetailOfTwoGoodsThenCancelWithTheSecondReason) {
    // The demo's two-goods order is completed: its goods rows carry the rating button.
    const auto all = peer.data().orders;
    // The orders are a copy taken before the cancellation, so the iterators found in it stay valid
    // and keep the old statuses to the end of the test.
    const auto twoGoods =
        std::find_if(all.begin(), all.end(), [](const auto& o) { return o.orderItems.size() == 2; });
    ASSERT_NE(twoGoods, all.end());
    auto* detail = new OrderDetailController();
    detail->setOrderId(static_cast<int>(twoGoods->id));
    push(detail);
    // This is a second load of the same order. One home button and one entry in orderArray()
    // afterwards show that a reload replaces what the first load left.
    detail->loadData(true);  // a pull-down
    settle();
    EXPECT_EQ(homeButtons(detail), 1);
    ASSERT_EQ(detail->orderArray().size(), 1);
    // One section for the card, one for each of the goods and a last one: 1 + 2 + 1 = 4. The goods
    // sections are therefore 1 and 2, and the last is 3.
    EXPECT_EQ(detail->sections().total, 4);
    auto* table = detail->dataTable()->table();
    EXPECT_EQ(detail->list()->numberOfRows(table, 0), 1);
    EXPECT_EQ(detail->list()->numberOfRows(table, 1), 3);
    EXPECT_EQ(detail->list()->numberOfRows(table, 3), 2);
    for (int item = 0; item < 2; ++item) {
        auto* goods = keptByTable<OrderDetailGoodsNameCell>(
            table, detail->list()->cellForRow(table, pf::IndexPath::forRow(0, item + 1)));
        ASSERT_TRUE(goods);
        EXPECT_EQ(goods->nameLabel()->text(),
                  QString::fromStdString(twoGoods->orderItems[item].product.base.name));
        EXPECT_FALSE(goods->btnComment()->isHidden());
    }
    auto* card = keptByTable<OrderDetailNameCell>(
        table, detail->list()->cellForRow(table, pf::IndexPath::forRow(0, 0)));
    EXPECT_EQ(card->completeButton()->title(), QStringLiteral("交易完成"));
    EXPECT_TRUE(nonBlank(detail));

    // An open order from the lists: cancelled with "  信息填写错误，重新下订单", the open list reloads.
    auto* lists = openLists();
    const OrderPtr target = lists->processingView()->orderArray().first();
    ASSERT_TRUE(statusOf(target) == 1 || statusOf(target) == 2 || statusOf(target) == 3 ||
                statusOf(target) == 4);
    // The order to cancel is picked by status 2 rather than taken from the first row, so the test
    // doesn't hang on the list's sorting.
    const auto cancellable =
        std::find_if(all.begin(), all.end(), [](const auto& o) { return o.base.status == 2; });
    lists->navigateToOrderDetail(static_cast<int>(cancellable->id));
    settle();
    auto* opened = qobject_cast<OrderDetailController*>(nav->topViewController());
    ASSERT_TRUE(opened);
    opened->view();
    settle();
    auto* openCard = keptByTable<OrderDetailNameCell>(
        opened->dataTable()->table(),
        opened->list()->cellForRow(opened->dataTable()->table(), pf::IndexPath::forRow(0, 0)));
    EXPECT_EQ(openCard->completeButton()->title(), QStringLiteral("取消订单"));
    const size_t queriesBefore = orderCalls("query").size();
    opened->cancelButton();
    ASSERT_TRUE(opened->reasonSheet());
    // Reasons are counted from 0, so 1 is the second. The sheet has to be open first, which
    // cancelButton() sees to.
    opened->didClickAlertButton(1);
    settle();
    const auto cancels = orderCalls("cancelOrder");
    ASSERT_EQ(cancels.size(), 1u);
    EXPECT_EQ(cancels[0].arguments[0], std::to_string(cancellable->id));
    // The reason reaches the service exactly as listed, with its two leading spaces.
    EXPECT_EQ(cancels[0].arguments[1], "  信息填写错误，重新下订单");
    EXPECT_EQ(nav->topViewController(), lists);
    EXPECT_TRUE(toasts().contains(QStringLiteral("您已成功取消订单")));
    // Only the open list loads again.
    const auto queries = orderCalls("query");
    // One query more, not two: the finished tab isn't asked again, and the status filter below
    // tells which tab was.
    ASSERT_EQ(queries.size(), queriesBefore + 1);
    EXPECT_NE(queries.back().arguments[0].find("status=[1, 2, 4, 3]"), std::string::npos);
}

TEST_F(OrderScreensTest, CompletionListsTheBatchAndLeadsOn) {
    QList<OrderPtr> orders;
    for (const auto& o : peer.data().orders) {
        if (orders.size() == 3) break;
        commerce::Order order;
        order.number = QString::fromStdString(o.no);
        order.factAmount = 23.5;
        order.id = o.id;
        orders.append(order);
    }
    auto* complete = new CartCompleteController();
    complete->setOrderArray(orders);
    push(complete);
    auto* table = complete->dataTable()->table();
    EXPECT_EQ(complete->numberOfRows(table, 0), 3);
    // Row 1 rather than row 0 shows that a row reads the order at its own index.
    auto* cell =
        keptByTable<pf::TableViewCell>(table, complete->cellForRow(table, pf::IndexPath::forRow(1, 0)));
    EXPECT_EQ(cell->textLabel()->text(), QStringLiteral("订单号 : ") + orders[1].number);
    EXPECT_EQ(cell->detailTextLabel()->text(), QStringLiteral("付   款 : 23.50元"));
    // The 18-point number and amount fit their lines: neither is cut at the bottom.
    cell->setFrame(QRectF(0, 0, 320, 60));
    cell->layoutIfNeeded();
    // The line height is rounded up, so a frame short by a fraction of a point fails too. The
    // lower label must also end within the cell's 60 points.
    const double big = std::ceil(pf::Font::lineHeight(pf::Font::systemFont(18)));
    EXPECT_GE(cell->textLabel()->frame().height(), big);
    EXPECT_GE(cell->detailTextLabel()->frame().height(), big);
    EXPECT_LE(cell->detailTextLabel()->frame().bottom(), 60);
    EXPECT_TRUE(nonBlank(complete));
    complete->checkButtonClick();
    settle();
    auto* lists = qobject_cast<OrderManageController*>(nav->topViewController());
    ASSERT_TRUE(lists);
    lists->view();
    // After a purchase the lists start on the open orders, and back leads to the root instead of
    // the completed purchase.
    EXPECT_EQ(lists->openIndex(), 0);
    EXPECT_TRUE(lists->backGoesToRoot());
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
