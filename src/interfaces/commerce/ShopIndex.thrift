// A takeaway shop's own page: the shop with its goods grouped in categories, and pages of the
// shop's comments.
namespace cpp ShopIndex

include "../identity/Type.thrift"
include "Shop.thrift"
include "Product.thrift"

// categoryId is the id of the product list that holds the category's goods.
struct TShopIndexCategory {
  1: i64 categoryId = 0,
  2: string name,
  3: list<Product.TProduct> products,
}

// The field name "categorys" is spelt so on purpose.
struct TShopIndex {
  1: Shop.TShop shop,
  2: list<TShopIndexCategory> categorys,
  3: i32 quantity = 0,
}

struct TShopAssessingQuery {
  1: i64 offset = 0,
  2: i64 limit = 0,
  3: i64 shopId = 0,
  4: Type.TRange commentTimeRange,
}

struct TShopAssessingPage {
  1: list<Product.TProductAssessing> items,
  2: i64 total = 0,
}

service OShopIndexService {
  TShopIndex index(1: i64 shopId, 2: Shop.TShopDataOptions shopDataOptions, 3: Product.TProductDataOptions productDataOptions) throws (1: Type.TZulException ex),
  TShopAssessingPage queryShopAssessing(1: TShopAssessingQuery query) throws (1: Type.TZulException ex),
}
