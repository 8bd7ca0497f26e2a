#pragma once

#include "commerce/Customer.h"
#include "commerce/Goods.h"

#include <QList>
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

// A page of a goods item's comments: the ones the server singles out and the latest ones; the total
// counts the latest comments.
struct GoodsCommentPage {
    QList<GoodsComment> top;
    QList<GoodsComment> latest;
    qint64 total = 0;
};

}  // namespace commerce
