// The takeaway home, shop lists, shop pages, shops, goods, product lists and the cart.
#include "peers/BusinessPeer.h"
#include "peers/BusinessPeerHandlers.h"
#include "peers/ThriftTestServer.h"

#include "OCartService.h"
#include "OProductListService.h"
#include "OProductService.h"
#include "OShopIndexService.h"
#include "OShopListService.h"
#include "OShopService.h"
#include "OTakeawayIndexService.h"

#include <QDateTime>

#include <cmath>
#include <map>

namespace peers {
namespace {

using namespace business;
using State = BusinessPeer::State;
using Lock = std::lock_guard<std::mutex>;

// The delivery slots still ahead of now: a day's slots ("HH:mm" on the day that many days after the
// data set's present) that lie in the past are not offered, nor a day left without any.
Shop::TDeliveryTime slotsAhead(const Shop::TDeliveryTime& times, int64_t present, int64_t now) {
    // Day 0 is the local calendar date of the data set's present, not of now. With a present on 10
    // May, the slot "11:30" of day 1 means 11 May at 11:30, whatever date now falls on.
    const QDate first = QDateTime::fromMSecsSinceEpoch(present).date();
    Shop::TDeliveryTime out;
    for (const auto& [day, daySlots] : times.deliveryTimes) {
        std::vector<std::string> kept;
        for (const std::string& slot : daySlots) {
            const QTime time = QTime::fromString(QString::fromStdString(slot), QStringLiteral("HH:mm"));
            // A slot that does not parse as HH:mm cannot be placed in time and is kept as it
            // stands. The comparison is strict, so a slot starting exactly at now is already
            // dropped.
            if (!time.isValid() || QDateTime(first.addDays(day), time).toMSecsSinceEpoch() > now)
                kept.push_back(slot);
        }
        // A day is dropped when the filter emptied it. A day that had no slots in the data to
        // begin with stays, with its empty list.
        if (kept.empty() && !daySlots.empty()) continue;
        out.deliveryTimes[day] = kept;
        // Names are copied for the days that were kept, so dateNames holds no day that
        // deliveryTimes lacks. A day without a name in the data simply gets none.
        if (const auto name = times.dateNames.find(day); name != times.dateNames.end())
            out.dateNames[day] = name->second;
    }
    return out;
}

// Returns the first list with that key, or null when there is none. The pointer leads into the
// shared data, so use it under the state's mutex and copy the list before changing anything in it.
const ProductList::TProductListDefinition* listByKey(const BusinessData& d, const std::string& key) {
    for (const auto& list : d.productLists)
        if (list.key == key) return &list;
    return nullptr;
}

// The goods of list items as their caller is shown them (State::show).
void showItems(State& s, std::vector<ProductList::TProductListItem>& items) {
    // The items are changed in place, so hand in the copies that go into an answer and not the
    // lists held in the data.
    for (auto& item : items) s.show(item.product);
}

// Ranks the shops by comment count and returns the leading ones under a fixed title. It takes no
// lock itself, so the caller must hold the state's mutex.
ShopList::TShopList hotShops(const State& s, int64_t limit) {
    const BusinessData& d = s.data;
    ShopList::TShopList out;
    out.name = "人气店铺";
    out.description = "同学们最常光顾的校园小店";
    // Sorting works on a copy, because the order of d.shops is what the other queries fall back
    // on.
    std::vector<Shop::TShop> shops = d.shops;
    // Shops with equal comment counts keep their data order, so repeated calls give the same list.
    std::stable_sort(shops.begin(), shops.end(),
                     [](const auto& a, const auto& b) { return a.commentCount > b.commentCount; });
    out.items = page(shops, 0, limit);
    // showShop runs after paging, so it is applied to the shops being returned and not to the
    // whole catalogue.
    for (auto& shop : out.items) s.showShop(shop);
    return out;
}

// Builds the home page from four parts of the shared data: the top categories, the posters, one
// product list and the popular shops. As in the other handlers here, the lock is held for the
// whole call, so the parts belong to one consistent state.
class TakeawayIndexHandler final : public Index::OTakeawayIndexServiceIf {
public:
    explicit TakeawayIndexHandler(std::shared_ptr<State> s) : _s(std::move(s)) {}

