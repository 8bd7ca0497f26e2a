// Word lists of the content back end: the hot search words of the takeaway shop and goods searches
// arrive as word items.
namespace cpp WordList

include "../identity/Type.thrift"

struct TWordItem {
  1: i64 id = 0,
  2: string word,
  3: string title,
  4: string url,
  5: i64 listId = 0,
}

// The items of a word list. The client holds an endpoint for it but makes no call.
service OWordListService {
  list<TWordItem> getWordItems(1: string key, 2: i32 limit) throws (1: Type.TZulException ex),
}
