#pragma once

#include "commerce/Address.h"
#include "commerce/Cart.h"
#include "commerce/DeliveryTimes.h"
#include "commerce/GoodsComment.h"
#include "commerce/NewOrder.h"
#include "commerce/Order.h"
#include "commerce/OrderBatch.h"
#include "commerce/OrderPreparation.h"
#include "commerce/Page.h"
#include "commerce/Person.h"
#include "commerce/PickedGoods.h"
#include "commerce/School.h"
#include "commerce/ShopMenu.h"
#include "commerce/TakeawayHome.h"
#include "services/ServiceFailure.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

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
    // The download address of a picture of the file server (business key type, file id); empty
    // for no id.
    static QString pictureAddress(int kind, qint64 fileId);
    // The services' base address: the base of the relative addresses in shop introductions and
    // goods descriptions.
    static QString serviceBase();
    // The takeaway home: posters, today's goods, the hot shops and the shop categories.
    // Nothing where the answer carried no home.
    static void home(const QObject* owner, Done<std::shared_ptr<const commerce::TakeawayHome>> done);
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
                      int order, Done<std::optional<commerce::Page<commerce::Shop>>> done);
    // The number of goods in the server cart (the cart button's badge).
    static void cartBadge(const QObject* owner, Done<qint32> done);
    // Puts one piece of the goods into the server cart. With a null owner the call runs to its end
    // whatever becomes of the screen that asked.
    static void addItem(const QObject* owner, qint64 productId, Changed done);

    // ---- Shop page, shop information and shop comments ----------------------------------------
    // The shop's index: the shop with its details and its goods by menu category.
    // Shared by the shop page and the information page it opens; null until the shop has come.
    using ShopIndex = std::shared_ptr<const commerce::ShopMenu>;
    static void getShopIndex(const QObject* owner, qint64 shopId, Done<ShopIndex> done);
    // A page of the comments left on the shop's goods, `start` comments in, `limit` long.
    using ShopComments = commerce::Page<commerce::GoodsComment>;
    static void getShopComments(const QObject* owner, qint64 shopId, qint32 start, qint32 limit,
                                Done<ShopComments> done);

    // ---- Goods lists, goods detail, goods comments and search ---------------------------------
    // Goods lists, comments and search results come 15 to a page.
    static constexpr int kGoodsPageSize = 15;
    // Pages are nothing where the answer carried no page.
    using GoodsPage = std::optional<commerce::Page<commerce::Goods>>;
    // A goods list's goods: the entries that carry goods.
    using GoodsListPage = GoodsPage;
    // Null where the answer carried no goods.
    using Goods = std::shared_ptr<const commerce::Goods>;
    // Nothing where the answer carried no page.
    using GoodsCommentPage = std::optional<commerce::GoodsCommentPage>;
    using ShopPage = std::optional<commerce::Page<commerce::Shop>>;
    // The hot search words in the server's order.
    using HotWords = QStringList;

    // All goods of a shop, in the shop's order, from `start`.
    static void shopGoods(const QObject* owner, qint64 shopId, int start, Done<GoodsPage> done);
    // The goods of one of a shop's goods lists (a product-list definition), from `start`.
    static void listGoods(const QObject* owner, qint64 definitionId, int start, Done<GoodsListPage> done);
    // One goods item with everything about it (pictures, limits, deliveries, its shop).
    static void goods(const QObject* owner, qint64 productId, Done<Goods> done);
    // A page of a goods item's comments: from the newest (time 0) or before `time` (ms).
    static void goodsComments(const QObject* owner, qint64 productId, int start, qint64 time,
                              Done<GoodsCommentPage> done);
    static void searchShops(const QObject* owner, const QString& keyword, int start, Done<ShopPage> done);
    static void searchGoods(const QObject* owner, const QString& keyword, int start, Done<GoodsPage> done);
    static void shopHotWords(const QObject* owner, Done<HotWords> done);
    static void goodsHotWords(const QObject* owner, Done<HotWords> done);

    // ---- Receiving persons and delivery addresses ----------------------------------------------

    // Receiving persons and addresses page 15 at a time from an offset.
    static constexpr int kReceivingPageSize = 15;
    using PersonPage = commerce::Page<commerce::Person>;
    using AddressPage = commerce::Page<commerce::Address>;
    using SchoolPage = commerce::Page<commerce::School>;
    static void personPage(const QObject* owner, int start, Done<PersonPage> done);
    static void deletePerson(const QObject* owner, qint64 personId, Changed done);
    // id and user id −1 save a new person; a new person, or a changed number, needs the code.
    static void savePerson(const QObject* owner, qint64 personId, qint64 userId, const QString& name,
                           const QString& telephone, const QString& code, Changed done);
    static void sendPhoneCode(const QObject* owner, const QString& telephone, Changed done);
    // The addresses of the shop's schools (0: every address of the user).
    static void addressPage(const QObject* owner, qint64 shopId, int start, Done<AddressPage> done);
    static void deleteAddress(const QObject* owner, qint64 addressId, Changed done);
    static void saveAddress(const QObject* owner, qint64 addressId, qint64 userId, qint64 schoolId,
                            qint64 campusId, const QString& address, Changed done);
    // The schools that the shop delivers to, with their campuses (the first 15).
    static void schools(const QObject* owner, qint64 shopId, Done<SchoolPage> done);

    // ---- Cart and the delivery-time picker ------------------------------------------------------

    // The cart, null where the answer carried none; the screen's own copy to change.
    using Cart = std::shared_ptr<commerce::Cart>;
    // Nothing where the answer carried no preparation.
    using Prepared = std::optional<commerce::OrderPreparation>;
    // Nothing where the answer carried no times.
    using DeliveryTime = std::optional<commerce::DeliveryTimes>;
    static void cart(const QObject* owner, Done<Cart> done);
    // The quantity of the goods in the cart.
    static void setCartQuantity(const QObject* owner, qint64 productId, qint32 quantity, Changed done);
    // Removes goods from the server cart by their cart item ids, each once (the cart's deletion and
    // the goods just ordered).
    static void removeCartItems(const QObject* owner, const std::vector<qint64>& itemIds, Changed done);
    // One prepared order per shop of the goods lines; refused goods and shops are part of a
    // successful answer (`refused`, with the reasons).
    static void prepareOrders(const QObject* owner, const QList<commerce::PickedGoods>& goods,
                              Done<Prepared> done);
    // The host probed before the cart deletes goods: the setting "cartprobehost", else a public host.
    static QString cartProbeHost();

    // ---- Order confirmation, completion, order lists, order detail and rating ------------------

    // Creates every order of the batch; a refused batch fails and still hands the result over
    // with its reasons.
    static void createOrders(const QObject* owner, const QList<commerce::NewOrder>& orders,
                             Done<commerce::OrderBatch> done);
    // The days and time slots a shop delivers in, for the confirmation's time picker.
    static void orderDeliveryTime(const QObject* owner, qint64 shopId, Done<DeliveryTime> done);
    // A page of the user's orders of every shop with one of the statuses, sorted by `sort`.
    static constexpr int kOrderPageSize = 15;
    static void orderPage(const QObject* owner, const std::vector<qint32>& statuses, qint32 offset,
                          qint32 sort, Done<commerce::Page<commerce::Order>> done);
    // One order; nothing where the answer carried none.
    static void order(const QObject* owner, qint64 orderId, Done<std::optional<commerce::Order>> done);
    static void cancelOrder(const QObject* owner, qint64 orderId, const QString& memo, Changed done);
    // Saves a rating; targets: 0 the dynamics feed, 1 Sina Weibo, 2 Renren.
    static void rateGoods(const QObject* owner, qint64 productId, qint32 score, const QString& comment,
                          std::vector<qint32> targets, Done<std::optional<commerce::GoodsComment>> done);

    // ---- Account binding of the share flows -----------------------------------------------------
    // The social platforms the community account is bound to, as the community server says.
    struct BoundPlatforms {
        bool qq = false;
        bool sina = false;
        bool renren = false;
    };
    static void boundPlatforms(const QObject* owner, Done<BoundPlatforms> done);
    // Binds a platform account ("01" Sina Weibo, "03" Renren, "07" QQ) to the community account.
    // A refusal is an Envelope failure with the server's message. The token never reaches a log.
    static void addBound(const QObject* owner, const QString& source, const QString& accountId,
                         const QString& accessToken, const QString& reAccessToken, const QString& tokenSecret,
                         const QString& expiresIn, Changed done);
};