    void getTakeawayIndex(Index::TakeawayIndex& out,
                          const Index::TakeawayIndexDataOptions& options) override {
        Lock lock(_s->mutex);
        _s->record("oTakeawayIndexService", "getTakeawayIndex", {text(options)});
        const auto& d = _s->data;
        // A parentId of 0 marks a top-level category. Subcategories are left out here.
        for (const auto& c : d.categories)
            if (c.parentId == 0) out.categories.push_back(c);
        out.imageItems = d.posters;
        // A data set without this list is no error: the field then keeps its default and the rest
        // of the page is still filled.
        if (const auto* list = listByKey(d, "recommend")) {
            out.recommendProductList = *list;
            showItems(*_s, out.recommendProductList.items);
        }
        out.hotShopList = hotShops(*_s, 6);
    }

private:
    std::shared_ptr<State> _s;
};

class ShopListHandler final : public ShopList::OShopListServiceIf {
public:
    explicit ShopListHandler(std::shared_ptr<State> s) : _s(std::move(s)) {}

    // The key and the options are recorded for inspection but do not affect the result, which is
    // the popularity ranking cut to the limit.
    void getShopList(ShopList::TShopList& out, const std::string& key, const int32_t limit,
                     const Shop::TShopDataOptions& options) override {
        Lock lock(_s->mutex);
        _s->record("oShopListService", "getShopList", {text(key), text(limit), text(options)});
        out = hotShops(*_s, limit);
    }

private:
    std::shared_ptr<State> _s;
};

class ShopIndexHandler final : public ShopIndex::OShopIndexServiceIf {
public:
    explicit ShopIndexHandler(std::shared_ptr<State> s) : _s(std::move(s)) {}

    // Puts a shop page together: the shop itself, one category for each product list that names
    // the shop, and how many pieces of its goods the caller has in the cart.
    void index(ShopIndex::TShopIndex& out, const int64_t shopId, const Shop::TShopDataOptions& shopOptions,
               const Product::TProductDataOptions& productOptions) override {
        Lock lock(_s->mutex);
        _s->record("oShopIndexService", "index", {text(shopId), text(shopOptions), text(productOptions)});
        const auto& d = _s->data;
        const auto* shop = d.shop(shopId);
        // The next line dereferences the pointer, so this relies on fail leaving the method by an
        // exception. The other lookups in these handlers use the same pattern.
        if (!shop) fail(404, "店铺不存在");
        out.shop = *shop;
        _s->showShop(out.shop);
        // Categories come out in the order of the data's lists, and a list without items still
        // yields an empty category.
        for (const auto& list : d.productLists) {
            if (list.shopId != shopId) continue;
            ShopIndex::TShopIndexCategory category;
            category.categoryId = list.id;
            category.name = list.name;
            for (const auto& item : list.items) {
                category.products.push_back(item.product);
                // The product is pushed first and then shown through back(), so the change lands
                // on the answer's copy and the list in the data stays as it was.
                _s->show(category.products.back());
            }
            out.categorys.push_back(category);
        }
        // Counts pieces, not lines: two lines of this shop with quantities 2 and 3 add 5. Lines
        // from other shops are skipped.
        for (const auto& line : _s->caller().cart)
            if (line.product.shop.shopId == shopId) out.quantity += line.quantity;
    }

    // Pages through the comments on all goods of one shop, in stored order. New comments are put
    // at the front of that store by ProductHandler::assessing, so they lead the first page.
    void queryShopAssessing(ShopIndex::TShopAssessingPage& out,
                            const ShopIndex::TShopAssessingQuery& query) override {
        Lock lock(_s->mutex);
        _s->record("oShopIndexService", "queryShopAssessing", {text(query)});
        std::vector<Product::TProductAssessing> matching;
        for (const auto& a : _s->data.assessments)
            if (a.product.shop.shopId == query.shopId) matching.push_back(a);
        out.items = page(matching, query.offset, query.limit);
        _s->signNow(out.items);
        for (auto& comment : out.items) _s->show(comment.product);
        // The total counts every match before paging, so a client can tell whether more pages
        // follow.
        out.total = static_cast<int64_t>(matching.size());
    }

private:
    std::shared_ptr<State> _s;
};

class ShopHandler final : public Shop::OShopServiceIf {
public:
    explicit ShopHandler(std::shared_ptr<State> s) : _s(std::move(s)) {}

