// The current user's shopping cart, its lines grouped by shop, and the cart service. No call names
// a user or a cart: the session of the request decides whose cart it is.
namespace cpp Cart

include "../identity/Type.thrift"
include "Shop.thrift"
include "Product.thrift"

struct TCartItem {
  1: i64 itemId = 0,
  2: Product.TProduct product,
  3: i32 quantity = 0,
}

struct TCartShopItem {
  1: Shop.TShop shop,
  2: list<TCartItem> items,
}

struct TCart {
  1: i64 cartId = 0,
  2: list<TCartShopItem> shopItems,
  3: double total = 0.0,
  4: i32 points = 0,
}

// addItem and updateItem name goods by product id; removeItem and removeItems name cart lines by
// item id.
service OCartService {
  TCart getCart(1: Shop.TShopDataOptions shopOption, 2: Product.TProductDataOptions productOption) throws (1: Type.TZulException ex),
  i32 total() throws (1: Type.TZulException ex),
  void addItem(1: i64 productId, 2: i32 quantity) throws (1: Type.TZulException ex),
  void updateItem(1: i64 productId, 2: i32 quantity) throws (1: Type.TZulException ex),
  void updateItems(1: map<i64, i32> productQuantities) throws (1: Type.TZulException ex),
  void removeItem(1: i64 itemId) throws (1: Type.TZulException ex),
  void removeItems(1: set<i64> itemIds) throws (1: Type.TZulException ex),
  void clearItems() throws (1: Type.TZulException ex),
}
