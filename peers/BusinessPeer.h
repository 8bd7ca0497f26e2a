#pragma once

#include "peers/BusinessData.h"
#include "peers/HttpTestServer.h"

#include <chrono>
#include <functional>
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

    // The handlers' shared state: the data set and the record, under one lock.
    struct State {
        mutable std::mutex mutex;
        BusinessData data;
        std::vector<Call> calls;
        Clock clock;  // empty: the data set's present, moving on with real time from the start
        Author author;
        Taken taken;
        std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();

        void record(const char* service, const char* method, std::vector<std::string> arguments);
        int64_t newId() { return ++data.nextId; }
        // The current moment: what an order or a comment made now is stamped with.
        int64_t now() const;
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
