#pragma once

#include "commerce/OrderPrepare.h"
#include "commerce/PickedGoods.h"

#include <QList>
#include <QMetaType>

// What the cart hands the order confirmation when it opens it by name: the goods lines asked for
// ("goodsArray") and the prepared orders, one per shop ("prepareArray").
using TakeawayPickedGoods = QList<commerce::PickedGoods>;
using TakeawayOrderPrepares = QList<commerce::OrderPrepare>;
Q_DECLARE_METATYPE(TakeawayPickedGoods)
Q_DECLARE_METATYPE(TakeawayOrderPrepares)
