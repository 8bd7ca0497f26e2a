#pragma once

#include "services/RequestEffect.h"
#include "services/ServiceCompletion.h"
#include "services/ServiceObject.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class ServiceHubHooks;
class ThriftHTTPClient;
class SessionTTerminalEnvironment;
class IdentityOIdentityServiceClient;
class IndexOTakeawayIndexServiceClient;
class ShopListOShopListServiceClient;
class ShopIndexOShopIndexServiceClient;
class ShopOShopServiceClient;
class ProductOProductServiceClient;
class ProductListOProductListServiceClient;
class CartOCartServiceClient;
class OrderOOrderServiceClient;
class ReceivingOReceivingServiceClient;
class DomainODomainServiceClient;
class ImageListOImageListServiceClient;
class NewsONewsServiceClient;
class AnnouncementOAnnouncementServiceClient;
class ProfilesOProfilesServiceClient;
class ScoreOScoreServiceClient;
class CategoryOCategoryServiceClient;
class WordListOWordListServiceClient;
// Structures of the business calls.
class ShopTShopDataOptions;
class ProductTProductDataOptions;
class ProductListTProductListItemDataOptions;
class ProductListTProductListDefinitionOptions;
class IndexTakeawayIndexDataOptions;
class OrderTOrderDataOptions;
class OrderTProductItem;
class OrderTOrderCreate;
class OrderTOrderBatchException;
class NewsTNewsDataOptions;
class NewsTSubscribeSourceDataOptions;
class AnnouncementTAnnouncementQuery;
class AnnouncementTAnnouncementDataOptions;
class AnnouncementTSubscribeSourceQuery;
class AnnouncementTSubscribeSourceDataOptions;

namespace apache::thrift::protocol {
class TProtocol;
}

// The hub of every Thrift call: each call gets a new HTTP transport, binary protocol and generated
// client, runs on the background queue and hands exactly one ServiceObject to its completion on the
// main thread. Failures become that result (see handleException), never exceptions. Callers pass
// an owner-tied completion (`{this, …}`, see ServiceCompletion): it is dropped when its owner is gone
// before the result arrives.
//
// Two shared managers: shareManager() for the takeaway, content and campus services and the
// community-account login, zulManager() for the campus platform's identity service and avatars.
// Use them on the main thread only.
class ServiceAPIManager final {
public:
    struct Config {
        QString serviceIP;              // base URL of the Thrift services
        QString fileServerIP;           // base URL of the file server
        QString zul_at;                 // application token, header "ZUL-AT"
        QString zul_dm;                 // product code, header "ZUL-DM"
        std::optional<QString> zul_st;  // session token, header "ZUL-ST" while it has a value
        QString zul_domain = QStringLiteral("platform.campus.local");
        // The largest reply read, in bytes (setting "thriftreplymaxbytes").
        std::int32_t replyLimit = 16 * 1024 * 1024;
        // Where the session token comes from: zul_st above, or the one session state (read at
        // each call, never copied).
        enum class Token { Own, Session, Platform };
        Token token = Token::Own;
    };

    // Time to live asked for by the logins and the guest session: 30 days in milliseconds.
    static constexpr std::int64_t kSessionTimeToLive = 2592000000LL;
    // Toast shown when a call fails while the network is unreachable.
    static const QString kOfflineToast;
    // Posted (no object) when the platform answers code 205.
    static constexpr char kSessionUpdatedNotification[] = "GXSessionUpdatedNotification";
    // Platform codes the hub reacts to.
    static constexpr std::int32_t kCodeSessionUpdated = 205;
    static constexpr std::int32_t kCodeLoginRequired = 202;

    explicit ServiceAPIManager(Config config);
    ~ServiceAPIManager();
    ServiceAPIManager(const ServiceAPIManager&) = delete;
    ServiceAPIManager& operator=(const ServiceAPIManager&) = delete;

    // The application context's hubs, made on first use from the build configuration; the session
    // token is the session state's token() (shareManager) or platformToken() (zulManager), read
    // at each call.
    static ServiceAPIManager& shareManager();
    static ServiceAPIManager& zulManager();
    // Drops both shared managers; the next access makes them again.
    static void resetSharedForTesting();

