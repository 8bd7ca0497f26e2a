#pragma once

// Shared by the takeaway benchmarks: the loopback business peer's data for one open shop and the
// goods of its menu.
#include "peers/BusinessData.h"

#include <cstdint>
#include <string>

namespace benchshop {

// The shop's id in the data below.
constexpr int64_t kShopId = 9001;

struct Menu {
    std::string shopName;
    int categories = 0;
    int perCategory = 0;
    // Also what a shop page draws beside each good's name and price (title, old price, sales,
    // rating) and the shop's stars, comments and delivery terms.
    bool detailed = false;
};

// One open shop (kShopId) whose menu holds menu.categories shelves ("货架1", …) of
// menu.perCategory goods each, ids counting up from 500001, named "商品<id>".
peers::BusinessData shop(const Menu& menu);

}  // namespace benchshop