    void getShop(Shop::TShop& out, const int64_t shopId, const Shop::TShopDataOptions& options) override {
        Lock lock(_s->mutex);
        _s->record(kService, "getShop", {text(shopId), text(options)});
        const auto* shop = _s->data.shop(shopId);
        if (!shop) fail(404, "店铺不存在");
        out = *shop;
        _s->showShop(out);
    }

    // order: 0/1 popularity, 2/3 rating, 4/5 minimum amount, 6/7 distance; even descending.
    void queryShop(Shop::TShopPage& out, const Shop::TShopQuery& query,
                   const Shop::TShopDataOptions& options) override {
        Lock lock(_s->mutex);
        _s->record(kService, "queryShop", {text(query), text(options)});
        const auto& d = _s->data;
        std::vector<Shop::TShop> matching;
        for (const auto& shop : d.shops) {
            if (!query.catKey.empty()) {
                // When a category is asked for, a shop without an entry in shopCategoryKeys is
                // treated as belonging to no category and is left out.
                const auto it = d.shopCategoryKeys.find(shop.shopId);
                if (it == d.shopCategoryKeys.end() || !it->second.count(query.catKey)) continue;
            }
            // The keyword may match either the name or the feature text; a shop is dropped when
            // neither contains it.
            if (!contains(shop.name, query.keyWord) && !contains(shop.feature, query.keyWord)) continue;
            matching.push_back(shop);
        }
        // A plain distance between coordinates, in the units of the coordinates. It serves for
        // comparing shops with each other and is not returned to the client.
        const auto distance = [&](const Shop::TShop& s) {
            return std::hypot(s.detail.longtitude - query.longtitude, s.detail.latitude - query.latitude);
        };
        const int order = query.order;
        // The rating orders rank the shops by the stars their rows show: their comments'.
        std::map<int64_t, int32_t> stars;
        // The stars are worked out once per shop before sorting, since the comparator runs many
        // times per shop. The other orders do not need them and skip the work.
        if (order / 2 == 1)
            for (const Shop::TShop& shop : matching) stars[shop.shopId] = _s->shopRatings(shop.shopId).stars;
        // The comparator must be strict, as std::stable_sort requires: equal values give false
        // both ways, and such shops keep their data order.
        std::stable_sort(matching.begin(), matching.end(), [&](const Shop::TShop& a, const Shop::TShop& b) {
            double x = 0, y = 0;
            // Half the code picks the value and its remainder the direction. Order 5 gives 5 / 2 =
            // 2, the minimum amount, and 5 % 2 = 1, ascending.
            switch (order / 2) {
                case 0:
                    x = a.commentCount;
                    y = b.commentCount;
                    break;
                case 1:
                    x = stars[a.shopId];
                    y = stars[b.shopId];
                    break;
                case 2:
                    x = a.deliveryFloorAmount;
                    y = b.deliveryFloorAmount;
                    break;
                case 3:
                    // The sign is turned so that the even, descending code puts the nearest shop
                    // first. With order 6 and distances 1 and 3, -1 > -3 holds and the shop at
                    // distance 1 leads.
                    x = -distance(a);
                    y = -distance(b);
                    break;
                default:
                    // Calling no pair ordered leaves the whole list in data order for a code
                    // outside the known ones.
                    return false;
            }
            return order % 2 == 0 ? x > y : x < y;
        });
        // Sorting has to come before paging, or each page would be ordered only within itself.
        out.items = page(matching, query.offset, query.limit);
        for (auto& shop : out.items) _s->showShop(shop);
        out.total = static_cast<int64_t>(matching.size());
    }

