/*
 * Builds the shop and its shelves in memory from loop counters alone, so the same menu gives the
 * same data on each call. Goods refer to the shop through a brief record of id and name, without
 * its stars or delivery terms.
 */
#include "BenchShop.h"

namespace benchshop {

peers::BusinessData shop(const Menu& menu) {
    peers::BusinessData d;
    Shop::TShop shop;
    shop.shopId = kShopId;
    shop.name = menu.shopName;
    if (menu.detailed) {
        shop.star = 4;
        shop.commentCount = 9999;
        shop.deliveryFloorAmount = 5;
        shop.deliveryTimeconsuming = 30;
    }
    shop.detail.shopId = kShopId;
    d.shops.push_back(shop);
    Shop::TShop brief;
    brief.shopId = kShopId;
    brief.name = shop.name;
    // Not reset between shelves, so ids stay unique: with 100 goods a shelf, the second starts at
    // 500101.
    int64_t id = 500000;
    for (int c = 0; c < menu.categories; ++c) {
        ProductList::TProductListDefinition list;
        list.id = 7000 + c;
        list.shopId = kShopId;
        list.name = "货架" + std::to_string(c + 1);
        for (int i = 0; i < menu.perCategory; ++i) {
            ProductList::TProductListItem item;
            item.product.id = ++id;
            item.product.shop = brief;
            item.product.base.name = "商品" + std::to_string(id);
            // Runs from 1 to 25.5 in steps of 0.5; good 500001 costs 1.5, and its old price below
            // is 2.5.
            item.product.base.currentPrice = 1 + (id % 50) * 0.5;
            if (menu.detailed) {
                item.product.base.title = "第" + std::to_string(i + 1) + "件";
                item.product.base.originalPrice = 2 + (id % 50) * 0.5;
                // Good 500003 divides by 7 and shows no sales; 500001 shows 501.
                item.product.base.soldOrderCount = id % 7 == 0 ? 0 : id % 900;
                item.product.base.ratingScore = int32_t(id % 6);
            }
            item.product.status = 1;
            list.items.push_back(item);
        }
        d.productLists.push_back(list);
    }
    return d;
}

}  // namespace benchshop
