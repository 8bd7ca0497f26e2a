#pragma once

#include "commerce/OrderPrepare.h"

#include <QList>
#include <QStringList>

namespace commerce {

// What preparing goods answers: one prepared order per shop, or, where the server refused goods or
// shops, its reasons (product problems first, then shop problems).
struct OrderPreparation {
    QList<OrderPrepare> orders;
    bool refused = false;
    QStringList problems;

    bool operator==(const OrderPreparation&) const = default;
};

}  // namespace commerce
