// The order lists' demo orders: twenty open orders (to pay, awaiting shipment, shipped), the
// finished ones (completed, closed by the user, closed by the shop), an order of two goods, and a
// shop the user has never ordered from (no last person or address when it is prepared). What the
// orders hold of a goods item, but for the closed ones, is what the user ordered of it, counted
// against its limit.
#include "peers/BusinessData.h"

#include <string>
#include <vector>

namespace peers {
namespace {

constexpr int64_t kOrderMinute = 60 * 1000;
constexpr int64_t kOrderFirstId = 5501;

Order::TOrder demoOrder(const BusinessData& d, int64_t id, int32_t status, int64_t createdAt,
                        const std::vector<std::pair<int64_t, int32_t>>& lines, const std::string& memo) {
    Order::TOrder order;
    const auto& shop = d.product(lines.front().first)->shop;
    order.id = id;
    order.no = "WM" + std::to_string(createdAt / 1000) + std::to_string(id);
    order.shopId = shop.shopId;
    order.shop = shop;
    double total = 0;
    int64_t lineId = id * 10;
    for (const auto& [productId, quantity] : lines) {
        const auto* product = d.product(productId);
        Order::TOrderItem line;
        line.id = ++lineId;
        line.orderId = id;
        line.product = *product;
        line.quantity = quantity;
        line.subTotal = product->base.currentPrice * quantity;
        total += line.subTotal;
        order.orderItems.push_back(line);
    }
    order.base.id = id;
    order.base.no = order.no;
    order.base.status = status;
    order.base.createTime = createdAt;
    order.base.paymentType = 1;
    order.base.deliveryType = 2;
    order.base.itemAmount = total;
    order.base.deliveryAmount = 2;
    order.base.orderAmount = total + 2;
    order.base.factAmount = total + 2;
    order.base.memo = memo;
    order.delivery.orderId = id;
    order.delivery.no = order.no;
    if (!d.persons.empty()) {
        order.delivery.recipientName = d.persons.front().name;
        order.delivery.recipientTel = d.persons.front().telephone;
    }
    if (!d.addresses.empty()) order.delivery.recipientAddress = d.addresses.front().address;
    order.delivery.senderName = shop.name;
    order.delivery.senderAddress = shop.detail.address;
    order.delivery.senderTel = shop.detail.telephone;
    order.delivery.predictedArrivedTime = createdAt + 40 * kOrderMinute;
    order.delivery.deliveryStatus = status >= 4 ? 1 : 0;
    return order;
}

}  // namespace

void addTakeawayOrderDemo(BusinessData& d) {
    const int64_t goods[] = {3001, 3004, 3007, 3010, 3002, 3005, 3008, 3011, 3003, 3013};
    const int32_t openStatuses[] = {1, 2, 3, 4};
    int64_t id = kOrderFirstId;
    // Twenty open orders, an hour apart, before the ones the data set already has.
    for (int i = 0; i < 20; ++i) {
        const int64_t product = goods[i % 10];
        d.orders.push_back(demoOrder(d, id++, openStatuses[i % 4], d.now - (3 + i) * 60 * kOrderMinute,
                                     {{product, 1 + i % 3}}, i % 5 == 0 ? "麻烦快一点" : ""));
    }
    // Every finished status, and an order of two goods from one shop.
    d.orders.push_back(demoOrder(d, id++, 5, d.now - 3 * 24 * 60 * kOrderMinute, {{3001, 1}, {3003, 2}},
                                 "辣一点，多放花生"));
    d.orders.push_back(demoOrder(d, id++, 0, d.now - 6 * 24 * 60 * kOrderMinute, {{3008, 2}}, ""));
    d.orders.push_back(demoOrder(d, id++, 6, d.now - 7 * 24 * 60 * kOrderMinute, {{3012, 1}}, "不想买了"));
    // Twelve of the watermelons sold out now, from before their limit of ten a student: the user's
    // orders hold more of them than the limit leaves.
    d.orders.push_back(demoOrder(d, id++, 5, d.now - 9 * 24 * 60 * kOrderMinute, {{3015, 12}}, ""));
    // The user has never ordered from the supermarket.
    d.shopsWithoutLastChoice.insert(2004);
}

}  // namespace peers
