/*
 * Keeps the shared state behind the local content and commerce services and does the work their
 * handlers have in common. A call is first traced to its user, whose basket and subscriptions lie
 * either in the data set itself or in per-user maps beside it. Goods and shops are then filled in
 * from the current data, and changes are told to listeners. One mutex guards the state: the peer's
 * own setters and readers lock it, most State helpers expect it held, and changeBasket and
 * tellSales take it themselves, so they must be called without it.
 */
#include "peers/BusinessPeer.h"

#include "peers/ThriftTestServer.h"

#include <algorithm>
#include <exception>

namespace peers {

// Linear search giving a pointer into the vector, or null for an unknown id. The pointer dangles
// once shops are added or removed, so use it under the lock and don't store it.
const Shop::TShop* BusinessData::shop(int64_t shopId) const {
    for (const auto& s : shops)
        if (s.shopId == shopId) return &s;
    return nullptr;
}

const Product::TProduct* BusinessData::product(int64_t productId) const {
    for (const auto& p : products)
        if (p.id == productId) return &p;
    return nullptr;
}

// Takes no lock itself; the caller must hold the mutex, since calls() and clearCalls() touch the
// same vector under it.
void BusinessPeer::State::record(const char* service, const char* method,
                                 std::vector<std::string> arguments) {
    calls.push_back(Call{service, method, std::move(arguments)});
}

int64_t BusinessPeer::State::now() const {
    if (clock) return clock();
    // Elapsed time comes from the steady clock, so a change of the system time doesn't shift it:
    // with data.now at 1000, a call 250 ms after the start gives 1250.
    return data.now +
           std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
               .count();
}

int64_t BusinessPeer::State::callerId() const {
    // Both a shopper and a current request are needed. The shopper may run with the mutex held, as
    // under changeBasket, so it must not call back into the peer.
    if (const HttpTestServer::Request* request = ThriftTestServer::currentRequest(); shopper && request)
        return shopper(*request);
    return data.userId;
}

int32_t& BusinessPeer::State::subscription(News::TSubscribeSource& source) {
    const int64_t user = callerId();
    if (user == data.userId) return source.subscribeStatus;
    // try_emplace copies the starting statuses on the user's first access and leaves an existing
    // record alone. The returned reference points into the map, so a handler writes through it.
    std::map<int64_t, int32_t>& own = subscriptions.try_emplace(user, seededSubscriptions).first->second.news;
    // A source missing from the seeds, such as one added later through edit(), starts as not
    // subscribed.
    return own.try_emplace(source.id, 0).first->second;
}

int32_t& BusinessPeer::State::subscription(Announcement::TSubscribeSource& source) {
    const int64_t user = callerId();
    if (user == data.userId) return source.subscribeStatus;
    std::map<int64_t, int32_t>& own =
        subscriptions.try_emplace(user, seededSubscriptions).first->second.announcements;
    return own.try_emplace(source.id, 0).first->second;
}

BusinessPeer::Subscriptions BusinessPeer::State::callerSubscriptions() {
    Subscriptions out;
    // Going through subscription() picks the right store for the caller, and also creates missing
    // entries, which is why this method isn't const.
    for (auto& source : data.newsSources) out.news[source.id] = subscription(source);
    for (auto& source : data.announceSources) out.announcements[source.id] = subscription(source);
    return out;
}

BusinessPeer::Basket BusinessPeer::State::caller() {
    const int64_t user = callerId();
    if (user == data.userId) return {user, data.cart, data.orders, data.addresses, data.persons};
    // A user seen for the first time gets an empty basket here. The Basket holds references into
    // the state, so it must not outlive the lock.
    Shopping& own = shoppings[user];
    return {user, own.cart, own.orders, own.addresses, own.persons};
}

int64_t BusinessPeer::piecesOrdered(const std::vector<Order::TOrder>& orders, int64_t productId) {
    int64_t pieces = 0;
    for (const Order::TOrder& order : orders) {
        // Closed orders give their pieces back to the limit: an open order of 2 and a closed one
        // of 3 count as 2.
        if (order.base.status == 6 || order.base.status == 0) continue;
        for (const Order::TOrderItem& line : order.orderItems)
            if (line.product.id == productId) pieces += line.quantity;
    }
    return pieces;
}

namespace {

// The ratings of the comments that match: their number and their mean score to the nearest whole
// star, a half up (the client draws whole stars only).
template <class Match>
BusinessPeer::State::Ratings ratingsOf(const std::vector<Product::TProductAssessing>& comments, Match match) {
    int64_t count = 0;
    int64_t sum = 0;
    for (const Product::TProductAssessing& comment : comments)
        if (match(comment)) {
            ++count;
            sum += comment.score;
        }
    // Without a match the mean would divide by zero; zero count and zero stars are returned
    // instead.
    if (count == 0) return {};
    // Integer rounding with a half going up: scores 4 and 5 give (18 + 2) / 4 = 5, while 4, 4 and
    // 5 give (26 + 3) / 6 = 4.
    return {static_cast<int32_t>(count), static_cast<int32_t>((2 * sum + count) / (2 * count))};
}

}  // namespace

BusinessPeer::State::Ratings BusinessPeer::State::goodsRatings(int64_t productId) const {
    return ratingsOf(data.assessments,
                     [productId](const Product::TProductAssessing& a) { return a.product.id == productId; });
}

BusinessPeer::State::Ratings BusinessPeer::State::shopRatings(int64_t shopId) const {
    return ratingsOf(data.assessments, [shopId](const Product::TProductAssessing& a) {
        return a.product.shop.shopId == shopId;
    });
}

// The order matters: the stored goods overwrite the row first, which also brings in the shop id
// that showShop looks up, and the caller's count and the ratings go on top. An id no longer in the
// data set keeps its row's contents but still gets fresh counts.
void BusinessPeer::State::show(Product::TProduct& product) {
    if (const Product::TProduct* goods = data.product(product.id)) product = *goods;
    showShop(product.shop);
    product.orderCount = piecesOrdered(caller().orders, product.id);
    const Ratings ratings = goodsRatings(product.id);
    product.ratingCount = ratings.count;
    product.base.ratingScore = ratings.stars;
}

void BusinessPeer::State::showShop(Shop::TShop& shop) const {
    // The copy replaces the whole shop, so the ratings must be written after it.
    if (const Shop::TShop* now = data.shop(shop.shopId)) shop = *now;
    const Ratings ratings = shopRatings(shop.shopId);
    shop.commentCount = ratings.count;
    shop.star = static_cast<int16_t>(ratings.stars);
}

void BusinessPeer::State::tellSales(const std::vector<int64_t>& productIds) {
    Sold tell;
    std::map<int64_t, Sales> figures;
    {
        std::lock_guard lock(mutex);
        if (!sold) return;
        // The listener and the figures are copied under the lock and used after it, so the
        // listener may call back into the peer. Repeated ids collapse in the map, and unknown ones
        // are skipped.
        tell = sold;
        for (const int64_t id : productIds)
            if (const Product::TProduct* goods = data.product(id)) {
                const auto left = data.stock.find(id);
                figures[id] = Sales{goods->base.soldCount, goods->base.soldOrderCount,
                                    left == data.stock.end() ? 0 : left->second};
            }
    }
    if (!figures.empty()) tell(figures);
}

// The work runs with the mutex held, so it must not call tellSales or the peer's public methods,
// which would lock it again.
void BusinessPeer::State::changeBasket(const std::function<void(Basket&)>& work) {
    Kept tell;
    int64_t user = 0;
    Shopping now;
    std::exception_ptr failed;
    {
        std::lock_guard lock(mutex);
        Basket basket = caller();
        // A refusal part way (one of several lines) may have changed the basket already.
        try {
            work(basket);
        } catch (...) {
            failed = std::current_exception();
        }
        if (kept) {
            tell = kept;
            user = basket.userId;
            // A full copy, because the basket's references may change under another call once the
            // lock is released.
            now = Shopping{basket.cart, basket.orders, basket.addresses, basket.persons};
        }
    }
    // Telling comes before rethrowing, so a change made before the refusal still reaches the
    // listener.
    if (tell) tell(user, now);
    if (failed) std::rethrow_exception(failed);
}

BusinessPeer::BusinessPeer(BusinessData data) : _state(std::make_shared<State>()) {
    _state->data = std::move(data);
    // Taken before any call can change a status, because the data set's user later writes straight
    // into these sources.
    for (const auto& source : _state->data.newsSources)
        _state->seededSubscriptions.news[source.id] = source.subscribeStatus;
    for (const auto& source : _state->data.announceSources)
        _state->seededSubscriptions.announcements[source.id] = source.subscribeStatus;
}

BusinessPeer::~BusinessPeer() = default;

void BusinessPeer::install(ThriftTestServer& server) {
    installContent(server, _state);
    installShop(server, _state);
    installOrder(server, _state);
    installTkcart(server, _state);
}

std::vector<BusinessPeer::Call> BusinessPeer::calls() const {
    std::lock_guard lock(_state->mutex);
    return _state->calls;
}

std::vector<BusinessPeer::Call> BusinessPeer::calls(const std::string& service,
                                                    const std::string& method) const {
    std::lock_guard lock(_state->mutex);
    std::vector<Call> out;
    for (const auto& call : _state->calls)
        if (call.service == service && (method.empty() || call.method == method)) out.push_back(call);
    return out;
}

void BusinessPeer::clearCalls() {
    std::lock_guard lock(_state->mutex);
    _state->calls.clear();
}

void BusinessPeer::setClock(Clock clock) {
    std::lock_guard lock(_state->mutex);
    _state->clock = std::move(clock);
}

void BusinessPeer::setAuthor(Author author) {
    std::lock_guard lock(_state->mutex);
    _state->author = std::move(author);
}

void BusinessPeer::onCommentTaken(Taken taken) {
    std::lock_guard lock(_state->mutex);
    _state->taken = std::move(taken);
}

void BusinessPeer::setSigner(Signer signer) {
    std::lock_guard lock(_state->mutex);
    _state->signer = std::move(signer);
}

void BusinessPeer::State::signNow(std::vector<Product::TProductAssessing>& comments) const {
    if (!signer) return;
    for (Product::TProductAssessing& comment : comments) {
        const auto now = signer(comment.user.id);
        if (!now) continue;
        // The rank belongs to the comment as written, so it is saved before the signer's record
        // replaces the user.
        const int16_t rank = comment.user.rank;
        comment.user = *now;
        comment.user.rank = rank;
    }
}

void BusinessPeer::setShopper(Shopper shopper) {
    std::lock_guard lock(_state->mutex);
    _state->shopper = std::move(shopper);
}

void BusinessPeer::onShoppingChanged(Kept kept) {
    std::lock_guard lock(_state->mutex);
    _state->kept = std::move(kept);
}

void BusinessPeer::onSubscriptionsChanged(Subscribed subscribed) {
    std::lock_guard lock(_state->mutex);
    _state->subscribed = std::move(subscribed);
}

void BusinessPeer::setSubscriptions(int64_t userId, const Subscriptions& subscriptions) {
    std::lock_guard lock(_state->mutex);
    BusinessData& d = _state->data;
    // Walks the known sources rather than the kept ids, so unknown ids drop out and sources
    // without a kept status stay as they are. With a null own map it writes into the sources
    // themselves; any non-zero status becomes 1.
    const auto put = [](const std::map<int64_t, int32_t>& kept, auto& sources,
                        std::map<int64_t, int32_t>* own) {
        for (auto& source : sources) {
            const auto found = kept.find(source.id);
            if (found == kept.end()) continue;
            if (own)
                (*own)[source.id] = found->second ? 1 : 0;
            else
                source.subscribeStatus = found->second ? 1 : 0;
        }
    };
    if (userId == d.userId) {
        put(subscriptions.news, d.newsSources, nullptr);
        put(subscriptions.announcements, d.announceSources, nullptr);
        return;
    }
    Subscriptions& own = _state->subscriptions.try_emplace(userId, _state->seededSubscriptions).first->second;
    put(subscriptions.news, d.newsSources, &own.news);
    put(subscriptions.announcements, d.announceSources, &own.announcements);
}

void BusinessPeer::setShopping(int64_t userId, Shopping shopping) {
    std::lock_guard lock(_state->mutex);
    BusinessData& d = _state->data;
    // newId() increments before returning, so the highest id in use is enough: with nextId at
    // 90000 and an order 90007, the next id is 90008. The value is never lowered, and the ids are
    // read before the basket is moved away.
    const auto above = [&d](int64_t id) { d.nextId = std::max(d.nextId, id); };
    for (const auto& line : shopping.cart) above(line.itemId);
    for (const auto& order : shopping.orders) {
        above(order.id);
        for (const auto& line : order.orderItems) above(line.id);
    }
    for (const auto& address : shopping.addresses) above(address.id);
    for (const auto& person : shopping.persons) above(person.id);
    if (userId != d.userId) {
        _state->shoppings[userId] = std::move(shopping);
        return;
    }
    d.cart = std::move(shopping.cart);
    d.orders = std::move(shopping.orders);
    d.addresses = std::move(shopping.addresses);
    d.persons = std::move(shopping.persons);
}

void BusinessPeer::onSalesChanged(Sold sold) {
    std::lock_guard lock(_state->mutex);
    _state->sold = std::move(sold);
}

void BusinessPeer::setSales(const std::map<int64_t, Sales>& sales) {
    std::lock_guard lock(_state->mutex);
    BusinessData& d = _state->data;
    for (Product::TProduct& goods : d.products) {
        const auto kept = sales.find(goods.id);
        if (kept == sales.end()) continue;
        goods.base.soldCount = kept->second.sold;
        goods.base.soldOrderCount = kept->second.buyers;
        // Creates the stock entry if the goods had none.
        d.stock[goods.id] = kept->second.stock;
    }
}

BusinessData BusinessPeer::data() const {
    std::lock_guard lock(_state->mutex);
    return _state->data;
}

// The change runs under the lock and must not call the peer's locking methods. Statuses edited
// here don't alter the seeds other users start with.
void BusinessPeer::edit(const std::function<void(BusinessData&)>& change) {
    std::lock_guard lock(_state->mutex);
    change(_state->data);
}

}  // namespace peers
