// The order and receiving calls of ServiceAPIManager: orders (preparation, the batch order with
// its soft failure, lists, cancelling), delivery addresses and receiving persons, and the messages
// of a batch-order exception.
#include "services/ServiceAPIManager.h"

#include "interfaces/commerce/Order.h"
#include "interfaces/commerce/Receiving.h"

namespace {

// Sends order and receiving requests and turns batch-order errors into messages for the user. Most
// methods hand a single remote call to call, with fullOrderOptions for the order lookups.
// batchCrteateOder is different: a refusal arrives inside a normal result, so it sets the state
// itself, 0 or 1, and leaves the result attached. An OrderTOrderBatchException is made readable by
// errorStrForBatchException, which finds each error's text in kBatchMessages by type and fills in
// the shop or product names.
constexpr std::int32_t kOrderSuccess = 1;
constexpr std::int32_t kBatchFailed = 0;

// The message of a batch error by its type and the names it takes ("%1").
struct BatchMessage {
    std::int32_t type;
    // True puts product names into the text, false puts shop names.
    bool productNames;
    const char* text;
};

// The rows are searched by type, so their order is free, but a type should appear once, as the
// first match wins. Types 4, 7 and 10 have no row and give an empty message.
const BatchMessage kBatchMessages[] = {
    {0, false, "【%1】不是营业时间"},
    {1, false, "【%1】该时段配送额已满，暂时不能提供服务。请选择其他店铺购买或更改配送时间。"},
    {2, false, "您选择的商品不在【%1】配送时段内，请修改后重新购买。"},
    {3, false, "您选购的商品未达到【%1】起送价，请再挑选一些。"},
    {5, true, "【%1】已过期下架或被删除，您可以选择购买其他同类商品。"},
    {6, true, "您购买的【%1】已超出库存数量，请修改后重新购买。"},
    {8, true, "【%1】价格已发生变化，请确认后购买。"},
    {9, false, "【%1】配送方式或配送费已发生变化，请确认后购买。"},
    {11, false, "【%1】已暂停营业，暂时不能提供服务，请选择其他店铺购买。"},
};

// Collects the shop and product names of the error's objects, then uses the list that the type's
// row asks for. For type 6 with products A and B the text becomes 您购买的【A、B】已超出库存数量，请修改后重新购买。 With
// type 3 the shop names go in instead.
QString batchMessage(const OrderTOrderBatchError& error) {
    QStringList shops;
    QStringList products;
    if (error.objs()) {
        for (const auto& object : *error.objs()) {
            // A null entry adds to neither list, while an object without a name adds an empty
            // string, which leaves its separator in the text.
            if (!object) continue;
            shops << QString::fromStdString(object->shopName().value_or(std::string()));
            products << QString::fromStdString(object->productName().value_or(std::string()));
        }
    }
    for (const auto& message : kBatchMessages) {
        if (message.type != error.type()) continue;
        return QString::fromUtf8(message.text)
            .arg((message.productNames ? products : shops).join(QStringLiteral("、")));
    }
    return QString(QLatin1String(""));
}

}  // namespace

// Nests the full shop and product sets, so a change to either of those reaches the order calls
// too.
std::shared_ptr<OrderTOrderDataOptions> ServiceAPIManager::fullOrderOptions() {
    return std::make_shared<OrderTOrderDataOptions>(true, true, fullShopOptions(), true, true,
                                                    fullProductOptions());
}

// Gives one message per error, product errors first and shop errors after them. An absent list is
// skipped, while a null error keeps its place as an empty string, so two product errors and one
// shop error always make three entries.
QStringList ServiceAPIManager::errorStrForBatchException(const OrderTOrderBatchException& exception) {
    QStringList messages;
    for (const auto* errors : {&exception.productErrors(), &exception.shopErrors()}) {
        if (!*errors) continue;
        for (const auto& error : **errors)
            messages << (error ? batchMessage(*error) : QString(QLatin1String("")));
    }
    return messages;
}

// ---- orders ----

void ServiceAPIManager::getOrder(qint64 orderId, ServiceCompletion block) {
    call(
        orderServiceClient(RequestEffect::Read),
        [orderId, options = fullOrderOptions()](auto& client) { return client.getOrder(orderId, options); },
        std::move(block), kOrderSuccess);
}

void ServiceAPIManager::getOrderByNO(const QString& orderNo, ServiceCompletion block) {
    call(
        orderServiceClient(RequestEffect::Read),
        [orderNo = text(orderNo), options = fullOrderOptions()](auto& client) {
            return client.getOrderByNo(orderNo, options);
        },
        std::move(block), kOrderSuccess);
}

void ServiceAPIManager::getDeliveryByOrder(qint64 orderId, ServiceCompletion block) {
    call(
        orderServiceClient(RequestEffect::Read),
        [orderId](auto& client) { return client.getDeliveryByOrder(orderId); }, std::move(block),
        kOrderSuccess);
}

void ServiceAPIManager::getOrderList(qint64 shopId, const std::vector<qint32>& status, qint32 start,
                                     qint32 limit, qint32 desc, ServiceCompletion block) {
    // After the shop and the states come two empty lists, then start, limit and desc. Those last
    // three share one type, so a swap would compile unnoticed.
    auto query = std::make_shared<OrderTOrderQuery>(
        shopId, std::vector<std::int32_t>(status.begin(), status.end()), std::vector<std::int32_t>(),
        std::vector<std::int32_t>(), start, limit, desc);
    call(
        orderServiceClient(RequestEffect::Read),
        [query, options = fullOrderOptions()](auto& client) { return client.query(query, options); },
        std::move(block), kOrderSuccess);
}

