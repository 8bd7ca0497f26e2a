// The cart against the local commerce peer: ticks, counts, quantities sent, deletion and its
// refusals, the empty cart, the preparation and its batch problems.
#include "TakeawayCartFixture.h"

#include "kit/GXPullRefreshTableView.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Reachability.h"
#include "platform/TableView.h"
#include "router/GXScreenRegistry.h"
#include "takeaway/ZuzOraLoadingView.h"
#include "takeaway/order/CartController.h"
#include "takeaway/order/CartListCell.h"
#include "takeaway/order/TakeawayOrderValues.h"
#include "takeaway/order/ZuzOraInfoView.h"

#include <QPointer>

namespace {
namespace CAMPUS_TEST_FILE {

// Drives the cart screen through its own controls and checks what it shows against what the local
// peer received or now holds. Each test calls open(), which fills the pointer that table(), row(),
// heading() and totalText() read, so none of these helpers works before it. Row 0 of a table
// section is the shop's heading, which puts goods line n at table row n + 1. Actions start
// requests, and the tests settle before they look at the results. Call counts are cleared just
// before an action wherever the opening load would blur them.
class CartControllerTest : public TakeawayCartTest {
protected:
    // Tests here switch the shared reachability to offline and register a screen of their own
    // under a real name. Both are undone before the base class tears down, so the next test starts
    // with neither.
    void TearDown() override {
        pf::Reachability::resetForTesting();
        GXScreenRegistry::resetForTesting();
        TakeawayCartTest::TearDown();
    }
    // The tests read the loaded cart straight after this call, so push() must have the first load
    // finished when it returns. Faults and edits of the peer's data have to be set up before it.
    CartController* open() {
        screen = push(new CartController());
        return screen;
    }
    pf::TableView* table() const { return screen->dataTable()->table(); }
    // Here item counts goods lines from 0, so row(2, 1) is table row 2 of section 2. The row is
    // scrolled into view before its cell is asked for, and the cast gives null for a missing cell
    // or one of another type.
    CartListCell* row(int section, int item) const {
        table()->scrollToRow(pf::IndexPath{section, item + 1}, pf::TableView::ScrollPosition::Middle, false);
        return qobject_cast<CartListCell*>(table()->cellForRow(pf::IndexPath{section, item + 1}));
    }
    CartListHeaderView* heading(int section) const {
        table()->scrollToRow(pf::IndexPath{section, 0}, pf::TableView::ScrollPosition::Middle, false);
        return qobject_cast<CartListHeaderView*>(table()->cellForRow(pf::IndexPath{section, 0}));
    }
    QString totalText() const { return screen->bottomView()->priceLabel()->text(); }
    // The cart lines the peer holds, by item id.
    std::vector<int64_t> peerLines() const {
        // Read from the peer's own data and not from the screen, so a test can tell a change on
        // the server from one that was only drawn.
        std::vector<int64_t> ids;
        for (const auto& line : peer.data().cart) ids.push_back(line.itemId);
        return ids;
    }
    // For taps whose request has to be answered before the next check. A test that needs two taps
    // in flight sends the control events itself, as the preparation test does.
    void tap(pf::Button* button) {
        button->sendActions(pf::Control::TouchUpInside);
        flush();
        settle();
        flush();
    }

