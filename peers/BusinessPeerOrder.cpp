// Orders (preparation, batch creation with its batch errors, queries, cancelling) and receiving
// addresses and persons.
#include "peers/BusinessPeer.h"
#include "peers/BusinessPeerHandlers.h"
#include "peers/ThriftTestServer.h"

#include "OOrderService.h"
#include "OReceivingService.h"

#include <cctype>
#include <map>
#include <optional>
#include <set>

namespace peers {
namespace {

using namespace business;
using State = BusinessPeer::State;
using Lock = std::lock_guard<std::mutex>;

// Collects batch errors by type, one object per shop or product concerned.
class BatchErrors {
public:
    // Fills in the shop only; the product fields keep their defaults, as the error concerns the
    // whole shop.
    void shop(int32_t type, const Shop::TShop& shop) {
        Order::TOrderErrorObject object;
        object.shopId = shop.shopId;
        object.shopName = shop.name;
        add(_shopErrors, type, object);
    }
    // Takes id and name apart from a product, so that a product that does not exist can be
    // reported as well.
    void product(int32_t type, int64_t productId, const std::string& name, const Shop::TShop& shop) {
        Order::TOrderErrorObject object;
        object.shopId = shop.shopId;
        object.shopName = shop.name;
        object.productId = productId;
        object.productName = name;
        add(_productErrors, type, object);
    }
    // The callers test this after all checks to decide between a result and a batch exception.
    bool empty() const { return _shopErrors.empty() && _productErrors.empty(); }
    // Builds a fresh exception from copies of both lists, so it can be thrown or placed in a reply
    // without tying it to the collector.
    Order::TOrderBatchException exception() const {
        Order::TOrderBatchException ex;
        ex.shopErrors = _shopErrors;
        ex.productErrors = _productErrors;
        return ex;
    }

private:
    // Groups by type and keeps the order in which types first came up: errors 6, 5, 6 become two
    // entries, type 6 with two objects and type 5 with one. Objects are not compared, so one shop
    // reported twice appears twice.
    static void add(std::vector<Order::TOrderBatchError>& errors, int32_t type,
                    const Order::TOrderErrorObject& object) {
        for (auto& error : errors)
            if (error.type == type) {
                error.objs.push_back(object);
                return;
            }
        Order::TOrderBatchError error;
        error.type = type;
        error.objs.push_back(object);
        errors.push_back(error);
    }
    std::vector<Order::TOrderBatchError> _shopErrors;
    std::vector<Order::TOrderBatchError> _productErrors;
};

// The pieces of a goods item one buyer may order in all: its last limit of kind 1; none without one.
std::optional<int64_t> quantityLimit(const Product::TProduct& product) {
    // An empty optional differs from a limit of 0: the first lets any number through, the second
    // none. With several entries of kind 1 the last one wins, as the loop does not stop at the
    // first.
    std::optional<int64_t> limit;
    for (const auto& entry : product.productLimit)
        if (entry.type == 1) limit = entry.t1;
    return limit;
}

// An exception-typed field goes out only with its set flag, which Apache's __set_ leaves alone.
template <class Return>
void setBex(Return& out, const Order::TOrderBatchException& ex) {
    out.bex = ex;
    out.__isset.bex = true;
}

// Keeps the callers' orders. Reading methods lock the mutex and look only into the caller's
// basket. Creating and cancelling run inside changeBasket, which hands them that basket, and
// report the goods concerned through tellSales once it has returned. Checks common to preparing
// and creating sit in lines, so both judge stock and limits alike.
class OrderHandler final : public Order::OOrderServiceIf {
public:
    explicit OrderHandler(std::shared_ptr<State> s) : _s(std::move(s)) {}

    void getOrder(Order::TOrder& out, const int64_t id, const Order::TOrderDataOptions& options) override {
        Lock lock(_s->mutex);
        _s->record(kService, "getOrder", {text(id), text(options)});
        // find throws when nothing matches, so the pointer can be followed without a test. The
        // same holds for the other callers of find.
        out = *find(_s->caller(), [&](const Order::TOrder& o) { return o.id == id; });
    }

    void getOrderByNo(Order::TOrder& out, const std::string& no,
                      const Order::TOrderDataOptions& options) override {
        Lock lock(_s->mutex);
        _s->record(kService, "getOrderByNo", {text(no), text(options)});
        out = *find(_s->caller(), [&](const Order::TOrder& o) { return o.no == no; });
    }

