#pragma once

// The takeaway service's converters from the commerce services' wire structures to the shop
// models. Only the service's own files include this header; screens get the models.

#include "commerce/Goods.h"
#include "commerce/GoodsComment.h"
#include "commerce/Order.h"
#include "commerce/OrderLine.h"
#include "commerce/Page.h"
#include "commerce/Shop.h"
#include "commerce/ShopMenu.h"
#include "commerce/TakeawayHome.h"

#include <QString>

#include <memory>
#include <optional>
#include <string>

class IndexTakeawayIndex;
class OrderTOrder;
class OrderTOrderItem;
class ProductListTProductListItemPage;
class ProductTProduct;
class ProductTProductAssessing;
class ProductTProductAssessingPage;
class ShopIndexTShopIndex;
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