    // Does not own the controller and turns null by itself once the controller is deleted.
    QPointer<CartController> screen;
};

TEST_F(CartControllerTest, EveryLoadTicksEveryGoodsAndTheBarCountsTheTicked) {
    open();
    ASSERT_TRUE(screen->cart());
    ASSERT_EQ(table()->numberOfSections(), 3);
    EXPECT_EQ(table()->numberOfRows(0), 3);  // heading and two lines
    EXPECT_EQ(heading(0)->title(), "南湖麻辣香锅");
    const struct {
        int section;
        const char* picture;
    } headings[] = {{0, "com_bg_yellow.png"}, {1, "com_bg_red.png"}, {2, "com_bg_yellow.png"}};
    // Pixels are compared, so the check does not depend on both sides sharing one image object.
    for (const auto& h : headings)
        EXPECT_EQ(heading(h.section)->titleButton()->backgroundImage().pixels(),
                  pf::Image::named(QString::fromLatin1(h.picture)).pixels());
    // 28 + 2 × 4 + 2 × 11 + 22 + 59.
    EXPECT_EQ(totalText(), "总价 : ¥139.00  ");
    EXPECT_TRUE(screen->clearButton()->isEnabled());
    EXPECT_TRUE(screen->bottomView()->purchaseButton()->isEnabled());
    EXPECT_TRUE(screen->emptyView()->isHidden());
    EXPECT_TRUE(drawn(screen->view(), "cart-ticked"));

    // The goods off sale says so and is ticked like the others.
    EXPECT_EQ(row(2, 1)->stateLabel()->text(), "已下架");
    EXPECT_TRUE(row(2, 1)->isTicked());

    // A tap on a row unticks it: the unchanged quantity goes to the server, the total drops.
    peer.clearCalls();
    // Called only to scroll the row into view for the tap below. The cell it returns is not used.
    row(2, 1);
    table()->tapRowForTesting(pf::IndexPath{2, 2});
    settle();
    EXPECT_FALSE(screen->isSelected(5304));
    // The line unticked costs 59.00, so 139 − 59 = 80.
    EXPECT_EQ(totalText(), "总价 : ¥80.00  ");
    ASSERT_EQ(calls("oCartService", "updateItem"), 1u);
    // The first argument is the goods id 3009, not the cart line id 5304 that isSelected() takes.
    // The second is the line's quantity, still 1.
    EXPECT_EQ(peer.calls("oCartService", "updateItem").front().arguments,
              (std::vector<std::string>{"3009", "1"}));

    // Coming back loads the cart again and ticks everything.
    screen->loadData(true);
    settle();
    flush();
    EXPECT_TRUE(screen->isSelected(5304));
    EXPECT_EQ(totalText(), "总价 : ¥139.00  ");
}

// Goes up to the limit, down to the floor of one piece, and then through a change the server
// refuses. The tea's numbers build on each other: 2, 3, 4, then back to 3.
TEST_F(CartControllerTest, PlusAndMinusSendTheQuantityWithinTheLimit) {
    open();
    CartListCell* tea = row(1, 0);  // 2 of 5 allowed, 1 already ordered: at most 4
    ASSERT_NE(tea, nullptr);
    EXPECT_EQ(tea->num(), 2);
    EXPECT_TRUE(tea->addButton()->isEnabled());
    peer.clearCalls();
    tap(tea->addButton());
    EXPECT_EQ(tea->num(), 3);
    EXPECT_TRUE(tea->addButton()->isEnabled());
    tap(tea->addButton());
    EXPECT_EQ(tea->num(), 4);
    // The most that can be held is 5 − 1 = 4, so reaching 4 turns the button off.
    EXPECT_FALSE(tea->addButton()->isEnabled());
    const auto sent = peer.calls("oCartService", "updateItem");
    ASSERT_EQ(sent.size(), 2u);
    // Each call carries the whole new quantity, not the step: the second tap sends 4, not 1.
    EXPECT_EQ(sent.back().arguments, (std::vector<std::string>{"3004", "4"}));
    // Index 1 is the tea although the table shows two lines before it, so the peer's order is not
    // the table's.
    EXPECT_EQ(peer.data().cart.at(1).quantity, 4);
    // Two more teas at 11.00 each: 139 + 22 = 161.
    EXPECT_EQ(totalText(), "总价 : ¥161.00  ");

    CartListCell* platter = row(2, 0);
    EXPECT_EQ(platter->num(), 1);
    EXPECT_FALSE(platter->minusButton()->isEnabled());
    // Calls the handler directly, past the disabled button, to show that the handler itself also
    // stops at one piece.
    platter->minusButtonClick();
    settle();
    EXPECT_EQ(platter->num(), 1);
    // A failed change keeps the row's quantity; the next load shows the server's.
    thrift.setFault("oCartService", "updateItem", peers::ThriftTestServer::Fault::status(500));
    tap(tea->minusButton());
    // After the refusal the row says 3 and the peer still holds 4. The two stay apart until the
    // cart is loaded again.
    EXPECT_EQ(tea->num(), 3);
    EXPECT_EQ(peer.data().cart.at(1).quantity, 4);
}

TEST_F(CartControllerTest, DeletingTheTickedGoodsPrunesTheCartWithoutALoad) {
    open();
    // Keep one line of the first shop.
    row(0, 0);
    table()->tapRowForTesting(pf::IndexPath{0, 1});
    settle();
    screen->clearButton()->sendActions(pf::Control::TouchUpInside);
    flush();
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->message(), "您确认删除选中的商品吗？");
    // Cleared after the untick and before the confirmation, so the counts below cover the deletion
    // alone. Button 1 is the one that goes through with it.
    peer.clearCalls();
    alert()->tapButtonForTesting(1);
    settle();
    flush();
    // Four ticked lines leave in a single call.
    ASSERT_EQ(calls("oCartService", "removeItems"), 1u);
    EXPECT_EQ(peerLines(), (std::vector<int64_t>{5301}));
    // No getCart call means the sections checked below come from the copy the screen already held,
    // pruned in place.
    EXPECT_EQ(calls("oCartService", "getCart"), 0u);
    EXPECT_TRUE(toasts().contains("删除购物车商品成功！"));
    // The second and third shops lost all their lines and go with their headings. The first keeps
    // its heading and one line, hence two rows.
    ASSERT_EQ(table()->numberOfSections(), 1);
    EXPECT_EQ(table()->numberOfRows(0), 2);
    // What is left is not ticked: nothing counts.
    EXPECT_EQ(totalText(), "总价 : ¥0.00  ");
    EXPECT_FALSE(screen->clearButton()->isEnabled());
    EXPECT_FALSE(screen->bottomView()->purchaseButton()->isEnabled());
}

TEST_F(CartControllerTest, DeletionOfflineOrRefusedChangesNothing) {
    open();
    const struct {
        const char* name;
        bool offline;
        const char* toast;
    } cases[] = {
        {"offline", true, "网络不给力哦，请检查网络设置"},
        {"refused", false, "删除购物车商品失败！"},
    };
    // Both rounds run on the same open screen. That works because neither may change the cart, so
    // the second again expects five lines in three sections.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the toast or the alert of the first round could answer for the second.
        clearMessages();
        pf::Reachability::shared().setStatusForTesting(
            c.offline ? pf::Reachability::NetworkStatus::NotReachable
                      : pf::Reachability::NetworkStatus::ReachableViaWiFi);
        // Armed in both rounds, but offline the screen stops before it asks for confirmation, so
        // no request is there to meet it.
        thrift.setFault("oCartService", "removeItems", peers::ThriftTestServer::Fault::status(500), 1);
        screen->clearButton()->sendActions(pf::Control::TouchUpInside);
        flush();
        if (!c.offline) {
            ASSERT_NE(alert(), nullptr);
            alert()->tapButtonForTesting(1);
            settle();
            flush();
        } else {
            EXPECT_EQ(alert(), nullptr);
        }
        EXPECT_TRUE(toasts().contains(QString::fromUtf8(c.toast)));
        EXPECT_EQ(peerLines().size(), 5u);
        EXPECT_EQ(table()->numberOfSections(), 3);
    }
}

