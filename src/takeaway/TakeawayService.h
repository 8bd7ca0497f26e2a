#pragma once

#include "services/ServiceFailure.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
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

    // ---- Shop page, shop information and shop comments ----------------------------------------
    // The shop's index: the shop with its details and its goods by menu category.
    using ShopIndex = std::shared_ptr<class ShopIndexTShopIndex>;
    static void getShopIndex(const QObject* owner, qint32 shopId, Done<ShopIndex> done);
    // A page of the comments left on the shop's goods, `start` comments in, `limit` long.
    using ShopComments = std::shared_ptr<class ShopIndexTShopAssessingPage>;
    static void getShopComments(const QObject* owner, qint32 shopId, qint32 start, qint32 limit,
                                Done<ShopComments> done);
    // The address of a picture of the file service (business key type, file id); empty for no id.
    static QString shopFileURL(qint32 businessType, qint64 fileId);
    // The services' base address: the base of the shop introductions' HTML.
    static QString shopPageBaseURL();

    // ---- Goods lists, goods detail, goods comments and search ---------------------------------

    // ---- Receiving persons and delivery addresses ----------------------------------------------

    // ---- Cart and the delivery-time picker ------------------------------------------------------

    // ---- Order confirmation, completion, order lists, order detail and rating ------------------

    // ---- Account binding of the share flows -----------------------------------------------------
};
