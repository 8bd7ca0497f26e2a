// Takeaway shops: the shop record with its detail, the switches that choose how much of a shop the
// server fills, the shop query and its page, a shop's delivery days and times, and the shop
// service. Money is in yuan; the longitude fields are spelt "longtitude" on purpose.
namespace cpp Shop

include "../identity/Type.thrift"
include "../content/WordList.thrift"
include "Waiter.thrift"

struct TShopDetail {
  1: i64 shopId = 0,
  2: string description,
  3: string address,
  4: string telephone,
  5: string businessTime,
  6: list<Waiter.TWaiter> waiters,
  7: double longtitude = 0.0,
  8: double latitude = 0.0,
}

// status: 0 open, anything else closed.
struct TShop {
  1: i64 shopId = 0,
  2: string name,
  3: i64 logoId = 0,
  4: i64 bgId = 0,
  5: i16 star = 0,
  6: i32 commentCount = 0,
  7: double deliveryFloorAmount = 0.0,
  8: i32 deliveryTimeconsuming = 0,
  9: string feature,
  10: TShopDetail detail,
  11: i32 status,
}

struct TShopDataOptions {
  1: bool all = false,
  2: bool base = false,
  3: bool detail = false,
  4: bool name = false,
}

// order: 0/1 popularity, 2/3 rating, 4/5 price, 6/7 distance (even descending, odd ascending).
struct TShopQuery {
  1: i64 offset = 0,
  2: i64 limit = 0,
  3: string keyWord,
  4: string catKey,
  5: i32 order,
  6: double longtitude = 0.0,
  7: double latitude = 0.0,
  8: i32 status,
  9: string tel,
}

struct TShopPage {
  1: list<TShop> items,
  2: i64 total = 0,
}

// Day labels ("MM月dd日周…") by day key, and each day's slots ("HH:mm") under the same key.
struct TDeliveryTime {
  1: map<i32, string> dateNames,
  2: map<i32, list<string>> deliveryTimes,
}

struct TDeliveryTimeAssist {
  1: map<string, string> dateNames,
  2: map<string, list<string>> deliveryTimes,
}

service OShopService {
  TShop getShop(1: i64 shopId, 2: TShopDataOptions shopDataOptions) throws (1: Type.TZulException ex),
  TShopPage queryShop(1: TShopQuery query, 2: TShopDataOptions shopDataOptions) throws (1: Type.TZulException ex),
  list<WordList.TWordItem> queryShopWords() throws (1: Type.TZulException ex),
  TDeliveryTime getShopDeliveryTime(1: i64 shopId) throws (1: Type.TZulException ex),
  TDeliveryTimeAssist getShopDeliveryTimeAssist(1: i64 shopId) throws (1: Type.TZulException ex),
}
