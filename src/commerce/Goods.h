#pragma once

#include "commerce/Shop.h"

#include <QList>
#include <QString>
#include <QtGlobal>

namespace commerce {

// A goods item of a shop as the shop sells it: names, prices, counts, pictures and the fee of
// each way of delivery, and its limits. `shop` holds the shop where the answer carried it (then
// `hasShop`; its id 0 otherwise).
struct Goods {
    // One way of delivering the goods and its fee.
    struct Delivery {
        int type = 0;
        double fee = 0;
        bool operator==(const Delivery&) const = default;
    };

    // A limit on the goods; type 1 limits the pieces that can be ordered in all to `t1`.
    struct Limit {
        int type = 0;
        qint64 t1 = 0;
        bool operator==(const Limit&) const = default;
    };

    qint64 id = 0;
    qint64 snapshotId = 0;
    QString name;
    QString title;
    qint64 iconId = 0;
    QString summary;
    QString unit;
    double originalPrice = 0;
    double currentPrice = 0;
    qint64 soldCount = 0;
    qint64 soldOrderCount = 0;
    int ratingScore = 0;
    int points = 0;
    QString memo;
    QString description;
    qint64 orderCount = 0;
    int ratingCount = 0;
    QList<qint64> pictureIds;
    QList<Delivery> deliveries;
    QList<Limit> limits;
    int status = 0;
    bool hasShop = false;
    Shop shop;

    bool operator==(const Goods&) const = default;
};

}  // namespace commerce
