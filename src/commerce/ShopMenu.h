#pragma once

#include "commerce/Goods.h"
#include "commerce/Shop.h"

#include <QList>
#include <QString>
#include <QtGlobal>

namespace commerce {

// A shop's page: the shop with its details, its goods by menu category, and how many of its goods
// the user's cart holds.
struct ShopMenu {
    // A menu category of the shop and its goods in the shop's order.
    struct Category {
        qint64 id = 0;
        QString name;
        QList<Goods> goods;
        bool operator==(const Category&) const = default;
    };

    Shop shop;
    QList<Category> categories;
    int cartQuantity = 0;

    // The goods of every category together.
    int goodsCount() const;

    bool operator==(const ShopMenu&) const = default;
};

}  // namespace commerce
