// The takeaway calls of ServiceAPIManager: the takeaway home, shops, goods, product lists and the
// cart, with the option sets and constants each call adds on its own.
#include "services/ServiceAPIManager.h"

#include "interfaces/commerce/Cart.h"
#include "interfaces/commerce/OTakeawayIndex.h"
#include "interfaces/commerce/Product.h"
#include "interfaces/commerce/ProductList.h"
#include "interfaces/commerce/Shop.h"
#include "interfaces/commerce/ShopIndex.h"
#include "interfaces/commerce/ShopList.h"
#include "interfaces/identity/Type.h"

#include <QLoggingCategory>

#include <set>

// Asks the takeaway services for home, shop, goods and cart data and sends the user's changes
// back. The option functions build on each other: fullShopOptions is part of both product sets,
// and the full product set in turn feeds the list and home sets, so a flag changed at the bottom
// reaches many requests. Searches and paged listings first build a query object, then pass it to
// call inside a lambda, often with an option set. Nothing is remembered between requests; where
// start and limit exist, paging is left to the caller.
Q_DECLARE_LOGGING_CATEGORY(lcServiceHub)

namespace {

constexpr std::int32_t kShopSuccess = 1;
constexpr std::int32_t kShopListLimit = 20;
constexpr std::int32_t kOrderShopGoods = 2;  // all goods of a shop
constexpr std::int32_t kOrderListGoods = 3;  // goods of a product list
constexpr std::int32_t kCompareBefore = 2;   // comments before a time

// A goods query with every list present and empty unless given.
std::shared_ptr<ProductTProductQuery> goodsQuery(qint32 start, qint32 limit, std::string keyword,
                                                 std::vector<std::int64_t> shopIds,
                                                 std::vector<std::int32_t> orders) {
    // The fourth argument and the last three are empty lists, so a query made here carries no
    // conditions beyond the keyword, the shop ids and the orders. Callers that name no shop pass
    // an empty list for it too.
    return std::make_shared<ProductTProductQuery>(
        start, limit, std::move(keyword), std::vector<std::string>(), std::move(shopIds), std::move(orders),
        std::vector<std::shared_ptr<TypeTQueryNum>>(), std::vector<std::shared_ptr<TypeTQueryNum>>(),
        std::vector<std::shared_ptr<TypeTQueryNum>>());
}

}  // namespace

// ---- option sets ----

std::shared_ptr<ShopTShopDataOptions> ServiceAPIManager::fullShopOptions() {
    return std::make_shared<ShopTShopDataOptions>(true, true, true, true);
}

// Everything is on, with the shop set nested as the third argument. The other ten arguments are
// flags by position, so a new constructor parameter must be slotted in at the same place here and
// in shopPageProductOptions.
std::shared_ptr<ProductTProductDataOptions> ServiceAPIManager::fullProductOptions() {
    return std::make_shared<ProductTProductDataOptions>(true, true, fullShopOptions(), true, true, true, true,
                                                        true, true, true, true);
}

// The lighter set, sent by getShopIndex: the fifth argument and the last three are off, and the
// rest match fullProductOptions.
std::shared_ptr<ProductTProductDataOptions> ServiceAPIManager::shopPageProductOptions() {
    return std::make_shared<ProductTProductDataOptions>(true, true, fullShopOptions(), true, false, true,
                                                        true, true, false, false, false);
}

std::shared_ptr<ProductListTProductListItemDataOptions> ServiceAPIManager::listItemOptions() {
    return std::make_shared<ProductListTProductListItemDataOptions>(true, fullProductOptions());
}

std::shared_ptr<ProductListTProductListDefinitionOptions> ServiceAPIManager::listDefinitionOptions() {
    return std::make_shared<ProductListTProductListDefinitionOptions>(true, true);
}

std::shared_ptr<IndexTakeawayIndexDataOptions> ServiceAPIManager::homeOptions() {
    return std::make_shared<IndexTakeawayIndexDataOptions>(fullProductOptions(), fullShopOptions());
}

// ---- home and shops ----

