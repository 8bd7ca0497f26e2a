#pragma once

#include <QtGlobal>

namespace commerce {

// Goods picked for an order: which goods (and the snapshot of them the user saw) and how many.
struct PickedGoods {
    qint64 goodsId = 0;
    qint64 snapshotId = 0;
    int quantity = 0;

    bool operator==(const PickedGoods&) const = default;
};

}  // namespace commerce