    void getDeliveryByOrder(Order::TOrderDelivery& out, const int64_t id) override {
        Lock lock(_s->mutex);
        _s->record(kService, "getDeliveryByOrder", {text(id)});
        // Copies just the delivery part; an unknown order fails with 404 instead of giving an
        // empty delivery.
        out = find(_s->caller(), [&](const Order::TOrder& o) { return o.id == id; })->delivery;
    }

    // Newest first; a shop id of 0 means every shop, an empty status list every status.
    void query(Order::TOrderPage& out, const Order::TOrderQuery& query,
               const Order::TOrderDataOptions& options) override {
        Lock lock(_s->mutex);
        _s->record(kService, "query", {text(query), text(options)});
        // Filters first and pages last, so offset, limit and total refer to the matching orders.
        std::vector<Order::TOrder> matching;
        for (const auto& o : _s->caller().orders) {
            if (query.shopId != 0 && o.shopId != query.shopId) continue;
            if (!query.status.empty() &&
                std::find(query.status.begin(), query.status.end(), o.base.status) == query.status.end())
                continue;
            matching.push_back(o);
        }
        // Orders created at the same time keep their stored order, which keeps pages consistent.
        std::stable_sort(matching.begin(), matching.end(),
                         [](const auto& a, const auto& b) { return a.base.createTime > b.base.createTime; });
        out.items = page(matching, query.offset, query.limit);
        out.total = static_cast<int64_t>(matching.size());
    }

    void getOrderPrepares(std::vector<Order::TOrderPrepare>& out,
                          const std::vector<Order::TProductItem>& products,
                          const Shop::TShopDataOptions& shopOptions,
                          const Product::TProductDataOptions& productOptions) override {
        Lock lock(_s->mutex);
        _s->record(kService, "getOrderPrepares", {text(products), text(shopOptions), text(productOptions)});
        BatchErrors errors;
        out = prepare(_s->caller(), products, errors);
        // Throwing means the client gets the errors and not the prepared orders, even for shops
        // without a problem. getOrderPreparesWithEx returns both together.
        if (!errors.empty()) throw errors.exception();
    }

    void getOrderPreparesWithEx(Order::TOrderPrepareReturn& out,
                                const std::vector<Order::TProductItem>& products,
                                const Shop::TShopDataOptions& shopOptions,
                                const Product::TProductDataOptions& productOptions) override {
        Lock lock(_s->mutex);
        _s->record(kService, "getOrderPreparesWithEx",
                   {text(products), text(shopOptions), text(productOptions)});
        BatchErrors errors;
        out.orderPrepares = prepare(_s->caller(), products, errors);
        // The flag goes out either way; the exception itself is attached only when there is one.
        out.isHaveException = !errors.empty();
        if (out.isHaveException) setBex(out, errors.exception());
    }

    void batchCreateOrder(std::vector<Order::TOrder>& out, const std::vector<Order::TOrderCreate>& creates,
                          const Order::TOrderDataOptions& options) override {
        // Declared outside the lambda because batch errors are raised only after changeBasket has
        // returned. A refusal through fail, in contrast, throws from within the lambda.
        BatchErrors errors;
        _s->changeBasket([&](BusinessPeer::Basket& mine) {
            _s->record(kService, "batchCreateOrder", {text(creates), text(options)});
            out = create(mine, creates, errors);
        });
        // After batch errors the list is empty, because create returns no orders then, so no goods
        // are named here.
        _s->tellSales(goodsOf(out));
        if (!errors.empty()) throw errors.exception();
    }

    void batchCreateOrderWithEx(Order::TOrderReturn& out, const std::vector<Order::TOrderCreate>& creates,
                                const Order::TOrderDataOptions& options) override {
        BatchErrors errors;
        _s->changeBasket([&](BusinessPeer::Basket& mine) {
            _s->record(kService, "batchCreateOrderWithEx", {text(creates), text(options)});
            out.orders = create(mine, creates, errors);
        });
        // Same course as batchCreateOrder, but batch errors travel inside the reply beside an
        // empty order list.
        _s->tellSales(goodsOf(out.orders));
        out.isHaveException = !errors.empty();
        if (out.isHaveException) setBex(out, errors.exception());
    }