TEST_F(CartControllerTest, AnEmptyCartShowsThePictureAndDisablesTheButtons) {
    // Emptied before open(), so the very first load already brings no lines.
    peer.edit([](peers::BusinessData& d) { d.cart.clear(); });
    open();
    EXPECT_FALSE(screen->emptyView()->isHidden());
    EXPECT_EQ(table()->numberOfSections(), 0);
    EXPECT_EQ(totalText(), "总价 : ¥0.00  ");
    EXPECT_FALSE(screen->clearButton()->isEnabled());
    EXPECT_FALSE(screen->bottomView()->purchaseButton()->isEnabled());
    EXPECT_TRUE(drawn(screen->view()));
}

TEST_F(CartControllerTest, ALoadThatFailsWithNothingHeldShowsTheFailurePicture) {
    // The count of 1 limits the fault to the load that open() makes, so the next loadData() goes
    // through without clearing anything.
    thrift.setFault("oCartService", "getCart", peers::ThriftTestServer::Fault::status(500), 1);
    open();
    EXPECT_TRUE(screen->loadingView()->isErrorState());
    EXPECT_FALSE(screen->cart());
    // A later failure keeps the cart shown.
    screen->loadData(true);
    settle();
    ASSERT_TRUE(screen->cart());
    thrift.setFault("oCartService", "getCart", peers::ThriftTestServer::Fault::status(500), 1);
    screen->loadData(true);
    settle();
    flush();
    // The difference from the first failure is that a cart was already held: it stays on screen
    // with its three sections.
    EXPECT_EQ(table()->numberOfSections(), 3);
}

