// Goods of the takeaway shop: the product with its base data, delivery fees and purchase limits,
// the switches that choose how much of a product the server fills, product queries and pages,
// buyers' assessments, and the product service. Money is in yuan, times in milliseconds since 1970.
namespace cpp Product

include "../identity/Type.thrift"
include "../content/Category.thrift"
include "../content/WordList.thrift"
include "Shop.thrift"
include "Ecom.thrift"

// Enumerations whose members the server defines; they travel as i32.
// Kind of delivery: 2 is delivery to the buyer, the only kind the client's orders use.
typedef i32 TDeliveryType
// Kind of purchase limit: 1 is the quantity limit (t1 pieces in all).
typedef i32 TProductLimitType
// State of a product: 0 draft, 1 on sale, 2 taken off sale, 3 recycle bin, 4 deleted.
typedef i32 TProductStatus

struct TProductDelivery {
  1: i64 id = 0,
  2: TDeliveryType deliveryType,
  3: double fee = 0.0,
}

struct TProductLimit {
  1: i64 id = 0,
  2: TProductLimitType type,
  3: i64 t1 = 0,
  4: i64 t2 = 0,
}

struct TProductBase {
  1: string name,
  2: string title,
  3: i64 iconId = 0,
  4: string summary,
  5: i16 newRate = 0,
  6: string unit,
  7: double originalPrice = 0.0,
  8: double currentPrice = 0.0,
  9: i64 soldCount = 0,
  10: i64 soldOrderCount = 0,
  11: i32 ratingScore = 0,
  12: i32 points = 0,
}

// An order line names a product by id and snapshotId together.
struct TProduct {
  1: i64 id = 0,
  2: Category.TCategory cat,
  3: Shop.TShop shop,
  4: TProductBase base,
  5: string memo,
  6: string description,
  7: i64 orderCount = 0,
  8: i32 ratingCount = 0,
  9: list<i64> images,
  10: list<TProductDelivery> productDelivery,
  11: list<i32> paymentTypes,
  12: list<TProductLimit> productLimit,
  13: TProductStatus status,
  14: i64 snapshotId = 0,
}

struct TProductDataOptions {
  1: bool all = false,
  2: bool cat = false,
  3: Shop.TShopDataOptions shopDataOptions,
  4: bool base = false,
  5: bool memo = false,
  6: bool description = false,
  7: bool ratingCount = false,
  8: bool images = false,
  9: bool productDelivery = false,
  10: bool paymentTypes = false,
  11: bool productLimit = false,
}

struct TProductQuery {
  1: i64 offset = 0,
  2: i64 limit = 0,
  3: string keyWord,
  4: list<string> catKeys,
  5: list<i64> shopIds,
  6: list<i32> orders,
  7: list<Type.TQueryNum> createTimes,
  8: list<Type.TQueryNum> updateTimes,
  9: list<Type.TQueryNum> price,
}

struct TProductPage {
  1: list<TProduct> items,
  2: i64 total = 0,
}

// score is a number of stars out of five.
struct TProductAssessing {
  1: i64 id = 0,
  2: TProduct product,
  3: i32 score = 0,
  4: string comment,
  5: i64 commentTime = 0,
  6: Ecom.TEcomUser user,
}

struct TProductAssessingQuery {
  1: i64 offset = 0,
  2: i64 limit = 0,
  3: i64 productId = 0,
  4: Type.TQueryNum assessingTime,
  5: list<i32> orders,
}

// darenItems are the featured assessments, commonItems the ordinary ones.
struct TProductAssessingPage {
  1: list<TProductAssessing> darenItems,
  2: list<TProductAssessing> commonItems,
  3: i64 total = 0,
}

// assessingSync: where an assessment is also posted: 0 the user's own feed, 1 and 2 two linked
// social platforms.
service OProductService {
  TProduct get(1: i64 id, 2: TProductDataOptions productDataOptions) throws (1: Type.TZulException ex),
  TProductPage queryProduct(1: TProductQuery query, 2: TProductDataOptions dataOptions) throws (1: Type.TZulException ex),
  TProductPage searchProduct(1: TProductQuery query, 2: TProductDataOptions dataOptions) throws (1: Type.TZulException ex),
  list<WordList.TWordItem> getSearchWords() throws (1: Type.TZulException ex),
  TProductAssessing assessing(1: i64 productId, 2: i32 score, 3: string content, 4: list<i32> assessingSync) throws (1: Type.TZulException ex),
  void share(1: i64 productId, 2: string content, 3: list<i32> assessingSync) throws (1: Type.TZulException ex),
  TProductAssessingPage queryTProductAssessing(1: TProductAssessingQuery query) throws (1: Type.TZulException ex),
}
