#pragma once

#include "peers/BusinessData.h"
#include "peers/HttpTestServer.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace peers {

class ThriftTestServer;

// The content and commerce services of the campus platform on a ThriftTestServer: announcements,
// news, image lists, categories, word lists, the takeaway home, shop lists, shop pages, shops,
// goods, product lists, cart, orders and receiving. The handlers answer from a BusinessData set,
// change it as the real services would (cart lines, orders, addresses, subscriptions) and record
// every call with its decoded arguments. They run on the server's thread.
//
// The cart, orders and receiving persons and addresses are the data set's user's for every call,
// unless the peer is told whose a call is (setShopper): then each user has their own, the data set's
// user those of the data set. What a user ordered of a goods item (its `orderCount`, counted against
// its limit) is what their orders hold, less the closed ones: an order beyond what the limit leaves
// them, or beyond the stock, is refused whole. The pieces sold, the buyers and the stock are the
// shop's.
class BusinessPeer final {
public:
    struct Call {
        std::string service;                 // "oShopService"
        std::string method;                  // "queryShop"
        std::vector<std::string> arguments;  // each argument as decoded, in Apache's text form
    };

    // What the peer takes as the current moment (ms since 1970).
    using Clock = std::function<int64_t()>;
    // Who signs a goods comment, by the request of the call (its session): nullopt, or no
    // function at all, signs it as the data set's shopper.
    using Author = std::function<std::optional<Ecom::TEcomUser>(const HttpTestServer::Request&)>;
    // Told of every goods comment taken, after the handler let go of the state.
    using Taken = std::function<void(const Product::TProductAssessing&)>;
    // Who a comment's author is now, by their user id, when the comments are read: nullopt, or no
    // function at all, keeps the comment signed as it was written.
    using Signer = std::function<std::optional<Ecom::TEcomUser>(int64_t userId)>;

    // One user's cart, orders, receiving addresses and persons.
    struct Shopping {
        std::vector<Cart::TCartItem> cart;
        std::vector<Order::TOrder> orders;
        std::vector<Receiving::TReceivingAddress> addresses;
        std::vector<Receiving::TReceivingPerson> persons;
    };
    // Whose cart, orders and receiving a call is, by its request (its session): a user id.
    using Shopper = std::function<int64_t(const HttpTestServer::Request&)>;
    // Told of a user's cart, orders and receiving after a call changed them, after the handler let
    // go of the state.
    using Kept = std::function<void(int64_t userId, const Shopping&)>;
    // The cart, orders and receiving a handler works on: the calling user's.
    struct Basket {
        int64_t userId;
        std::vector<Cart::TCartItem>& cart;
        std::vector<Order::TOrder>& orders;
        std::vector<Receiving::TReceivingAddress>& addresses;
        std::vector<Receiving::TReceivingPerson>& persons;
    };
    // The pieces of a goods item that orders hold, less those of closed orders (by the user, 6, or by
    // the shop, 0): what their buyer ordered of it, against its limit.
    static int64_t piecesOrdered(const std::vector<Order::TOrder>& orders, int64_t productId);
    // A goods item's figures that are the shop's: the pieces sold, the buyers, the pieces in stock.
    struct Sales {
        int64_t sold = 0;
        int64_t buyers = 0;
        int64_t stock = 0;
    };
    // Told of the shop's figures of the goods an order moved (by product id), after the handler let
    // go of the state.
    using Sold = std::function<void(const std::map<int64_t, Sales>&)>;

    // One user's subscriptions, each source's status (1 subscribed, 0 not) by its id: the news
    // sources and the announcement sources.
    struct Subscriptions {
        std::map<int64_t, int32_t> news;
        std::map<int64_t, int32_t> announcements;
    };
    // Told of a user's subscriptions (all of them) after a call changed them, after the handler
    // let go of the state.
    using Subscribed = std::function<void(int64_t userId, const Subscriptions&)>;

    // The handlers' shared state: the data set and the record, under one lock.
    struct State {
        mutable std::mutex mutex;
        BusinessData data;
        std::vector<Call> calls;
        Clock clock;  // empty: the data set's present, moving on with real time from the start
        Author author;
        Taken taken;
        Signer signer;
        Shopper shopper;  // empty: every call is the data set's user's
        Kept kept;
        Sold sold;
        std::map<int64_t, Shopping> shoppings;  // every user's but the data set's user's
        // Every user's subscriptions but the data set's user's (the data set's sources hold
        // theirs), and the sources' statuses as the data set began, which each user starts with.
        std::map<int64_t, Subscriptions> subscriptions;
        Subscriptions seededSubscriptions;
        Subscribed subscribed;
        std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();

