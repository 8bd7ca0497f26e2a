#pragma once

#include "commerce/GoodsRecommendation.h"
#include "commerce/Poster.h"
#include "commerce/Shop.h"
#include "commerce/ShopCategory.h"

#include <QList>
#include <QString>

namespace commerce {

// The takeaway home as one answer carries it: the shop categories, the posters, today's
// recommended goods under their heading and the hot shops under theirs. A part the answer left
// out is empty.
struct TakeawayHome {
    QList<ShopCategory> categories;
    QList<Poster> posters;
    QString todayTitle;
    QList<GoodsRecommendation> today;
    QString hotShopsTitle;
    QList<Shop> hotShops;

    bool operator==(const TakeawayHome&) const = default;
};

}  // namespace commerce