    // Only orders not yet dispatched (status 1 or 2) can be cancelled; they become closed (6) and
    // their pieces go back: to the shop's stock and out of its pieces sold, and out of what the buyer
    // ordered against the goods' limit (a closed order holds none), no longer a buyer of goods they
    // now hold none of.
    void cancelOrder(const int64_t orderId, const std::string& memo) override {
        // Keeps a copy of the cancelled order for use after changeBasket, when the pointer into
        // the basket should no longer be relied on.
        std::vector<Order::TOrder> closed;
        _s->changeBasket([&](BusinessPeer::Basket& mine) {
            _s->record(kService, "cancelOrder", {text(orderId), text(memo)});
            auto* order = find(mine, [&](const Order::TOrder& o) { return o.id == orderId; });
            // This also refuses an order that is already closed, so its pieces cannot go back to
            // the stock twice.
            if (order->base.status != 1 && order->base.status != 2) fail(400, "订单已处理，不能取消");
            // Has to be read before the status changes, since afterwards this order no longer
            // counts. The map holds each goods item once, even if several lines of the order carry
            // it.
            std::map<int64_t, int64_t> held;
            for (const auto& line : order->orderItems)
                held[line.product.id] = BusinessPeer::piecesOrdered(mine.orders, line.product.id);
            order->base.status = 6;
            order->base.memo = memo;
            auto& d = _s->data;
            for (const auto& line : order->orderItems) {
                // Works line by line, so two lines of one goods item give back both quantities.
                // The sold count stops at 0: 2 sold with 3 returned gives 0 and not -1.
                d.stock[line.product.id] += line.quantity;
                for (auto& product : d.products)
                    if (product.id == line.product.id)
                        product.base.soldCount = std::max<int64_t>(0, product.base.soldCount - line.quantity);
            }
            // Only goods that went from some pieces to none lose a buyer. With orders of 2 and 3
            // pieces, cancelling the first goes from 5 to 3 and changes nothing; cancelling the
            // second goes from 3 to 0 and takes one buyer off.
            for (const auto& [goods, before] : held)
                if (before > 0 && BusinessPeer::piecesOrdered(mine.orders, goods) == 0)
                    for (auto& product : d.products)
                        if (product.id == goods)
                            product.base.soldOrderCount =
                                std::max<int64_t>(0, product.base.soldOrderCount - 1);
            // Copied last, so the copy carries the new status and memo.
            closed.push_back(*order);
        });
        _s->tellSales(goodsOf(closed));
    }

private:
    static constexpr const char* kService = "oOrderService";

    // One id per order line, in order; goods on several lines appear several times.
    static std::vector<int64_t> goodsOf(const std::vector<Order::TOrder>& orders) {
        std::vector<int64_t> ids;
        for (const auto& order : orders)
            for (const auto& line : order.orderItems) ids.push_back(line.product.id);
        return ids;
    }

    // The caller's order that matches: another user's is not found.
    template <class Match>
    static Order::TOrder* find(const BusinessPeer::Basket& mine, Match match) {
        // Returns a pointer to the stored order and not to a copy, which is what lets cancelOrder
        // change it. The first match wins.
        for (auto& o : mine.orders)
            if (match(o)) return &o;
        fail(404, "订单不存在");
    }

