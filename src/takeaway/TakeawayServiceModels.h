#pragma once

// The takeaway service's converters from the commerce services' wire structures to the shop
// models. Only the service's own files include this header; screens get the models.

#include "commerce/Goods.h"
#include "commerce/Order.h"
#include "commerce/OrderLine.h"
#include "commerce/Shop.h"

#include <QString>

#include <optional>
#include <string>

class OrderTOrder;
class OrderTOrderItem;
class ProductTProduct;
class ShopTShop;

namespace TakeawayServiceModels {

// A wire text, empty where the answer left it out.
QString text(const std::optional<std::string>& value);

commerce::Shop shopOf(const ShopTShop& wire);
commerce::Goods goodsOf(const ProductTProduct& wire);
commerce::OrderLine orderLineOf(const OrderTOrderItem& wire);
commerce::Order orderOf(const OrderTOrder& wire);

}  // namespace TakeawayServiceModels