        void record(const char* service, const char* method, std::vector<std::string> arguments);
        int64_t newId() { return ++data.nextId; }
        // Comments as they are read: each signed by its author as the signer tells them now (its
        // rank kept).
        void signNow(std::vector<Product::TProductAssessing>& comments) const;
        // The current moment: what an order or a comment made now is stamped with.
        int64_t now() const;
        // The basket of the user whose call the handler answers (the data set's user's when the
        // peer is not told whose a call is, or outside a call).
        Basket caller();
        // The user whose call the handler answers: the shopper of its request (the data set's user
        // when the peer is not told whose a call is, or outside a call).
        int64_t callerId() const;
        // The calling user's status of a source, to read or change. Under the lock.
        int32_t& subscription(News::TSubscribeSource& source);
        int32_t& subscription(Announcement::TSubscribeSource& source);
        // The calling user's subscriptions, every source's status. Under the lock.
        Subscriptions callerSubscriptions();
        // Runs work on the caller's basket under the lock, then, with the lock let go, tells who
        // keeps the baskets (onShoppingChanged) what it is now, and rethrows what work threw.
        void changeBasket(const std::function<void(Basket&)>& work);
        // What the comments on a goods item or a shop tell of it: how many there are and the mean
        // of their scores in whole stars, as the client draws stars (a half rounds up; no comment,
        // no star). A shop's comments are those on its goods, as its comments page lists them.
        // Under the lock.
        struct Ratings {
            int32_t count = 0;
            int32_t stars = 0;
        };
        Ratings goodsRatings(int64_t productId) const;
        Ratings shopRatings(int64_t shopId) const;
        // A goods item in an answer as its caller is shown it: the goods as they are now (a list,
        // a menu, a cart line names them; what a row holds beside the id is not theirs to tell),
        // with their shop as it is now, their ratings (the number of their comments and their
        // stars), what the caller ordered of them and the shop's pieces sold and buyers. Under the
        // lock.
        void show(Product::TProduct& product);
        // A shop in an answer as it is now, with its ratings: the number of the comments on its
        // goods and their stars (the data set's own count only ranks it among the popular shops).
        // Under the lock.
        void showShop(Shop::TShop& shop) const;
        // Tells who keeps the shop's figures (onSalesChanged) those of these goods; the lock let go.
        void tellSales(const std::vector<int64_t>& productIds);
    };

    explicit BusinessPeer(BusinessData data);
    ~BusinessPeer();
    BusinessPeer(const BusinessPeer&) = delete;
    BusinessPeer& operator=(const BusinessPeer&) = delete;

    // Sets the processors of all fourteen services on the server.
    void install(ThriftTestServer& server);

    std::vector<Call> calls() const;
    std::vector<Call> calls(const std::string& service, const std::string& method = {}) const;
    void clearCalls();

    // The current moment of the peer (tests drive it); by default the data set's present, moving
    // on with real time from the peer's start. The delivery slots offered are those after it.
    void setClock(Clock clock);
    // Who signs the goods comments taken from now on.
    void setAuthor(Author author);
    // Who is told of the goods comments taken from now on.
    void onCommentTaken(Taken taken);
    // Who signs the goods and shop comments read from now on (their authors as they are now).
    void setSigner(Signer signer);

    // Whose each call is, from now on: every user gets a basket of their own (empty at first, the
    // data set's user the data set's).
    void setShopper(Shopper shopper);
    // Who is told of each basket changed from now on.
    void onShoppingChanged(Kept kept);
    // Puts a user's basket in place (what was kept of it before); new ids stay above its ids. What
    // they ordered of each goods item is what its orders hold.
    void setShopping(int64_t userId, Shopping shopping);
    // Who is told of each user's subscriptions changed from now on. Every user has their own once
    // the peer is told whose a call is (setShopper); until then every call is the data set's user's.
    void onSubscriptionsChanged(Subscribed subscribed);
    // Puts a user's subscriptions in place (what was kept of them); unknown sources are left out.
    void setSubscriptions(int64_t userId, const Subscriptions& subscriptions);
    // Who is told of the shop's figures of goods that orders moved, from now on.
    void onSalesChanged(Sold sold);
    // Puts the shop's figures of goods in place (what was kept of them before); unknown goods are
    // left out.
    void setSales(const std::map<int64_t, Sales>& sales);

    // A copy of the data set as it is now; `edit` changes it under the lock.
    BusinessData data() const;
    void edit(const std::function<void(BusinessData&)>& change);

private:
    static void installContent(ThriftTestServer& server, const std::shared_ptr<State>& state);
    static void installShop(ThriftTestServer& server, const std::shared_ptr<State>& state);
    static void installOrder(ThriftTestServer& server, const std::shared_ptr<State>& state);
    static void installTkcart(ThriftTestServer& server, const std::shared_ptr<State>& state);

    std::shared_ptr<State> _state;
};

}  // namespace peers