    // Checks one shop's lines: product gone (5); beyond the stock or beyond what the goods' limit
    // leaves the buyer (6, the error the client tells for too many pieces), counting the pieces of
    // the same goods that earlier lines of the request took (`taken`, by product id). A quantity
    // below one is refused outright.
    std::vector<Order::TOrderItem> lines(const BusinessPeer::Basket& mine, int64_t shopId,
                                         const std::vector<Order::TProductItem>& items, BatchErrors& errors,
                                         double* total, std::map<int64_t, int64_t>& taken) {
        // Accepted lines are returned and their sum goes to `total`; refused ones go to `errors`
        // and add to neither. Checking goes on after a refusal, so one pass collects the problems
        // of all lines.
        const auto& d = _s->data;
        std::vector<Order::TOrderItem> out;
        *total = 0;
        for (const auto& item : items) {
            const auto* product = d.product(item.productId);
            // prepare passes the whole request once per shop, so lines of other shops are simply
            // passed over here. Unknown products were already reported by shopsOf.
            if (!product || product->shop.shopId != shopId) continue;
            // Unlike the batch errors, this ends the whole call at once. It comes before the sums
            // below, which rely on positive quantities.
            if (item.quantity < 1) fail(400, "数量不正确");
            if (product->status != 1) {
                errors.product(5, product->id, product->base.name, product->shop);
                continue;
            }
            // Goods without a stock entry count as out of stock, so any quantity of them is
            // refused.
            const auto stock = d.stock.count(product->id) ? d.stock.at(product->id) : 0;
            const auto earlier = taken.find(product->id);
            // Adds what accepted lines have taken so far. With a stock of 5 and two lines of 3,
            // the first passes and the second asks for 6 in all and is refused.
            const int64_t asked = (earlier == taken.end() ? 0 : earlier->second) + item.quantity;
            // The limit covers earlier orders too: with a limit of 10 and 6 pieces ordered before,
            // 4 more pass and 5 do not. Without a limit only the stock counts.
            const auto limit = quantityLimit(*product);
            if (asked > stock ||
                (limit && BusinessPeer::piecesOrdered(mine.orders, product->id) + asked > *limit)) {
                errors.product(6, product->id, product->base.name, product->shop);
                continue;
            }
            // Written only for accepted lines. A refused line leaves the sum as it was, so a
            // later, smaller line of the same goods can still fit.
            taken[product->id] = asked;
            Order::TOrderItem line;
            // The line has no id yet; create assigns one once all requests have passed, while a
            // prepared order keeps 0.
            line.id = 0;
            line.product = *product;
            // Applied to the line's own copy, which is why the product is copied first.
            _s->show(line.product);
            line.quantity = item.quantity;
            // The current price is fixed into the line here: 3 pieces at 2.5 give 7.5.
            line.subTotal = product->base.currentPrice * item.quantity;
            *total += line.subTotal;
            out.push_back(line);
        }
        return out;
    }

    // The shops of the lines in their first-seen order; unknown products are product errors (5).
    std::vector<int64_t> shopsOf(const std::vector<Order::TProductItem>& items, BatchErrors& errors) {
        // A list with a linear search rather than a set, because the order of first appearance
        // decides the order of the prepared orders.
        std::vector<int64_t> shops;
        for (const auto& item : items) {
            const auto* product = _s->data.product(item.productId);
            if (!product) {
                // There is no product to take a name from, so one is made from the id, as in 商品42,
                // and the shop is left empty.
                errors.product(5, item.productId, "商品" + std::to_string(item.productId), Shop::TShop());
                continue;
            }
            if (std::find(shops.begin(), shops.end(), product->shop.shopId) == shops.end())
                shops.push_back(product->shop.shopId);
        }
        return shops;
    }

    // The caller's first receiving person and address are their last choice.
    std::vector<Order::TOrderPrepare> prepare(const BusinessPeer::Basket& mine,
                                              const std::vector<Order::TProductItem>& items,
                                              BatchErrors& errors) {
        const auto& d = _s->data;
        std::vector<Order::TOrderPrepare> out;
        // Shared by all shops of the request and filled by lines, so repeated lines of one goods
        // item are judged together.
        std::map<int64_t, int64_t> taken;
        for (const int64_t shopId : shopsOf(items, errors)) {
            const auto& shop = *d.shop(shopId);
            // A shop with another status than 0 is reported, yet still prepared, so
            // getOrderPreparesWithEx can return its lines along with the error.
            if (shop.status != 0) errors.shop(11, shop);
            Order::TOrderPrepare prepare;
            prepare.shopId = shopId;
            prepare.shop = shop;
            // Changes the copy in the reply, not the shop in the state.
            _s->showShop(prepare.shop);
            prepare.deliveryTypes = {2};
            prepare.paymentTypes = {1};
            prepare.orderItems = lines(mine, shopId, items, errors, &prepare.total, taken);
            // Shops listed there get no suggestion at all. For the others, person and address are
            // filled in independently, so a caller with just an address gets just that.
            const bool lastChoice = d.shopsWithoutLastChoice.count(shopId) == 0;
            if (lastChoice && !mine.persons.empty()) {
                prepare.lastContacter = mine.persons.front().name;
                prepare.lastTel = mine.persons.front().telephone;
                prepare.lastContacterId = mine.persons.front().id;
            }
            if (lastChoice && !mine.addresses.empty()) {
                prepare.lastAddress = mine.addresses.front().address;
                prepare.lastAddressId = mine.addresses.front().id;
            }
            // Added even if every line of the shop was refused; it then has no items and a total
            // of 0.
            out.push_back(prepare);
        }
        return out;
    }

