// Named lists of shops: the takeaway home's hot shops arrive as one.
namespace cpp ShopList

include "../identity/Type.thrift"
include "Shop.thrift"

struct TShopList {
  1: string name,
  2: string description,
  3: list<Shop.TShop> items,
}

service OShopListService {
  TShopList getShopList(1: string key, 2: i32 limit, 3: Shop.TShopDataOptions shopDataOptions) throws (1: Type.TZulException ex),
}
