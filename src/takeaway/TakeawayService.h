#pragma once

#include "services/ServiceFailure.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

// Home, categories and shop lists.
class IndexTakeawayIndex;
class ShopTShopPage;
// Order confirmation, order lists and detail, rating.
class OrderTOrder;
class OrderTOrderBatchException;
class OrderTOrderCreate;
class OrderTOrderPage;
class OrderTOrderPrepareReturn;
class OrderTOrderReturn;
class OrderTProductItem;
class ProductTProductAssessing;
class ShopTDeliveryTime;

// The requests of the takeaway shop: the home and its categories, shop lists and shop pages, goods,
// comments and search, the server cart, orders and the receiving persons and addresses. Every call
// goes through the platform's call hub with the screen as owner; screens never include the hub.
class TakeawayService final {
public:
    template <class T>
    using Done = std::function<void(T result, const ServiceFailure& failure)>;
    // Calls that answer nothing but success or failure.
    using Changed = std::function<void(std::monostate, const ServiceFailure& failure)>;

    // ---- Home, categories and shop lists ------------------------------------------------------

    // Kinds of the takeaway's pictures on the file server.
    enum PictureKind {
        kPoster = 10,
        kShopIcon = 11,
        kShopBackground = 12,
        kGoodsIcon = 13,
        kGoodsPicture = 14
    };
    // The download address of a picture of the file server.
    static QString pictureAddress(int kind, qint64 fileId);
    // The takeaway home: posters, today's goods, the hot shops and the shop categories.
    static void home(const QObject* owner, Done<std::shared_ptr<IndexTakeawayIndex>> done);
    // Counts a tap on a home poster (the image item's id).
    static void hitPoster(const QObject* owner, qint64 imageId, Changed done);
    // Where the device is; 0, 0 until a position is known.
    struct Position {
        double latitude = 0;
        double longitude = 0;
    };
    // A page of the shops of a category in one of the eight orders (0/1 popularity, 2/3 rating,
    // 4/5 price, 6/7 distance; even codes descending), from start.
    static void shops(const QObject* owner, const QString& categoryKey, Position at, int start, int limit,
                      int order, Done<std::shared_ptr<ShopTShopPage>> done);
    // The number of goods in the server cart (the cart button's badge).
    static void cartBadge(const QObject* owner, Done<qint32> done);
    // Puts one piece of the goods into the server cart. With a null owner the call runs to its end
    // whatever becomes of the screen that asked.
    static void addItem(const QObject* owner, qint64 productId, Changed done);

    // ---- Shop page, shop information and shop comments ----------------------------------------

    // ---- Goods lists, goods detail, goods comments and search ---------------------------------

    // ---- Receiving persons and delivery addresses ----------------------------------------------

    // ---- Cart and the delivery-time picker ------------------------------------------------------

    // ---- Order confirmation, completion, order lists, order detail and rating ------------------

    // The orders one per shop the server prepares for the goods lines; succeeds whenever the call
    // returns (a refusal is the result's isHaveException with its reasons).
    static void prepareOrderLines(const QObject* owner, std::vector<std::shared_ptr<OrderTProductItem>> lines,
                                  Done<std::shared_ptr<OrderTOrderPrepareReturn>> done);
    // Creates every order of the batch; a result with isHaveException fails and still hands the
    // result over (its reasons: batchExceptionTexts()).
    static void createOrders(const QObject* owner, std::vector<std::shared_ptr<OrderTOrderCreate>> orders,
                             Done<std::shared_ptr<OrderTOrderReturn>> done);
    // Removes ordered goods from the server cart by their cart item ids.
    static void removeOrderedCartItems(const QObject* owner, const std::vector<qint64>& itemIds,
                                       Changed done);
    // The messages of a batch refusal, one per error: product errors first, then shop errors.
    static QStringList batchExceptionTexts(const std::shared_ptr<OrderTOrderBatchException>& exception);
    // The days and time slots a shop delivers in, for the confirmation's time picker.
    static void orderDeliveryTime(const QObject* owner, qint64 shopId,
                                  Done<std::shared_ptr<ShopTDeliveryTime>> done);
    // A page of the user's orders of every shop with one of the statuses, sorted by `sort`.
    static constexpr int kOrderPageSize = 15;
    static void orderPage(const QObject* owner, const std::vector<qint32>& statuses, qint32 offset,
                          qint32 sort, Done<std::shared_ptr<OrderTOrderPage>> done);
    static void order(const QObject* owner, qint64 orderId, Done<std::shared_ptr<OrderTOrder>> done);
    static void cancelOrder(const QObject* owner, qint64 orderId, const QString& memo, Changed done);
    // Saves a rating; targets: 0 the dynamics feed, 1 Sina Weibo, 2 Renren.
    static void rateGoods(const QObject* owner, qint64 productId, qint32 score, const QString& comment,
                          std::vector<qint32> targets, Done<std::shared_ptr<ProductTProductAssessing>> done);
    // The address of a picture of the commerce file service (business key type, file id).
    static QString orderPictureUrl(qint32 type, qint64 fileId);
    // Which platforms the community account is bound to (the rating screen's switches).
    struct RatingBindings {
        bool sina = false;
        bool renren = false;
    };
    static void ratingBindings(const QObject* owner, Done<std::optional<RatingBindings>> done);
    // Binds a platform account ("01" Sina Weibo, "03" Renren) to the community account; a refusal
    // carries the server's message. The token goes on the wire only, never into a log.
    static void bindRatingAccount(const QObject* owner, const QString& source, const QString& accountId,
                                  const QString& accessToken, const QString& expiresIn, Changed done);

    // ---- Account binding of the share flows -----------------------------------------------------
};
