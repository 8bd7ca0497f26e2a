#pragma once

#include "commerce/Customer.h"
#include "commerce/Goods.h"

#include <QString>
#include <QtGlobal>

namespace commerce {

// A customer's rating of goods: the score of five, the words and when they were written (ms).
struct GoodsComment {
    qint64 id = 0;
    Goods goods;
    int score = 0;
    QString comment;
    qint64 commentTime = 0;
    Customer customer;

    bool operator==(const GoodsComment&) const = default;
};

}  // namespace commerce
