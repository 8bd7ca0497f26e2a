#pragma once

// The takeaway service's converters from the commerce services' wire structures to the shop
// models. Only the service's own files include this header; screens get the models.

#include "commerce/Cart.h"
#include "commerce/DeliveryTimes.h"
#include "commerce/Goods.h"
#include "commerce/GoodsComment.h"
#include "commerce/NewOrder.h"
#include "commerce/Order.h"
#include "commerce/OrderLine.h"
#include "commerce/OrderPreparation.h"
#include "commerce/Page.h"
#include "commerce/PickedGoods.h"
#include "commerce/Shop.h"
#include "commerce/ShopMenu.h"
#include "commerce/TakeawayHome.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>

class CartTCart;
class IndexTakeawayIndex;
class OrderTOrder;
class OrderTOrderBatchException;
class OrderTOrderCreate;
class OrderTOrderItem;
class OrderTOrderPrepare;
class OrderTOrderPrepareReturn;
class OrderTProductItem;
class ProductListTProductListItemPage;
class ProductTProduct;
class ProductTProductAssessing;
class ProductTProductAssessingPage;
class ShopIndexTShopIndex;
class ShopTDeliveryTime;
class ShopTShop;
class ShopTShopPage;

namespace TakeawayServiceModels {

// A wire text, empty where the answer left it out.
QString text(const std::optional<std::string>& value);

commerce::Shop shopOf(const ShopTShop& wire);
// The takeaway home: every part the answer carried, in the answer's order; a recommended entry
// without goods stays (its page shows empty).
commerce::TakeawayHome homeOf(const IndexTakeawayIndex& wire);
commerce::Goods goodsOf(const ProductTProduct& wire);
// A goods list's page as goods: its entries without goods are left out; the total is the list's.
commerce::Page<commerce::Goods> listGoodsPageOf(const ProductListTProductListItemPage& wire);
commerce::OrderLine orderLineOf(const OrderTOrderItem& wire);
commerce::Order orderOf(const OrderTOrder& wire);
commerce::GoodsComment goodsCommentOf(const ProductTProductAssessing& wire);
commerce::GoodsCommentPage goodsCommentPageOf(const ProductTProductAssessingPage& wire);
commerce::ShopMenu shopMenuOf(const ShopIndexTShopIndex& wire);

// The cart; shops and lines the answer left out (or lines without their goods) are skipped.
commerce::Cart cartOf(const CartTCart& wire);
commerce::OrderPrepare orderPrepareOf(const OrderTOrderPrepare& wire);
// A preparation: the prepared orders, or the reasons of a refusal.
commerce::OrderPreparation preparationOf(const OrderTOrderPrepareReturn& wire);
// The reasons of a batch refusal, one per error: product errors first, then shop errors; none
// without an exception.
QStringList batchProblemsOf(const std::shared_ptr<OrderTOrderBatchException>& wire);
commerce::DeliveryTimes deliveryTimesOf(const ShopTDeliveryTime& wire);

// What is sent: the goods lines asked for, and an order to create, whose choices not made are
// left unset (so not sent).
std::shared_ptr<OrderTProductItem> productItemOf(const commerce::PickedGoods& goods);
std::shared_ptr<OrderTOrderCreate> orderCreateOf(const commerce::NewOrder& order);

// The rows of a wire page (the ones the answer carried) converted, and its total.
template <class Row, class WirePage, class Convert>
commerce::Page<Row> pageOf(const WirePage* wire, Convert convert) {
    commerce::Page<Row> page;
    if (!wire) return page;
    page.total = wire->total();
    if (wire->items())
        for (const auto& item : *wire->items())
            if (item) page.items.append(convert(*item));
    return page;
}

// A shop page's answer converted to the models; nothing where the answer carried no page.
std::optional<commerce::Page<commerce::Shop>> shopPageOf(const std::shared_ptr<ShopTShopPage>& wire);

}  // namespace TakeawayServiceModels
