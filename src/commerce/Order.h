#pragma once

#include "commerce/OrderLine.h"
#include "commerce/Shop.h"

#include <QList>
#include <QString>
#include <QtGlobal>

namespace commerce {

// An order of the user at one shop: its number, state and amounts, who receives it where and
// when, the shop and the goods lines. Times are milliseconds since 1970.
struct Order {
    qint64 id = 0;
    QString number;
    qint64 shopId = 0;
    // The order's status; -1 where the answer carried none.
    int status = -1;
    qint64 createTime = 0;
    double deliveryAmount = 0;
    double orderAmount = 0;
    double factAmount = 0;
    QString memo;

    QString recipientName;
    QString recipientAddress;
    QString recipientTelephone;
    qint64 predictedArrivedTime = 0;

    Shop shop;
    QList<OrderLine> lines;

    // The pieces of all lines together.
    int pieces() const;

    bool operator==(const Order&) const = default;
};

}  // namespace commerce
