#pragma once

#include "commerce/Goods.h"
#include "commerce/Shop.h"

#include <QList>
#include <QtGlobal>

namespace commerce {

// The user's cart on the server: its lines grouped by shop, in the server's order.
struct Cart {
    // One line of the cart: the goods and how many of them. `id` names the line, not the goods.
    struct Line {
        qint64 id = 0;
        Goods goods;
        int quantity = 0;
        bool operator==(const Line&) const = default;
    };
    // A shop of the cart and its lines.
    struct ShopLines {
        Shop shop;
        QList<Line> lines;
        bool operator==(const ShopLines&) const = default;
    };

    qint64 id = 0;
    QList<ShopLines> shops;
    double total = 0;
    int points = 0;

    // The line with the id; null when the cart has none.
    Line* line(qint64 lineId);
    bool isEmpty() const { return shops.isEmpty(); }

    bool operator==(const Cart&) const = default;
};

}  // namespace commerce