void ServiceAPIManager::getRoot(ServiceCompletion block) {
    call(
        rootClient(RequestEffect::Read),
        [options = homeOptions()](auto& client) { return client.getTakeawayIndex(options); },
        std::move(block), kShopSuccess);
}

void ServiceAPIManager::getShopList(const QString& key, ServiceCompletion block) {
    // A first page only: the first kShopListLimit shops of the key (the call has no offset).
    call(
        shopListServiceClient(RequestEffect::Read),
        [key = text(key), options = fullShopOptions()](auto& client) {
            return client.getShopList(key, kShopListLimit, options);
        },
        std::move(block), kShopSuccess);
}

// Sends two option sets, one for the shop and one for its goods. The goods use the lighter set, so
// a detail left out on the shop page may still come with getGoods, which asks for everything.
void ServiceAPIManager::getShopIndex(qint64 shopId, ServiceCompletion block) {
    call(
        shopIndexServiceClient(RequestEffect::Read),
        [shopId, shop = fullShopOptions(), product = shopPageProductOptions()](auto& client) {
            return client.index(shopId, shop, product);
        },
        std::move(block), kShopSuccess);
}

void ServiceAPIManager::getShopComments(qint64 shopId, qint32 start, qint32 limit, ServiceCompletion block) {
    auto query = std::make_shared<ShopIndexTShopAssessingQuery>(start, limit, shopId,
                                                                std::make_shared<TypeTRange>(1, 0, 1, 0));
    call(
        shopIndexServiceClient(RequestEffect::Read),
        [query](auto& client) { return client.queryShopAssessing(query); }, std::move(block), kShopSuccess);
}

void ServiceAPIManager::getShop(qint64 shopId, ServiceCompletion block) {
    call(
        shopServiceClient(RequestEffect::Read),
        [shopId, options = fullShopOptions()](auto& client) { return client.getShop(shopId, options); },
        std::move(block), kShopSuccess);
}

void ServiceAPIManager::queryShop(const QString& key, Coordinate location, qint32 start, qint32 limit,
                                  qint32 sort, ServiceCompletion block) {
    // The key goes in the fourth place, after an empty string, and longitude comes before
    // latitude. Keep that order: the two coordinates are easily swapped, and the request would
    // then ask about another place.
    auto query = std::make_shared<ShopTShopQuery>(start, limit, std::string(), text(key), sort,
                                                  location.longitude, location.latitude, 0, std::string());
    call(
        shopServiceClient(RequestEffect::Read),
        [query, options = fullShopOptions()](auto& client) { return client.queryShop(query, options); },
        std::move(block), kShopSuccess);
}

void ServiceAPIManager::searchShop(const QString& keyword, qint32 start, qint32 limit,
                                   ServiceCompletion block) {
    auto query = std::make_shared<ShopTShopQuery>();  // offset, limit and the location at their defaults
    // Just these three fields are set, so unlike queryShop this search names no sort and no
    // position. start is an offset and not a page number: with a limit of 20, the third page
    // begins at 40.
    query->setOffset(start);
    query->setLimit(limit);
    query->setKeyWord(text(keyword));
    call(
        shopServiceClient(RequestEffect::Read),
        [query, options = fullShopOptions()](auto& client) { return client.queryShop(query, options); },
        std::move(block), kShopSuccess);
}

void ServiceAPIManager::getShopHotWords(const QString&, qint32, ServiceCompletion block) {
    call(
        shopServiceClient(RequestEffect::Read), [](auto& client) { return client.queryShopWords(); },
        std::move(block), kShopSuccess);
}

void ServiceAPIManager::getShopDeliveryTime(qint64 shopId, ServiceCompletion block) {
    call(
        shopServiceClient(RequestEffect::Read),
        [shopId](auto& client) { return client.getShopDeliveryTime(shopId); }, std::move(block),
        kShopSuccess);
}

// ---- goods ----

void ServiceAPIManager::getShopAllGoods(qint64 shopId, qint32 start, qint32 limit, ServiceCompletion block) {
    // The braces make one-element lists: shop 7 becomes {7} and the order becomes {2}.
    auto query = goodsQuery(start, limit, std::string(), {shopId}, {kOrderShopGoods});
    call(
        productServiceClient(RequestEffect::Read),
        [query, options = fullProductOptions()](auto& client) { return client.queryProduct(query, options); },
        std::move(block), kShopSuccess);
}