    void queryShopWords(std::vector<WordList::TWordItem>& out) override {
        Lock lock(_s->mutex);
        _s->record(kService, "queryShopWords", {});
        out = _s->data.shopWords;
    }

    void getShopDeliveryTime(Shop::TDeliveryTime& out, const int64_t shopId) override {
        Lock lock(_s->mutex);
        _s->record(kService, "getShopDeliveryTime", {text(shopId)});
        const auto it = _s->data.deliveryTimes.find(shopId);
        if (it == _s->data.deliveryTimes.end()) fail(404, "店铺不存在");
        // Two clocks go in: the data set's own now fixes which date day 0 is, while the state's
        // now() decides which slots have passed.
        out = slotsAhead(it->second, _s->data.now, _s->now());
    }

    void getShopDeliveryTimeAssist(Shop::TDeliveryTimeAssist& out, const int64_t shopId) override {
        Lock lock(_s->mutex);
        _s->record(kService, "getShopDeliveryTimeAssist", {text(shopId)});
        const auto it = _s->data.deliveryTimes.find(shopId);
        if (it == _s->data.deliveryTimes.end()) fail(404, "店铺不存在");
        // The same filtered slots as getShopDeliveryTime gives. The two differ in the answer's
        // keys, which here are the day numbers written as text, such as "0" and "1".
        const Shop::TDeliveryTime ahead = slotsAhead(it->second, _s->data.now, _s->now());
        for (const auto& [key, label] : ahead.dateNames) out.dateNames[std::to_string(key)] = label;
        for (const auto& [key, dayTimes] : ahead.deliveryTimes)
            out.deliveryTimes[std::to_string(key)] = dayTimes;
    }

private:
    static constexpr const char* kService = "oShopService";
    std::shared_ptr<State> _s;
};

class ProductHandler final : public Product::OProductServiceIf {
public:
    explicit ProductHandler(std::shared_ptr<State> s) : _s(std::move(s)) {}

    void get(Product::TProduct& out, const int64_t id, const Product::TProductDataOptions& options) override {
        Lock lock(_s->mutex);
        _s->record(kService, "get", {text(id), text(options)});
        const auto* product = _s->data.product(id);
        if (!product) fail(404, "商品已下架或不存在");
        out = *product;
        _s->show(out);
    }

    void queryProduct(Product::TProductPage& out, const Product::TProductQuery& query,
                      const Product::TProductDataOptions& options) override {
        Lock lock(_s->mutex);
        _s->record(kService, "queryProduct", {text(query), text(options)});
        // queryProduct and searchProduct share find, so filters, orders and paging behave alike in
        // both. They differ in the method name that is recorded.
        out = find(query);
        for (auto& goods : out.items) _s->show(goods);
    }

    void searchProduct(Product::TProductPage& out, const Product::TProductQuery& query,
                       const Product::TProductDataOptions& options) override {
        Lock lock(_s->mutex);
        _s->record(kService, "searchProduct", {text(query), text(options)});
        out = find(query);
        for (auto& goods : out.items) _s->show(goods);
    }

    void getSearchWords(std::vector<WordList::TWordItem>& out) override {
        Lock lock(_s->mutex);
        _s->record(kService, "getSearchWords", {});
        out = _s->data.goodsWords;
    }

