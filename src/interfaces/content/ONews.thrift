// The news service that the client calls: the start data of the news list, pages of a source,
// single items, all sources with the user's subscriptions, subscribing and unread counts.
// getNewss actionType: 0 (with timestamp 0) asks for the newest page of a source, 2 for the page
// after the item whose timeCreate is given. subscribeStatus: 1 subscribes, 0 unsubscribes.
namespace cpp News

include "../identity/Type.thrift"
include "News.thrift"

service ONewsService {
  News.IndexNews getIndexNews() throws (1: Type.TZulException ex),
  News.TNews getNews(1: i64 id, 2: News.TNewsDataOptions newsDataOptions) throws (1: Type.TZulException ex),
  News.TNewsPage getNewss(1: i32 actionType, 2: i64 sid, 3: i64 timestamp, 4: i32 count, 5: News.TNewsDataOptions newsDataOptions) throws (1: Type.TZulException ex),
  void subscribeOneSource(1: i64 sid, 2: i32 subscribeStatus) throws (1: Type.TZulException ex),
  void subscribeAllSource(1: i32 subscribeStatus) throws (1: Type.TZulException ex),
  list<News.TSubscribeSource> getAllSource(1: News.TSubscribeSourceDataOptions subscribeSourceDataOptions) throws (1: Type.TZulException ex),
  i64 getUnreadCount(1: list<News.TNewsUnreadCount> unreadCount) throws (1: Type.TZulException ex),
  i64 getUnreadNum(1: i64 timestamp) throws (1: Type.TZulException ex),
}