// Looks up the list definition behind a key, where getGoodsList below looks up the items for it.
// Both capture a converted copy of key, because the caller's string may be gone by the time the
// lambda runs.
void ServiceAPIManager::getGoodsKeys(const QString& key, ServiceCompletion block) {
    call(
        productListServiceClient(RequestEffect::Read),
        [key = text(key), options = listDefinitionOptions()](auto& client) {
            return client.getTProductListDefinitionByKey(key, options);
        },
        std::move(block), kShopSuccess);
}

void ServiceAPIManager::getGoodsList(const QString& key, ServiceCompletion block) {
    call(
        productListServiceClient(RequestEffect::Read),
        [key = text(key), options = listItemOptions()](auto& client) {
            return client.getTProductListItemByKey(key, options);
        },
        std::move(block), kShopSuccess);
}

void ServiceAPIManager::getGoods(qint64 productId, ServiceCompletion block) {
    call(
        productServiceClient(RequestEffect::Read),
        [productId, options = fullProductOptions()](auto& client) {
            // Logs from inside the lambda, so the line appears when the request is run and not
            // when getGoods is called. The cast makes the argument match %lld on every platform.
            qCDebug(lcServiceHub, "goodsId:%lld", static_cast<long long>(productId));
            return client.get(productId, options);
        },
        std::move(block), kShopSuccess);
}

// Builds a query from a keyword and paging alone: the empty braces mean that no shop and no order
// are given. The keyword goes through toStdString, which encodes it as UTF-8.
void ServiceAPIManager::queryGoods(const QString& keyword, qint32 start, qint32 limit,
                                   ServiceCompletion block) {
    auto query = goodsQuery(start, limit, keyword.toStdString(), {}, {});
    call(
        productServiceClient(RequestEffect::Read),
        [query, options = fullProductOptions()](auto& client) { return client.queryProduct(query, options); },
        std::move(block), kShopSuccess);
}

// Sends the same query as queryGoods, but to searchProduct and not queryProduct. The two are
// separate remote methods, so their results need not agree.
void ServiceAPIManager::searchGoods(const QString& keyword, qint32 start, qint32 limit,
                                    ServiceCompletion block) {
    auto query = goodsQuery(start, limit, keyword.toStdString(), {}, {});
    call(
        productServiceClient(RequestEffect::Read),
        [query, options = fullProductOptions()](auto& client) {
            return client.searchProduct(query, options);
        },
        std::move(block), kShopSuccess);
}

void ServiceAPIManager::getCategoryGoods(qint64 definitionId, qint32 start, qint32 limit,
                                         ServiceCompletion block) {
    // The order is asked for as a one-element list, {3}, and the number conditions stay empty, so
    // the definition id alone narrows the result.
    auto query = std::make_shared<ProductListTProductListItemQuery>(
        start, limit, definitionId, std::vector<std::int32_t>{kOrderListGoods},
        std::vector<std::shared_ptr<TypeTQueryNum>>());
    call(
        productListServiceClient(RequestEffect::Read),
        [query, options = listItemOptions()](auto& client) {
            return client.queryProductListItem(query, options);
        },
        std::move(block), kShopSuccess);
}

void ServiceAPIManager::getGoodsHotWords(ServiceCompletion block) {
    call(
        productServiceClient(RequestEffect::Read), [](auto& client) { return client.getSearchWords(); },
        std::move(block), kShopSuccess);
}

void ServiceAPIManager::getGoodsComments(qint64 productId, qint32 start, qint32 limit, qint64 time,
                                         ServiceCompletion block) {
    // A time of 0 means no limit and is sent as a null pointer; any other value becomes a
    // condition with code 2, which asks for comments before that time.
    auto before = time != 0 ? std::make_shared<TypeTQueryNum>(kCompareBefore, time) : nullptr;
    auto query = std::make_shared<ProductTProductAssessingQuery>(start, limit, productId, before,
                                                                 std::vector<std::int32_t>());
    call(
        productServiceClient(RequestEffect::Read),
        [query](auto& client) { return client.queryTProductAssessing(query); }, std::move(block),
        kShopSuccess);
}

