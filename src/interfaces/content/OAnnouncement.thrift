// The announcement service that the client calls: the first screen of an application's
// announcements, pages and single announcements, the sources with the user's subscriptions,
// subscribing and unsubscribing, and unread counts.
namespace cpp Announcement

include "../identity/Type.thrift"
include "Announcement.thrift"

// The sources an application shows as its segments, with the first page of the first source.
struct AnnouncementIndex {
  1: list<Announcement.TSubscribeSource> subscribeSourceList,
  2: Announcement.TAnnouncementPage announcementPage,
}

service OAnnouncementService {
  Announcement.TAnnouncement getAnnouncement(1: i64 id, 2: Announcement.TAnnouncementDataOptions option) throws (1: Type.TZulException ex),
  Announcement.TAnnouncementPage queryAnnouncements(1: Announcement.TAnnouncementQuery announcementQuery, 2: Announcement.TAnnouncementDataOptions option) throws (1: Type.TZulException ex),
  AnnouncementIndex initAnnouncementIndex() throws (1: Type.TZulException ex),
  AnnouncementIndex initAnnouncementIndexByAppId(1: i64 appId) throws (1: Type.TZulException ex),
  list<Announcement.TSubscribeSource> querySubscribeSources(1: Announcement.TSubscribeSourceQuery subscribeSourceQuery, 2: Announcement.TSubscribeSourceDataOptions option) throws (1: Type.TZulException ex),
  void subscribe(1: i64 ssid) throws (1: Type.TZulException ex),
  void unsubscribe(1: i64 ssid) throws (1: Type.TZulException ex),
  void subscribe4All() throws (1: Type.TZulException ex),
  void subscribe4AllByAppId(1: i64 appId) throws (1: Type.TZulException ex),
  void unsubscribe4All() throws (1: Type.TZulException ex),
  void unsubscribe4AllByAppId(1: i64 appId) throws (1: Type.TZulException ex),
  i32 getUnreadCount(1: list<Announcement.TAnnouncementUnreadCount> params) throws (1: Type.TZulException ex),
  i64 getUnreadNum(1: i64 timestamp) throws (1: Type.TZulException ex),
  i64 getUnreadNumByAppId(1: i64 timestamp, 2: i64 appId) throws (1: Type.TZulException ex),
}
