// Campus announcements: the subscription sources that publish them, the announcements with their
// parts and attachments, and the queries and switches that list and fetch both. The first screen
// of an application's announcements and the service itself live in OAnnouncement.thrift.
namespace cpp Announcement

include "../identity/Type.thrift"
include "../identity/Identity.thrift"
include "FileStore.thrift"

// Enumerations whose members the server defines; they travel as i32.
// State of a source itself.
typedef i32 TSubscribeSourceStatus
// The current user's subscription to a source: 1 subscribed, 0 not subscribed.
typedef i32 TSubscribeStatus
// State of an announcement: 0 normal; any other value is not shown.
typedef i32 TAnnouncementStatus

// Who created and who last changed a record, and when.
struct TAdminTime {
  1: i64 id = 0,
  2: Identity.TUser creator,
  3: i64 createTime = 0,
  4: Identity.TUser updator,
  5: i64 updateTime = 0,
}

struct TCrawlTemplate {
  1: i64 id = 0,
  2: string name,
}

struct TSubscribeSource {
  1: i64 id = 0,
  2: string name,
  3: TCrawlTemplate pTemplate,
  4: TSubscribeSourceStatus subscribeSourceStatus,
  5: TAdminTime adminTime,
  6: TSubscribeStatus subscribeStatus,
  7: list<Identity.TRole> roles,
  8: i32 defaultFlag = 0,
}

struct TSubscribeSourceDataOptions {
  1: bool all = false,
  2: bool base = false,
  3: bool time = false,
  4: bool userSubscribeStatus = false,
}

struct TSubscribeSourceQuery {
  1: list<i32> orders,
  2: i64 offset = 0,
  3: i64 limit = 0,
  4: TSubscribeSourceStatus status,
  5: i64 uid = 0,
  6: list<Identity.TRole> roles,
  7: i64 appId = 0,
}

struct TAnnouncementBase {
  1: i64 id = 0,
  2: string title,
  3: string summary,
  4: i64 viewCount,
}

struct TAnnouncementDetail {
  1: i64 id = 0,
  2: TSubscribeSource subscribeSource,
  3: string content,
  4: string source,
  5: string author,
  6: i64 onlineTime = 0,
  7: i64 viewCount = 0,
  8: string sourceUrl,
}

struct TAnnouncement {
  1: i64 id = 0,
  2: TAnnouncementBase baseInfo,
  3: TAnnouncementDetail detailInfo,
  4: TAdminTime adminTime,
  5: list<FileStore.TFile> attachment,
  6: TAnnouncementStatus status,
}

struct TAnnouncementDataOptions {
  1: bool all = false,
  2: bool base = false,
  3: bool detail = false,
  4: bool time = false,
  5: bool attachment = false,
}

struct TAnnouncementPage {
  1: list<TAnnouncement> items,
  2: i64 total = 0,
  3: i64 timestamp = 0,
}

struct TAnnouncementQuery {
  1: set<i64> catIds,
  2: list<Type.TQueryNum> onlineTimes,
  3: list<i32> orders,
  4: i64 offset = 0,
  5: i64 limit = 0,
  6: TAnnouncementStatus status,
  7: string title,
}

// A source id with the newest time seen for it; the client also keeps these as its own read marks.
struct TAnnouncementUnreadCount {
  1: i64 ssid = 0,
  2: i64 lastTime = 0,
}
