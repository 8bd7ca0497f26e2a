// Named, ordered lists of products: a shop's goods categories and the takeaway home's recommended
// goods are product lists; the service reads definitions and pages of items.
namespace cpp ProductList

include "../identity/Type.thrift"
include "Product.thrift"

struct TProductListItem {
  1: i64 id = 0,
  2: Product.TProduct product,
  3: string description,
  4: i64 definitionId = 0,
  5: i32 index = 0,
}

struct TProductListItemDataOptions {
  1: bool all = false,
  2: Product.TProductDataOptions productDataOptions,
}

struct TProductListDefinition {
  1: i64 id = 0,
  2: i32 scope,
  3: i64 shopId = 0,
  4: string name,
  5: string description,
  6: i32 size = 0,
  7: string key,
  8: i32 index = 0,
  9: i32 count = 0,
  10: list<TProductListItem> items,
}

struct TProductListDefinitionOptions {
  1: bool all = false,
  2: bool count = false,
}

struct TProductListItemQuery {
  1: i64 offset = 0,
  2: i64 limit = 0,
  3: i64 definitionId = 0,
  4: list<i32> orders,
  5: list<Type.TQueryNum> indexs,
}

struct TProductListItemPage {
  1: list<TProductListItem> items,
  2: i64 total = 0,
}

service OProductListService {
  TProductListDefinition getTProductListDefinitionByKey(1: string key, 2: TProductListDefinitionOptions dataOptions) throws (1: Type.TZulException ex),
  list<TProductListItem> getTProductListItemByKey(1: string key, 2: TProductListItemDataOptions dataOptions) throws (1: Type.TZulException ex),
  list<TProductListDefinition> getProductListDefinitionByShopId(1: i64 shopId, 2: TProductListDefinitionOptions dataOptions) throws (1: Type.TZulException ex),
  TProductListItemPage queryProductListItem(1: TProductListItemQuery query, 2: TProductListItemDataOptions dataOptions) throws (1: Type.TZulException ex),
}
