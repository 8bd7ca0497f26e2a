// The hub's business calls against the local content and commerce peers: what each call puts on
// the wire (read back without a schema from the recorded request), the state and data each service
// reports, the batch order's soft failure, and the batch-exception messages.
#include "ThriftWireText.h"
#include "interfaces/commerce/Cart.h"
#include "interfaces/commerce/OTakeawayIndex.h"
#include "interfaces/commerce/Order.h"
#include "interfaces/commerce/Product.h"
#include "interfaces/commerce/Receiving.h"
#include "interfaces/commerce/Shop.h"
#include "interfaces/commerce/ShopIndex.h"
#include "interfaces/content/Announcement.h"
#include "interfaces/content/News.h"
#include "interfaces/content/OAnnouncement.h"
#include "interfaces/identity/Domain.h"
#include "interfaces/identity/Profiles.h"
#include "interfaces/identity/Score.h"
#include "peers/BusinessPeer.h"
#include "peers/ThriftTestServer.h"
#include "platform/Dispatcher.h"
#include "platform/Reachability.h"
#include "services/ServiceAPIManager.h"
#include "services/ThriftResult.h"
#include "support/PeersEffectsTable.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QMap>
#include <QStringList>

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>

namespace {
namespace CAMPUS_TEST_FILE {

using apache::thrift::protocol::TBinaryProtocol;
using apache::thrift::protocol::TProtocol;
using apache::thrift::protocol::TType;
using namespace apache::thrift::protocol;
using peers::BusinessPeer;
using peers::ThriftTestServer;
using testing_support::spinUntil;
using thrift_wire_text::emptySuccess;
using thrift_wire_text::renderArguments;

namespace {

// ---- the option sets as they travel ----
const std::string kShop = "{1:true,2:true,3:true,4:true}";
// Field 3 nests the shop options, so an edit to kShop reaches every string built on it. These
// constants are initialized from top to bottom, which is why each one has to stay below those it
// uses. The tests compare them as text, so field order and punctuation count as well as the
// values.
const std::string kProduct =
    "{1:true,2:true,3:" + kShop + ",4:true,5:true,6:true,7:true,8:true,9:true,10:true,11:true}";
// The same eleven fields as kProduct, but 5, 9, 10 and 11 are false. They are still written out:
// an option that is switched off travels as false and is not left out of the request.
const std::string kShopPageProduct =
    "{1:true,2:true,3:" + kShop + ",4:true,5:false,6:true,7:true,8:true,9:false,10:false,11:false}";
// Nests both other sets: the shop options in field 3 and the full product options in field 6, so a
// change to the product options shows up in the expected order requests too.
const std::string kOrder = "{1:true,2:true,3:" + kShop + ",4:true,5:true,6:" + kProduct + "}";
// Six list fields that are sent although they hold nothing. Their numbers 4 to 9 are part of the
// constant, so it fits only directly behind field 3 of a goods query.
const std::string kNoLists = "4:[],5:[],6:[],7:[],8:[],9:[]";

// Counted in milliseconds since the epoch. The same value seeds the peer's data and is written
// into the expected arguments, so both move together if it is changed.
constexpr int64_t kNow = 1789000000000;  // the demo data's present
// Serves as a marker and not as a code to compare, so a row cannot expect a service error whose
// code really is -1.
constexpr int32_t kNoError = -1;

using Invoke = std::function<void(ServiceAPIManager&, ServiceCompletion)>;
using DataCheck = std::function<void(const ServiceObject&)>;

// One hub call with the request it must send and the result it must bring back. The name up to its
// first space is also the key into typedResults; the words after it only tell cases of the same
// call apart. State and error code are kept separately because the services differ in what a good
// state is: 1 for shops, goods, carts and orders, 0 for news and announcements.
struct Row {
    const char* name;
    Invoke invoke;
    const char* service;
    const char* method;
    // The text that renderArguments must give for the recorded request, as {field:value}. In the
    // rows an L follows ids and timestamps, a d precedes coordinates, and containers show as [..],
    // set[..] or map[..], so a field sent with another type fails the comparison even when its
    // number is the same.
    std::string arguments;
    int32_t state;
    // False both for a failed call and for a successful one that returns nothing, such as
    // clearCart, so it does not tell success from failure by itself.
    bool hasData;
    int32_t errorCode = kNoError;  // kNoError: success expected
    // Left empty when the row has nothing to say about the contents. The type of the data is still
    // tested for such a row, through its entry in typedResults.
    DataCheck check = {};
};

// Asks only whether the result's data is held as exactly T. When T is a shared_ptr, the pointer
// inside is not looked at, so a check of the contents needs a lambda of its own.
template <class T>
DataCheck holds() {
    return [](const ServiceObject& o) { EXPECT_NE(o.dataAs<T>(), nullptr) << o.description().toStdString(); };
}

// Keeps the pointer and not a copy of the characters, so the argument must outlive the row. The
// rows pass string literals, which last for the whole program.
DataCheck text(const char* expected) {
    return [expected](const ServiceObject& o) {
        // A failed ASSERT leaves only this lambda. It prevents the dereference on the next line,
        // while the test goes on with the remaining checks of the row.
        ASSERT_NE(o.dataAs<QString>(), nullptr);
        EXPECT_EQ(*o.dataAs<QString>(), QString(expected));
    };
}

// The second id is derived from the goods id: 3001 gives 3001 * 100 + 1 = 300101, which is the
// 300101L in the expected requests. Rows that spell out a line have to follow the same formula.
std::shared_ptr<OrderTProductItem> line(int64_t productId, int32_t quantity) {
    return std::make_shared<OrderTProductItem>(productId, productId * 100 + 1, quantity);
}

// Makes a complete order with a single line. A test that wants more lines reads productItems back,
// extends the vector and sets it again. One field of the request is not set here and still
// travels: field 11 arrives as 0L in the batchCrteateOder row.
std::shared_ptr<OrderTOrderCreate> orderFor(int64_t shopId, std::shared_ptr<OrderTProductItem> item) {
    auto create = std::make_shared<OrderTOrderCreate>();
    create->setShopId(shopId);
    create->setProductItems(std::vector<std::shared_ptr<OrderTProductItem>>{std::move(item)});
    create->setPaymentType(1);
    create->setDeliveryType(2);
    create->setRecipientName(std::string("小明"));
    create->setRecipientAddress(std::string("江屿大学 南湖校区 梅园3栋502"));
    create->setRecipientTel(std::string("13812345678"));
    // One hour after kNow, in milliseconds. The batchCrteateOder row adds the same 3600000 in its
    // expected text, so the two must be changed together.
    create->setPredictedArrivedTime(kNow + 3600000);
    return create;
}

// Puts a hub in front of a local Thrift server whose business services are played by a peer that
// keeps state. Each test starts from fresh demo data, but all calls within one test work on the
// same data, so what one call changes is seen by the next.
class ServiceAPIManagerBusinessTest : public ::testing::Test {
protected:
    void SetUp() override {
        // If the server does not start, this fatal failure ends SetUp and googletest skips the
        // test body, so no test calls run() while _manager is still null.
        ASSERT_TRUE(_server.start());
        _peer = std::make_unique<BusinessPeer>(peers::businessDemoData(kNow, 10001));
        _peer->install(_server);
        // Schools, scores and profiles are answered with a bare success of the right result type.
        // Their rows therefore prove the arguments sent and the type handed back, but not any
        // contents.
        _server.setHandler("oDomainService",
                           [](const QByteArray& m, const auto&) { return emptySuccess(m, T_STRUCT); });
        _server.setHandler("oScoreService",
                           [](const QByteArray& m, const auto&) { return emptySuccess(m, T_STRUCT); });
        _server.setHandler("oProfileService", [](const QByteArray& m, const auto&) {
            // One handler serves both profile methods, whose results differ in type:
            // getDepartmentInfo returns a string, the other a struct. The method name has to be
            // read from the message header before the type of the answer can be chosen.
            ThriftTestServer::Call call;
            ThriftTestServer::readMessageHeader(m, call);
            return emptySuccess(m, call.method == "getDepartmentInfo" ? T_STRING : T_STRUCT);
        });
        // Reachability is reset before and after each test, so a network state noted by one test
        // does not decide how the next one starts.
        pf::Reachability::resetForTesting();
        ServiceAPIManager::Config config;
        // The hub gets the address of the running test server, which is how its calls end up in
        // the record that the tests read.
        config.serviceIP = _server.baseUrl();
        config.fileServerIP = "http://files.test";
        config.zul_at = "app-token";
        config.zul_dm = "product-code";
        config.zul_st = QStringLiteral("session-token");
        _manager = std::make_unique<ServiceAPIManager>(std::move(config));
    }
    void TearDown() override {
        // Lets background work finish before the members are destroyed. A task still running at
        // that point could otherwise reach a hub or a server that is already gone.
        spinUntil([] { return pf::Dispatcher::backgroundPending() == 0; });
        pf::Reachability::resetForTesting();
    }

