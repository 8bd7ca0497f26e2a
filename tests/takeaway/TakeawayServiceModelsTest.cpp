// The takeaway service's converters from the wire structures to the shop models: ids past 2^32
// stay whole, parts the answer left out become empty values, rows the answer left out are skipped.
#include "interfaces/commerce/Cart.h"
#include "interfaces/commerce/Ecom.h"
#include "interfaces/commerce/OTakeawayIndex.h"
#include "interfaces/commerce/Order.h"
#include "interfaces/commerce/Product.h"
#include "interfaces/commerce/ProductList.h"
#include "interfaces/commerce/Shop.h"
#include "interfaces/commerce/ShopList.h"
#include "interfaces/content/Category.h"
#include "interfaces/content/ImageList.h"
#include "interfaces/identity/Identity.h"
#include "takeaway/TakeawayServiceModels.h"

#include <gtest/gtest.h>

namespace {
namespace CAMPUS_TEST_FILE {

// The smallest number that needs a 33rd bit. An id cut to 32 bits anywhere in a converter would
// lose it: kWide + 5 would arrive as 5, and kWide * 3 as 0.
constexpr qint64 kWide = qint64(1) << 32;

// Builds the goods most tests here convert. The snapshot id is the id plus one, so a converter
// that mixed up the two would show. The pictures are one wide and one small id, and the delivery
// list opens with a null entry that has to be skipped. Without a base, the name, title, icon and
// price are left unset; the shop and the limits are unset in both forms, and a test that needs
// them adds them itself.
std::shared_ptr<ProductTProduct> wireGoods(qint64 id, bool withBase) {
    auto goods = std::make_shared<ProductTProduct>();
    goods->setId0(id);
    goods->setSnapshotId(id + 1);
    if (withBase) {
        auto base = std::make_shared<ProductTProductBase>();
        base->setName("香锅");
        base->setTitle("微辣");
        base->setIconId(kWide + 77);
        base->setCurrentPrice(12.5);
        goods->setBase(base);
    }
    goods->setImages(std::vector<int64_t>{kWide + 1, 5});
    auto delivered = std::make_shared<ProductTProductDelivery>();
    delivered->setDeliveryType(2);
    delivered->setFee(3);
    goods->setProductDelivery(std::vector<std::shared_ptr<ProductTProductDelivery>>{nullptr, delivered});
    return goods;
}

// One order has its parts filled in, the other has nothing but an id. The same checks run over
// both, so each expected value in the table also tells what an absent part turns into: shop id 0,
// status -1, empty texts and no lines.
TEST(TakeawayServiceModels, OrdersKeepTheirIdsAndLeaveOutWhatTheAnswerLeftOut) {
    auto shop = std::make_shared<ShopTShop>();
    shop->setShopId(kWide + 2601);
    shop->setName("食堂");
    auto detail = std::make_shared<ShopTShopDetail>();
    detail->setAddress("一食堂二楼");
    shop->setDetail(detail);
    auto base = std::make_shared<OrderTOrderBase>();
    base->setNo0("N-1");
    base->setStatus(5);
    base->setFactAmount(23.5);
    auto delivery = std::make_shared<OrderTOrderDelivery>();
    delivery->setRecipientName("小明");
    delivery->setPredictedArrivedTime(1789000000000);
    auto line = std::make_shared<OrderTOrderItem>();
    line->setId0(kWide + 3);
    line->setOrderId(kWide + 9);
    line->setProduct(wireGoods(kWide + 36001, true));
    line->setQuantity(2);

    auto full = std::make_shared<OrderTOrder>();
    full->setId0(kWide + 9);
    full->setShopId(kWide + 2601);
    full->setBase(base);
    full->setDelivery(delivery);
    full->setShop(shop);
    // The null comes first on purpose: a converter that kept it would make the front line, read
    // below, an empty one.
    full->setOrderItems(std::vector<std::shared_ptr<OrderTOrderItem>>{nullptr, line});

    auto bare = std::make_shared<OrderTOrder>();
    // The low 32 bits of this id are all zero, so a narrowed id would be 0 and look like an order
    // without one.
    bare->setId0(kWide * 3);

    const struct {
        const char* name;
        std::shared_ptr<OrderTOrder> wire;
        qint64 id, shopId;
        int status;
        QString number, recipient, shopAddress;
        int lines;
    } cases[] = {
        {"full", full, kWide + 9, kWide + 2601, 5, "N-1", "小明", "一食堂二楼", 1},
        {"bare", bare, kWide * 3, 0, -1, "", "", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const commerce::Order order = TakeawayServiceModels::orderOf(*c.wire);
        EXPECT_EQ(order.id, c.id);
        EXPECT_EQ(order.shopId, c.shopId);
        // The shop inside the order has to carry the same id as the order's own shop field; for
        // the bare order, which has no shop, both are 0.
        EXPECT_EQ(order.shop.id, c.shopId);
        EXPECT_EQ(order.status, c.status);
        EXPECT_EQ(order.number, c.number);
        EXPECT_EQ(order.recipientName, c.recipient);
        EXPECT_EQ(order.shop.address, c.shopAddress);
        // Only the full order has a shop detail, and the address comes from that detail, so the
        // expected address also tells whether hasDetail must be set.
        EXPECT_EQ(order.shop.hasDetail, !c.shopAddress.isEmpty());
        // Fatal, because the code after the loop takes the front line of the full order, which
        // must not be done on an empty list.
        ASSERT_EQ(order.lines.size(), c.lines);
    }
    const commerce::Order order = TakeawayServiceModels::orderOf(*full);
    EXPECT_EQ(order.predictedArrivedTime, 1789000000000);
    const commerce::OrderLine& kept = order.lines.front();
    EXPECT_EQ(kept.id, kWide + 3);
    EXPECT_EQ(kept.orderId, kWide + 9);
    EXPECT_EQ(kept.goods.id, kWide + 36001);
    // wireGoods made the snapshot id from the goods id: 36001 + 1.
    EXPECT_EQ(kept.goods.snapshotId, kWide + 36002);
    EXPECT_EQ(kept.quantity, 2);
    // Pieces are counted by quantity: the single line holds 2, so the answer is 2 and not 1.
    EXPECT_EQ(order.pieces(), 2);
}

// The same goods are converted with and without their base. What stood in the base falls back to
// an empty text or 0, while the id, the pictures and the delivery, which lie outside it, must come
// through unchanged both times.
TEST(TakeawayServiceModels, GoodsWithoutTheirBaseHaveNoNameButKeepPicturesAndDeliveries) {
    for (const bool withBase : {true, false}) {
        SCOPED_TRACE(withBase);
        const commerce::Goods goods = TakeawayServiceModels::goodsOf(*wireGoods(kWide + 5, withBase));
        EXPECT_EQ(goods.id, kWide + 5);
        EXPECT_EQ(goods.name, withBase ? QStringLiteral("香锅") : QString());
        EXPECT_EQ(goods.title, withBase ? QStringLiteral("微辣") : QString());
        EXPECT_EQ(goods.iconId, withBase ? kWide + 77 : 0);
        EXPECT_EQ(goods.currentPrice, withBase ? 12.5 : 0);
        EXPECT_EQ(goods.pictureIds, (QList<qint64>{kWide + 1, 5}));
        // Two entries went in and the null one is dropped. The check is fatal since the front
        // entry is read next.
        ASSERT_EQ(goods.deliveries.size(), 1);
        EXPECT_EQ(goods.deliveries.front(), (commerce::Goods::Delivery{2, 3}));
        // wireGoods sets no shop, so the nested shop stays at its default with id 0.
        EXPECT_EQ(goods.shop.id, 0);
    }
}

// The home keeps every part in the answer's order with whole ids; a recommended entry without goods
// stays as an empty page, empty entries are skipped, and parts the answer left out are empty.
TEST(TakeawayServiceModels, TheHomeKeepsItsPartsInOrderAndEntriesWithoutGoods) {
    auto category = std::make_shared<CategoryTCategory>();
    category->setId0(kWide + 4);
    category->setKey("kuaican");
    category->setName("快餐简餐");
    auto poster = std::make_shared<ImageListTImageItem>();
    poster->setId0(kWide + 11);
    // The entry's own id and the id of its picture file differ by one, so swapping them is
    // noticed. The poster gets no name here, which is the empty QString in the expected value.
    poster->setIdFile(kWide + 12);
    poster->setUrl("campus://ecom/shop/2001");
    auto recommended = std::make_shared<ProductListTProductListItem>();
    recommended->setId0(kWide + 21);
    recommended->setDescription0("今日特价");
    recommended->setProduct(wireGoods(kWide + 36001, true));
    // This entry has an id but no product. It must survive as a page with default goods, unlike
    // the null entry beside it, which disappears.
    auto withoutGoods = std::make_shared<ProductListTProductListItem>();
    withoutGoods->setId0(22);
    auto today = std::make_shared<ProductListTProductListDefinition>();
    today->setName("今日推荐");
    today->setItems(
        std::vector<std::shared_ptr<ProductListTProductListItem>>{recommended, nullptr, withoutGoods});
    auto shop = std::make_shared<ShopTShop>();
    shop->setShopId(kWide + 2601);
    shop->setName("食堂");
    auto hot = std::make_shared<ShopListTShopList>();
    hot->setName("热门商家");
    hot->setItems(std::vector<std::shared_ptr<ShopTShop>>{nullptr, shop});

    IndexTakeawayIndex full;
    // The null stands last here and first among the shops, so skipping is tried at both ends of a
    // list.
    full.setCategories(std::vector<std::shared_ptr<CategoryTCategory>>{category, nullptr});
    full.setImageItems(std::vector<std::shared_ptr<ImageListTImageItem>>{poster});
    full.setRecommendProductList(today);
    full.setHotShopList(hot);

    const commerce::TakeawayHome home = TakeawayServiceModels::homeOf(full);
    EXPECT_EQ(home.categories, (QList<commerce::ShopCategory>{{kWide + 4, "kuaican", "快餐简餐"}}));
    EXPECT_EQ(home.posters,
              (QList<commerce::Poster>{{kWide + 11, kWide + 12, QString(), "campus://ecom/shop/2001"}}));
    EXPECT_EQ(home.todayTitle, QStringLiteral("今日推荐"));
    // Three entries went in. With the null in the middle gone, the entry without goods moves up to
    // index 1.
    ASSERT_EQ(home.today.size(), 2);
    EXPECT_EQ(home.today[0].id, kWide + 21);
    EXPECT_EQ(home.today[0].notice, QStringLiteral("今日特价"));
    // The nested goods are compared with a direct conversion of the same wire product, so the home
    // and goodsOf have to agree; the hot shop is held against shopOf in the same way.
    EXPECT_EQ(home.today[0].goods, TakeawayServiceModels::goodsOf(*recommended->product()));
    EXPECT_EQ(home.today[1].id, 22);
    EXPECT_EQ(home.today[1].goods, commerce::Goods());
    EXPECT_EQ(home.hotShopsTitle, QStringLiteral("热门商家"));
    ASSERT_EQ(home.hotShops.size(), 1);
    EXPECT_EQ(home.hotShops[0], TakeawayServiceModels::shopOf(*shop));
    EXPECT_EQ(home.hotShops[0].id, kWide + 2601);

    // An index with nothing set must equal a default home, which covers the titles as well as the
    // lists.
    EXPECT_EQ(TakeawayServiceModels::homeOf(IndexTakeawayIndex()), commerce::TakeawayHome());
}

// A comment page keeps its two sections apart and skips empty rows; a customer's badge is the first
// certificate, shown even where its number is empty, and none without certificates.
TEST(TakeawayServiceModels, GoodsCommentPagesKeepTheirSectionsAndTheFirstCertificate) {
    // Builds a comment whose customer id is kWide plus the comment's id. An empty certificate list
    // is not set at all, so the converter meets an absent field and not an empty vector.
    const auto comment = [](qint64 id, std::vector<std::shared_ptr<IdentityTUserCert>> certs) {
        auto wire = std::make_shared<ProductTProductAssessing>();
        wire->setId0(id);
        auto user = std::make_shared<EcomTEcomUser>();
        user->setId0(kWide + id);
        if (!certs.empty()) user->setUserCerts(certs);
        wire->setUser(user);
        return wire;
    };
    // A null number leaves the field unset, giving a certificate that exists but has no number.
    const auto cert = [](const char* number) {
        auto c = std::make_shared<IdentityTUserCert>();
        if (number) c->setNo0(std::string(number));
        return c;
    };
    ProductTProductAssessingPage wire;
    wire.setDarenItems(std::vector{comment(1, {cert("达人-7"), cert("x")})});
    // The element type is spelled out because it cannot be deduced from a list that mixes nullptr
    // with shared pointers; the one-entry list above can leave it to the compiler.
    wire.setCommonItems(std::vector<std::shared_ptr<ProductTProductAssessing>>{
        comment(2, {}), nullptr, comment(kWide + 3, {cert(nullptr)})});
    // The total is the answer's own figure and has nothing to do with the rows sent along, so it
    // must be passed on and not counted from them.
    wire.setTotal(kWide + 40);

    const commerce::GoodsCommentPage page = TakeawayServiceModels::goodsCommentPageOf(wire);
    EXPECT_EQ(page.total, kWide + 40);
    ASSERT_EQ(page.top.size(), 1);
    EXPECT_TRUE(page.top[0].customer.hasCertificate);
    // Of the two certificates "达人-7" and "x", the first one counts.
    EXPECT_EQ(page.top[0].customer.certificate, QStringLiteral("达人-7"));
    ASSERT_EQ(page.latest.size(), 2);
    EXPECT_EQ(page.latest[0].customer.id, kWide + 2);
    EXPECT_FALSE(page.latest[0].customer.hasCertificate);
    EXPECT_EQ(page.latest[1].id, kWide + 3);
    // The badge depends on a certificate being there, not on its number: comment 2 has no
    // certificate and no badge, this one has a certificate without a number and keeps its badge.
    EXPECT_TRUE(page.latest[1].customer.hasCertificate);
    EXPECT_EQ(page.latest[1].customer.certificate, QString());
    EXPECT_TRUE(TakeawayServiceModels::goodsCommentPageOf(ProductTProductAssessingPage()).top.isEmpty());
}

// A goods list's page keeps the goods of its entries and the list's total; entries without goods
// are left out. Goods keep their limits in order and say whether their shop came.
TEST(TakeawayServiceModels, GoodsListPagesSkipEntriesWithoutGoodsAndGoodsKeepTheirLimits) {
    auto stocked = wireGoods(kWide + 7, true);
    const auto limit = [](int type, qint64 t1) {
        auto l = std::make_shared<ProductTProductLimit>();
        l->setType(type);
        l->setT1(t1);
        return l;
    };
    // The null sits between the two limits, so order and skipping are checked together; the second
    // value needs more than 32 bits.
    stocked->setProductLimit(
        std::vector<std::shared_ptr<ProductTProductLimit>>{limit(1, 30), nullptr, limit(2, kWide)});
    // A shop with none of its fields set still counts as a shop: hasShop tells that the answer
    // brought one, not that it says anything.
    stocked->setShop(std::make_shared<ShopTShop>());
    auto entry = [](std::shared_ptr<ProductTProduct> goods) {
        auto e = std::make_shared<ProductListTProductListItem>();
        if (goods) e->setProduct(goods);
        return e;
    };
    ProductListTProductListItemPage wire;
    // Of four entries, one has no goods and one is null, so two remain. A recommended entry of the
    // home is treated differently: there an entry without goods is kept.
    wire.setItems(std::vector<std::shared_ptr<ProductListTProductListItem>>{
        entry(nullptr), nullptr, entry(stocked), entry(wireGoods(9, false))});
    wire.setTotal(12);

    const commerce::Page<commerce::Goods> page = TakeawayServiceModels::listGoodsPageOf(wire);
    // The total stays at the 12 the answer gave, although only two goods remain on this page.
    EXPECT_EQ(page.total, 12);
    ASSERT_EQ(page.items.size(), 2);
    EXPECT_EQ(page.items[0].id, kWide + 7);
    EXPECT_EQ(page.items[0].limits, (QList<commerce::Goods::Limit>{{1, 30}, {2, kWide}}));
    EXPECT_TRUE(page.items[0].hasShop);
    EXPECT_EQ(page.items[1].id, 9);
    EXPECT_TRUE(page.items[1].limits.isEmpty());
    EXPECT_FALSE(page.items[1].hasShop);
}

// The cart keeps its shops and lines in order with their wide ids and skips what the answer left
// out (a missing shop entry, a missing line, a line without its goods).
TEST(TakeawayServiceModels, CartsKeepShopsAndLinesInOrderAndSkipWhatTheAnswerLeftOut) {
    // Null goods leave the product field unset, which makes the line one the converter has to
    // drop.
    const auto line = [](qint64 id, std::shared_ptr<ProductTProduct> goods, int quantity) {
        auto item = std::make_shared<CartTCartItem>();
        item->setItemId(id);
        if (goods) item->setProduct(goods);
        item->setQuantity(quantity);
        return item;
    };
    auto shop = std::make_shared<ShopTShop>();
    shop->setShopId(kWide + 20);
    shop->setName("食堂");
    auto first = std::make_shared<CartTCartShopItem>();
    first->setShop(shop);
    first->setItems(std::vector<std::shared_ptr<CartTCartItem>>{
        line(kWide + 1, wireGoods(kWide + 31, true), 2), nullptr, line(kWide + 2, nullptr, 1)});
    // This shop entry names no shop but has a line. It is kept with shop id 0, because dropping it
    // would lose the goods in it.
    auto second = std::make_shared<CartTCartShopItem>();
    second->setItems(std::vector{line(3, wireGoods(32, false), 5)});
    CartTCart wire;
    wire.setCartId(kWide + 9);
    wire.setShopItems(std::vector<std::shared_ptr<CartTCartShopItem>>{first, nullptr, second});

    // Not const, because a line is changed through the cart further down.
    commerce::Cart cart = TakeawayServiceModels::cartOf(wire);
    EXPECT_EQ(cart.id, kWide + 9);
    ASSERT_EQ(cart.shops.size(), 2);
    EXPECT_EQ(cart.shops[0].shop.id, kWide + 20);
    EXPECT_EQ(cart.shops[0].shop.name, QStringLiteral("食堂"));
    // Three lines went in; the null one and the one without goods are gone.
    ASSERT_EQ(cart.shops[0].lines.size(), 1);
    EXPECT_EQ(cart.shops[0].lines[0].id, kWide + 1);
    EXPECT_EQ(cart.shops[0].lines[0].goods.id, kWide + 31);
    EXPECT_EQ(cart.shops[0].lines[0].goods.snapshotId, kWide + 32);
    EXPECT_EQ(cart.shops[0].lines[0].quantity, 2);
    EXPECT_EQ(cart.shops[1].shop.id, 0);
    ASSERT_EQ(cart.shops[1].lines.size(), 1);
    // The line is looked up by its id alone and lies in the second shop, so the search has to go
    // on past the first.
    ASSERT_TRUE(cart.line(3));
    // The pointer leads into the cart itself: a quantity set through it must show when the same
    // line is read by way of its shop. A lookup that handed out a copy would leave 5 there.
    cart.line(3)->quantity = 6;
    EXPECT_EQ(cart.shops[1].lines[0].quantity, 6);
    // The line that came without goods was dropped in the conversion, so its id finds nothing.
    EXPECT_FALSE(cart.line(kWide + 2));
    EXPECT_TRUE(TakeawayServiceModels::cartOf(CartTCart()).isEmpty());
}

// A preparation hands its orders with their lines and last choices, or a refusal with its reasons;
// the goods picked go out whole. Delivery times keep every day key with its names and slots.
TEST(TakeawayServiceModels, PreparationsDeliveryTimesAndPickedGoods) {
    auto item = std::make_shared<OrderTOrderItem>();
    item->setProduct(wireGoods(kWide + 41, true));
    item->setQuantity(3);
    auto prepare = std::make_shared<OrderTOrderPrepare>();
    prepare->setShopId(kWide + 20);
    prepare->setOrderItems(std::vector<std::shared_ptr<OrderTOrderItem>>{nullptr, item});
    prepare->setTotal(37.5);
    // The contact's name is set, while the last telephone and the last address text are left out,
    // so that the difference between a given and an absent choice can be checked below.
    prepare->setLastContacter(std::string("小明"));
    prepare->setLastContacterId(kWide + 5101);
    prepare->setLastAddressId(kWide + 5201);
    OrderTOrderPrepareReturn wire;
    wire.setOrderPrepares(std::vector<std::shared_ptr<OrderTOrderPrepare>>{prepare, nullptr});

    const commerce::OrderPreparation prepared = TakeawayServiceModels::preparationOf(wire);
    EXPECT_FALSE(prepared.refused);
    EXPECT_TRUE(prepared.problems.isEmpty());
    ASSERT_EQ(prepared.orders.size(), 1);
    const commerce::OrderPrepare& kept = prepared.orders[0];
    EXPECT_EQ(kept.shopId, kWide + 20);
    ASSERT_EQ(kept.lines.size(), 1);
    EXPECT_EQ(kept.lines[0].goods.id, kWide + 41);
    EXPECT_EQ(kept.lines[0].quantity, 3);
    EXPECT_EQ(kept.total, 37.5);
    EXPECT_EQ(kept.lastContacter, QStringLiteral("小明"));
    EXPECT_EQ(kept.lastContacterId, kWide + 5101);
    // Neither text was in the answer, so neither may count as present. The address id was given
    // and is kept all the same: an id does not depend on its text.
    EXPECT_FALSE(kept.lastTelephone || kept.lastAddress);
    EXPECT_EQ(kept.lastAddressId, kWide + 5201);

    // The refusal is built from an error type and the name of the shop concerned. The expected
    // sentence puts that name between 【】 and takes its wording from the type.
    auto error = std::make_shared<OrderTOrderBatchError>();
    error->setType(11);
    auto object = std::make_shared<OrderTOrderErrorObject>();
    object->setShopName(std::string("老王煎饼"));
    error->setObjs(std::vector{object});
    auto exception = std::make_shared<OrderTOrderBatchException>();
    exception->setShopErrors(std::vector{error});
    // The same wire object is used again and still holds its prepared order, so the refusal must
    // be recognised although an order is there.
    wire.setIsHaveException(true);
    wire.setBex(exception);
    const commerce::OrderPreparation refused = TakeawayServiceModels::preparationOf(wire);
    EXPECT_TRUE(refused.refused);
    EXPECT_EQ(refused.problems,
              QStringList{QStringLiteral("【老王煎饼】已暂停营业，暂时不能提供服务，请选择其他店铺购买。")});

    // The three values are the goods id, the snapshot id and the quantity, in that order.
    const auto picked = TakeawayServiceModels::productItemOf({kWide + 41, kWide + 42, 3});
    EXPECT_EQ(picked->productId(), kWide + 41);
    EXPECT_EQ(picked->snapshotId(), kWide + 42);
    EXPECT_EQ(picked->quantity(), 3);

    ShopTDeliveryTime times;
    // The keys of the two maps tie a day's name to its slots. Day 2 has no slots and must stay
    // with an empty list; if it were dropped, its name would have no counterpart.
    times.setDateNames(std::map<int32_t, std::string>{{2, "06月11日 周四"}, {1, "06月10日 周三"}});
    times.setDeliveryTimes(std::map<int32_t, std::vector<std::string>>{{1, {"11:30", "12:00"}}, {2, {}}});
    const commerce::DeliveryTimes days = TakeawayServiceModels::deliveryTimesOf(times);
    EXPECT_EQ(days.dayNames, (QMap<int, QString>{{1, QStringLiteral("06月10日 周三")},
                                                 {2, QStringLiteral("06月11日 周四")}}));
    EXPECT_EQ(days.times, (QMap<int, QStringList>{{1, {"11:30", "12:00"}}, {2, {}}}));
    EXPECT_TRUE(TakeawayServiceModels::deliveryTimesOf(ShopTDeliveryTime()).dayNames.isEmpty());
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