    // All requests are checked first, the pieces of a goods item counted over all of them; nothing is
    // created when any of them fails.
    std::vector<Order::TOrder> create(BusinessPeer::Basket& mine,
                                      const std::vector<Order::TOrderCreate>& creates, BatchErrors& errors) {
        // Runs in two passes: the first only checks and builds orders in `made`, the second writes
        // to stock, sales, basket and cart. New checks belong in the first, before the return on
        // errors.
        auto& d = _s->data;
        std::vector<Order::TOrder> made;
        // Lives across all requests: two requests of 3 pieces against a stock of 5 fail together,
        // though each alone would pass.
        std::map<int64_t, int64_t> taken;
        for (const auto& request : creates) {
            const auto* shop = d.shop(request.shopId);
            if (!shop) continue;
            // Does not stop here, so that product errors and the minimum amount are reported in
            // the same answer.
            if (shop->status != 0) errors.shop(11, *shop);
            Order::TOrder order;
            double total = 0;
            // If every line is refused, the minimum amount is not reported on top. If some pass,
            // it is: with a floor of 20, one accepted line of 15 and a refused one of 10 give both
            // errors.
            order.orderItems = lines(mine, request.shopId, request.productItems, errors, &total, taken);
            // The minimum amount counts only lines that can be delivered.
            if (!order.orderItems.empty() && total < shop->deliveryFloorAmount) errors.shop(3, *shop);
            order.shopId = shop->shopId;
            order.shop = *shop;
            // One of the two statuses that cancelOrder accepts, so a new order can be cancelled.
            order.base.status = 2;
            order.base.createTime = _s->now();
            order.base.paymentType = request.paymentType;
            order.base.deliveryType = request.deliveryType;
            // The three amounts are equal, as nothing is added to or taken off the sum of the
            // lines.
            order.base.itemAmount = total;
            order.base.orderAmount = total;
            order.base.factAmount = total;
            order.base.memo = request.memo;
            order.delivery.recipientName = request.recipientName;
            order.delivery.recipientAddress = request.recipientAddress;
            order.delivery.recipientTel = request.recipientTel;
            // The sender is copied from the shop as it is now, so later changes to the shop do not
            // alter the order.
            order.delivery.senderName = shop->name;
            order.delivery.senderAddress = shop->detail.address;
            order.delivery.senderTel = shop->detail.telephone;
            order.delivery.predictedArrivedTime = request.predictedArrivedTime;
            made.push_back(order);
        }
        // The last exit before anything is written. Past this point no check can refuse the batch,
        // so it is not left half created.
        if (!errors.empty()) return {};
        // The pieces sold and the buyers are the shop's: one more buyer of each goods item for
        // someone whose orders held none of it.
        std::set<int64_t> newBuyerOf;
        // Must be worked out before the new orders join the basket, or their own pieces would
        // count and nobody would ever be a new buyer.
        for (const auto& [goods, pieces] : taken)
            if (BusinessPeer::piecesOrdered(mine.orders, goods) == 0) newBuyerOf.insert(goods);
        for (auto& order : made) {
            // Ids are drawn only now, so a refused batch uses up none. The reference matters: the
            // orders returned to the client carry the same ids as the stored ones.
            order.id = _s->newId();
            // The number joins the time divided by 1000 and the id, which needs the id first: time
            // 1700000000000 and id 57 give WM170000000057.
            order.no = "WM" + std::to_string(order.base.createTime / 1000) + std::to_string(order.id);
            // Id and number are repeated in the base and delivery parts, and must stay equal to
            // those of the order.
            order.base.id = order.id;
            order.base.no = order.no;
            order.delivery.orderId = order.id;
            order.delivery.no = order.no;
            for (auto& line : order.orderItems) {
                line.id = _s->newId();
                line.orderId = order.id;
                // Cannot fall below zero, since lines compared the sum over all requests with this
                // same stock.
                d.stock[line.product.id] -= line.quantity;
                for (auto& product : d.products)
                    if (product.id == line.product.id) product.base.soldCount += line.quantity;
            }
            // Stores a copy, so the order has to be complete by now; later changes to `order`
            // would reach only the reply.
            mine.orders.push_back(order);
        }
        // Goes up by one per goods item, however many pieces, lines or orders of the batch contain
        // it.
        for (auto& product : d.products)
            if (newBuyerOf.count(product.id) > 0) ++product.base.soldOrderCount;
        // What was ordered leaves the cart: the pieces ordered of each goods item, its line once none
        // is left.
        for (const auto& [goods, pieces] : taken) {
            // Pieces still to be taken out of the cart. With 5 ordered and cart lines of 3 and 4,
            // the first line goes and the second keeps 2. Goods ordered without being in the cart
            // leave it unchanged.
            int64_t left = pieces;
            // The header has no increment because the body moves the iterator: erasing a line
            // already yields the next one, and a further step would skip it.
            for (auto line = mine.cart.begin(); line != mine.cart.end() && left > 0;) {
                if (line->product.id != goods) {
                    ++line;
                    continue;
                }
                const int64_t off = std::min<int64_t>(left, line->quantity);
                // The cast loses nothing, as `off` is at most the line's own quantity.
                line->quantity -= static_cast<int32_t>(off);
                left -= off;
                line = line->quantity > 0 ? line + 1 : mine.cart.erase(line);
            }
        }
        return made;
    }