    // Runs one call and waits for its one result.
    std::shared_ptr<ServiceObject> run(const Invoke& invoke) {
        // The completion writes into this local through a reference, so it must not run after the
        // function has returned. That is why the wait below asks for no pending background work as
        // well as for a first result.
        std::vector<std::shared_ptr<ServiceObject>> results;
        invoke(*_manager, [&results](std::shared_ptr<ServiceObject> o) { results.push_back(std::move(o)); });
        // This has to be an EXPECT, since googletest allows ASSERT only in functions that return
        // void. When nothing arrives the caller gets null, so callers assert on the result before
        // they use it.
        EXPECT_TRUE(spinUntil([&] { return !results.empty() && pf::Dispatcher::backgroundPending() == 0; }));
        // Catches a completion that ran twice as well as one that did not run: every call must
        // report exactly once.
        EXPECT_EQ(results.size(), 1u);
        return results.empty() ? nullptr : results.front();
    }

    // Members are destroyed from the bottom up, so the hub goes first and the server it talks to
    // goes last. Keep that order when adding members.
    ThriftTestServer _server;
    std::unique_ptr<BusinessPeer> _peer;
    std::unique_ptr<ServiceAPIManager> _manager;
};

// Builds the table afresh on each call. The order of the rows is part of the test, because they
// run one after another on the same peer: the first getCartNum expects the demo cart's 7 pieces
// and the one after clearCart expects 0. A new row that changes data must not stand ahead of a row
// that relies on the old data.
std::vector<Row> businessRows() {
    using M = ServiceAPIManager;
    using C = ServiceCompletion;
    // A row gives the name, the call, the service and method on the wire, the arguments, the
    // state, whether data is present, the error code and an optional check. Hub names and wire
    // methods do not match one to one: queryShop and searchShop both arrive as queryShop of
    // oShopService and differ only in their arguments.
    return {
        // Takeaway home and shops.
        {"getRoot", [](M& m, C c) { m.getRoot(c); }, "oTakeawayIndexService", "getTakeawayIndex",
         "{1:{1:" + kProduct + ",2:" + kShop + "}}", 1, true, kNoError,
         holds<std::shared_ptr<IndexTakeawayIndex>>()},
        {"getShopList", [](M& m, C c) { m.getShopList("hot", c); }, "oShopListService", "getShopList",
         "{1:\"hot\",2:20,3:" + kShop + "}", 1, true},
        {"getShopIndex", [](M& m, C c) { m.getShopIndex(2001, c); }, "oShopIndexService", "index",
         "{1:2001L,2:" + kShop + ",3:" + kShopPageProduct + "}", 1, true},
        {"getShopComments", [](M& m, C c) { m.getShopComments(2001, 0, 15, c); }, "oShopIndexService",
         "queryShopAssessing", "{1:{1:0L,2:15L,3:2001L,4:{1:1L,2:0,3:1L,4:0}}}", 1, true},
        {"getShop", [](M& m, C c) { m.getShop(2002, c); }, "oShopService", "getShop",
         "{1:2002L,2:" + kShop + "}", 1, true, kNoError, holds<std::shared_ptr<ShopTShop>>()},
        {"getShop of id -1 fails at the service", [](M& m, C c) { m.getShop(-1, c); }, "oShopService",
         "getShop", "{1:-1L,2:" + kShop + "}", 0, false, 404},
        {"queryShop",
         [](M& m, C c) {
             // The coordinates change places on the wire: the first number given here, 30.5362,
             // arrives in field 7 and the second, 114.3641, in field 6. The two 15s fill fields 1
             // and 2, and the 6 goes into field 5.
             m.queryShop("kuaican", {30.5362, 114.3641}, 15, 15, 6, c);
         },
         "oShopService", "queryShop",
         "{1:{1:15L,2:15L,3:\"\",4:\"kuaican\",5:6,6:d114.3641,7:d30.5362,8:0,9:\"\"},2:" + kShop + "}", 1,
         true},
        {"searchShop", [](M& m, C c) { m.searchShop("奶茶", 0, 15, c); }, "oShopService", "queryShop",
         "{1:{1:0L,2:15L,3:\"奶茶\",6:d0,7:d0},2:" + kShop + "}", 1, true},
        {"getShopHotWords", [](M& m, C c) { m.getShopHotWords("any", 99, c); }, "oShopService",
         "queryShopWords", "{}", 1, true},
        {"getShopDeliveryTime", [](M& m, C c) { m.getShopDeliveryTime(2001, c); }, "oShopService",
         "getShopDeliveryTime", "{1:2001L}", 1, true},
        // Goods.
        {"getShopAllGoods", [](M& m, C c) { m.getShopAllGoods(2001, 0, 15, c); }, "oProductService",
         "queryProduct", "{1:{1:0L,2:15L,3:\"\",4:[],5:[2001L],6:[2],7:[],8:[],9:[]},2:" + kProduct + "}", 1,
         true},
        {"getGoodsKeys", [](M& m, C c) { m.getGoodsKeys("recommend", c); }, "oProductListService",
         "getTProductListDefinitionByKey", "{1:\"recommend\",2:{1:true,2:true}}", 1, true},
        {"getGoodsList", [](M& m, C c) { m.getGoodsList("recommend", c); }, "oProductListService",
         "getTProductListItemByKey", "{1:\"recommend\",2:{1:true,2:" + kProduct + "}}", 1, true},
        {"getGoods", [](M& m, C c) { m.getGoods(3001, c); }, "oProductService", "get",
         "{1:3001L,2:" + kProduct + "}", 1, true},
        {"queryGoods", [](M& m, C c) { m.queryGoods("奶茶", 0, 15, c); }, "oProductService", "queryProduct",
         "{1:{1:0L,2:15L,3:\"奶茶\"," + kNoLists + "},2:" + kProduct + "}", 1, true},
        {"searchGoods", [](M& m, C c) { m.searchGoods("奶茶", 15, 15, c); }, "oProductService",
         "searchProduct", "{1:{1:15L,2:15L,3:\"奶茶\"," + kNoLists + "},2:" + kProduct + "}", 1, true},
        {"getCategoryGoods", [](M& m, C c) { m.getCategoryGoods(4101, 15, 15, c); }, "oProductListService",
         "queryProductListItem", "{1:{1:15L,2:15L,3:4101L,4:[3],5:[]},2:{1:true,2:" + kProduct + "}}", 1,
         true},
        {"getGoodsHotWords", [](M& m, C c) { m.getGoodsHotWords(c); }, "oProductService", "getSearchWords",
         "{}", 1, true},
        {"getGoodsComments from the newest", [](M& m, C c) { m.getGoodsComments(3001, 0, 15, 0, c); },
         "oProductService", "queryTProductAssessing", "{1:{1:0L,2:15L,3:3001L,5:[]}}", 1, true},
        {"getGoodsComments before a time", [](M& m, C c) { m.getGoodsComments(3001, 15, 15, kNow, c); },
         "oProductService", "queryTProductAssessing",
         "{1:{1:15L,2:15L,3:3001L,4:{1:2,2:" + std::to_string(kNow) + "L},5:[]}}", 1, true},
        {"commentGoods",
         [](M& m, C c) {
             // Unlike the other goods change, shareProduct, this one returns something: the row
             // expects data, and its typed result is the stored comment. The {0, 1} travels as a
             // list and keeps its order.
             m.commentGoods(3001, 5, "好吃不贵", {0, 1}, c);
         },
         "oProductService", "assessing", "{1:3001L,2:5,3:\"好吃不贵\",4:[0,1]}", 1, true},
        {"shareProduct", [](M& m, C c) { m.shareProduct(3001, "推荐这家", 2, c); }, "oProductService",
         "share", "{1:3001L,2:\"推荐这家\",3:[2]}", 1, false},
        // Cart.
        {"getCart", [](M& m, C c) { m.getCart(c); }, "oCartService", "getCart",
         "{1:" + kShop + ",2:" + kProduct + "}", 1, true},
        {"getCartNum", [](M& m, C c) { m.getCartNum(c); }, "oCartService", "total", "{}", 1, true, kNoError,
         [](const ServiceObject& o) {
             ASSERT_NE(o.dataAs<qint32>(), nullptr);
             // The total counts pieces and not lines, so five lines give 7. The row must stay
             // ahead of the adds and updates that follow, which would change the figure.
             EXPECT_EQ(*o.dataAs<qint32>(), 7);  // 1 + 2 + 1 + 1 + 2 in the demo cart
         }},
        {"addProductToCart", [](M& m, C c) { m.addProductToCart(3002, 2, c); }, "oCartService", "addItem",
         "{1:3002L,2:2}", 1, false},
        {"updateProductInCart", [](M& m, C c) { m.updateProductInCart(3001, 3, c); }, "oCartService",
         "updateItem", "{1:3001L,2:3}", 1, false},
        {"updateProductListInCart",
         [](M& m, C c) {
             // Each pair is a goods id and its quantity. Both go out in one updateItems request,
             // and the test's count of a single call per row would catch a hub that sent one
             // request for each item.
             m.updateProductListInCart({{3001, 2}, {3004, 1}}, c);
         },
         "oCartService", "updateItems", "{1:map[3001L=2,3004L=1]}", 1, false},
        {"removeProductInCart",
         [](M& m, C c) {
             // The ids are given as 5302, 5301 but expected as 5301, 5302: they travel as a set,
             // which is written in ascending order. The expected text must follow the sorted order
             // and not the order in the call.
             m.removeProductInCart({5302, 5301}, c);
         },
         "oCartService", "removeItems", "{1:set[5301L,5302L]}", 1, false},
        {"removeProductListInCart", [](M& m, C c) { m.removeProductListInCart({-1}, c); }, "oCartService",
         "removeItems", "{1:set[-1L]}", 1, false},
        {"clearCart", [](M& m, C c) { m.clearCart(c); }, "oCartService", "clearItems", "{}", 1, false},
        {"getCartNum of an empty cart", [](M& m, C c) { m.getCartNum(c); }, "oCartService", "total", "{}", 1,
         true, kNoError, [](const ServiceObject& o) { EXPECT_EQ(*o.dataAs<qint32>(), 0); }},

        // Schools, poster hits, scores, profiles.
        {"querySchool", [](M& m, C c) { m.querySchool(2001, c); }, "oDomainService", "querySchool",
         "{1:{1:2001L,2:0,3:15}}", 1, true},
        {"hitImage", [](M& m, C c) { m.hitImage(7001, c); }, "oImageListService", "hitImage",
         "{1:map[7001L=1L],2:\"index-poster\",3:99}", 1, false},
        {"listNewScores", [](M& m, C c) { m.listNewScores(c); }, "oScoreService", "listNewScores", "{}", 1,
         true},
        {"listAllScores", [](M& m, C c) { m.listAllScores(c); }, "oScoreService", "listAllScores", "{}", 1,
         true},
        {"refresh", [](M& m, C c) { m.refresh(c); }, "oScoreService", "refresh", "{}", 1, true},
        {"getDept", [](M& m, C c) { m.getDept(-5, c); }, "oProfileService", "getDepartmentInfo", "{1:-5L}", 1,
         true, kNoError, text("")},
        {"getProfile", [](M& m, C c) { m.getProfile(2, c); }, "oProfileService", "getProfiles", "{1:2}", 1,
         true},

        // News: success is state 0.
        {"getFirstNewsBlock", [](M& m, C c) { m.getFirstNewsBlock(c); }, "oNewsService", "getIndexNews", "{}",
         0, true, kNoError, holds<std::shared_ptr<NewsIndexNews>>()},
        {"getNewsListType",
         [](M& m, C c) {
             // The seven flags arrive as fields 1 to 7 in the order of the constructor. The last
             // argument, a null pointer, leaves no field behind in the expected request.
             m.getNewsListType(2, 8101, kNow, 15,
                               std::make_shared<NewsTNewsDataOptions>(true, true, false, true, false, false,
                                                                      false, nullptr),
                               c);
         },
         "oNewsService", "getNewss",
         "{1:2,2:8101L,3:" + std::to_string(kNow) +
             "L,4:15,5:{1:true,2:true,3:false,4:true,5:false,6:false,7:false}}",
         0, true},
        {"getNewsDetail", [](M& m, C c) { m.getNewsDetail(8201, c); }, "oNewsService", "getNews",
         "{1:8201L,2:{1:true,2:true,3:true,4:true,5:true,6:false,7:true}}", 0, true, kNoError,
         holds<std::shared_ptr<NewsTNews>>()},
        {"getNewsDetail of a missing item", [](M& m, C c) { m.getNewsDetail(1, c); }, "oNewsService",
         "getNews", "{1:1L,2:{1:true,2:true,3:true,4:true,5:true,6:false,7:true}}", 0, false, 2104},
        {"getNewsSubscribeSources",
         [](M& m, C c) {
             // Here the caller chooses the options, and they must arrive unchanged. In
             // getNewsDetail the call takes only an id, and the flags in its expected request come
             // from the hub itself.
             m.getNewsSubscribeSources(
                 std::make_shared<NewsTSubscribeSourceDataOptions>(true, false, false, false), c);
         },
         "oNewsService", "getAllSource", "{1:{1:true,2:false,3:false,4:false}}", 0, true},
        {"addNewsSubscription", [](M& m, C c) { m.addNewsSubscription(8103, c); }, "oNewsService",
         "subscribeOneSource", "{1:8103L,2:1}", 0, false},
        {"removeNewsSubscription", [](M& m, C c) { m.removeNewsSubscription(8103, c); }, "oNewsService",
         "subscribeOneSource", "{1:8103L,2:0}", 0, false},
        {"subScribAllNewsSubscription", [](M& m, C c) { m.subScribAllNewsSubscription(1, c); },
         "oNewsService", "subscribeAllSource", "{1:1}", 0, false},
        {"removeAllNewsSubscriptionBlock", [](M& m, C c) { m.removeAllNewsSubscriptionBlock(c); },
         "oNewsService", "subscribeAllSource", "{1:0}", 0, false},
        {"addAllNewsSubscriptionBlock", [](M& m, C c) { m.addAllNewsSubscriptionBlock(c); }, "oNewsService",
         "subscribeAllSource", "{1:1}", 0, false},
        {"getNewsUnreadCountByTimestamp",
         [](M& m, C c) { m.getNewsUnreadCountByTimestamp(kNow - 7200000, c); }, "oNewsService",
         "getUnreadNum", "{1:" + std::to_string(kNow - 7200000) + "L}", 0, true, kNoError, text("0")},
        {"getNewsUnreadCountByTimestamp since long ago",
         [](M& m, C c) { m.getNewsUnreadCountByTimestamp(0, c); }, "oNewsService", "getUnreadNum", "{1:0L}",
         0, true, kNoError, text("29")},

        // Announcements: success is state 0.
        {"getFirstAnnouncesBlock", [](M& m, C c) { m.getFirstAnnouncesBlock(c); }, "oAnnouncementService",
         "initAnnouncementIndex", "{}", 0, true},
        {"getFirstAnnouncesByAppid", [](M& m, C c) { m.getFirstAnnouncesByAppid(1, c); },
         "oAnnouncementService", "initAnnouncementIndexByAppId", "{1:1L}", 0, true, kNoError,
         holds<std::shared_ptr<AnnouncementAnnouncementIndex>>()},
        {"getAnnouncementsWithQuery",
         [](M& m, C c) {
             // Three fields are set on this query, yet four are expected: category ids in 1, the
             // limit in 5 and the status in 6, and besides them field 4, which goes out as 0L
             // without having been set.
             auto query = std::make_shared<AnnouncementTAnnouncementQuery>();
             query->setCatIds(std::set<int64_t>{8301});
             query->setLimit(15);
             query->setStatus(0);
             m.getAnnouncementsWithQuery(
                 query,
                 std::make_shared<AnnouncementTAnnouncementDataOptions>(true, true, false, true, false), c);
         },
         "oAnnouncementService", "queryAnnouncements",
         "{1:{1:set[8301L],4:0L,5:15L,6:0},2:{1:true,2:true,3:false,4:true,5:false}}", 0, true},
        {"getAnnouncementDetail", [](M& m, C c) { m.getAnnouncementDetail(8401, c); }, "oAnnouncementService",
         "getAnnouncement", "{1:8401L,2:{1:true,2:true,3:true,4:false,5:true}}", 0, true},
        {"getAnnouncementDetail of a missing item", [](M& m, C c) { m.getAnnouncementDetail(-1, c); },
         "oAnnouncementService", "getAnnouncement", "{1:-1L,2:{1:true,2:true,3:true,4:false,5:true}}", 0,
         false, 2001},
        {"getAnnounceSubscribeSources",
         [](M& m, C c) {
             // Limit, status and app id fill fields 3, 4 and 7. Fields 2 and 5 are not set here
             // and are still expected as 0L, so a default that stops travelling makes this row
             // fail.
             auto query = std::make_shared<AnnouncementTSubscribeSourceQuery>();
             query->setLimit(2000);
             query->setStatus(0);
             query->setAppId(1);
             m.getAnnounceSubscribeSources(
                 query, std::make_shared<AnnouncementTSubscribeSourceDataOptions>(true, true, false, true),
                 c);
         },
         "oAnnouncementService", "querySubscribeSources",
         "{1:{2:0L,3:2000L,4:0,5:0L,7:1L},2:{1:true,2:true,3:false,4:true}}", 0, true},
        {"addAnnouceSubscription", [](M& m, C c) { m.addAnnouceSubscription(8303, c); },
         "oAnnouncementService", "subscribe", "{1:8303L}", 0, false},
        {"removeAnnouceSubscription", [](M& m, C c) { m.removeAnnouceSubscription(8303, c); },
         "oAnnouncementService", "unsubscribe", "{1:8303L}", 0, false},
        {"addAllAnnouceSubscriptionBlock", [](M& m, C c) { m.addAllAnnouceSubscriptionBlock(c); },
         "oAnnouncementService", "subscribe4All", "{}", 0, false},
        {"addAllAnnouceSubscriptionByAppid", [](M& m, C c) { m.addAllAnnouceSubscriptionByAppid(1, c); },
         "oAnnouncementService", "subscribe4AllByAppId", "{1:1L}", 0, false},
        {"removeAllAnnouceSubscriptionBlock", [](M& m, C c) { m.removeAllAnnouceSubscriptionBlock(c); },
         "oAnnouncementService", "unsubscribe4All", "{}", 0, false},
        {"removeAllAnnouceSubscriptionByAppid",
         [](M& m, C c) { m.removeAllAnnouceSubscriptionByAppid(1, c); }, "oAnnouncementService",
         "unsubscribe4AllByAppId", "{1:1L}", 0, false},
        {"removeAllAnnouceSubscriptionByAppid of an id above 2^32",
         [](M& m, C c) { m.removeAllAnnouceSubscriptionByAppid(6000000001LL, c); }, "oAnnouncementService",
         "unsubscribe4AllByAppId", "{1:6000000001L}", 0, false},
        {"getAnnounceUnreadCountByTimestamp", [](M& m, C c) { m.getAnnounceUnreadCountByTimestamp(0, 1, c); },
         "oAnnouncementService", "getUnreadNumByAppId", "{1:0L,2:1L}", 0, true, kNoError, text("0")},

        // Orders.
        {"getOrder", [](M& m, C c) { m.getOrder(5401, c); }, "oOrderService", "getOrder",
         "{1:5401L,2:" + kOrder + "}", 1, true, kNoError, holds<std::shared_ptr<OrderTOrder>>()},
        {"getOrderByNO", [](M& m, C c) { m.getOrderByNO("WM17889988005401", c); }, "oOrderService",
         "getOrderByNo", "{1:\"WM17889988005401\",2:" + kOrder + "}", 1, true},
        {"getDeliveryByOrder", [](M& m, C c) { m.getDeliveryByOrder(5401, c); }, "oOrderService",
         "getDeliveryByOrder", "{1:5401L}", 1, true},
        {"getOrderList of open orders",
         [](M& m, C c) {
             // The statuses travel as a list, so 1, 2, 4, 3 must arrive in just this order, in
             // contrast to the sorted set of removeProductInCart.
             m.getOrderList(0, {1, 2, 4, 3}, 0, 15, 1, c);
         },
         "oOrderService", "query", "{1:{1:0L,2:[1,2,4,3],3:[],4:[],5:0,6:15,7:1},2:" + kOrder + "}", 1, true},
        {"getOrderList of finished orders",
         [](M& m, C c) {
             // Finished and open orders use the same wire method, query, and differ only in what
             // they send: here statuses 5, 0, 6, a start of 15 in field 5, a page size of 15 in
             // field 6 and a 4 in field 7.
             m.getOrderList(0, {5, 0, 6}, 15, 15, 4, c);
         },
         "oOrderService", "query", "{1:{1:0L,2:[5,0,6],3:[],4:[],5:15,6:15,7:4},2:" + kOrder + "}", 1, true},
        {"getOrderPrepares", [](M& m, C c) { m.getOrderPrepares({line(3001, 2)}, c); }, "oOrderService",
         "getOrderPreparesWithEx", "{1:[{1:3001L,2:300101L,3:2}],2:" + kShop + ",3:" + kProduct + "}", 1,
         true},
        {"batchCrteateOder", [](M& m, C c) { m.batchCrteateOder({orderFor(2001, line(3001, 2))}, c); },
         "oOrderService", "batchCreateOrderWithEx",
         "{1:[{1:2001L,2:[{1:3001L,2:300101L,3:2}],3:1,4:2,7:\"小明\",8:\"江屿大学 南湖校区 梅园3栋502\","
         "10:\"13812345678\",11:0L,12:" +
             std::to_string(kNow + 3600000) + "L}],2:" + kOrder + "}",
         1, true, kNoError,
         [](const ServiceObject& o) {
             // The data has to be examined here because a batch that was refused also returns an
             // OrderTOrderReturn. What marks a batch as accepted is that the result carries no
             // exception.
             ASSERT_NE(o.dataAs<std::shared_ptr<OrderTOrderReturn>>(), nullptr);
             EXPECT_FALSE((*o.dataAs<std::shared_ptr<OrderTOrderReturn>>())->isHaveException());
         }},
        {"cancelOrder", [](M& m, C c) { m.cancelOrder(5401, "不想要了", c); }, "oOrderService", "cancelOrder",
         "{1:5401L,2:\"不想要了\"}", 1, false},
        {"cancelOrder of a dispatched order", [](M& m, C c) { m.cancelOrder(5402, "太慢了", c); },
         "oOrderService", "cancelOrder", "{1:5402L,2:\"太慢了\"}", 0, false, 400},

        // Addresses and receiving persons.
        {"getAddress", [](M& m, C c) { m.getAddress(5201, c); }, "oReceivingService", "getAddress",
         "{1:5201L}", 1, true},
        {"getPerson", [](M& m, C c) { m.getPerson(5101, c); }, "oReceivingService", "getPerson", "{1:5101L}",
         1, true},
        {"getAddressByUser", [](M& m, C c) { m.getAddressByUser(2001, 0, 15, c); }, "oReceivingService",
         "getAddressByUser", "{1:{1:0,2:15,3:2001L}}", 1, true},
        {"getCurrentPersonArray", [](M& m, C c) { m.getCurrentPersonArray(15, 15, c); }, "oReceivingService",
         "getPersonByUser", "{1:{1:15,2:15,3:0L}}", 1, true},
        {"saveAddress of a new address",
         [](M& m, C c) { m.saveAddress(-1, -1, 101, 1011, "江屿大学 南湖校区 竹园5栋", c); },
         "oReceivingService", "saveAddress",
         "{1:{1:-1L,2:-1L,3:101L,4:1011L,5:\"江屿大学 南湖校区 竹园5栋\"}}", 1, false},
        {"deleteAddress", [](M& m, C c) { m.deleteAddress(5202, c); }, "oReceivingService", "deleteAddress",
         "{1:5202L}", 1, false},
        {"getPhoneCode", [](M& m, C c) { m.getPhoneCode("13700001111", c); }, "oReceivingService",
         "sendVerificationCode", "{1:\"13700001111\"}", 1, false},
        {"savePerson of a new person",
         [](M& m, C c) { m.savePerson(-1, -1, "李同学", "13700001111", "111100", c); }, "oReceivingService",
         "savePerson", "{1:{1:-1L,2:-1L,3:\"李同学\",4:\"13700001111\"},2:\"111100\"}", 1, false},
        {"deletePerson", [](M& m, C c) { m.deletePerson(5102, c); }, "oReceivingService", "deletePerson",
         "{1:5102L}", 1, false},
    };
}

// What thriftResult<T> hands a caller of the call: its failure (empty when the call's success rule
// accepted the result and the result holds a T).
using Typed = std::function<ServiceFailure(std::shared_ptr<ServiceObject>)>;

// Turns thriftResult<T> into a function that a table can hold whatever T is: the value is dropped
// and only the failure is kept. The failure starts out as "not handed over", so a handler that is
// not called counts as a failure and not as a success. The handler writes to a local, so it has to
// run before the inner call returns.
template <class T>
Typed typed() {
    return [](std::shared_ptr<ServiceObject> object) {
        ServiceFailure failure{ServiceFailure::Layer::Reply, -1, "not handed over"};
        thriftResult<T>(nullptr, [&failure](T, const ServiceFailure& f) { failure = f; })(std::move(object));
        return failure;
    };
}

// The result type of every business call, as its callers read it.
const std::map<std::string, Typed> typedResults{
    {"getRoot", typed<std::shared_ptr<IndexTakeawayIndex>>()},
    {"getShopList", typed<std::shared_ptr<ShopListTShopList>>()},
    {"getShopIndex", typed<std::shared_ptr<ShopIndexTShopIndex>>()},
    {"getShopComments", typed<std::shared_ptr<ShopIndexTShopAssessingPage>>()},
    {"getShop", typed<std::shared_ptr<ShopTShop>>()},
    {"queryShop", typed<std::shared_ptr<ShopTShopPage>>()},
    {"searchShop", typed<std::shared_ptr<ShopTShopPage>>()},
    {"getShopHotWords", typed<std::vector<std::shared_ptr<WordListTWordItem>>>()},
    {"getShopDeliveryTime", typed<std::shared_ptr<ShopTDeliveryTime>>()},
    {"getShopAllGoods", typed<std::shared_ptr<ProductTProductPage>>()},
    {"getGoodsKeys", typed<std::shared_ptr<ProductListTProductListDefinition>>()},
    {"getGoodsList", typed<std::vector<std::shared_ptr<ProductListTProductListItem>>>()},
    {"getGoods", typed<std::shared_ptr<ProductTProduct>>()},
    {"queryGoods", typed<std::shared_ptr<ProductTProductPage>>()},
    {"searchGoods", typed<std::shared_ptr<ProductTProductPage>>()},
    {"getCategoryGoods", typed<std::shared_ptr<ProductListTProductListItemPage>>()},
    {"getGoodsHotWords", typed<std::vector<std::shared_ptr<WordListTWordItem>>>()},
    {"getGoodsComments", typed<std::shared_ptr<ProductTProductAssessingPage>>()},
    {"commentGoods", typed<std::shared_ptr<ProductTProductAssessing>>()},
    {"shareProduct", typed<ThriftVoid>()},
    {"getCart", typed<std::shared_ptr<CartTCart>>()},
    {"getCartNum", typed<qint32>()},
    {"addProductToCart", typed<ThriftVoid>()},
    {"updateProductInCart", typed<ThriftVoid>()},
    {"updateProductListInCart", typed<ThriftVoid>()},
    {"removeProductInCart", typed<ThriftVoid>()},
    {"removeProductListInCart", typed<ThriftVoid>()},
    {"clearCart", typed<ThriftVoid>()},
    {"querySchool", typed<std::shared_ptr<DomainTSchoolPage>>()},
    {"hitImage", typed<ThriftVoid>()},
    {"listNewScores", typed<std::shared_ptr<ScoreTScores>>()},
    {"listAllScores", typed<std::shared_ptr<ScoreTScores>>()},
    {"refresh", typed<std::shared_ptr<ScoreTScores>>()},
    {"getDept", typed<QString>()},
    {"getProfile", typed<std::shared_ptr<ProfilesTProfiles>>()},
    {"getFirstNewsBlock", typed<std::shared_ptr<NewsIndexNews>>()},
    {"getNewsListType", typed<std::shared_ptr<NewsTNewsPage>>()},
    {"getNewsDetail", typed<std::shared_ptr<NewsTNews>>()},
    {"getNewsSubscribeSources", typed<std::vector<std::shared_ptr<NewsTSubscribeSource>>>()},
    {"addNewsSubscription", typed<ThriftVoid>()},
    {"removeNewsSubscription", typed<ThriftVoid>()},
    {"subScribAllNewsSubscription", typed<ThriftVoid>()},
    {"removeAllNewsSubscriptionBlock", typed<ThriftVoid>()},
    {"addAllNewsSubscriptionBlock", typed<ThriftVoid>()},
    {"getNewsUnreadCountByTimestamp", typed<QString>()},
    {"getFirstAnnouncesBlock", typed<std::shared_ptr<AnnouncementAnnouncementIndex>>()},
    {"getFirstAnnouncesByAppid", typed<std::shared_ptr<AnnouncementAnnouncementIndex>>()},
    {"getAnnouncementsWithQuery", typed<std::shared_ptr<AnnouncementTAnnouncementPage>>()},
    {"getAnnouncementDetail", typed<std::shared_ptr<AnnouncementTAnnouncement>>()},
    {"getAnnounceSubscribeSources", typed<std::vector<std::shared_ptr<AnnouncementTSubscribeSource>>>()},
    {"addAnnouceSubscription", typed<ThriftVoid>()},
    {"removeAnnouceSubscription", typed<ThriftVoid>()},
    {"addAllAnnouceSubscriptionBlock", typed<ThriftVoid>()},
    {"addAllAnnouceSubscriptionByAppid", typed<ThriftVoid>()},
    {"removeAllAnnouceSubscriptionBlock", typed<ThriftVoid>()},
    {"removeAllAnnouceSubscriptionByAppid", typed<ThriftVoid>()},
    {"getAnnounceUnreadCountByTimestamp", typed<QString>()},
    {"getOrder", typed<std::shared_ptr<OrderTOrder>>()},
    {"getOrderByNO", typed<std::shared_ptr<OrderTOrder>>()},
    {"getDeliveryByOrder", typed<std::shared_ptr<OrderTOrderDelivery>>()},
    {"getOrderList", typed<std::shared_ptr<OrderTOrderPage>>()},
    {"getOrderPrepares", typed<std::shared_ptr<OrderTOrderPrepareReturn>>()},
    {"batchCrteateOder", typed<std::shared_ptr<OrderTOrderReturn>>()},
    {"cancelOrder", typed<ThriftVoid>()},
    {"getAddress", typed<std::shared_ptr<ReceivingTReceivingAddress>>()},
    {"getPerson", typed<std::shared_ptr<ReceivingTReceivingPerson>>()},
    {"getAddressByUser", typed<std::shared_ptr<ReceivingTAddressPage>>()},
    {"getCurrentPersonArray", typed<std::shared_ptr<ReceivingTPersonPage>>()},
    {"saveAddress", typed<ThriftVoid>()},
    {"deleteAddress", typed<ThriftVoid>()},
    {"getPhoneCode", typed<ThriftVoid>()},
    {"savePerson", typed<ThriftVoid>()},
    {"deletePerson", typed<ThriftVoid>()},
};

// Runs the whole table on one peer. For each row it looks at the request first, then at the raw
// result, then at the same result as typed callers see it; after the last row it looks at what the
// peer is left with. A failed EXPECT lets the next rows run, while a failed ASSERT ends the test
// and the final data checks with it.
TEST_F(ServiceAPIManagerBusinessTest, EveryCallSendsItsArgumentsAndReportsItsServiceState) {
    for (const Row& row : businessRows()) {
        SCOPED_TRACE(row.name);
        // Empties the record so that the single call expected below is the one made by this row.
        _server.clearRecord();
        const auto result = run(row.invoke);
        ASSERT_TRUE(result);
        const auto calls = _server.calls();
        // An ASSERT, because the lines below read calls.front(), which needs at least one entry.
        ASSERT_EQ(calls.size(), 1);
        EXPECT_EQ(calls.front().service, QString(row.service));
        EXPECT_EQ(calls.front().method, row.method);
        EXPECT_EQ(calls.front().messageType, T_CALL);  // the one-way hit too
        EXPECT_EQ(renderArguments(calls.front().arguments), row.arguments);
        EXPECT_EQ(result->state(), row.state) << result->description().toStdString();
        EXPECT_EQ(result->hasData(), row.hasData) << result->description().toStdString();
        // The state cannot decide this: a news row succeeds with state 0, and getShop of id -1
        // fails with state 0 as well. Only the error object tells the two apart here.
        if (row.errorCode == kNoError) {
            EXPECT_EQ(result->error(), nullptr) << result->description().toStdString();
        } else {
            EXPECT_NE(result->error(), nullptr);
            // The EXPECT above does not stop the test, so the pointer is tested once more before
            // its code is read.
            if (result->error()) {
                EXPECT_EQ(result->error()->code(), row.errorCode);
            }
        }
        if (row.check) row.check(*result);
        // The typed outcome: the call's success rule, and its result as the type callers read.
        const std::string call = std::string(row.name).substr(0, std::string(row.name).find(' '));
        // "getNewsDetail of a missing item" is cut to "getNewsDetail". A name without a space
        // stays whole, because find then gives npos and substr takes everything. A new hub call
        // needs an entry in typedResults; the ASSERT names the missing one before at() would
        // throw.
        ASSERT_TRUE(typedResults.count(call)) << "no result type for " << call;
        const ServiceFailure failure = typedResults.at(call)(result);
        // succeeded() must agree with the row across both conventions, so it has to accept state 1
        // from the cart and state 0 from the news service.
        EXPECT_EQ(result->succeeded(), row.errorCode == kNoError);
        if (row.errorCode == kNoError) {
            EXPECT_FALSE(failure) << failure.description().toStdString();
        } else {
            // A refusal by the service must show up in the Thrift layer with the service's own
            // code, for example 404 for the shop with id -1. The Reply layer is what typed()
            // starts from, so this also shows that the handler really ran.
            EXPECT_EQ(failure.layer(), ServiceFailure::Layer::Thrift);
            EXPECT_EQ(failure.code(), row.errorCode);
        }
    }
    // The services acted on what they decoded.
    const auto data = _peer->data();
    // The hitImage row sends the map {7001: 1} once, so the peer must have counted exactly one
    // hit.
    EXPECT_EQ(data.posterHits.at(7001), 1);
    // Empty because clearCart is the last row that touches the cart; the additions and updates
    // stand above it in the table.
    EXPECT_TRUE(data.cart.empty());
    EXPECT_EQ(data.orders.front().base.status, 6);  // cancelled
    // The new address and the new person are expected at the front of their lists, ahead of the
    // demo entries, and they must have survived the delete rows that follow them in the table.
    EXPECT_EQ(data.addresses.front().address, "江屿大学 南湖校区 竹园5栋");
    EXPECT_EQ(data.persons.front().name, "李同学");
}

// A call whose connection is lost after it went out reaches the peer once and fails: the network
// layer never sends it again behind the caller's back (an order, a cart change, a comment, a
// subscription, a verification text may have been carried out by the first one). Reads alike. The
// calls that leave something behind at the server are those of docs/peers.md's table "What each
// action changes" (CommunityEffectsTest holds that table against every call of the client); every
// other call of this table only reads.
bool changesSomething(const std::string& service, const std::string& method) {
    const auto& table = testing_support::PeersEffectsTable::shared();
    // If the table cannot be read, this reports it with the reason. Without it, the fault would
    // only show indirectly, as calls sorted into the wrong group.
    EXPECT_TRUE(table.error().isEmpty()) << table.error().toStdString();
    return table.changes(QString::fromStdString(service), QString::fromStdString(method));
}

// Every call of the table, its connection lost once. Closed before any of the reply: a read goes
// once more and its answer arrives (before every call declared what it does: seen once, failed);
// a change reaches the peer once and fails. Closed halfway through the reply: a change once and a
// failure; a read is asked again only when nothing of its reply was read yet, and then answered.
TEST_F(ServiceAPIManagerBusinessTest, ALostReadGoesOnceMoreAndALostChangeReachesThePeerOnce) {
    const struct {
        const char* name;
        ThriftTestServer::Fault fault;
        bool beforeTheReply;
    } losses[] = {
        {"closed before the reply", ThriftTestServer::Fault::dropped(), true},
        {"closed halfway through the reply", ThriftTestServer::Fault::cutHalfway(), false},
    };
    // Counts the reading rows, and only in the pass that closes before the reply, so no row is
    // counted twice. The lower bound checked at the end keeps the test from passing with the read
    // branch hardly used.
    int reads = 0;
    for (const auto& loss : losses) {
        for (const Row& row : businessRows()) {
            const bool change = changesSomething(row.service, row.method);
            SCOPED_TRACE(std::string(row.name) + (change ? " (a change), " : " (a read), ") + loss.name);
            _server.clearRecord();
            // Drops whatever fault an earlier row may have left unused, so that this row meets its
            // own single fault and nothing else.
            _server.clearFaults();
            _server.setFault(row.service, row.method, loss.fault, 1);
            const auto result = run(row.invoke);
            ASSERT_TRUE(result);
            const int seen = int(_server.calls().size());
            if (change) {
                // The fault holds for one exchange only, so a second attempt would have got
                // through and been recorded. A count of 1 therefore proves that there was none.
                EXPECT_EQ(seen, 1);
                EXPECT_FALSE(result->succeeded()) << result->description().toStdString();
            } else if (loss.beforeTheReply) {
                ++reads;
                // The lost request and the one sent after it. This holds for reads that end in an
                // error too: getShop of id -1 is asked twice and then fails with its own answer.
                EXPECT_EQ(seen, 2);
                // The second answer is the call's own, as without the loss.
                EXPECT_EQ(result->succeeded(), row.errorCode == kNoError)
                    << result->description().toStdString();
                // Only success and state are compared, not the row's data check. The changes in
                // this pass are lost, and whether the peer carried them out is not settled here,
                // so a figure such as the 0 of the emptied cart need not hold.
                EXPECT_EQ(result->state(), row.state) << result->description().toStdString();
            } else {
                // Asked again only when the cut came before the reply's head had ended.
                const auto exchanges = _server.http().exchanges();
                ASSERT_FALSE(exchanges.isEmpty());
                // Where the middle of a reply falls depends on its length, so the server's record
                // is consulted for each row. A cut inside the head counts as no reply and gives
                // two requests; a cut in the body gives one request and a failure, even for a row
                // that otherwise succeeds.
                const bool cutInHead = exchanges.front().cutInHead;
                EXPECT_EQ(seen, cutInHead ? 2 : 1);
                EXPECT_EQ(result->succeeded(), cutInHead && row.errorCode == kNoError)
                    << result->description().toStdString();
            }
        }
    }
    // Most of the hub's calls read.
    EXPECT_GT(reads, 45);
    _server.clearFaults();
}

// The delivery days offer only the slots still ahead of the peer's present moment, and an order
// placed then is stamped with that moment.
TEST_F(ServiceAPIManagerBusinessTest, OnlySlotsAheadAreOfferedAndAnOrderIsStampedWhenPlaced) {
    // Takes the date of kNow in local time. The times of the cases are placed on that date in
    // local time as well, so "12:15" means a quarter past twelve in whatever zone the machine
    // uses.
    const QDate today = QDateTime::fromMSecsSinceEpoch(kNow).date();
    // The slots are compared as joined text, so they must be listed here in the order in which the
    // peer offers them.
    const QStringList all{"11:30", "12:00", "12:30", "17:30", "18:00", "18:30"};
    struct Case {
        const char* at;  // today's time of the peer's clock
        // From the day, with 0 for today, to its slots. A day with nothing left has no entry at
        // all, which is why the last case lists only days 1 and 2.
        QMap<int, QStringList> offered;
    };
    // At 12:15 the slots 11:30 and 12:00 have gone and 12:30 is the first one left. The 18:30 case
    // sits exactly on a slot and so settles the boundary: a slot equal to the present moment is
    // not offered.
    const Case cases[] = {
        {"08:00", {{0, all}, {1, all}, {2, all}}},
        {"12:15", {{0, {"12:30", "17:30", "18:00", "18:30"}}, {1, all}, {2, all}}},
        {"18:30", {{1, all}, {2, all}}},  // today's last slot is no longer ahead
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        const int64_t now =
            QDateTime(today, QTime::fromString(QString::fromLatin1(c.at), QStringLiteral("HH:mm")))
                .toMSecsSinceEpoch();
        // The moment is copied into the clock, because the peer holds on to the function after
        // this turn of the loop has ended.
        _peer->setClock([now] { return now; });
        const auto times =
            run([](ServiceAPIManager& m, ServiceCompletion done) { m.getShopDeliveryTime(2001, done); });
        ASSERT_TRUE(times);
        const auto* wire = times->dataAs<std::shared_ptr<ShopTDeliveryTime>>();
        // Tests each step before it is followed: data of the expected type, a pointer that is not
        // null, and both optional fields present.
        ASSERT_TRUE(wire && *wire && (*wire)->deliveryTimes() && (*wire)->dateNames());
        QMap<int, QStringList> offered;
        for (const auto& [day, daySlots] : *(*wire)->deliveryTimes())
            for (const auto& slot : daySlots) offered[day] << QString::fromStdString(slot);
        // Compared as text: a failure shows the days and times.
        const auto text = [](const QMap<int, QStringList>& days) {
            // QMap iterates in ascending key order, so both sides list their days alike. Today at
            // 12:15 reads "0: 12:30 17:30 18:00 18:30".
            QStringList out;
            for (auto day = days.begin(); day != days.end(); ++day)
                out << QString::number(day.key()) + ": " + day.value().join(' ');
            return out.join(" | ").toStdString();
        };
        EXPECT_EQ(text(offered), text(c.offered));
        // The names must shrink with the days: three in the first two cases, two in the last. This
        // also catches a day that is named but has no slots, since offered gets a day only when a
        // slot is added to it.
        EXPECT_EQ((*wire)->dateNames()->size(), size_t(c.offered.size()));

        // Placed while the clock still stands at the moment of this case, so each turn of the loop
        // adds one order with a known time.
        const auto created = run([](ServiceAPIManager& m, ServiceCompletion done) {
            m.batchCrteateOder({orderFor(2001, line(3001, 1))}, done);
        });
        // State 1 has to be checked as well as the pointer: a refused batch also gives a result,
        // but with state 0, and the last order below would then be an older one.
        ASSERT_TRUE(created && created->state() == 1)
            << (created ? created->description().toStdString() : "");
        // The new order is the last in the peer's list, and its time must equal the clock's to the
        // millisecond.
        EXPECT_EQ(_peer->data().orders.back().base.createTime, now);
    }
}

// Sends the same two bad lines through both calls. The preparation reports them and still counts
// as done, with state 1. Creating the batch gives state 0 with no error object but with data, and
// that combination is the soft failure.
TEST_F(ServiceAPIManagerBusinessTest, BatchOrderWithBatchErrorsIsASoftFailureWhilePreparationSucceeds) {
    // 芒果绿茶 has 3 left; 老王煎饼果子 is closed.
    const auto beyondStock = line(3006, 5);
    const auto closedShop = line(3013, 2);

    const auto prepared = run([&](ServiceAPIManager& m, ServiceCompletion c) {
        m.getOrderPrepares({beyondStock, closedShop}, c);
    });
    ASSERT_TRUE(prepared);
    EXPECT_EQ(prepared->state(), 1);
    EXPECT_EQ(prepared->error(), nullptr);
    ASSERT_NE(prepared->dataAs<std::shared_ptr<OrderTOrderPrepareReturn>>(), nullptr);
    // A successful preparation does not mean that the lines can be ordered. A caller has to look
    // at this flag to find out.
    EXPECT_TRUE((*prepared->dataAs<std::shared_ptr<OrderTOrderPrepareReturn>>())->isHaveException());

    const size_t ordersBefore = _peer->data().orders.size();
    const auto created = run([&](ServiceAPIManager& m, ServiceCompletion c) {
        m.batchCrteateOder({orderFor(2002, beyondStock), orderFor(2005, closedShop)}, c);
    });
    ASSERT_TRUE(created);
    EXPECT_EQ(created->state(), 0);
    // The missing error object separates this refusal from one like cancelOrder of 5402, which
    // also has state 0 but carries the code 400.
    EXPECT_EQ(created->error(), nullptr);
    ASSERT_NE(created->dataAs<std::shared_ptr<OrderTOrderReturn>>(), nullptr);
    const auto& result = *created->dataAs<std::shared_ptr<OrderTOrderReturn>>();
    EXPECT_TRUE(result->isHaveException());
    ASSERT_TRUE(result->bex());
    // The shortage belongs to a goods item and names the goods; the closure belongs to a shop and
    // names the shop. Goods come first in the messages.
    EXPECT_EQ(ServiceAPIManager::errorStrForBatchException(*result->bex()).join("|").toStdString(),
              "您购买的【芒果绿茶】已超出库存数量，请修改后重新购买。|"
              "【老王煎饼果子】已暂停营业，暂时不能提供服务，请选择其他店铺购买。");
    EXPECT_EQ(_peer->data().orders.size(), ordersBefore);  // nothing was created

    // Typed: the preparation succeeds with its problems; the refused batch is a Thrift failure whose
    // result still carries them.
    EXPECT_FALSE(typedResults.at("getOrderPrepares")(prepared));
    std::shared_ptr<OrderTOrderReturn> refused;
    ServiceFailure failure;
    // The callback writes to locals that are read right after this statement, so it has to run
    // before the call on created returns.
    thriftResult<std::shared_ptr<OrderTOrderReturn>>(nullptr, [&](auto r, const ServiceFailure& f) {
        refused = r;
        failure = f;
    })(created);
    EXPECT_EQ(failure.layer(), ServiceFailure::Layer::Thrift);
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->isHaveException());
}

// An order is refused whole, with the message the client shows for too many pieces, when it would
// take the buyer beyond what a goods item's limit leaves them (what their orders hold counts, the
// closed ones not) or beyond its stock, counting every line of the batch; it moves nothing: not the
// orders, not the stock, not the pieces sold or the buyers. An order of exactly what is left is
// taken. Failed before: the peer took the orders beyond the limit, and two lines of one goods item
// each within the stock but together beyond it.
TEST_F(ServiceAPIManagerBusinessTest,
       AnOrderBeyondWhatTheLimitOrTheStockLeavesIsRefusedWholeAndMovesNothing) {
    // What the user ordered of a goods item, as the goods tells them.
    const auto ordered = [this](int64_t goods) -> int64_t {
        // Reads the count through the hub, as a client would. It gives -1 when the call or its
        // data is missing, so that a failed read cannot pass for the real count of 0 that goods
        // 3006 starts with.
        const auto read = run([goods](ServiceAPIManager& m, ServiceCompletion c) { m.getGoods(goods, c); });
        const auto* product = read ? read->dataAs<std::shared_ptr<ProductTProduct>>() : nullptr;
        return product && *product ? (*product)->orderCount() : -1;
    };
    // The milk tea's limit is 9 a student and the user's open orders hold 5 of it; the green tea has
    // 3 in stock and a limit of 3; the watermelons are sold out.
    EXPECT_EQ(ordered(3004), 5);
    EXPECT_EQ(ordered(3006), 0);
    using Orders = std::vector<std::shared_ptr<OrderTOrderCreate>>;
    // orderFor makes only one line, so the list is copied out, extended by the second line and set
    // again as a whole.
    const auto twoLines = [](int64_t shopId, std::shared_ptr<OrderTProductItem> first,
                             std::shared_ptr<OrderTProductItem> second) {
        auto create = orderFor(shopId, std::move(first));
        auto items = *create->productItems();
        items.push_back(std::move(second));
        create->setProductItems(items);
        return create;
    };
    // The numbers behind the cases: of goods 3004 the user may still take 9 - 5 = 4, so a line of
    // 5 is one too many. Of goods 3006 there are 3, so 2 fits but 2 + 2 = 4 does not, whether the
    // lines share an order or stand in two orders of one batch. Limit and stock lead to the same
    // message.
    const struct {
        const char* name;
        Orders orders;
        const char* said;  // the client's messages, "|" between them
    } refusals[] = {
        {"beyond what the limit leaves",
         {orderFor(2002, line(3004, 5))},
         "您购买的【珍珠奶茶】已超出库存数量，请修改后重新购买。"},
        {"beyond the limit, beside goods within theirs",
         {twoLines(2002, line(3005, 1), line(3004, 5))},
         "您购买的【珍珠奶茶】已超出库存数量，请修改后重新购买。"},
        {"two lines of one goods item, together beyond the stock",
         {twoLines(2002, line(3006, 2), line(3006, 2))},
         "您购买的【芒果绿茶】已超出库存数量，请修改后重新购买。"},
        {"one goods item in two orders of a batch, together beyond the stock",
         {orderFor(2002, line(3006, 2)), orderFor(2002, line(3006, 2))},
         "您购买的【芒果绿茶】已超出库存数量，请修改后重新购买。"},
        {"sold out",
         {orderFor(2004, line(3015, 1))},
         "您购买的【限量冰镇西瓜】已超出库存数量，请修改后重新购买。"},
    };
    // A copy taken once, before the first refusal. Every case is compared with this same copy, so
    // a change left by one case is noticed at once and cannot become the new normal for the next.
    const peers::BusinessData before = _peer->data();
    // Maps each goods id to its pieces sold and its number of buyers. Comparing the whole map
    // covers the goods beside the refused one too, such as 3005 in the second case.
    const auto figures = [](const peers::BusinessData& d) {
        std::map<int64_t, std::pair<int64_t, int64_t>> sold;
        for (const auto& goods : d.products)
            sold[goods.id] = {goods.base.soldCount, goods.base.soldOrderCount};
        return sold;
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        const auto created =
            run([&](ServiceAPIManager& m, ServiceCompletion c) { m.batchCrteateOder(refusal.orders, c); });
        ASSERT_TRUE(created);
        EXPECT_EQ(created->state(), 0);
        const auto* result = created->dataAs<std::shared_ptr<OrderTOrderReturn>>();
        ASSERT_TRUE(result && *result && (*result)->bex());
        EXPECT_EQ(ServiceAPIManager::errorStrForBatchException(*(*result)->bex()).join("|").toStdString(),
                  refusal.said);
        const peers::BusinessData now = _peer->data();
        EXPECT_EQ(now.orders.size(), before.orders.size());
        EXPECT_EQ(now.stock, before.stock);
        EXPECT_EQ(figures(now), figures(before));
        // The user's own count is checked through the hub as well, since it is a figure of its own
        // beside the stock and the sales compared above.
        EXPECT_EQ(ordered(3004), 5);
        EXPECT_EQ(ordered(3006), 0);
    }
    // The preparation tells the same before the confirmation.
    const auto prepared =
        run([](ServiceAPIManager& m, ServiceCompletion c) { m.getOrderPrepares({line(3004, 5)}, c); });
    ASSERT_TRUE(prepared);
    const auto* preparation = prepared->dataAs<std::shared_ptr<OrderTOrderPrepareReturn>>();
    ASSERT_TRUE(preparation && *preparation && (*preparation)->bex());
    EXPECT_EQ(ServiceAPIManager::errorStrForBatchException(*(*preparation)->bex()).join("|").toStdString(),
              "您购买的【珍珠奶茶】已超出库存数量，请修改后重新购买。");

    // What is left, exactly, is taken.
    const auto taken = run([](ServiceAPIManager& m, ServiceCompletion c) {
        // Exactly the remainders, 4 of goods 3004 and 3 of goods 3006, so the limits include their
        // last piece. Two orders in one batch are accepted together.
        m.batchCrteateOder({orderFor(2002, line(3004, 4)), orderFor(2002, line(3006, 3))}, c);
    });
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->state(), 1) << taken->description().toStdString();
    // 5 from the earlier orders and 4 from this one give 9, the full limit.
    EXPECT_EQ(ordered(3004), 9);
    EXPECT_EQ(ordered(3006), 3);
    const peers::BusinessData after = _peer->data();
    EXPECT_EQ(after.stock.at(3004), before.stock.at(3004) - 4);
    EXPECT_EQ(after.stock.at(3006), 0);
    EXPECT_EQ(figures(after).at(3004).first, figures(before).at(3004).first + 4);
    // The second figure counts buyers and not pieces. The user had ordered none of 3006 before, so
    // it grows by 1, although 3 pieces were sold; they already held 5 of 3004, so there it stays
    // the same.
    EXPECT_EQ(figures(after).at(3006).second, figures(before).at(3006).second + 1) << "a new buyer";
    EXPECT_EQ(figures(after).at(3004).second, figures(before).at(3004).second) << "a buyer again";
}

// A line of fewer than one piece is no order at all, even beside a larger one of the same goods:
// refused before anything moves. Failed before: the order was taken, and its negative line put
// pieces back into the stock and took them out of the pieces sold.
TEST_F(ServiceAPIManagerBusinessTest, ALineOfFewerThanOnePieceIsRefusedAndMovesNothing) {
    const peers::BusinessData before = _peer->data();
    auto create = orderFor(2002, line(3005, 5));
    auto items = *create->productItems();
    // Together the lines make 5 - 3 = 2 pieces, a total that looks harmless. The refusal therefore
    // depends on looking at each line by itself and not only at the sum for the goods.
    items.push_back(line(3005, -3));
    create->setProductItems(items);
    const auto refused =
        run([&](ServiceAPIManager& m, ServiceCompletion c) { m.batchCrteateOder({create}, c); });
    ASSERT_TRUE(refused);
    // Only the failure is fixed here, not its code or message, so the peer may word this refusal
    // as it likes.
    EXPECT_FALSE(refused->succeeded());
    const peers::BusinessData after = _peer->data();
    EXPECT_EQ(after.orders.size(), before.orders.size());
    EXPECT_EQ(after.stock, before.stock);
    EXPECT_EQ(after.product(3005)->base.soldCount, before.product(3005)->base.soldCount);
}

// Each pair is a shop name followed by a goods name. The ids 1 and 2 are the same for every
// object, because the expected messages contain names only. An empty list makes an error without
// objects, which one of the cases needs.
std::shared_ptr<OrderTOrderBatchError> batchError(int32_t type,
                                                  std::vector<std::pair<const char*, const char*>> objects) {
    std::vector<std::shared_ptr<OrderTOrderErrorObject>> objs;
    for (const auto& [shop, product] : objects)
        objs.push_back(
            std::make_shared<OrderTOrderErrorObject>(1, std::string(shop), 2, std::string(product)));
    return std::make_shared<OrderTOrderBatchError>(type, std::move(objs));
}

// Feeds hand-made exceptions to the message builder, without a server or a hub object. Each error
// gives one entry, the goods list before the shop list. The type alone picks the wording and
// decides whether shop or goods names go between the brackets.
TEST(ServiceAPIManagerBatchMessagesTest, MessagesFollowProductsThenShopsWithNamesByType) {
    using Errors = std::vector<std::shared_ptr<OrderTOrderBatchError>>;
    struct Case {
        const char* name;
        Errors productErrors;
        Errors shopErrors;
        QStringList expected;
    };
    // Types 5, 6 and 8 name the goods; 0, 1, 2, 3, 9 and 11 name the shop. Type 5 is put into the
    // shop list on purpose and still names the goods. The types 7, 4, 10 and 12 have no wording,
    // and each still takes its place, so that case expects four entries.
    const Case cases[] = {
        {"product errors come first, each list in its order",
         {batchError(6, {{"一点点", "奶茶"}}), batchError(8, {{"鲜果铺", "脐橙"}})},
         {batchError(0, {{"香锅", "香锅饭"}})},
         {"您购买的【奶茶】已超出库存数量，请修改后重新购买。", "【脐橙】价格已发生变化，请确认后购买。",
          "【香锅】不是营业时间"}},
        {"names joined with 、 and nothing after the last",
         {},
         {batchError(3, {{"A", "x"}, {"B", "y"}})},
         {"您选购的商品未达到【A、B】起送价，请再挑选一些。"}},
        {"the type chooses the names, not the list",
         {},
         {batchError(5, {{"店", "货"}})},
         {"【货】已过期下架或被删除，您可以选择购买其他同类商品。"}},
        {"every worded type",
         {},
         {batchError(1, {{"店", "货"}}), batchError(2, {{"店", "货"}}), batchError(9, {{"店", "货"}}),
          batchError(11, {{"店", "货"}})},
         {"【店】该时段配送额已满，暂时不能提供服务。请选择其他店铺购买或更改配送时间。",
          "您选择的商品不在【店】配送时段内，请修改后重新购买。",
          "【店】配送方式或配送费已发生变化，请确认后购买。",
          "【店】已暂停营业，暂时不能提供服务，请选择其他店铺购买。"}},
        {"unknown types keep their place as empty messages",
         {batchError(7, {{"店", "货"}})},
         {batchError(4, {{"店", "货"}}), batchError(10, {}), batchError(12, {{"店", "货"}})},
         {"", "", "", ""}},
        {"an error without objects has empty brackets",
         {batchError(6, {})},
         {},
         {"您购买的【】已超出库存数量，请修改后重新购买。"}},
        {"no errors, no messages", {}, {}, {}},
    };
    for (const auto& c : cases) {
        OrderTOrderBatchException exception;
        // A list without errors is not set at all, so the cases with one list also cover an
        // exception whose other field is absent, and the last case covers one with neither.
        if (!c.productErrors.empty()) exception.setProductErrors(c.productErrors);
        if (!c.shopErrors.empty()) exception.setShopErrors(c.shopErrors);
        EXPECT_EQ(ServiceAPIManager::errorStrForBatchException(exception).join("|").toStdString(),
                  c.expected.join("|").toStdString())
            << c.name;
        // The joined text alone cannot tell no message from a single blank one, since both join to
        // the same string. Comparing the number of entries closes that gap.
        EXPECT_EQ(ServiceAPIManager::errorStrForBatchException(exception).size(), c.expected.size())
            << c.name;
    }
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