    // Stores a new comment and returns it, then tells the taken callback about it. The work is
    // split into a locked part that changes the data and a call made after the lock is released.
    void assessing(Product::TProductAssessing& out, const int64_t productId, const int32_t score,
                   const std::string& content, const std::vector<int32_t>& sync) override {
        BusinessPeer::Taken taken;
        {
            Lock lock(_s->mutex);
            _s->record(kService, "assessing", {text(productId), text(score), text(content), text(sync)});
            const auto* product = _s->data.product(productId);
            if (!product) fail(404, "商品已下架或不存在");
            // The product is checked first, so an unknown product with a bad score gives 404. Both
            // checks come before an id is drawn or anything is stored.
            if (score < 1 || score > 5) fail(400, "评分应为1到5星");
            out.id = _s->newId();
            out.product = *product;
            out.score = score;
            out.comment = content;
            out.commentTime = _s->now();
            // The data set's shopper is the default author, carrying the state's user id. It
            // stands unless the author hook below names someone else.
            out.user = _s->data.shopper;
            out.user.id = _s->data.userId;
            const HttpTestServer::Request* request = ThriftTestServer::currentRequest();
            // The hook is called when it is set and a request is at hand; the && binds tighter
            // than the ?:, so otherwise the result is nullopt. A nullopt from the hook also leaves
            // the default author.
            if (const auto author = _s->author && request ? _s->author(*request) : std::nullopt)
                out.user = *author;
            // The comment is stored before show touches out.product, so the store keeps the
            // product as the catalogue has it and the answer alone is adapted.
            _s->data.assessments.insert(_s->data.assessments.begin(), out);
            _s->show(out.product);
            // The callback is copied while the lock is held, so that it can be called later
            // without reading shared state.
            taken = _s->taken;
        }
        // Called outside the lock: std::mutex is not recursive, so a callback that came back to
        // this state's mutex from the same thread would otherwise block on it.
        if (taken) taken(out);
    }

    void share(const int64_t productId, const std::string& content,
               const std::vector<int32_t>& sync) override {
        Lock lock(_s->mutex);
        _s->record(kService, "share", {text(productId), text(content), text(sync)});
        // Sharing changes no data beyond the record of the call; it answers normally for a known
        // product and fails for an unknown one.
        if (!_s->data.product(productId)) fail(404, "商品已下架或不存在");
    }

    void queryTProductAssessing(Product::TProductAssessingPage& out,
                                const Product::TProductAssessingQuery& query) override {
        Lock lock(_s->mutex);
        _s->record(kService, "queryTProductAssessing", {text(query)});
        // Top reviewers (rank 3 and up) come with the first page only; the latest comments page
        // newest first, from the offset or, when a time is given, from the first comment before it
        // (the time is the cursor and the offset is not used); the total counts all the latest.
        const bool after = query.__isset.assessingTime && query.assessingTime.compareType == 2 &&
                           query.assessingTime.value != 0;
        std::vector<Product::TProductAssessing> latest;
        for (const auto& a : _s->data.assessments) {
            if (a.product.id != query.productId) continue;
            // The continue applies whether or not a cursor was given, which keeps top reviewers
            // out of latest, and so out of the total, on later pages too.
            if (a.user.rank >= 3) {
                if (!after) out.darenItems.push_back(a);
                continue;
            }
            latest.push_back(a);
        }
        // The cursor and the offset both depend on newest-first order, so it is established here
        // instead of being assumed of the store. Comments with equal times keep their stored
        // order.
        std::stable_sort(latest.begin(), latest.end(),
                         [](const auto& a, const auto& b) { return a.commentTime > b.commentTime; });
        // The total is the latest comments' alone, though the tab titled 评论(total) lists the top
        // reviewers' above them: the client asks for more while it holds fewer latest comments than
        // the total, so a total counting the top reviewers too would never be reached and its list
        // would offer more for ever (the top reviewers are never among the latest pages).
        out.total = static_cast<int64_t>(latest.size());
        // The total was taken before this cut, so it stays the same from page to page while the
        // cursor moves on.
        if (after) {
            // Comments at the cursor's own time go as well, so the last one already shown is not
            // repeated. With times 50, 40 and 30 and a cursor of 40, only the one at 30 is left.
            std::erase_if(latest, [&](const auto& a) { return a.commentTime >= query.assessingTime.value; });
            out.commonItems = page(latest, 0, query.limit);
        } else {
            out.commonItems = page(latest, query.offset, query.limit);
        }
        _s->signNow(out.darenItems);
        _s->signNow(out.commonItems);
        // The loop runs over pointers so that show reaches the answer's own lists; naming the
        // lists themselves would copy them and lose the changes.
        for (auto* comments : {&out.darenItems, &out.commonItems})
            for (auto& comment : *comments) _s->show(comment.product);
    }

private:
    static constexpr const char* kService = "oProductService";