    // The application's hooks, kept by the application context; never null (a do-nothing default
    // until one is set). Not owned.
    static ServiceHubHooks& hooks();
    static void setHooks(ServiceHubHooks* hooks);

    const QString& serviceIP() const { return _config.serviceIP; }
    const QString& fileServerIP() const { return _config.fileServerIP; }
    const QString& zul_at() const { return _config.zul_at; }
    const QString& zul_dm() const { return _config.zul_dm; }
    // The session token this hub sends now.
    std::optional<QString> zul_st() const;
    const QString& zul_domain() const { return _config.zul_domain; }

    // Endpoints: serviceIP + "/service/" + the endpoint name.
    QString identityService() const;
    QString rootService() const;
    QString shopListService() const;
    QString shopIndexService() const;
    QString shopService() const;
    QString productService() const;
    QString productListService() const;
    QString cartService() const;
    QString orderService() const;
    QString receivingService() const;
    QString domainService() const;
    QString imageService() const;
    QString newsService() const;
    QString announceService() const;
    QString profileService() const;
    QString scoreService() const;
    QString categoryService() const;
    QString wordsService() const;
    QString fileUplodService() const;

    // A new client per call, on a new transport (httpClientWithURL) and binary protocol, for calls
    // of the effect given: a read goes once more when its connection closes before its reply, a
    // change never goes twice (RequestEffect).
    std::shared_ptr<IdentityOIdentityServiceClient> identityClient(RequestEffect effect) const;
    std::shared_ptr<IndexOTakeawayIndexServiceClient> rootClient(RequestEffect effect) const;
    std::shared_ptr<ShopListOShopListServiceClient> shopListServiceClient(RequestEffect effect) const;
    std::shared_ptr<ShopIndexOShopIndexServiceClient> shopIndexServiceClient(RequestEffect effect) const;
    std::shared_ptr<ShopOShopServiceClient> shopServiceClient(RequestEffect effect) const;
    std::shared_ptr<ProductOProductServiceClient> productServiceClient(RequestEffect effect) const;
    std::shared_ptr<ProductListOProductListServiceClient> productListServiceClient(
        RequestEffect effect) const;
    std::shared_ptr<CartOCartServiceClient> cartServiceClient(RequestEffect effect) const;
    std::shared_ptr<OrderOOrderServiceClient> orderServiceClient(RequestEffect effect) const;
    std::shared_ptr<ReceivingOReceivingServiceClient> receiveServiceClient(RequestEffect effect) const;
    std::shared_ptr<DomainODomainServiceClient> domainClient(RequestEffect effect) const;
    std::shared_ptr<ImageListOImageListServiceClient> imageServiceClient(RequestEffect effect) const;
    std::shared_ptr<NewsONewsServiceClient> newsServiceClient(RequestEffect effect) const;
    std::shared_ptr<AnnouncementOAnnouncementServiceClient> announceServiceClient(RequestEffect effect) const;
    std::shared_ptr<ProfilesOProfilesServiceClient> profileServiceClient(RequestEffect effect) const;
    std::shared_ptr<ScoreOScoreServiceClient> scoreServiceClient(RequestEffect effect) const;
    std::shared_ptr<CategoryOCategoryServiceClient> categoryServiceClient(RequestEffect effect) const;
    std::shared_ptr<WordListOWordListServiceClient> wordsClient(RequestEffect effect) const;

    // A new transport for the URL with the headers "ZUL-AT", "ZUL-DM" and, while there is a
    // session token, "ZUL-ST".
    std::shared_ptr<ThriftHTTPClient> httpClientWithURL(const QUrl& url, RequestEffect effect) const;
    // The binary protocol the clients use: strict writing, lenient reading, and every string and
    // container length checked against the transport's reply limit and the reply's real size
    // (BoundedBinaryProtocol).
    static std::shared_ptr<apache::thrift::protocol::TProtocol> protocolOn(
        std::shared_ptr<ThriftHTTPClient> transport);
    // A header dictionary: value, name and domain (each only when given) and the path "/".
    static QVariantMap cookieDicWithValue(const QString& value, const QString& name, const QString& domain);

