// The order screens' rules without a screen: statuses in the lists and the detail, batch texts,
// the checks before a batch, the order records made from prepared orders, detail sections and the
// rating's values.
#include "interfaces/commerce/Order.h"
#include "interfaces/commerce/Product.h"
#include "takeaway/TakeawayServiceModels.h"
#include "takeaway/order/TakeawayOrderRules.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace {
namespace CAMPUS_TEST_FILE {

using Rules = TakeawayOrderRules;

// A negative fee leaves the goods without deliveries. Otherwise type 1 at 9 stands beside type 2
// at the given fee, so a total that took the wrong type would show. The snapshot id is ten times
// the product id (3001 gives 30010), so swapping the two fails a comparison.
commerce::OrderLine line(int64_t productId, int32_t quantity, double fee = -1) {
    commerce::OrderLine item;
    item.goods.id = productId;
    item.goods.snapshotId = productId * 10;
    item.goods.name = QStringLiteral("goods %1").arg(productId);
    if (fee >= 0) item.goods.deliveries = {{1, 9}, {2, fee}};
    item.quantity = quantity;
    return item;
}

// An order with a goods line of each quantity.
commerce::Order orderOf(std::initializer_list<int> quantities) {
    // The lines carry a quantity and no goods data, which is enough for counting pieces and
    // sections; an empty list gives an order without lines.
    commerce::Order order;
    for (const int quantity : quantities) {
        commerce::OrderLine line;
        line.quantity = quantity;
        order.lines.append(line);
    }
    return order;
}

TEST(TakeawayOrderRules, StatusesGoToTheirListWithTheirBadgeAndButton) {
    // Statuses 2 and 3 share a badge but differ in the button: 2 can still be cancelled, while 3
    // shows its state on an inactive button. 6 and 0 read the same yet keep separate styles, 8 and
    // 9.
    struct Case {
        int status;
        bool open;
        int style;
        const char* badge;
        const char* picture;
        const char* colour;
        int font;
        const char* button;
        bool cancels;
    } cases[] = {
        {1, true, 1, "付款", "com_ic_buy_pressed.png", "", 15, "取消订单", true},
        {2, true, 2, "待发货", "con_bt_wait.png", "9a9a9a", 10, "取消订单", true},
        {3, true, 2, "待发货", "con_bt_wait.png", "9a9a9a", 10, "待发货", false},
        {4, true, 3, "已发货", "con_bt_wait.png", "9a9a9a", 10, "已发货", false},
        {5, false, 7, "交易完成", "con_bt_ship.png", "75c844", 9, "交易完成", false},
        {6, false, 8, "交易关闭", "con_bt_wait.png", "9a9a9a", 9, "交易关闭", false},
        {0, false, 9, "交易关闭", "con_bt_wait.png", "9a9a9a", 9, "交易关闭", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        const auto badge = Rules::badgeForStatus(c.status);
        ASSERT_TRUE(badge);
        EXPECT_EQ(badge->open, c.open);
        EXPECT_EQ(badge->style, c.style);
        EXPECT_EQ(badge->text, QString::fromUtf8(c.badge));
        EXPECT_EQ(badge->picture, QString::fromUtf8(c.picture));
        EXPECT_EQ(badge->textColor, QString::fromUtf8(c.colour));
        EXPECT_EQ(badge->fontSize, c.font);
        const auto& statuses = c.open ? Rules::openStatuses() : Rules::finishedStatuses();
        EXPECT_NE(std::find(statuses.begin(), statuses.end(), c.status), statuses.end());
        const auto button = Rules::buttonForStatus(c.status);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->title, QString::fromUtf8(c.button));
        EXPECT_EQ(button->active, c.cancels);
    }
    // A status outside the table yields an empty result: 7 has no badge, -1 no button. Callers
    // have to check before they dereference.
    EXPECT_FALSE(Rules::badgeForStatus(7));
    EXPECT_FALSE(Rules::buttonForStatus(-1));
    // Vectors are compared, so the order counts as well as the members: 4 stands before 3, and 0
    // between 5 and 6.
    EXPECT_EQ(Rules::openStatuses(), (std::vector<qint32>{1, 2, 4, 3}));
    EXPECT_EQ(Rules::finishedStatuses(), (std::vector<qint32>{5, 0, 6}));
}

TEST(TakeawayOrderRules, BatchRefusalsReadAsNumberedLines) {
    auto object = [](int64_t shopId, const char* shop, int64_t productId, const char* product) {
        auto o = std::make_shared<OrderTOrderErrorObject>();
        o->setShopId(shopId);
        o->setShopName(std::string(shop));
        o->setProductId(productId);
        o->setProductName(std::string(product));
        return o;
    };
    auto error = [](int type, std::vector<std::shared_ptr<OrderTOrderErrorObject>> objects) {
        auto e = std::make_shared<OrderTOrderBatchError>();
        e->setType(type);
        e->setObjs(std::move(objects));
        return e;
    };
    auto exception = std::make_shared<OrderTOrderBatchException>();
    // Shop errors are set before product errors, yet the product messages come out in front:
    // batchProblemsOf fixes their place, not the order of these calls.
    exception->setShopErrors(std::vector<std::shared_ptr<OrderTOrderBatchError>>{
        error(3, {object(1, "校园鲜果铺", 7, "果切")}), error(11, {object(2, "老王煎饼", 8, "煎饼")})});
    // Type 6 names its two products in one message, joined by a list comma. Type 42 comes without
    // objects and yields an empty message, which still keeps its place in the list.
    exception->setProductErrors(std::vector<std::shared_ptr<OrderTOrderBatchError>>{
        error(6, {object(1, "校园鲜果铺", 7, "果切"), object(1, "校园鲜果铺", 9, "橙子")}), error(42, {})});
    const QStringList messages = TakeawayServiceModels::batchProblemsOf(exception);
    const QStringList expected{
        QStringLiteral("您购买的【果切、橙子】已超出库存数量，请修改后重新购买。"),
        QString(""),
        QStringLiteral("您选购的商品未达到【校园鲜果铺】起送价，请再挑选一些。"),
        QStringLiteral("【老王煎饼】已暂停营业，暂时不能提供服务，请选择其他店铺购买。"),
    };
    EXPECT_EQ(messages, expected);
    // Numbering starts at 1 and each line ends with a newline. The empty message takes number 2,
    // so the shop messages become 3 and 4.
    EXPECT_EQ(Rules::batchSheetText(messages),
              QStringLiteral("1 : %1\n2 : \n3 : %2\n4 : %3\n").arg(expected[0], expected[2], expected[3]));
    EXPECT_TRUE(TakeawayServiceModels::batchProblemsOf(nullptr).isEmpty());
    EXPECT_EQ(Rules::batchSheetText({}), QString());
}

TEST(TakeawayOrderRules, OrderRecordsStartFromThePreparedOrderAndItsLastChoices) {
    commerce::OrderPrepare prepare;
    prepare.shopId = 2001;
    // Each line has a type 2 fee of 2. With quantities of 2 and 1, the total further down can tell
    // a fee per line from a fee per piece.
    prepare.lines = {line(3001, 2, 2), line(3003, 1, 2)};
    prepare.total = 60;
    auto fresh = Rules::orderForPrepare(prepare);
    EXPECT_EQ(fresh.shopId, 2001);
    EXPECT_EQ(fresh.paymentType, 1);
    EXPECT_EQ(fresh.deliveryType, 2);
    ASSERT_EQ(fresh.goods.size(), 2);
    EXPECT_EQ(fresh.goods[0], (commerce::PickedGoods{3001, 30010, 2}));
    // Fields 1, 11 and 12 go out always; person, address and memo only once chosen.
    const auto wire = TakeawayServiceModels::orderCreateOf(fresh);
    // The IsSet flags tell a field that goes out from one that merely holds its default; both
    // predicted times are set here although no time was chosen.
    EXPECT_TRUE(wire->shopIdIsSet() && wire->predictedSendTimeIsSet() && wire->predictedArrivedTimeIsSet() &&
                wire->paymentTypeIsSet() && wire->deliveryTypeIsSet());
    EXPECT_FALSE(wire->recipientNameIsSet() || wire->recipientTelIsSet() || wire->recipientUserIdIsSet() ||
                 wire->recipientAddressIsSet() || wire->recipientAddressIdIsSet() || wire->memoIsSet() ||
                 wire->recipientPostcodeIsSet() || wire->couponsIsSet());
    ASSERT_TRUE(wire->productItems());
    ASSERT_EQ(wire->productItems()->size(), 2u);
    EXPECT_EQ((*wire->productItems())[0]->productId(), 3001);
    EXPECT_EQ((*wire->productItems())[0]->snapshotId(), 30010);
    EXPECT_EQ((*wire->productItems())[0]->quantity(), 2);
    EXPECT_EQ(Rules::missingChoice({fresh}), QStringLiteral("请选择收货地址"));

    // Last choices the server sent empty count as none.
    prepare.lastContacter = QString();
    prepare.lastAddress = QString();
    // Whole records are compared, so an empty last choice must leave the record exactly as a
    // missing one does.
    EXPECT_EQ(Rules::orderForPrepare(prepare), fresh);

    prepare.lastContacter = QStringLiteral("小明");
    prepare.lastTelephone = QStringLiteral("13812345678");
    prepare.lastContacterId = 5101;
    prepare.lastAddress = QStringLiteral("江屿大学 南湖校区 梅园3栋502");
    prepare.lastAddressId = 5201;
    auto known = Rules::orderForPrepare(prepare);
    EXPECT_EQ(known.recipientName, QStringLiteral("小明"));
    EXPECT_EQ(known.recipientTelephone, QStringLiteral("13812345678"));
    EXPECT_EQ(known.recipientPersonId, 5101);
    EXPECT_EQ(known.recipientAddress, QStringLiteral("江屿大学 南湖校区 梅园3栋502"));
    EXPECT_EQ(known.recipientAddressId, 5201);
    const auto knownWire = TakeawayServiceModels::orderCreateOf(known);
    EXPECT_EQ(*knownWire->recipientName(), "小明");
    EXPECT_EQ(*knownWire->recipientTel(), "13812345678");
    EXPECT_EQ(knownWire->recipientUserId(), 5101);
    EXPECT_EQ(*knownWire->recipientAddress(), "江屿大学 南湖校区 梅园3栋502");
    EXPECT_EQ(knownWire->recipientAddressId(), 5201);
    EXPECT_FALSE(knownWire->memoIsSet());
    // A person without a telephone: the number stays unsent.
    prepare.lastTelephone.reset();
    EXPECT_FALSE(TakeawayServiceModels::orderCreateOf(Rules::orderForPrepare(prepare))->recipientTelIsSet());

    // Checked record by record: address, then person, then time.
    EXPECT_EQ(Rules::missingChoice({known}), QStringLiteral("请选择配送时间"));
    // With a time set, this record passes each check, which makes it a neutral first entry in the
    // cases below.
    known.predictedArrivedTime = 1418968800000;
    struct Case {
        const char* name;
        bool address, person, time;
        const char* toast;
    } cases[] = {{"nothing", false, false, false, "请选择收货地址"},
                 {"no address", false, true, true, "请选择收货地址"},
                 {"no person", true, false, true, "请选择收货人"},
                 {"no time", true, true, false, "请选择配送时间"},
                 {"complete", true, true, true, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        commerce::NewOrder order;
        if (c.address) order.recipientAddress = QStringLiteral("a");
        if (c.person) order.recipientName = QStringLiteral("p");
        if (c.time) order.predictedArrivedTime = 1;
        // The first record is complete, so the message has to come from the second; a check that
        // stopped after the first would return an empty text in each case. A time of 1 already
        // counts as chosen.
        EXPECT_EQ(Rules::missingChoice({known, order}), QString::fromUtf8(c.toast));
    }

    // The total: prepared totals plus each line's freight of type 2 once, whatever its quantity.
    commerce::OrderPrepare second;
    second.total = 11.5;
    second.lines = {line(3004, 3)};
    // 60 + 2 + 2 + 11.5 = 75.5: product 3001 is bought twice but adds its fee once, the type 1
    // fees of 9 stay out, and product 3004 has no deliveries and adds nothing.
    EXPECT_FLOAT_EQ(Rules::confirmTotal({prepare, second}), 60 + 4 + 11.5f);
    EXPECT_DOUBLE_EQ(Rules::deliveryFee(line(1, 1).goods), 0);
}

TEST(TakeawayOrderRules, DetailSectionsGiveEachGoodsItemItsOwnSection) {
    // One order with two goods lines takes a header, a section per line and a shop section: 1 + 2
    // + 1 = 4. The quantities 1 and 3 do not matter.
    const QList<commerce::Order> orders{orderOf({1, 3})};
    const auto sections = Rules::detailSections(orders);
    EXPECT_EQ(sections.total, 4);
    EXPECT_EQ(sections.starts, QList<int>{0});
    using T = Rules::DetailSections;
    const struct {
        int section;
        T::Type type;
        int item;
    } cases[] = {{0, T::Header, -1}, {1, T::Goods, 0}, {2, T::Goods, 1}, {3, T::Shop, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        // Maps a section number back to its order and part. The item is an index into the order's
        // lines for goods and -1 for the header and shop sections.
        const auto place = sections.place(c.section, orders);
        EXPECT_EQ(place.order, 0);
        EXPECT_EQ(place.type, c.type);
        EXPECT_EQ(place.item, c.item);
    }
    // An order without goods still has its header and shop sections.
    EXPECT_EQ(Rules::detailSections({orderOf({})}).total, 2);
}

TEST(TakeawayOrderRules, RatingValues) {
    // The step from one star to two lies between 24 and 25; a tap at 110 gives the full five.
    EXPECT_EQ(Rules::starsForTap(24), 1);
    EXPECT_EQ(Rules::starsForTap(25), 2);
    EXPECT_EQ(Rules::starsForTap(110), 5);
    // The flags that are set add their own positions, 0 to 2, in ascending order; with none set
    // the list is empty.
    EXPECT_EQ(Rules::shareTargets(true, false, false), (std::vector<qint32>{0}));
    EXPECT_EQ(Rules::shareTargets(true, true, true), (std::vector<qint32>{0, 1, 2}));
    EXPECT_TRUE(Rules::shareTargets(false, false, false).empty());
    // Milliseconds are rounded to the nearest second, not cut: 12600 gives 13, while the 400 left
    // over in the next value is dropped.
    EXPECT_EQ(Rules::expiryText(QDateTime::fromMSecsSinceEpoch(12600, Qt::UTC)), QStringLiteral("13"));
    EXPECT_EQ(Rules::expiryText(QDateTime::fromMSecsSinceEpoch(1789000000400, Qt::UTC)),
              QStringLiteral("1789000000"));
}

TEST(TakeawayOrderRules, OrderRowCountsEveryItem) {
    // The quantities are summed, 1 + 2 + 3 = 6; counting lines would give 3.
    EXPECT_EQ(orderOf({1, 2, 3}).pieces(), 6);
    EXPECT_EQ(Rules::amountText(12.5), QStringLiteral("¥12.50"));
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
