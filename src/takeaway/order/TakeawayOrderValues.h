#pragma once

#include "interfaces/commerce/Order.h"

#include <QMetaType>

#include <memory>
#include <vector>

// What the cart hands the order confirmation when it opens it by name: the goods lines asked for
// ("goodsArray") and the prepared orders, one per shop ("prepareArray").
using TakeawayProductItems = std::vector<std::shared_ptr<OrderTProductItem>>;
using TakeawayOrderPrepares = std::vector<std::shared_ptr<OrderTOrderPrepare>>;
Q_DECLARE_METATYPE(TakeawayProductItems)
Q_DECLARE_METATYPE(TakeawayOrderPrepares)
