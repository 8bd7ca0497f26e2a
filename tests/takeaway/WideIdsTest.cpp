// Ids past 2^32 from the commerce peer through the shop page, the goods page, the cart and the order
// detail: every follow-up request names the record it was handed, never the one its low 32 bits
// would name.
#include "TakeawayGoodsFixture.h"

#include "interfaces/commerce/Cart.h"
#include "interfaces/commerce/Product.h"
#include "kit/GXPullRefreshTableView.h"
#include "platform/AlertView.h"
#include "platform/Button.h"
#include "platform/TableView.h"
#include "takeaway/ZuzOraCommenController.h"
#include "takeaway/goods/GoodsDetailInfoCell.h"
#include "takeaway/goods/GoodsDetailView.h"
#include "takeaway/goods/GoodsDetaillController.h"
#include "takeaway/order/CartController.h"
#include "takeaway/order/CartListCell.h"
#include "takeaway/order/OrderDetailController.h"
#include "takeaway/order/ZuzOraInfoView.h"
#include "takeaway/shop/GoodsRecommendController.h"
#include "takeaway/shop/ShopCommentCell.h"
#include "takeaway/shop/ShopCommentView.h"
#include "takeaway/shop/ShopDetailController.h"

#include <functional>
#include <string>

namespace {
namespace CAMPUS_TEST_FILE {

using peers::BusinessData;

// Moves every id of the data set past 2^32; the low 32 bits stay those of the demo record.
constexpr int64_t kWide = int64_t(1) << 32;

// A shop holds its id twice, in the record and in its detail, and both must move together or the
// two would name different shops.
void widenShop(Shop::TShop& shop) {
    shop.shopId += kWide;
    shop.detail.shopId += kWide;
}

// A product carries its own copy of its shop, so that copy is widened here too. Id 7 becomes
// 4294967303, whose low 32 bits are still 7: a screen that cuts the id would ask for 7.
void widenProduct(Product::TProduct& product) {
    product.id += kWide;
    widenShop(product.shop);
}

// Keys of a std::map cannot be changed in place, so a new map is built. Adding the same amount to
// each key keeps them distinct, so emplace() drops none.
template <class Value>
std::map<int64_t, Value> widenKeys(const std::map<int64_t, Value>& byId) {
    std::map<int64_t, Value> wide;
    for (const auto& [id, value] : byId) wide.emplace(id + kWide, value);
    return wide;
}

// Links between records survive because both ends move by the same amount. Copies nested in other
// records are separate objects and each needs its own step; a field added twice would end up past
// 2^33 and match nothing.
void widen(BusinessData& d) {
    for (auto& shop : d.shops) widenShop(shop);
    d.shopCategoryKeys = widenKeys(d.shopCategoryKeys);
    d.deliveryTimes = widenKeys(d.deliveryTimes);
    d.stock = widenKeys(d.stock);
    for (auto& product : d.products) widenProduct(product);
    for (auto& list : d.productLists) {
        list.id += kWide;
        list.shopId += kWide;
        for (auto& item : list.items) {
            item.id += kWide;
            item.definitionId += kWide;
            widenProduct(item.product);
        }
    }
    for (auto& assessment : d.assessments) {
        assessment.id += kWide;
        widenProduct(assessment.product);
    }
    for (auto& line : d.cart) {
        line.itemId += kWide;
        widenProduct(line.product);
    }
    // An order's id is repeated in its base, its delivery and each of its items, and all of them
    // have to agree with order.id after the move.
    for (auto& order : d.orders) {
        order.id += kWide;
        order.shopId += kWide;
        order.base.id += kWide;
        order.delivery.orderId += kWide;
        widenShop(order.shop);
        for (auto& item : order.orderItems) {
            item.id += kWide;
            item.orderId += kWide;
            widenProduct(item.product);
        }
    }
    for (auto& person : d.persons) person.id += kWide;
    for (auto& address : d.addresses) address.id += kWide;
    // The counter moves with the records, so an id taken from it does not fall back below 2^32.
    d.nextId += kWide;
}

// Whether the decoded argument names the id as a whole number (alone, or in a list or a struct).
bool names(const std::string& argument, int64_t id) {
    const std::string digits = std::to_string(id);
    // An occurrence counts only when no digit touches it: 42 is found in "[42, 7]" but not in
    // "142" or "421". The search resumes one character further on, so a rejected hit does not hide
    // a later good one; for 11 in "111 11" the hits at 0 and 1 fail and the one at 4 passes.
    for (size_t at = argument.find(digits); at != std::string::npos; at = argument.find(digits, at + 1)) {
        // The cast matters because std::isdigit() is undefined for negative values, which a plain
        // char can hold for bytes of non-ASCII text.
        const bool before = at > 0 && std::isdigit(static_cast<unsigned char>(argument[at - 1]));
        const size_t end = at + digits.size();
        const bool after = end < argument.size() && std::isdigit(static_cast<unsigned char>(argument[end]));
        if (!before && !after) return true;
    }
    return false;
}

class WideIdsTest : public TakeawayGoodsTest {
protected:
    // The data is widened after the base fixture has set itself up and before a test body opens
    // its screens, so those screens are handed wide ids from their first answer.
    void SetUp() override {
        TakeawayGoodsTest::SetUp();
        peer.edit(widen);
    }
    // The first shop with goods on its page, and its first goods there.
    std::pair<int64_t, int64_t> shopWithGoods() const {
        for (const auto& list : peer.data().productLists)
            if (!list.items.empty() && peer.data().shop(list.shopId))
                return {list.shopId, list.items.front().product.id};
        // A pair of zeros stands for no match; it fails the test's check that the expected id lies
        // above kWide, so missing data cannot pass unnoticed.
        return {0, 0};
    }
    // Both the product's own status and that of its shop must be 1; the first such product in data
    // order is taken, and 0 if there is none.
    int64_t buyableGoods() const {
        for (const auto& product : peer.data().products)
            if (product.status == 1 && product.shop.status == 1) return product.id;
        return 0;
    }
    static pf::TableView* tableOf(GXPullRefreshTableView* list) { return list->table(); }
    // The takeaway home as the shell opens it, answered.
    GoodsRecommendController* openHome() {
        auto* container = ZuzOraCommenController::newTakeawayHome();
        nav->pushViewController(container, false);
        flush();
        settle();
        // The pushed controller is a container, and the home is its centre. The cast gives null if
        // the centre is another kind of controller, which the callers check.
        return qobject_cast<GoodsRecommendController*>(container->centerViewController());
    }
    // The home's hot shops are the most commented shops.
    int64_t mostCommentedShop() const {
        // A copy of the data that outlives the loop: the pointer into it is read after.
        const auto data = peer.data();
        // The comparison is strict, so of equal counts the first shop wins: with 5, 9 and 9
        // comments the second shop is taken.
        const Shop::TShop* most = nullptr;
        for (const auto& shop : data.shops)
            if (!most || shop.commentCount > most->commentCount) most = &shop;
        return most ? most->shopId : 0;
    }
    // Its result is the front item of the first non-empty "recommend" list, which has to be the
    // goods behind todayRecommendTapped(0).
    int64_t firstRecommended() const {
        for (const auto& list : peer.data().productLists)
            if (list.key == "recommend" && !list.items.empty()) return list.items.front().product.id;
        return 0;
    }
};

// Each case drives the screens and answers the id it expects; the loop at the end then looks for
// that id in what the peer received. A case whose screen does not open still answers its id, and
// the absent request fails the loop's check.
TEST_F(WideIdsTest, FollowUpRequestsNameTheIdsHandedOut) {
    const struct Case {
        const char* name;
        const char* service;
        const char* method;
        // Drives the screens; answers the id the screens were handed for the follow-up request.
        std::function<int64_t()> run;
    } cases[] = {
        {"the shop page asks for its shop", "oShopIndexService", "index",
         [this] {
             const int64_t shop = this->shopWithGoods().first;
             this->template open<ShopDetailController>("ShopDetailController", {{"shopId", qint64(shop)}});
             this->settle();
             return shop;
         }},
        {"a goods row of the shop page opens its goods", "oProductService", "get",
         [this] {
             const auto [shop, goods] = this->shopWithGoods();
             auto* page = this->template open<ShopDetailController>("ShopDetailController",
                                                                    {{"shopId", qint64(shop)}});
             this->settle();
             if (!page) return goods;
             // This row must show the first goods of the shop's list, since shopWithGoods()
             // answers the front item.
             page->list()->didSelectRow(tableOf(page->dataTable()), pf::IndexPath::forRow(1, 1));
             this->flush();
             this->settle();
             return goods;
         }},
        {"a hot shop of the home opens its shop", "oShopIndexService", "index",
         [this] {
             const int64_t shop = this->mostCommentedShop();
             GoodsRecommendController* home = this->openHome();
             if (!home) return shop;
             // The case relies on the home placing the most commented shop at row 1 of its
             // recommend section; another order there would make the request name a different
             // shop.
             home->list()->didSelectRow(tableOf(home->dataTable()),
                                        pf::IndexPath::forRow(1, home->recommendSection()));
             this->flush();
             this->settle();
             return shop;
         }},
        {"today's goods of the home open their goods", "oProductService", "get",
         [this] {
             const int64_t goods = this->firstRecommended();
             GoodsRecommendController* home = this->openHome();
             if (!home) return goods;
             home->todayRecommendTapped(0);
             this->flush();
             this->settle();
             return goods;
         }},
        {"the goods page asks for its goods", "oProductService", "get",
         [this] {
             const int64_t goods = this->buyableGoods();
             this->template open<GoodsDetaillController>("GoodsDetaillController",
                                                         {{"productId", qint64(goods)}});
             this->settle();
             return goods;
         }},
        {"the goods page puts its goods into the cart", "oCartService", "addItem",
         [this] {
             const int64_t goods = this->buyableGoods();
             auto* screen = this->template open<GoodsDetaillController>("GoodsDetaillController",
                                                                        {{"productId", qint64(goods)}});
             this->settle();
             if (!screen) return goods;
             auto* list = screen->goodsDetailView()->list();
             auto* info = keptByTable<GoodsDetailInfoCell>(
                 list->table(), list->cellForRow(list->table(), pf::IndexPath::forRow(2, 0)));
             if (!info) return goods;
             info->cartButton()->sendActions(pf::Control::TouchUpInside);
             this->flush();
             // The request need not leave at the tap itself: the test clock is moved on by 1000
             // and the events are then run until the peer has recorded addItem.
             this->clock.advance(1000);
             this->settle();
             testing_support::spinUntil([&] { return !this->peer.calls("oCartService", "addItem").empty(); });
             this->settle();
             return goods;
         }},
        {"the goods page opens its shop", "oShopIndexService", "index",
         [this] {
             const int64_t goods = this->buyableGoods();
             // The expected shop comes from the product's own copy, the one that widenProduct()
             // moved along with the product.
             const int64_t shop = this->peer.data().product(goods)->shop.shopId;
             auto* screen = this->template open<GoodsDetaillController>("GoodsDetaillController",
                                                                        {{"productId", qint64(goods)}});
             this->settle();
             if (!screen) return shop;
             auto* list = screen->goodsDetailView()->list();
             list->didSelectRow(list->table(), pf::IndexPath::forRow(0, 1));
             this->flush();
             this->settle();
             return shop;
         }},
        {"the cart sends a line's new quantity", "oCartService", "updateItem",
         [this] {
             const auto lines = this->peer.data().cart;
             auto* cart = this->template open<CartController>("CartController", {});
             this->settle();
             this->flush();
             // A lambda with no stated return type needs the same type from every return, and a
             // bare 0 would be an int beside the int64_t below.
             if (!cart) return int64_t(0);
             auto* table = cart->dataTable()->table();
             // Each section is tried at row 1 until a cart line with an enabled add button turns
             // up, and only that one line is changed. If none does, the 0 answered after the loop
             // fails the check on the id.
             for (int section = 0; section < table->numberOfSections(); ++section) {
                 // The row is scrolled into view before its cell is asked for; a row that still
                 // yields no CartListCell is passed over.
                 table->scrollToRow(pf::IndexPath{section, 1}, pf::TableView::ScrollPosition::Middle, false);
                 auto* line = qobject_cast<CartListCell*>(table->cellForRow(pf::IndexPath{section, 1}));
                 if (!line || !line->addButton()->isEnabled()) continue;
                 // updateItem is expected to name the goods, not the line's itemId. The id is read
                 // before the tap, so it does not depend on the cell or its item surviving the
                 // update.
                 const int64_t goods = line->cartItem()->goods.id;
                 line->addButton()->sendActions(pf::Control::TouchUpInside);
                 this->flush();
                 this->settle();
                 return goods;
             }
             return int64_t(0);
         }},
        {"the cart removes its ticked lines", "oCartService", "removeItems",
         [this] {
             // Unlike updateItem, removeItems is expected to name the line's itemId. The first
             // line is enough, because names() also finds an id inside a list of several.
             const int64_t line = this->peer.data().cart.front().itemId;
             auto* cart = this->template open<CartController>("CartController", {});
             this->settle();
             this->flush();
             if (!cart) return line;
             cart->clearButton()->sendActions(pf::Control::TouchUpInside);
             this->flush();
             const auto alerts = this->template shown<pf::AlertView>();
             if (alerts.isEmpty()) return line;
             // Removal waits for an answer to the alert, and button 1 is the one that lets the
             // request go out.
             alerts.last()->tapButtonForTesting(1);
             this->settle();
             this->flush();
             return line;
         }},
        {"the order detail asks for its order", "oOrderService", "getOrder",
         [this] {
             const int64_t order = this->peer.data().orders.front().id;
             this->template open<OrderDetailController>("OrderDetailController",
                                                        {{"orderId", qint64(order)}});
             this->settle();
             return order;
         }},
        {"the order detail cancels its order", "oOrderService", "cancelOrder",
         [this] {
             // The copy of the orders stays alive for the whole lambda, because the iterator into
             // it is still read after the screen has opened.
             const auto orders = this->peer.data().orders;
             const auto cancellable =
                 std::find_if(orders.begin(), orders.end(), [](const auto& o) { return o.base.status == 2; });
             if (cancellable == orders.end()) return int64_t(0);
             auto* detail = this->template open<OrderDetailController>(
                 "OrderDetailController", {{"orderId", qint64(cancellable->id)}});
             this->settle();
             if (!detail) return cancellable->id;
             // cancelButton() is called for its effect here, and the answer goes straight to the
             // controller as button 1 rather than through an alert view as in the cart case.
             detail->cancelButton();
             detail->didClickAlertButton(1);
             this->settle();
             return cancellable->id;
         }},
        {"a goods row of the order detail opens its goods", "oProductService", "get",
         [this] {
             const auto order = this->peer.data().orders.front();
             const int64_t goods = order.orderItems.empty() ? 0 : order.orderItems.front().product.id;
             auto* detail = this->template open<OrderDetailController>("OrderDetailController",
                                                                       {{"orderId", qint64(order.id)}});
             this->settle();
             if (!detail) return goods;
             auto* table = detail->dataTable()->table();
             // The first row of every section is tapped, so the case does not depend on which
             // section holds the goods. Other taps may open other screens; only the last "get"
             // sent to oProductService is compared.
             for (int section = 0; section < detail->list()->numberOfSections(table); ++section)
                 detail->list()->didSelectRow(table, pf::IndexPath::forRow(0, section));
             this->flush();
             this->settle();
             return goods;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Several cases wait for the same method, so the record is emptied first; otherwise a
        // request left by an earlier case could satisfy this one.
        peer.clearCalls();
        const int64_t id = c.run();
        // This rejects the 0 of a case that found no data, and any id that was not widened and
        // would prove nothing about its upper bits. A failure here ends the whole test, with the
        // later cases not run.
        ASSERT_GT(id, kWide);
        const auto sent = peer.calls(c.service, c.method);
        EXPECT_FALSE(sent.empty()) << c.service << "." << c.method << " was not called";
        // EXPECT_FALSE lets the test run on after a failure, so back() needs its own guard against
        // an empty list.
        if (!sent.empty()) {
            // Only the latest request and its first argument are examined, because opening a
            // screen on the way may already have called the same method.
            EXPECT_TRUE(names(sent.back().arguments.front(), id))
                << sent.back().arguments.front() << " does not name " << id;
        }
        // Each case starts from the root again, so its screens do not pile up on those of the case
        // before.
        nav->popToRootViewController(false);
        flush();
        settle();
    }
}

namespace {

// Keeps the goods ids in the order they are reported, repeats included, so a test can tell how
// often and with what the view called its delegate. The comment count is ignored.
class CommentHost final : public ShopCommentViewDelegate {
public:
    void didGetCommentsCount(qint32) override {}
    void commentCellDidClickGoods(qint64 goodsId) override { goods << goodsId; }
    QList<qint64> goods;
};

}  // namespace

TEST_F(WideIdsTest, ACommentsRowAndGoodsButtonHandOnTheWholeGoodsId) {
    const auto assessments = peer.data().assessments;
    ASSERT_FALSE(assessments.empty());
    const int64_t shop = assessments.front().product.shop.shopId;
    ASSERT_GT(shop, kWide);
    CommentHost host;
    ShopCommentView view(QRectF(0, 0, 320, 480));
    view.setDelegate(&host);
    // The shop id is given last, with the delegate already in place, and the query for that shop's
    // comments is expected once the events have settled.
    view.setShopId(shop);
    ASSERT_TRUE(settle());
    const auto queries = peer.calls("oShopIndexService", "queryShopAssessing");
    ASSERT_FALSE(queries.empty());
    EXPECT_TRUE(names(queries.back().arguments.front(), shop)) << queries.back().arguments.front();
    ASSERT_GT(view.list()->rowCount(), 0);
    view.list()->table()->reloadData();
    auto* cell =
        qobject_cast<ShopCommentCell*>(view.list()->table()->cellForRow(pf::IndexPath::forRow(0, 0)));
    ASSERT_NE(cell, nullptr);
    // The button in the cell and the tap on the row are separate paths to the same delegate call,
    // so one press of each must report the same goods, twice in all.
    cell->goodsButton()->sendActions(pf::Control::TouchUpInside);
    view.list()->didSelectRow(view.list()->table(), pf::IndexPath::forRow(0, 0));
    // The id is taken from the row the view shows, as the answer need not keep the order of the
    // peer's data. The check against kWide is needed as well: an id already cut when the row was
    // filled would otherwise match itself in the comparison below.
    const int64_t goods = view.list()->rows().front().goods.id;
    ASSERT_GT(goods, kWide);
    EXPECT_EQ(host.goods, (QList<qint64>{goods, goods}));
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
