/*
 * Finds a cart line by id and returns a pointer into the cart's own lists, valid only until they
 * change.
 */
#include "commerce/Cart.h"

namespace commerce {

Cart::Line* Cart::line(qint64 lineId) {
    for (ShopLines& shop : shops)
        for (Line& line : shop.lines)
            if (line.id == lineId) return &line;
    return nullptr;
}

}  // namespace commerce
