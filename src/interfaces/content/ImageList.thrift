// Server-managed lists of images, each with a link: the takeaway home's posters are image items,
// and a tap on one is reported to this service (hitImage, one-way) before its link opens.
namespace cpp ImageList

include "../identity/Type.thrift"

// State of an image item; an enumeration whose members the server defines, sent as i32.
typedef i32 TImageItemStatus

struct TImageItem {
  1: i64 id = 0,
  2: i64 listId = 0,
  3: i64 idFile = 0,
  4: string title,
  5: i32 index = 0,
  6: i64 timeCreate = 0,
  7: string url,
  8: TImageItemStatus status,
  9: i64 timeUpdate = 0,
}

struct TImageItemPage {
  1: list<TImageItem> items,
  2: i64 total = 0,
}

// Note the ids of the time range: timeEnd comes before timeStart.
struct TImageItemQuery {
  1: i64 idList = 0,
  2: string domainKey,
  3: string listKey,
  4: set<i32> status,
  5: set<i64> excludes,
  6: i32 type = 0,
  7: i64 timeEnd = 0,
  8: i64 timeStart = 0,
  9: i32 offset = 0,
  10: i32 limit = 0,
  11: Type.TOrder order,
}

service OImageListService {
  TImageItemPage queryImageItemList(1: TImageItemQuery imageQuery) throws (1: Type.TZulException ex),
  // idTimes maps an item's id to how often it was opened; bizKey is the images' file business key.
  oneway void hitImage(1: map<i64, i64> idTimes, 2: string bizKey, 3: i32 type),
}
