#pragma once

#include "commerce/OrderLine.h"
#include "commerce/Shop.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace commerce {

// One shop's order as the server prepares it before it is created: the shop, the goods lines with
// their goods, the total, and the receiving person and address the user last chose at the shop
// (texts left out by the server are nothing).
struct OrderPrepare {
    qint64 shopId = 0;
    Shop shop;
    QList<OrderLine> lines;
    double total = 0;
    int points = 0;

    std::optional<QString> lastContacter;
    std::optional<QString> lastTelephone;
    qint64 lastContacterId = 0;
    std::optional<QString> lastAddress;
    qint64 lastAddressId = 0;

    bool operator==(const OrderPrepare&) const = default;
};

}  // namespace commerce