    // File-server URLs: fileServerIP + "/fs/" + key [+ "/z" + zoom when zoom >= 0] + "/" + file id.
    static QString bizkeyForZuzOraBizkeyType(std::int32_t type);
    QString urlWithZuzOraService(std::int32_t type, std::int64_t fileid, std::int32_t zoom) const;
    QString urlWithZuzOraService(std::int32_t type, std::int64_t fileid) const;

    // The call pattern. `client` comes from an accessor (built now, on the main thread); `invoke`
    // makes the call on the background queue; its result becomes `data` (texts as QString, nothing
    // for void) of a ServiceObject with `successState`. A throw goes to handleException.
    template <class Client, class Invoke>
    void call(std::shared_ptr<Client> client, Invoke invoke, ServiceCompletion completion,
              std::int32_t successState, bool needCheckSession = true) const;

    // Lower level: runs `work` on the background queue; work hands its result with deliver(). A
    // throw goes to handleException with the completion and the session-check flag.
    static void submit(std::function<void()> work, ServiceCompletion completion, bool needCheckSession);
    // Hands the result to the completion on the main thread and waits until it ran; a null
    // completion, or one whose owner has been destroyed, is skipped.
    static void deliver(const ServiceCompletion& completion, std::shared_ptr<ServiceObject> object);

    // The failure path (on the worker): logs, hands objectWithException to the completion (when
    // there is one), then with the session check on reacts to platform codes 205 and 202, and shows
    // the offline toast when the network is unreachable.
    static void handleException(std::exception_ptr exception, const ServiceCompletion& completion,
                                bool needCheckSession = true);

    // Identity and session calls (identity service of this manager's server).
    void login(const QString& name, const QString& pass, ServiceCompletion block);
    void login(const QString& name, const QString& pass, ServiceCompletion block, bool needCheckSession);
    void loginBlock(ServiceCompletion block, bool needCheckSession);
    void getSimpleUser(ServiceCompletion block);
    void postDeviceInfo(std::shared_ptr<SessionTTerminalEnvironment> environment);
    void createCredentialWithName(const QString& name, const QString& password, ServiceCompletion block);
    void validSession(ServiceCompletion block);
    void guestGetToken(ServiceCompletion block);
    void refreshGuestToken(ServiceCompletion block);
    void logout(ServiceCompletion block);

private:
    // A text as the generated classes hold it: a null string stays unset.
    static std::optional<std::string> text(const QString& value) {
        if (value.isNull()) return std::nullopt;
        return value.toStdString();
    }
    template <class T>
    static auto toData(T&& value) {
        if constexpr (std::is_same_v<std::decay_t<T>, std::string>) {
            return QString::fromStdString(value);
        } else {
            return std::forward<T>(value);
        }
    }

    // Before a call is submitted: a call of the community session's hub reopens a Thrift session
    // that failed to open (ServiceAccess::thriftCallPlaced).
    void placingCall(bool needCheckSession) const;

    Config _config;

    // ---- Business calls ----------------------------------------------------------------------
    // Takeaway home, shops, goods and cart (ServiceAPIManagerShop.cpp); schools, poster hits,
    // scores, profiles, news and announcements (ServiceAPIManagerContent.cpp); orders, addresses
    // and receiving persons (ServiceAPIManagerOrder.cpp). Every id is 64-bit from the screen to the
    // wire (-1, a new address or person, stays -1). Success is state 1, except news and
    // announcement calls (state 0: tell failure by the error) and the batch order (state 0 when its
    // result carries a batch exception). The completion is required.
public:
    struct Coordinate {
        double latitude = 0;
        double longitude = 0;
    };

    // The option sets the calls send, built anew for each call with every field set.
    static std::shared_ptr<ShopTShopDataOptions> fullShopOptions();
    static std::shared_ptr<ProductTProductDataOptions> fullProductOptions();
    static std::shared_ptr<ProductTProductDataOptions> shopPageProductOptions();
    static std::shared_ptr<ProductListTProductListItemDataOptions> listItemOptions();
    static std::shared_ptr<ProductListTProductListDefinitionOptions> listDefinitionOptions();
    static std::shared_ptr<IndexTakeawayIndexDataOptions> homeOptions();
    static std::shared_ptr<OrderTOrderDataOptions> fullOrderOptions();
    static std::shared_ptr<NewsTNewsDataOptions> newsDetailOptions();
    static std::shared_ptr<AnnouncementTAnnouncementDataOptions> announcementDetailOptions();