    std::shared_ptr<State> _s;
};

// Keeps the callers' receiving addresses and persons. New entries go to the front of their list,
// and prepare offers the front entry as the last choice, so the order of these lists has a meaning
// beyond display.
class ReceivingHandler final : public Receiving::OReceivingServiceIf {
public:
    explicit ReceivingHandler(std::shared_ptr<State> s) : _s(std::move(s)) {}

    void getAddress(Receiving::TReceivingAddress& out, const int64_t id) override {
        Lock lock(_s->mutex);
        _s->record(kService, "getAddress", {text(id)});
        // Searches only the caller's own addresses, so the id of another user's address ends in
        // 404 like an unknown one.
        for (const auto& a : _s->caller().addresses)
            if (a.id == id) {
                out = a;
                return;
            }
        fail(404, "地址不存在");
    }

    void getPerson(Receiving::TReceivingPerson& out, const int64_t id) override {
        Lock lock(_s->mutex);
        _s->record(kService, "getPerson", {text(id)});
        // Same rule as for addresses: only the caller's own persons can be found.
        for (const auto& p : _s->caller().persons)
            if (p.id == id) {
                out = p;
                return;
            }
        fail(404, "收货人不存在");
    }

    void getAddressByUser(Receiving::TAddressPage& out, const Receiving::TReceivingQuery& query) override {
        Lock lock(_s->mutex);
        _s->record(kService, "getAddressByUser", {text(query)});
        // A reference, valid here because the lock is held until the page has been copied out. The
        // total is that of all addresses, not of the page.
        const auto& addresses = _s->caller().addresses;
        out.items = page(addresses, query.offset, query.limit);
        out.total = static_cast<int64_t>(addresses.size());
    }

    void getPersonByUser(Receiving::TPersonPage& out, const Receiving::TReceivingQuery& query) override {
        Lock lock(_s->mutex);
        _s->record(kService, "getPersonByUser", {text(query)});
        const auto& persons = _s->caller().persons;
        out.items = page(persons, query.offset, query.limit);
        out.total = static_cast<int64_t>(persons.size());
    }

    // id -1 saves a new address (newest first), any other id replaces that address.
    int64_t saveAddress(const Receiving::TReceivingAddress& address) override {
        // Set from inside the lambda, whose plain returns only end the change of the basket and
        // not this method.
        int64_t id = 0;
        _s->changeBasket([&](BusinessPeer::Basket& mine) {
            _s->record(kService, "saveAddress", {text(address)});
            if (address.address.empty()) fail(400, "请填写详细地址");
            auto saved = address;
            // The owner comes from the basket, whatever user id the client sent.
            saved.userId = mine.userId;
            if (address.id == -1) {
                saved.id = _s->newId();
                mine.addresses.insert(mine.addresses.begin(), saved);
                id = saved.id;
                return;
            }
            // Replacing keeps the entry's place in the list, so editing an older address does not
            // make it the last choice.
            for (auto& a : mine.addresses)
                if (a.id == address.id) {
                    a = saved;
                    id = saved.id;
                    return;
                }
            fail(404, "地址不存在");
        });
        return id;
    }

