// The takeaway home in one call: its categories, posters, recommended goods and hot shops. Note
// the two spellings of the hot shops: "hotShopList" in the index, "hotListShop" in its options.
namespace cpp Index

include "../identity/Type.thrift"
include "../content/Category.thrift"
include "../content/ImageList.thrift"
include "Shop.thrift"
include "Product.thrift"
include "ProductList.thrift"
include "ShopList.thrift"

struct TakeawayIndex {
  1: list<Category.TCategory> categories,
  2: list<ImageList.TImageItem> imageItems,
  3: ProductList.TProductListDefinition recommendProductList,
  4: ShopList.TShopList hotShopList,
}

struct TakeawayIndexDataOptions {
  1: Product.TProductDataOptions recommendProductList,
  2: Shop.TShopDataOptions hotListShop,
}

service OTakeawayIndexService {
  TakeawayIndex getTakeawayIndex(1: TakeawayIndexDataOptions dataOptions) throws (1: Type.TZulException ex),
}
