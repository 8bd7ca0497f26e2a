#pragma once

#include "services/ServiceFailure.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <variant>
#include <vector>

// Home, categories and shop lists.
class IndexTakeawayIndex;
class ShopTShopPage;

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

    // ---- Account binding of the share flows -----------------------------------------------------
};