    // orders: 4/5 price descending/ascending, 6/7 sales; any other code keeps the shop's order.
    Product::TProductPage find(const Product::TProductQuery& query) const {
        std::vector<Product::TProduct> matching;
        for (const auto& p : _s->data.products) {
            // Status 1 is the condition for being listed, the same one CartHandler::addItem sets
            // for putting goods in the cart.
            if (p.status != 1) continue;
            // An empty shopIds or catKeys means no restriction. When both are given, a product has
            // to satisfy both.
            if (!query.shopIds.empty() &&
                std::find(query.shopIds.begin(), query.shopIds.end(), p.shop.shopId) == query.shopIds.end())
                continue;
            if (!query.catKeys.empty() &&
                std::find(query.catKeys.begin(), query.catKeys.end(), p.cat.key) == query.catKeys.end())
                continue;
            if (!contains(p.base.name, query.keyWord) && !contains(p.shop.name, query.keyWord)) continue;
            matching.push_back(p);
        }
        // The orders are applied from last to first with a stable sort, which makes the first one
        // the main order. With {6, 5} the goods are sorted by rising price, then by falling sales,
        // so goods with equal sales stay cheapest first.
        for (auto it = query.orders.rbegin(); it != query.orders.rend(); ++it) {
            const int order = *it;
            std::stable_sort(matching.begin(), matching.end(), [order](const auto& a, const auto& b) {
                switch (order) {
                    case 4:
                        return a.base.currentPrice > b.base.currentPrice;
                    case 5:
                        return a.base.currentPrice < b.base.currentPrice;
                    case 6:
                        return a.base.soldCount > b.base.soldCount;
                    case 7:
                        return a.base.soldCount < b.base.soldCount;
                    default:
                        return false;
                }
            });
        }
        Product::TProductPage out;
        out.items = page(matching, query.offset, query.limit);
        // Counted before the cut to one page, as the client needs the size of the whole result.
        out.total = static_cast<int64_t>(matching.size());
        return out;
    }

    std::shared_ptr<State> _s;
};

class ProductListHandler final : public ProductList::OProductListServiceIf {
public:
    explicit ProductListHandler(std::shared_ptr<State> s) : _s(std::move(s)) {}

    void getTProductListDefinitionByKey(ProductList::TProductListDefinition& out, const std::string& key,
                                        const ProductList::TProductListDefinitionOptions& options) override {
        Lock lock(_s->mutex);
        _s->record(kService, "getTProductListDefinitionByKey", {text(key), text(options)});
        const auto* list = listByKey(_s->data, key);
        // A definition asked for by an unknown key is an error, whereas getTProductListItemByKey
        // answers the same key with no items.
        if (!list) fail(404, "商品列表不存在");
        out = *list;
        // The count is taken from the actual items, so it agrees with what is sent whatever count
        // the stored definition carries.
        out.count = static_cast<int32_t>(list->items.size());
        showItems(*_s, out.items);
    }

    void getTProductListItemByKey(std::vector<ProductList::TProductListItem>& out, const std::string& key,
                                  const ProductList::TProductListItemDataOptions& options) override {
        Lock lock(_s->mutex);
        _s->record(kService, "getTProductListItemByKey", {text(key), text(options)});
        if (const auto* list = listByKey(_s->data, key)) out = list->items;
        showItems(*_s, out);
    }

    void getProductListDefinitionByShopId(
        std::vector<ProductList::TProductListDefinition>& out, const int64_t shopId,
        const ProductList::TProductListDefinitionOptions& options) override {
        Lock lock(_s->mutex);
        _s->record(kService, "getProductListDefinitionByShopId", {text(shopId), text(options)});
        for (const auto& list : _s->data.productLists)
            if (list.shopId == shopId) {
                out.push_back(list);
                // back() is the copy just pushed; list itself belongs to the data and must stay
                // unchanged.
                showItems(*_s, out.back().items);
            }
    }