    // Takeaway home and shops.
    void getRoot(ServiceCompletion block);
    void getShopList(const QString& key, ServiceCompletion block);
    void getShopIndex(qint64 shopId, ServiceCompletion block);
    void getShopComments(qint64 shopId, qint32 start, qint32 limit, ServiceCompletion block);
    void getShop(qint64 shopId, ServiceCompletion block);
    void queryShop(const QString& key, Coordinate location, qint32 start, qint32 limit, qint32 sort,
                   ServiceCompletion block);
    void searchShop(const QString& keyword, qint32 start, qint32 limit, ServiceCompletion block);
    void getShopHotWords(const QString& key, qint32 limit, ServiceCompletion block);  // both ignored
    void getShopDeliveryTime(qint64 shopId, ServiceCompletion block);
    // Goods.
    void getShopAllGoods(qint64 shopId, qint32 start, qint32 limit, ServiceCompletion block);
    void getGoodsKeys(const QString& key, ServiceCompletion block);
    void getGoodsList(const QString& key, ServiceCompletion block);
    void getGoods(qint64 productId, ServiceCompletion block);
    void queryGoods(const QString& keyword, qint32 start, qint32 limit, ServiceCompletion block);
    void searchGoods(const QString& keyword, qint32 start, qint32 limit, ServiceCompletion block);
    void getCategoryGoods(qint64 definitionId, qint32 start, qint32 limit, ServiceCompletion block);
    void getGoodsHotWords(ServiceCompletion block);
    // time 0: from the newest comment; otherwise the comments before that time.
    void getGoodsComments(qint64 productId, qint32 start, qint32 limit, qint64 time, ServiceCompletion block);
    void commentGoods(qint64 productId, qint32 score, const QString& content,
                      std::vector<qint32> assessingSync, ServiceCompletion block);
    void shareProduct(qint64 productId, const QString& content, qint32 type, ServiceCompletion block);
    // Cart.
    void getCart(ServiceCompletion block);
    void getCartNum(ServiceCompletion block);  // data: the qint32 count
    void addProductToCart(qint64 productId, qint32 num, ServiceCompletion block);
    void updateProductInCart(qint64 productId, qint32 num, ServiceCompletion block);
    void updateProductListInCart(std::map<qint64, qint32> quantities, ServiceCompletion block);
    void removeProductInCart(const std::vector<qint64>& itemIds, ServiceCompletion block);
    void removeProductListInCart(const std::vector<qint64>& itemIds, ServiceCompletion block);
    void clearCart(ServiceCompletion block);

    // Schools, poster hits, scores and profiles.
    void querySchool(qint64 shopId, ServiceCompletion block);
    // One-way: state 1 once the HTTP exchange has completed; no reply is read.
    void hitImage(qint64 imageId, ServiceCompletion block);
    void listNewScores(ServiceCompletion block);
    void listAllScores(ServiceCompletion block);
    void refresh(ServiceCompletion block);
    void getDept(qint64 departmentId, ServiceCompletion block);
    void getProfile(qint32 type, ServiceCompletion block);
    // News (success state 0; unread count as a decimal QString).
    void getFirstNewsBlock(ServiceCompletion block);
    void getNewsListType(qint32 type, qint64 sid, qint64 timestamp, qint32 count,
                         std::shared_ptr<NewsTNewsDataOptions> options, ServiceCompletion block);
    void getNewsDetail(qint64 newsId, ServiceCompletion block);
    void getNewsSubscribeSources(std::shared_ptr<NewsTSubscribeSourceDataOptions> options,
                                 ServiceCompletion block);
    void addNewsSubscription(qint64 sid, ServiceCompletion block);
    void removeNewsSubscription(qint64 sid, ServiceCompletion block);
    void subScribAllNewsSubscription(qint32 status, ServiceCompletion block);
    void addAllNewsSubscriptionBlock(ServiceCompletion block);
    void removeAllNewsSubscriptionBlock(ServiceCompletion block);
    void getNewsUnreadCountByTimestamp(qint64 timestamp, ServiceCompletion block);
    // Announcements (success state 0; unread count as a decimal QString).
    void getFirstAnnouncesBlock(ServiceCompletion block);
    void getFirstAnnouncesByAppid(qint64 appId, ServiceCompletion block);
    void getAnnouncementsWithQuery(std::shared_ptr<AnnouncementTAnnouncementQuery> query,
                                   std::shared_ptr<AnnouncementTAnnouncementDataOptions> options,
                                   ServiceCompletion block);
    void getAnnouncementDetail(qint64 announcementId, ServiceCompletion block);
    void getAnnounceSubscribeSources(std::shared_ptr<AnnouncementTSubscribeSourceQuery> query,
                                     std::shared_ptr<AnnouncementTSubscribeSourceDataOptions> option,
                                     ServiceCompletion block);
    void addAnnouceSubscription(qint64 ssid, ServiceCompletion block);
    void removeAnnouceSubscription(qint64 ssid, ServiceCompletion block);
    void addAllAnnouceSubscriptionBlock(ServiceCompletion block);
    void addAllAnnouceSubscriptionByAppid(qint64 appId, ServiceCompletion block);
    void removeAllAnnouceSubscriptionBlock(ServiceCompletion block);
    void removeAllAnnouceSubscriptionByAppid(qint64 appId, ServiceCompletion block);
    void getAnnounceUnreadCountByTimestamp(qint64 timestamp, qint64 appId, ServiceCompletion block);

