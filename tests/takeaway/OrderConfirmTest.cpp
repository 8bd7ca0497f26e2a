// From prepared orders to a batch: the records the confirmation builds and sends, the checks
// before it, refusals, the remark still being typed, a double tap; and the buy-now screen.
#include "TakeawayOrderFixture.h"

#include "kit/GXSectionedTable.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/TableView.h"
#include "platform/TextField.h"
#include "platform/TextView.h"
#include "router/GXScreenRegistry.h"
#include "takeaway/TakeawayScreens.h"
#include "takeaway/TakeawayService.h"
#include "takeaway/order/CartComfirmController.h"
#include "takeaway/order/CartCompleteController.h"
#include "takeaway/order/CartConfirmRemarkCell.h"
#include "takeaway/order/CartListCell.h"
#include "takeaway/order/CartPrepareController.h"
#include "takeaway/order/ZuzOraInfoView.h"

namespace {
namespace CAMPUS_TEST_FILE {

// Takes picked goods through preparing, confirming and submitting against a test peer. confirm()
// has the lines prepared, waits for the answer and opens the confirmation with it; the tests then
// make choices and tap as a user would. Results are read from two sides: the records, toasts and
// sheets of the screen, and the calls the peer has recorded. The peer's data can be edited between
// preparing and submitting, which is how a late refusal is brought about. After each submit
// settle() has to run before the outcome is read.
commerce::PickedGoods goods(int64_t productId, int32_t quantity) { return {productId, 0, quantity}; }

class OrderConfirmTest : public TakeawayOrderTest {
protected:
    // The base sets up the peer and the navigation first. The screens have to be registered as
    // well, because confirm() creates its controller by name and would get nothing from an empty
    // registry.
    void SetUp() override {
        TakeawayOrderTest::SetUp();
        registerTakeawayScreens();
    }
    // Prepares the goods on the peer and opens the confirmation with the answer.
    CartComfirmController* confirm(const TakeawayPickedGoods& lines) {
        TakeawayService::Prepared prepared;
        bool answered = false;
        // The answer arrives later through the callback, which fills the two locals captured by
        // reference; spinUntil() below keeps this function, and so those locals, in place until it
        // has come.
        TakeawayService::prepareOrders(root, lines, [&](auto result, const ServiceFailure& failure) {
            EXPECT_FALSE(failure) << failure.description().toStdString();
            prepared = result;
            answered = true;
        });
        // Null stands for no answer in time or an answer without a result, so callers assert on
        // the returned screen before using it.
        if (!testing_support::spinUntil([&] { return answered; }) || !prepared) return nullptr;
        EXPECT_FALSE(prepared->refused);
        // Opened by name, as the cart does.
        auto* screen = qobject_cast<CartComfirmController*>(
            GXScreenRegistry::createScreen(QStringLiteral("CartComfirmController"),
                                           {{"goodsArray", QVariant::fromValue(lines)},
                                            {"prepareArray", QVariant::fromValue(prepared->orders)}}));
        if (!screen) return nullptr;
        // Shows that the lines came through the property map unchanged. A misspelt key or a wrong
        // variant type would leave the array empty here.
        EXPECT_EQ(screen->goodsArray(), lines);
        return push(screen);
    }
    // Gives the first argument of the latest batch as text, in which the tests look for
    // "field=value" pieces. Without any batch the text is empty, so such a search fails instead of
    // reading past the end.
    std::string sentBatch() const {
        const auto batches = orderCalls("batchCreateOrderWithEx");
        return batches.empty() ? std::string() : batches.back().arguments[0];
    }
    // Looks at the direct subviews only, so a sheet counts as shown exactly while it hangs on the
    // screen's own view.
    QList<ZuzOraInfoView*> sheets(pf::ViewController* screen) const {
        QList<ZuzOraInfoView*> found;
        for (pf::View* v : screen->view()->subviews())
            if (auto* sheet = qobject_cast<ZuzOraInfoView*>(v)) found.append(sheet);
        return found;
    }
};

TEST_F(OrderConfirmTest, ChoicesPerShopThenOneBatchAndTheCompletion) {
    // 3001 from a shop bought from before, 3010 from the supermarket (no last choices).
    auto* screen = confirm({goods(3001, 2), goods(3010, 1)});
    ASSERT_TRUE(screen);
    // Goods from two shops make two orders, in the order of the picked lines.
    ASSERT_EQ(screen->orderCreateArray().size(), 2);
    auto* table = screen->dataTable()->table();
    // Each order takes three sections, so the heading of order k is in section 3 * k, and the
    // second order's remark is in section 3 + 2 = 5.
    EXPECT_EQ(screen->numberOfSections(table), 6);
    const auto& known = screen->orderCreateArray()[0].order;
    const auto& fresh = screen->orderCreateArray()[1].order;
    EXPECT_EQ(known.recipientName, QString::fromStdString(peer.data().persons.front().name));
    EXPECT_EQ(known.recipientAddress, QString::fromStdString(peer.data().addresses.front().address));
    // Without earlier choices the recipient fields are unset rather than empty, and that is what
    // the later checks ask the user to fill.
    EXPECT_FALSE(fresh.recipientName || fresh.recipientAddress);
    EXPECT_TRUE(nonBlank(screen));
    // The cart's shop headings, alternating by section, and the cart's bar retitled.
    for (int k = 0; k < 2; ++k) {
        auto* heading = keptByTable<CartListHeaderView>(
            table, screen->cellForRow(table, pf::IndexPath::forRow(0, 3 * k)));
        ASSERT_TRUE(heading);
        EXPECT_EQ(heading->index(), 3 * k);
    }
    ASSERT_TRUE(screen->bottomView());
    EXPECT_EQ(screen->purchaseButton()->title(), QStringLiteral("确定"));
    EXPECT_TRUE(screen->totalLabel()->text().startsWith(QStringLiteral("总价 : ¥")));

    // Checked in order: the first shop's time, then the second shop's address, person, time.
    struct Step {
        const char* toast;
        std::function<void()> then;
    };
    // Each step names the toast for the first choice still missing and then makes that choice, so
    // the next tap has to get exactly one check further. The first shop only lacks its time, since
    // person and address were taken from the last order.
    const Step steps[] = {
        {"请选择配送时间",
         [&] { screen->didSelectDate(2001, 1418968800, QStringLiteral("2014-12-19 14:00")); }},
        {"请选择收货地址",
         [&] { screen->didSelectAddress(2004, 5202, QStringLiteral("江屿大学 东湖校区 竹园1栋101")); }},
        {"请选择收货人",
         [&] {
             screen->didSelectContact(2004, 5102, QStringLiteral("王同学"), QStringLiteral("13987654321"));
         }},
        {"请选择配送时间",
         [&] { screen->didSelectDate(2004, 1418972400.9, QStringLiteral("2014-12-19 15:00")); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.toast);
        // Toasts of the step before have to go first, because the whole list of toasts is compared
        // with a single expected one.
        clearWindow();
        screen->purchaseButtonClick();
        settle();
        EXPECT_EQ(toasts(), QStringList{QString::fromUtf8(step.toast)});
        // As long as any choice is missing, nothing may be sent, not even for the shop that is
        // already complete.
        EXPECT_TRUE(orderCalls("batchCreateOrderWithEx").empty());
        step.then();
    }
    EXPECT_EQ(screen->orderCreateArray()[1].tempDateStr, QStringLiteral("2014-12-19 15:00"));

    // A remark being typed when "确定" is tapped (twice) goes with the one batch.
    auto* remark =
        keptByTable<CartConfirmRemarkCell>(table, screen->cellForRow(table, pf::IndexPath::forRow(1, 5)));
    ASSERT_TRUE(remark);
    remark->remarkField()->becomeFirstResponder();
    // The screen is told that editing began but never that it ended. The text is therefore still
    // only in the field when the button is tapped, and submitting has to collect it from there.
    screen->textFieldDidBeginEditing(remark->remarkField());
    remark->remarkField()->setText(QStringLiteral("放门口"));
    screen->purchaseButtonClick();
    // The second tap comes before the answer to the first and has to be ignored; otherwise the
    // same goods would be ordered twice.
    screen->purchaseButtonClick();
    settle();
    ASSERT_EQ(orderCalls("batchCreateOrderWithEx").size(), 1u);
    const std::string batch = sentBatch();
    EXPECT_NE(batch.find("memo=放门口"), std::string::npos) << batch;
    // Times are chosen in seconds and sent in milliseconds: 1418968800 becomes 1418968800000.
    EXPECT_NE(batch.find("predictedArrivedTime=1418968800000"), std::string::npos) << batch;
    EXPECT_NE(batch.find("predictedArrivedTime=1418972400900"), std::string::npos) << batch;
    EXPECT_NE(batch.find("predictedSendTime=0"), std::string::npos) << batch;
    EXPECT_NE(batch.find("recipientAddressId=5202"), std::string::npos) << batch;
    EXPECT_NE(batch.find("paymentType=1"), std::string::npos) << batch;
    // The first shop's remark was never touched: not set, so not sent.
    EXPECT_FALSE(screen->orderCreateArray()[0].order.memo);
    EXPECT_EQ(screen->orderCreateArray()[1].order.memo, QStringLiteral("放门口"));

    auto* complete = qobject_cast<CartCompleteController*>(nav->topViewController());
    ASSERT_TRUE(complete);
    EXPECT_EQ(complete->orderArray().size(), 2);
    // The submitting flag has to be cleared once the answer is in. It is checked after a success
    // here and after a refusal in the next test, where a flag left set would block another try.
    EXPECT_FALSE(screen->isSubmitting());
}

TEST_F(OrderConfirmTest, RefusedBatchShowsItsReasonsAndKeepsTheChoices) {
    auto* screen = confirm({goods(3007, 1)});  // 22.00 at a shop whose minimum is 20.00
    ASSERT_TRUE(screen);
    // The time is the only choice made by hand here, and it is what must survive the refusal.
    screen->didSelectDate(2003, 1418968800, QStringLiteral("2014-12-19 14:00"));
    // The shop closes and the goods run out before the batch.
    peer.edit([](peers::BusinessData& d) {
        for (auto& s : d.shops)
            if (s.shopId == 2003) s.status = 1;
        d.stock[3007] = 0;
    });
    screen->purchaseButtonClick();
    settle();
    const auto shown = sheets(screen);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0]->title(), QStringLiteral("提示"));
    // Both reasons are shown in one sheet, numbered from 1 and each ended by a line break, so the
    // user learns of all the obstacles at once.
    EXPECT_EQ(shown[0]->info(),
              QStringLiteral("1 : 您购买的【精选果切拼盘】已超出库存数量，请修改后重新购买。\n"
                             "2 : 【校园鲜果铺】已暂停营业，暂时不能提供服务，请选择其他店铺购买。\n"));
    EXPECT_EQ(screen->orderCreateArray()[0].tempDateStr, QStringLiteral("2014-12-19 14:00"));
    EXPECT_EQ(nav->topViewController(), screen);
    EXPECT_FALSE(screen->isSubmitting());
    shown[0]->closeButtonClick();
    // The sheet is looked for again only after the flush, since its removal need not be finished
    // when the click returns.
    flush();
    EXPECT_TRUE(sheets(screen).isEmpty());
}

TEST_F(OrderConfirmTest, BuyNowPreparesOneLineAndOpensTheConfirmation) {
    // This copy has to outlive the pointer taken from it on the next line, so it is kept in a
    // local and not used as a temporary.
    const auto data = peer.data();
    const auto* product = data.product(3006);  // three left
    ASSERT_TRUE(product);
    auto* buy = new CartPrepareController();
    // Only name, price and id are filled in; that is enough for the row, the total and the prepare
    // call.
    auto goods = std::make_shared<commerce::Goods>();
    goods->name = QString::fromStdString(product->base.name);
    goods->currentPrice = product->base.currentPrice;
    goods->id = product->id;
    const TakeawayGoods item = goods;
    buy->setProduct(item);
    push(buy);
    auto* table = buy->dataTable()->table();
    // The cart's heading and goods row, and the cart's bar.
    EXPECT_TRUE(keptByTable<CartListHeaderView>(table, buy->cellForRow(table, pf::IndexPath::forRow(0, 0))));
    auto* row = keptByTable<CartListCell>(table, buy->cellForRow(table, pf::IndexPath::forRow(1, 0)));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->goods(), item);
    EXPECT_TRUE(row->isTicked());
    // One piece is chosen at the start, so the total is the price of a single one, 15.00.
    EXPECT_FLOAT_EQ(buy->total(), 15.0f);
    EXPECT_EQ(buy->totalLabel()->text(), QStringLiteral("总价 : ¥15.00  "));
    EXPECT_EQ(buy->purchaseButton()->title(), QStringLiteral("确定购买"));
    // Taking the tick off the only row leaves nothing to buy: the total drops to 0 and the button
    // is disabled until the row is ticked again.
    buy->selectButtonClick();
    EXPECT_FLOAT_EQ(buy->total(), 0.0f);
    EXPECT_FALSE(buy->purchaseButton()->isEnabled());
    buy->selectButtonClick();
    EXPECT_TRUE(buy->purchaseButton()->isEnabled());
    // From 1 piece, four taps give 5, which is more than the three in stock. The screen lets the
    // number grow, and the refusal comes with the prepare answer.
    for (int i = 0; i < 4; ++i) buy->plusButton()->sendActions(pf::Control::TouchUpInside);
    EXPECT_EQ(buy->num(), 5);
    // Beyond the stock: the refusal sheet, and the user stays.
    buy->comfirmButtonClick();
    settle();
    ASSERT_EQ(sheets(buy).size(), 1);
    EXPECT_EQ(sheets(buy)[0]->info(),
              QStringLiteral("1 : 您购买的【芒果绿茶】已超出库存数量，请修改后重新购买。\n"));
    EXPECT_EQ(nav->topViewController(), buy);
    // Three taps down from 5 leave 2, which the stock of three covers, so the same button now
    // leads on to the confirmation.
    for (int i = 0; i < 3; ++i) buy->minusButton()->sendActions(pf::Control::TouchUpInside);
    buy->comfirmButtonClick();
    settle();
    auto* confirmation = qobject_cast<CartComfirmController*>(nav->topViewController());
    ASSERT_TRUE(confirmation);
    ASSERT_EQ(confirmation->prepareArray().size(), 1);
    ASSERT_EQ(confirmation->prepareArray()[0].lines.size(), 1);
    // The quantity in the prepared answer must be the corrected 2 and not the 5 of the refused
    // try.
    EXPECT_EQ(confirmation->prepareArray()[0].lines[0].quantity, 2);
    EXPECT_TRUE(nonBlank(buy));
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