    void queryProductListItem(ProductList::TProductListItemPage& out,
                              const ProductList::TProductListItemQuery& query,
                              const ProductList::TProductListItemDataOptions& options) override {
        Lock lock(_s->mutex);
        _s->record(kService, "queryProductListItem", {text(query), text(options)});
        // An id that matches no list leaves the page empty with the default total; it is not
        // treated as an error.
        for (const auto& list : _s->data.productLists) {
            if (list.id != query.definitionId) continue;
            auto items = list.items;
            // Items are paged by their index field, not by their place in the list. The sort works
            // on a copy, since the other methods return the stored order.
            std::stable_sort(items.begin(), items.end(),
                             [](const auto& a, const auto& b) { return a.index < b.index; });
            out.items = page(items, query.offset, query.limit);
            out.total = static_cast<int64_t>(items.size());
            showItems(*_s, out.items);
        }
    }

private:
    static constexpr const char* kService = "oProductListService";
    std::shared_ptr<State> _s;
};

// Serves the caller's own basket. Reading methods take the mutex and look at caller(); changing
// methods pass a function to changeBasket, which hands it the basket to edit, and these functions
// take no lock themselves. Lines are added and updated by product id but removed by item id.
class CartHandler final : public Cart::OCartServiceIf {
public:
    explicit CartHandler(std::shared_ptr<State> s) : _s(std::move(s)) {}

    void getCart(Cart::TCart& out, const Shop::TShopDataOptions& shopOptions,
                 const Product::TProductDataOptions& productOptions) override {
        Lock lock(_s->mutex);
        _s->record(kService, "getCart", {text(shopOptions), text(productOptions)});
        const BusinessPeer::Basket mine = _s->caller();
        out.cartId = mine.userId;
        for (const auto& line : mine.cart) {
            // Looks for a group already opened for this line's shop. Groups therefore appear in
            // the order in which their shops first occur in the cart, and lines keep their cart
            // order within a group.
            auto group = std::find_if(out.shopItems.begin(), out.shopItems.end(), [&](const auto& g) {
                return g.shop.shopId == line.product.shop.shopId;
            });
            if (group == out.shopItems.end()) {
                out.shopItems.emplace_back();
                // Adding an element may move the vector's storage and invalidate the old iterator,
                // so group is taken afresh from the end.
                group = out.shopItems.end() - 1;
                group->shop = line.product.shop;
                _s->showShop(group->shop);
            }
            group->items.push_back(line);
            // A second name for the line's copy in the answer. The sums below read it after show
            // has run, so they agree with the prices and points the client sees: 2 pieces at 5 and
            // 1 at 8 total 18.
            const Product::TProduct& shown = group->items.back().product;
            _s->show(group->items.back().product);
            out.total += shown.base.currentPrice * line.quantity;
            out.points += shown.base.points * line.quantity;
        }
    }

    int32_t total() override {
        Lock lock(_s->mutex);
        _s->record(kService, "total", {});
        int32_t count = 0;
        // Adds up pieces, so lines with quantities 2 and 3 count as 5, not 2.
        for (const auto& line : _s->caller().cart) count += line.quantity;
        return count;
    }

    void addItem(const int64_t productId, const int32_t quantity) override {
        _s->changeBasket([&](BusinessPeer::Basket& mine) {
            _s->record(kService, "addItem", {text(productId), text(quantity)});
            const auto* product = _s->data.product(productId);
            // Checked before the cart is touched, so a refused call leaves the lines as they were.
            // Goods that exist but lack status 1 are refused like unknown ones.
            if (!product || product->status != 1) fail(404, "商品已下架或不存在");
            if (quantity <= 0) fail(400, "数量不正确");
            for (auto& line : mine.cart)
                if (line.product.id == productId) {
                    // Adding goods already in the cart raises that line's quantity, 2 plus 3
                    // giving 5, and keeps its item id. This holds the cart to one line per
                    // product, which update relies on when it stops at the first match.
                    line.quantity += quantity;
                    // This leaves the function given to changeBasket, not addItem itself, so
                    // control goes back to changeBasket.
                    return;
                }
            Cart::TCartItem line;
            line.itemId = _s->newId();
            // The line holds its own copy of the product, not a pointer into the catalogue.
            line.product = *product;
            line.quantity = quantity;
            mine.cart.push_back(line);
        });
    }

