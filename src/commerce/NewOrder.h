#pragma once

#include "commerce/PickedGoods.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace commerce {

// One shop's order as it is sent to be created: the goods, how it is paid and delivered, and the
// user's choices. A choice the user has not made yet is nothing and is not sent; the arrival time
// (ms since 1970) is 0 until chosen.
struct NewOrder {
    qint64 shopId = 0;
    QList<PickedGoods> goods;
    int paymentType = 0;
    int deliveryType = 0;
    std::optional<QString> memo;
    std::optional<QString> recipientName;
    std::optional<QString> recipientTelephone;
    std::optional<qint64> recipientPersonId;
    std::optional<QString> recipientAddress;
    std::optional<qint64> recipientAddressId;
    qint64 predictedSendTime = 0;
    qint64 predictedArrivedTime = 0;

    bool operator==(const NewOrder&) const = default;
};

}  // namespace commerce
