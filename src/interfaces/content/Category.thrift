// The category tree of the content back end. The takeaway home lists its categories by name and
// opens a category's shops by its key; products carry their category.
namespace cpp Category

include "../identity/Type.thrift"

struct TCategory {
  1: i64 id = 0,
  2: i64 parentId = 0,
  3: string key,
  4: string name,
  5: i16 level = 0,
  6: i32 index = 0,
}

// The children of a category, by id or by key. The client holds an endpoint for it but makes no
// call.
service OCategoryService {
  list<TCategory> getChildren(1: i64 id) throws (1: Type.TZulException ex),
  list<TCategory> getChildrenByKey(1: string key) throws (1: Type.TZulException ex),
}
