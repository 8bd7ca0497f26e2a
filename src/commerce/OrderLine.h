#pragma once

#include "commerce/Goods.h"

#include <QtGlobal>

namespace commerce {

// One goods line of an order: the goods as ordered, how many and what they cost together.
struct OrderLine {
    qint64 id = 0;
    qint64 orderId = 0;
    Goods goods;
    int quantity = 0;
    double subTotal = 0;

    bool operator==(const OrderLine&) const = default;
};

}  // namespace commerce
