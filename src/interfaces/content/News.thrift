// Campus news: the subscription sources that publish it, the news items with their parts,
// counters and attachments, pages of items, the switches that choose what the server fills, the
// per-source read marks, and the start data of the news list. The service is in ONews.thrift.
namespace cpp News

include "FileStore.thrift"

// Who created and who last changed a record (user ids), and when.
struct TAdminInfo {
  1: i64 creator = 0,
  2: i64 timeCreate = 0,
  3: i64 modifier = 0,
  4: i64 timeModify = 0,
}

struct TCrawlTemplate {
  1: i64 id = 0,
  2: string name,
}

// subscribeStatus: 1 subscribed, 0 not subscribed.
struct TSubscribeSource {
  1: i64 id = 0,
  2: string name,
  3: TCrawlTemplate crawlTemplate,
  4: i32 status,
  5: TAdminInfo adminInfo,
  6: i32 subscribeStatus,
  7: map<string, string> attributes,
  8: i16 defFlag = 0,
}

struct TSubscribeSourceDataOptions {
  1: bool all = false,
  2: bool crawlTemplate = false,
  3: bool adminInfo = false,
  4: bool attributes = false,
}

// timePublish is in milliseconds since 1970; timeCreate is the server's paging cursor.
struct TNewsBasic {
  1: string title,
  2: TSubscribeSource subscribeSource,
  3: string summary,
  4: i64 smallIcon = 0,
  5: string source,
  6: string author,
  7: i64 timePublish = 0,
  8: i64 timeCreate = 0,
}

struct TNewsStat {
  1: i64 idNews = 0,
  2: i64 viewCount = 0,
}

// status: 0 shown, 1 blocked, anything else treated as missing.
struct TNews {
  1: i64 id = 0,
  2: TNewsBasic basicInfo,
  3: string content,
  4: list<FileStore.TFile> attachments,
  5: TAdminInfo adminInfo,
  6: i32 status,
  7: TNewsStat stat,
  8: string detailUrl,
  9: map<string, string> attributes,
}

struct TNewsDataOptions {
  1: bool all = false,
  2: bool basicInfo = false,
  3: bool content = false,
  4: bool stat = false,
  5: bool attachments = false,
  6: bool adminInfo = false,
  7: bool attributes = false,
  8: TSubscribeSourceDataOptions srcDataOptions,
}

struct TNewsPage {
  1: list<TNews> items,
  2: i64 total = 0,
  3: i64 timestamp = 0,
}

// A source id with the newest timeCreate seen of it; the client also keeps these as read marks.
struct TNewsUnreadCount {
  1: i64 id = 0,
  2: i64 timestamp = 0,
}

// The user's subscribed sources with the first page of the first of them.
struct IndexNews {
  1: list<TSubscribeSource> subscribeSources,
  2: TNewsPage newsPage,
}
