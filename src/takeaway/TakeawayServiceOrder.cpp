// Order confirmation (preparation, the batch), order lists and detail, cancelling and rating.
#include "takeaway/TakeawayService.h"

#include "interfaces/commerce/Order.h"
#include "interfaces/commerce/Product.h"
#include "interfaces/commerce/Shop.h"
#include "services/ServiceAPIManager.h"
#include "services/ThriftResult.h"
#include "takeaway/TakeawayServiceModels.h"

#include <QLoggingCategory>

// Shared by every call in this file, since orderLogged writes its failures here.
Q_LOGGING_CATEGORY(lcTakeawayOrder, "campus.takeaway.order")

namespace {

// Puts logging in front of a callback without changing what the callback receives. T has to be
// named at calls that pass a lambda, because a lambda gives the compiler nothing to deduce it
// from.
template <class T>
TakeawayService::Done<T> orderLogged(const char* what, TakeawayService::Done<T> done) {
    // what is kept as a bare pointer until the answer arrives, so it must point to text that lives
    // that long, such as the string literals used below.
    return [what, done = std::move(done)](T result, const ServiceFailure& failure) {
        // Only failures are logged, with the name of the operation and the failure's description.
        // The result itself, which may hold a recipient's address, is not written.
        if (failure) qCInfo(lcTakeawayOrder) << what << qPrintable(failure.description());
        done(std::move(result), failure);
    };
}

}  // namespace

// Sends the picked goods and reports the preparation. A refusal by the shop is part of the result,
// in refused and problems, and is separate from a failed call, which arrives as the failure.
void TakeawayService::prepareOrders(const QObject* owner, const QList<commerce::PickedGoods>& goods,
                                    Done<Prepared> done) {
    std::vector<std::shared_ptr<OrderTProductItem>> items;
    for (const commerce::PickedGoods& picked : goods)
        items.push_back(TakeawayServiceModels::productItemOf(picked));
    using Wire = std::shared_ptr<OrderTOrderPrepareReturn>;
    ServiceAPIManager::shareManager().getOrderPrepares(
        std::move(items),
        thriftResult<Wire>(owner, orderLogged<Wire>("prepare", [done = std::move(done)](
                                                                   Wire wire, const ServiceFailure& failure) {
                               // Without an answer done still gets a Prepared with its default
                               // fields, so the caller has to check the failure before reading it.
                               Prepared prepared;
                               if (wire) prepared = TakeawayServiceModels::preparationOf(*wire);
                               done(std::move(prepared), failure);
                           })));
}

void TakeawayService::createOrders(const QObject* owner, const QList<commerce::NewOrder>& orders,
                                   Done<commerce::OrderBatch> done) {
    // One wire order is built for each new order, in the same sequence, and all of them go out in
    // a single request.
    std::vector<std::shared_ptr<OrderTOrderCreate>> creates;
    for (const commerce::NewOrder& order : orders)
        creates.push_back(TakeawayServiceModels::orderCreateOf(order));
    ServiceAPIManager::shareManager().batchCrteateOder(
        std::move(creates),
        thriftResult<std::shared_ptr<OrderTOrderReturn>>(
            owner, orderLogged<std::shared_ptr<OrderTOrderReturn>>(
                       "batch", [done = std::move(done)](std::shared_ptr<OrderTOrderReturn> wire,
                                                         const ServiceFailure& failure) {
                           commerce::OrderBatch batch;
                           // An answer may lack its order list, and single entries may be null;
                           // both are passed over. Created orders are collected before the
                           // problems are read.
                           if (wire && wire->orders())
                               for (const auto& order : *wire->orders())
                                   if (order) batch.orders.append(TakeawayServiceModels::orderOf(*order));
                           // Tested apart from the orders, so the reasons are read even when the
                           // answer carries no orders. Orders and problems can also both be
                           // filled, so a caller should look at both.
                           if (wire) batch.problems = TakeawayServiceModels::batchProblemsOf(wire->bex());
                           done(std::move(batch), failure);
                       })));
}