    void deleteAddress(const int64_t addressId) override {
        _s->changeBasket([&](BusinessPeer::Basket& mine) {
            _s->record(kService, "deleteAddress", {text(addressId)});
            // An id the caller does not own fails with 404 and removes nothing.
            erase(mine.addresses, addressId);
        });
    }

    // A new person, or a changed telephone, needs the code last sent to that number.
    int64_t savePerson(const Receiving::TReceivingPerson& person, const std::string& code) override {
        int64_t id = 0;
        _s->changeBasket([&](BusinessPeer::Basket& mine) {
            _s->record(kService, "savePerson", {text(person), text(code)});
            if (person.name.empty()) fail(400, "请填写收货人姓名");
            auto& persons = mine.persons;
            // A new person, with id -1, is normally not found, which the steps below take as the
            // sign to insert.
            auto existing = std::find_if(persons.begin(), persons.end(),
                                         [&](const auto& p) { return p.id == person.id; });
            // Checked before the code, so an unknown id gives 404 and not a complaint about the
            // code.
            if (person.id != -1 && existing == persons.end()) fail(404, "收货人不存在");
            // A change of the name alone needs no code; a new person counts as a changed
            // telephone.
            const bool telephoneChanged =
                existing == persons.end() || existing->telephone != person.telephone;
            if (telephoneChanged) {
                // Looked up by the number being saved and not by the old one, so the code has to
                // have been sent to the new telephone.
                const auto sent = _s->data.sentCodes.find(person.telephone);
                if (sent == _s->data.sentCodes.end() || sent->second != code) fail(401, "验证码错误");
            }
            auto saved = person;
            saved.userId = mine.userId;
            // Insertion at the front makes a new person the last choice, while a changed one keeps
            // its place. The iterator is not used after the insertion, which would invalidate it.
            if (existing == persons.end()) {
                saved.id = _s->newId();
                persons.insert(persons.begin(), saved);
            } else {
                *existing = saved;
            }
            id = saved.id;
        });
        return id;
    }

    void deletePerson(const int64_t personId) override {
        _s->changeBasket([&](BusinessPeer::Basket& mine) {
            _s->record(kService, "deletePerson", {text(personId)});
            // Shares the helper with deleteAddress, so a person that is not the caller's gives the
            // same 404.
            erase(mine.persons, personId);
        });
    }

    // The local peer sends no SMS: the code is the last six digits of the number reversed.
    void sendVerificationCode(const std::string& mobile) override {
        Lock lock(_s->mutex);
        _s->record(kService, "sendVerificationCode", {text(mobile)});
        // Taking each character as unsigned char matters, because std::isdigit is undefined for
        // negative values such as bytes of UTF-8 text. An empty number passes this test and is
        // caught by the length.
        const bool digits =
            std::all_of(mobile.begin(), mobile.end(), [](unsigned char c) { return std::isdigit(c); });
        // The length is tested first, so mobile[0] is read only when there are 11 characters. It
        // also ensures the six characters taken below.
        if (mobile.size() != 11 || !digits || mobile[0] != '1') fail(400, "手机号码格式不正确");
        // A number ending in 345678 gets the code 876543. It is kept per number, where savePerson
        // looks it up.
        _s->data.sentCodes[mobile] = std::string(mobile.rbegin(), mobile.rbegin() + 6);
    }

private:
    static constexpr const char* kService = "oReceivingService";

    template <class T>
    static void erase(std::vector<T>& entries, int64_t id) {
        // remove_if does not tell whether anything matched, so the sizes before and after are
        // compared to detect an unknown id.
        const auto before = entries.size();
        entries.erase(
            std::remove_if(entries.begin(), entries.end(), [&](const auto& e) { return e.id == id; }),
            entries.end());
        if (entries.size() == before) fail(404, "记录不存在");
    }

    std::shared_ptr<State> _s;
};

}  // namespace

// Both handlers share one state, so an address or person saved through the receiving service shows
// up in the next prepared order.
void BusinessPeer::installOrder(ThriftTestServer& server, const std::shared_ptr<State>& state) {
    server.setProcessor("oOrderService", std::make_shared<Order::OOrderServiceProcessor>(
                                             std::make_shared<OrderHandler>(state)));
    server.setProcessor("oReceivingService", std::make_shared<Receiving::OReceivingServiceProcessor>(
                                                 std::make_shared<ReceivingHandler>(state)));
}

}  // namespace peers
