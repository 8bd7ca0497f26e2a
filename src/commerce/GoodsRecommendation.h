#pragma once

#include "commerce/Goods.h"

#include <QString>
#include <QtGlobal>

namespace commerce {

// A goods item a list recommends, with the notice the list shows under it. `goods` is empty (id 0)
// where the answer carried no goods for the entry.
struct GoodsRecommendation {
    qint64 id = 0;
    QString notice;
    Goods goods;

    bool operator==(const GoodsRecommendation&) const = default;
};

}  // namespace commerce