void TakeawayService::orderDeliveryTime(const QObject* owner, qint64 shopId, Done<DeliveryTime> done) {
    using Wire = std::shared_ptr<ShopTDeliveryTime>;
    ServiceAPIManager::shareManager().getShopDeliveryTime(
        shopId, thriftResult<Wire>(
                    owner, orderLogged<Wire>("delivery time", [done = std::move(done)](
                                                                  Wire wire, const ServiceFailure& failure) {
                        // A missing answer gives empty delivery times and not a null value; the
                        // failure tells the two cases apart.
                        DeliveryTime times;
                        if (wire) times = TakeawayServiceModels::deliveryTimesOf(*wire);
                        done(std::move(times), failure);
                    })));
}

void TakeawayService::orderPage(const QObject* owner, const std::vector<qint32>& statuses, qint32 offset,
                                qint32 sort, Done<commerce::Page<commerce::Order>> done) {
    // offset, sort and the statuses are the caller's, while the page length is fixed by
    // kOrderPageSize.
    ServiceAPIManager::shareManager().getOrderList(
        0, statuses, offset, kOrderPageSize, sort,
        thriftResult<std::shared_ptr<OrderTOrderPage>>(
            owner, orderLogged<std::shared_ptr<OrderTOrderPage>>(
                       "order page", [done = std::move(done)](std::shared_ptr<OrderTOrderPage> wire,
                                                              const ServiceFailure& failure) {
                           // Unlike the shop and goods pages, this one is not optional: without an
                           // answer the caller gets a default page, which looks like a user
                           // without orders unless the failure is checked.
                           commerce::Page<commerce::Order> page;
                           if (wire) {
                               // The total is taken even when the answer has no item list, and
                               // null rows do not lower it.
                               page.total = wire->total();
                               if (wire->items())
                                   for (const auto& order : *wire->items())
                                       if (order) page.items.append(TakeawayServiceModels::orderOf(*order));
                           }
                           done(std::move(page), failure);
                       })));
}

void TakeawayService::order(const QObject* owner, qint64 orderId, Done<std::optional<commerce::Order>> done) {
    ServiceAPIManager::shareManager().getOrder(
        orderId, thriftResult<std::shared_ptr<OrderTOrder>>(
                     owner, orderLogged<std::shared_ptr<OrderTOrder>>(
                                "order", [done = std::move(done)](std::shared_ptr<OrderTOrder> wire,
                                                                  const ServiceFailure& failure) {
                                    // Stays nullopt when no order came back, so an order that was
                                    // not delivered cannot be mistaken for one with default
                                    // fields.
                                    std::optional<commerce::Order> order;
                                    if (wire) order = TakeawayServiceModels::orderOf(*wire);
                                    done(std::move(order), failure);
                                })));
}

void TakeawayService::cancelOrder(const QObject* owner, qint64 orderId, const QString& memo, Changed done) {
    // The result type is already the one that done takes, so the callback is only wrapped for
    // logging and needs no converter. The cancelled order does not come back; its new status has
    // to be fetched with order().
    ServiceAPIManager::shareManager().cancelOrder(
        orderId, memo,
        thriftResult<std::monostate>(owner, orderLogged<std::monostate>("cancel", std::move(done))));
}

void TakeawayService::rateGoods(const QObject* owner, qint64 productId, qint32 score, const QString& comment,
                                std::vector<qint32> targets,
                                Done<std::optional<commerce::GoodsComment>> done) {
    using Wire = std::shared_ptr<ProductTProductAssessing>;
    // targets is taken by value and moved on, so the list is not copied again on its way to the
    // manager.
    ServiceAPIManager::shareManager().commentGoods(
        productId, score, comment, std::move(targets),
        thriftResult<Wire>(
            owner,
            orderLogged<Wire>("rating", [done = std::move(done)](Wire wire, const ServiceFailure& failure) {
                // The caller gets the comment as the server returned it, not one built from the
                // arguments, and nullopt when none came back.
                done(wire ? std::optional(TakeawayServiceModels::goodsCommentOf(*wire)) : std::nullopt,
                     failure);
            })));
}
