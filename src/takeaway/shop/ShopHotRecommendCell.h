#pragma once

#include "takeaway/shop/ShopCategoryCell.h"

// A hot shop of the home: the shop row with its line from x 7 and a wider delivery line.
class ShopHotRecommendCell final : public ShopCategoryCell {
    Q_OBJECT
public:
    explicit ShopHotRecommendCell(const QString& reuseIdentifier = {});
};
