// Coupons of an order to be created. The record has no fields yet; the client never fills one.
namespace cpp Coupon

struct TCoupon {
}
