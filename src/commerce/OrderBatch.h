#pragma once

#include "commerce/Order.h"

#include <QList>
#include <QStringList>

namespace commerce {

// What creating a batch of orders answers: the orders made, and the server's reasons where it
// refused goods or shops (product problems first, then shop problems).
struct OrderBatch {
    QList<Order> orders;
    QStringList problems;
};

}  // namespace commerce
