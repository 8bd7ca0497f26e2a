/*
 * Adds up the category sizes, so goods listed in two categories count twice.
 */
#include "commerce/ShopMenu.h"

namespace commerce {

int ShopMenu::goodsCount() const {
    int count = 0;
    for (const Category& category : categories) count += category.goods.size();
    return count;
}

}  // namespace commerce