void ServiceAPIManager::getOrderPrepares(std::vector<std::shared_ptr<OrderTProductItem>> products,
                                         ServiceCompletion block) {
    call(
        orderServiceClient(RequestEffect::Read),
        [products = std::move(products), shop = fullShopOptions(), product = fullProductOptions()](
            auto& client) { return client.getOrderPreparesWithEx(products, shop, product); },
        std::move(block), kOrderSuccess);
}

// Uses submit and not call because the state depends on what the result holds. The assertion on
// block works only in builds that keep Qt's asserts, which release builds normally drop.
void ServiceAPIManager::batchCrteateOder(std::vector<std::shared_ptr<OrderTOrderCreate>> orderCreates,
                                         ServiceCompletion block) {
    Q_ASSERT_X(block, "ServiceAPIManager::batchCrteateOder", "a completion is required");
    auto client = orderServiceClient(RequestEffect::Change);
    auto options = fullOrderOptions();
    submit(
        [client, creates = std::move(orderCreates), options, block] {
            auto result = client->batchCreateOrderWithEx(creates, options);
            // An exception reported inside the result gives state 0 although the request itself
            // went through; the object keeps the result, so the receiver can read the reasons.
            const std::int32_t state = result && result->isHaveException() ? kBatchFailed : kOrderSuccess;
            auto object = ServiceObject::objectWithState(state, result, nullptr);
            object->setSucceeded(state == kOrderSuccess);
            deliver(block, std::move(object));
        },
        block, true);
}

void ServiceAPIManager::cancelOrder(qint64 orderId, const QString& memo, ServiceCompletion block) {
    call(
        orderServiceClient(RequestEffect::Change),
        [orderId, memo = text(memo)](auto& client) { client.cancelOrder(orderId, memo); }, std::move(block),
        kOrderSuccess);
}

// ---- addresses and receiving persons ----

void ServiceAPIManager::getAddress(qint64 addressId, ServiceCompletion block) {
    call(
        receiveServiceClient(RequestEffect::Read),
        [addressId](auto& client) { return client.getAddress(addressId); }, std::move(block), kOrderSuccess);
}

void ServiceAPIManager::getPerson(qint64 personId, ServiceCompletion block) {
    call(
        receiveServiceClient(RequestEffect::Read),
        [personId](auto& client) { return client.getPerson(personId); }, std::move(block), kOrderSuccess);
}

void ServiceAPIManager::getAddressByUser(qint64 shopId, qint32 start, qint32 limit, ServiceCompletion block) {
    auto query = std::make_shared<ReceivingTReceivingQuery>(start, limit, shopId);
    call(
        receiveServiceClient(RequestEffect::Read),
        [query](auto& client) { return client.getAddressByUser(query); }, std::move(block), kOrderSuccess);
}

void ServiceAPIManager::getCurrentPersonArray(qint32 start, qint32 limit, ServiceCompletion block) {
    // The third field is the shop id, as in getAddressByUser; 0 is sent here because the caller
    // names no shop.
    auto query = std::make_shared<ReceivingTReceivingQuery>(start, limit, 0);
    call(
        receiveServiceClient(RequestEffect::Read),
        [query](auto& client) { return client.getPersonByUser(query); }, std::move(block), kOrderSuccess);
}

// The lambda returns nothing, so the completion learns only whether saving worked, not what was
// stored. The four ids are all 64-bit, so keep address, user, school and campus in that order.
void ServiceAPIManager::saveAddress(qint64 addressId, qint64 userId, qint64 schoolId, qint64 campusId,
                                    const QString& address, ServiceCompletion block) {
    auto entry =
        std::make_shared<ReceivingTReceivingAddress>(addressId, userId, schoolId, campusId, text(address));
    call(
        receiveServiceClient(RequestEffect::Change), [entry](auto& client) { client.saveAddress(entry); },
        std::move(block), kOrderSuccess);
}

void ServiceAPIManager::deleteAddress(qint64 addressId, ServiceCompletion block) {
    call(
        receiveServiceClient(RequestEffect::Change),
        [addressId](auto& client) { client.deleteAddress(addressId); }, std::move(block), kOrderSuccess);
}

// The code travels as a separate argument beside the person and is not part of the entry.
void ServiceAPIManager::savePerson(qint64 personId, qint64 userId, const QString& name, const QString& tel,
                                   const QString& code, ServiceCompletion block) {
    auto person = std::make_shared<ReceivingTReceivingPerson>(personId, userId, text(name), text(tel));
    call(
        receiveServiceClient(RequestEffect::Change),
        [person, code = text(code)](auto& client) { client.savePerson(person, code); }, std::move(block),
        kOrderSuccess);
}

void ServiceAPIManager::deletePerson(qint64 personId, ServiceCompletion block) {
    call(
        receiveServiceClient(RequestEffect::Change),
        [personId](auto& client) { client.deletePerson(personId); }, std::move(block), kOrderSuccess);
}

// Marked Change because it makes the service send a code, although nothing comes back from it.
void ServiceAPIManager::getPhoneCode(const QString& mobile, ServiceCompletion block) {
    call(
        receiveServiceClient(RequestEffect::Change),
        [mobile = text(mobile)](auto& client) { client.sendVerificationCode(mobile); }, std::move(block),
        kOrderSuccess);
}