// The sync numbers are copied into a vector of the client's integer type, which the lambda owns.
// The score is sent as given, with no range check here.
void ServiceAPIManager::commentGoods(qint64 productId, qint32 score, const QString& content,
                                     std::vector<qint32> assessingSync, ServiceCompletion block) {
    call(
        productServiceClient(RequestEffect::Change),
        [productId, score, content = text(content),
         sync = std::vector<std::int32_t>(assessingSync.begin(), assessingSync.end())](auto& client) {
            return client.assessing(productId, score, content, sync);
        },
        std::move(block), kShopSuccess);
}

void ServiceAPIManager::shareProduct(qint64 productId, const QString& content, qint32 type,
                                     ServiceCompletion block) {
    call(
        productServiceClient(RequestEffect::Change),
        [productId, content = text(content), type](auto& client) {
            // The remote method takes a list, so the single type is wrapped: type 3 is sent as
            // {3}.
            client.share(productId, content, std::vector<std::int32_t>{type});
        },
        std::move(block), kShopSuccess);
}

// ---- cart ----

void ServiceAPIManager::getCart(ServiceCompletion block) {
    call(
        cartServiceClient(RequestEffect::Read),
        [shop = fullShopOptions(), product = fullProductOptions()](auto& client) {
            return client.getCart(shop, product);
        },
        std::move(block), kShopSuccess);
}

void ServiceAPIManager::getCartNum(ServiceCompletion block) {
    // The cast fixes the result as qint32 whatever integer type total() returns, so receivers can
    // rely on one type.
    call(
        cartServiceClient(RequestEffect::Read),
        [](auto& client) { return static_cast<qint32>(client.total()); }, std::move(block), kShopSuccess);
}

// num is sent as given, so zero and negative values go to the service too. updateProductInCart has
// the same shape but calls updateItem; the two must not be interchanged.
void ServiceAPIManager::addProductToCart(qint64 productId, qint32 num, ServiceCompletion block) {
    call(
        cartServiceClient(RequestEffect::Change),
        [productId, num](auto& client) { client.addItem(productId, num); }, std::move(block), kShopSuccess);
}

void ServiceAPIManager::updateProductInCart(qint64 productId, qint32 num, ServiceCompletion block) {
    call(
        cartServiceClient(RequestEffect::Change),
        [productId, num](auto& client) { client.updateItem(productId, num); }, std::move(block),
        kShopSuccess);
}

void ServiceAPIManager::updateProductListInCart(std::map<qint64, qint32> quantities,
                                                ServiceCompletion block) {
    // qint64 and std::int64_t can be different types, long long and long, on some platforms, and a
    // map of one doesn't convert to a map of the other. Copying the pairs solves that; an empty
    // map is still sent.
    std::map<std::int64_t, std::int32_t> wire(quantities.begin(), quantities.end());
    call(
        cartServiceClient(RequestEffect::Change),
        [wire = std::move(wire)](auto& client) { client.updateItems(wire); }, std::move(block), kShopSuccess);
}

void ServiceAPIManager::removeProductInCart(const std::vector<qint64>& itemIds, ServiceCompletion block) {
    // The set drops repeated ids and sorts them: {5, 3, 5} becomes {3, 5}. An empty list gives an
    // empty set, which is still sent.
    std::set<std::int64_t> ids(itemIds.begin(), itemIds.end());
    call(
        cartServiceClient(RequestEffect::Change),
        [ids = std::move(ids)](auto& client) { client.removeItems(ids); }, std::move(block), kShopSuccess);
}

void ServiceAPIManager::removeProductListInCart(const std::vector<qint64>& itemIds, ServiceCompletion block) {
    removeProductInCart(itemIds, std::move(block));
}

// Empties the cart in one remote call with no ids to gather, so the caller needs no getCart
// beforehand.
void ServiceAPIManager::clearCart(ServiceCompletion block) {
    call(
        cartServiceClient(RequestEffect::Change), [](auto& client) { client.clearItems(); }, std::move(block),
        kShopSuccess);
}