TEST_F(CartControllerTest, PreparationListsRefusalsOrOpensTheConfirmationWithTheTickedLines) {
    QVariantMap opened;
    int openings = 0;
    // Takes the name under which the cart opens its confirmation, so the values handed over can be
    // read here. The lambda refers to locals of this test, and TearDown() resets the registry
    // after they are gone.
    GXScreenRegistry::registerScreen(QStringLiteral("CartComfirmController"), [&](const QVariantMap& values) {
        opened = values;
        ++openings;
        return new GXController();
    });
    open();
    // The cherries are off sale: the server refuses them and the user stays.
    screen->bottomView()->purchaseButton()->sendActions(pf::Control::TouchUpInside);
    settle();
    flush();
    // The takeaway's own sheet lists the reasons over the screen, not a system alert.
    EXPECT_EQ(alert(), nullptr);
    ZuzOraInfoView* sheet = screen->batchSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->superview(), screen->view());
    EXPECT_EQ(sheet->title(), "提示");
    // The reasons come as a numbered list, so the single refusal starts with 1.
    EXPECT_TRUE(sheet->info().startsWith("1 : "));
    EXPECT_TRUE(sheet->info().contains("进口车厘子"));
    sheet->closeButtonClick();
    EXPECT_EQ(openings, 0);
    clearMessages();

    // Without them: one preparation, lines in cart order, a second tap meanwhile does nothing.
    row(2, 1);
    table()->tapRowForTesting(pf::IndexPath{2, 2});
    settle();
    peer.clearCalls();
    screen->bottomView()->purchaseButton()->sendActions(pf::Control::TouchUpInside);
    // Sent before settle(), while the first preparation is still unanswered.
    screen->bottomView()->purchaseButton()->sendActions(pf::Control::TouchUpInside);
    settle();
    flush();
    // Either of the two service methods may do the preparation. Their sum has to be one for the
    // pair of taps.
    EXPECT_EQ(calls("oOrderService", "getOrderPreparesWithEx") + calls("oOrderService", "getOrderPrepares"),
              1u);
    ASSERT_EQ(openings, 1);
    // QVariant::value() gives an empty list when the stored type differs, so the size check also
    // covers the type.
    const auto lines = opened.value("goodsArray").value<TakeawayPickedGoods>();
    ASSERT_EQ(lines.size(), 4);
    const int64_t expected[][2] = {{3001, 1}, {3003, 2}, {3004, 2}, {3007, 1}};
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].goodsId, expected[i][0]);
        EXPECT_EQ(lines[i].quantity, expected[i][1]);
        // The snapshot id follows from the goods id in the peer's data: goods 3001 has snapshot
        // 300101.
        EXPECT_EQ(lines[i].snapshotId, expected[i][0] * 100 + 1);
    }
    // One preparation for each shop: unticking the cherries left the third shop with its platter,
    // so four lines still come from three shops.
    EXPECT_EQ(opened.value("prepareArray").value<TakeawayOrderPrepares>().size(), 3);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