    void updateItem(const int64_t productId, const int32_t quantity) override {
        _s->changeBasket([&](BusinessPeer::Basket& mine) {
            _s->record(kService, "updateItem", {text(productId), text(quantity)});
            update(mine.cart, productId, quantity);
        });
    }

    void updateItems(const std::map<int64_t, int32_t>& quantities) override {
        _s->changeBasket([&](BusinessPeer::Basket& mine) {
            _s->record(kService, "updateItems", {text(quantities)});
            // The map is walked in ascending product id, and an id not in the cart ends the loop
            // through fail, so later ids are not reached.
            for (const auto& [productId, quantity] : quantities) update(mine.cart, productId, quantity);
        });
    }

    void removeItem(const int64_t itemId) override {
        _s->changeBasket([&](BusinessPeer::Basket& mine) {
            _s->record(kService, "removeItem", {text(itemId)});
            // Wraps the single id in a set so that both removal methods share one routine.
            remove(mine.cart, {itemId});
        });
    }

    void removeItems(const std::set<int64_t>& itemIds) override {
        _s->changeBasket([&](BusinessPeer::Basket& mine) {
            _s->record(kService, "removeItems", {text(itemIds)});
            remove(mine.cart, itemIds);
        });
    }

    void clearItems() override {
        _s->changeBasket([&](BusinessPeer::Basket& mine) {
            _s->record(kService, "clearItems", {});
            mine.cart.clear();
        });
    }

private:
    static constexpr const char* kService = "oCartService";

    // Sets the quantity outright instead of adding to it, and treats zero or less as taking the
    // line out.
    static void update(std::vector<Cart::TCartItem>& cart, int64_t productId, int32_t quantity) {
        for (auto it = cart.begin(); it != cart.end(); ++it)
            if (it->product.id == productId) {
                if (quantity <= 0)
                    cart.erase(it);
                else
                    it->quantity = quantity;
                // Returning at once is needed after erase, which invalidates the iterator the loop
                // would go on to increment.
                return;
            }
        // Reached when no line matched, so updating an absent product fails even with a quantity
        // of 0.
        fail(404, "购物车中没有该商品");
    }

    // Drops every line whose item id is in the set. Ids that are not in the cart are ignored, so
    // removing the same line twice is no error, unlike an update of a missing product.
    static void remove(std::vector<Cart::TCartItem>& cart, const std::set<int64_t>& itemIds) {
        cart.erase(std::remove_if(cart.begin(), cart.end(),
                                  [&](const auto& l) { return itemIds.count(l.itemId) > 0; }),
                   cart.end());
    }

    std::shared_ptr<State> _s;
};

}  // namespace

// Registers one processor for each service under the name its handler also records calls with. All
// handlers share the same state, so a change made through one is seen by the others, and the
// shared pointers keep it alive as long as a handler exists.
void BusinessPeer::installShop(ThriftTestServer& server, const std::shared_ptr<State>& state) {
    server.setProcessor("oTakeawayIndexService", std::make_shared<Index::OTakeawayIndexServiceProcessor>(
                                                     std::make_shared<TakeawayIndexHandler>(state)));
    server.setProcessor("oShopListService", std::make_shared<ShopList::OShopListServiceProcessor>(
                                                std::make_shared<ShopListHandler>(state)));
    server.setProcessor("oShopIndexService", std::make_shared<ShopIndex::OShopIndexServiceProcessor>(
                                                 std::make_shared<ShopIndexHandler>(state)));
    server.setProcessor("oShopService",
                        std::make_shared<Shop::OShopServiceProcessor>(std::make_shared<ShopHandler>(state)));
    server.setProcessor("oProductService", std::make_shared<Product::OProductServiceProcessor>(
                                               std::make_shared<ProductHandler>(state)));
    server.setProcessor("oProductListService", std::make_shared<ProductList::OProductListServiceProcessor>(
                                                   std::make_shared<ProductListHandler>(state)));
    server.setProcessor("oCartService",
                        std::make_shared<Cart::OCartServiceProcessor>(std::make_shared<CartHandler>(state)));
}

}  // namespace peers