    // Orders.
    void getOrder(qint64 orderId, ServiceCompletion block);
    void getOrderByNO(const QString& orderNo, ServiceCompletion block);
    void getDeliveryByOrder(qint64 orderId, ServiceCompletion block);
    void getOrderList(qint64 shopId, const std::vector<qint32>& status, qint32 start, qint32 limit,
                      qint32 desc, ServiceCompletion block);
    // State 1 always; a batch problem arrives in the result.
    void getOrderPrepares(std::vector<std::shared_ptr<OrderTProductItem>> products, ServiceCompletion block);
    // State 0 when the result carries a batch exception, else 1; data the result either way.
    void batchCrteateOder(std::vector<std::shared_ptr<OrderTOrderCreate>> orderCreates,
                          ServiceCompletion block);
    void cancelOrder(qint64 orderId, const QString& memo, ServiceCompletion block);
    // Delivery addresses and receiving persons.
    void getAddress(qint64 addressId, ServiceCompletion block);
    void getPerson(qint64 personId, ServiceCompletion block);
    void getAddressByUser(qint64 shopId, qint32 start, qint32 limit, ServiceCompletion block);
    void getCurrentPersonArray(qint32 start, qint32 limit, ServiceCompletion block);
    void saveAddress(qint64 addressId, qint64 userId, qint64 schoolId, qint64 campusId,
                     const QString& address, ServiceCompletion block);
    void deleteAddress(qint64 addressId, ServiceCompletion block);
    void savePerson(qint64 personId, qint64 userId, const QString& name, const QString& tel,
                    const QString& code, ServiceCompletion block);
    void deletePerson(qint64 personId, ServiceCompletion block);
    void getPhoneCode(const QString& mobile, ServiceCompletion block);

    // The messages the cart screens show for a batch exception, one per error: product errors
    // first, then shop errors; an unknown type gives an empty message.
    static QStringList errorStrForBatchException(const OrderTOrderBatchException& exception);
};

template <class Client, class Invoke>
void ServiceAPIManager::call(std::shared_ptr<Client> client, Invoke invoke, ServiceCompletion completion,
                             std::int32_t successState, bool needCheckSession) const {
    Q_ASSERT_X(completion, "ServiceAPIManager::call", "a completion is required");
    placingCall(needCheckSession);
    submit(
        [client = std::move(client), invoke = std::move(invoke), completion, successState]() mutable {
            using Result = std::invoke_result_t<Invoke&, Client&>;
            if constexpr (std::is_void_v<Result>) {
                invoke(*client);
                deliver(completion, ServiceObject::objectWithState(successState, std::any(), nullptr));
            } else {
                deliver(completion,
                        ServiceObject::objectWithState(successState, toData(invoke(*client)), nullptr));
            }
        },
        completion, needCheckSession);
}
