/*
 * Sums the quantities of the lines, so an order without lines has 0 pieces.
 */
#include "commerce/Order.h"

namespace commerce {

int Order::pieces() const {
    int count = 0;
    for (const OrderLine& line : lines) count += line.quantity;
    return count;
}

}  // namespace commerce
