// The news and announcement calls of the home service (Thrift, through the hub).
#include "home/HomeService.h"

#include "interfaces/content/Announcement.h"
#include "interfaces/content/News.h"
#include "interfaces/content/OAnnouncement.h"
#include "services/ServiceAPIManager.h"
#include "services/ThriftResult.h"

namespace {

// What a list row needs: the basic information and the attributes, no content or statistics.
std::shared_ptr<NewsTNewsDataOptions> newsListOptions() {
    return std::make_shared<NewsTNewsDataOptions>(true, true, false, false, false, false, true, nullptr);
}

constexpr qint64 kAnnounceSourceLimit = 2000;
// Business keys of the file server.
constexpr int kAnnounceAttachType = 4;  // "annc-attach"
constexpr int kNewsAttachType = 8;      // "news-attach"
constexpr int kNewsIconType = 6;        // "news-icon"
constexpr int kNewsIconZoom = 2;

}  // namespace

void HomeService::firstNews(const QObject* owner, Done<std::shared_ptr<NewsIndexNews>> done) {
    ServiceAPIManager::shareManager().getFirstNewsBlock(
        thriftResult<std::shared_ptr<NewsIndexNews>>(owner, std::move(done)));
}

void HomeService::newsPage(int type, qint64 sid, qint64 timestamp, const QObject* owner,
                           Done<std::shared_ptr<NewsTNewsPage>> done) {
    ServiceAPIManager::shareManager().getNewsListType(
        type, sid, timestamp, kNewsPageSize, newsListOptions(),
        thriftResult<std::shared_ptr<NewsTNewsPage>>(owner, std::move(done)));
}

void HomeService::newsSources(const QObject* owner,
                              Done<std::vector<std::shared_ptr<NewsTSubscribeSource>>> done) {
    ServiceAPIManager::shareManager().getNewsSubscribeSources(
        std::make_shared<NewsTSubscribeSourceDataOptions>(true, true, true, true),
        thriftResult<std::vector<std::shared_ptr<NewsTSubscribeSource>>>(owner, std::move(done)));
}

void HomeService::subscribeNews(qint64 sid, bool subscribe, const QObject* owner, Changed done) {
    auto& hub = ServiceAPIManager::shareManager();
    if (subscribe)
        hub.addNewsSubscription(sid, thriftResult<ThriftVoid>(owner, std::move(done)));
    else
        hub.removeNewsSubscription(sid, thriftResult<ThriftVoid>(owner, std::move(done)));
}

void HomeService::subscribeAllNews(bool subscribe, const QObject* owner, Changed done) {
    auto& hub = ServiceAPIManager::shareManager();
    if (subscribe)
        hub.addAllNewsSubscriptionBlock(thriftResult<ThriftVoid>(owner, std::move(done)));
    else
        hub.removeAllNewsSubscriptionBlock(thriftResult<ThriftVoid>(owner, std::move(done)));
}

void HomeService::announceSources(qint64 appid, const QObject* owner,
                                  Done<std::vector<std::shared_ptr<AnnouncementTSubscribeSource>>> done) {
    auto query = std::make_shared<AnnouncementTSubscribeSourceQuery>(std::nullopt, 0, kAnnounceSourceLimit, 0,
                                                                     0, std::nullopt, appid);
    ServiceAPIManager::shareManager().getAnnounceSubscribeSources(
        query, std::make_shared<AnnouncementTSubscribeSourceDataOptions>(true, true, false, true),
        thriftResult<std::vector<std::shared_ptr<AnnouncementTSubscribeSource>>>(owner, std::move(done)));
}

void HomeService::subscribeAnnounce(qint64 ssid, bool subscribe, const QObject* owner, Changed done) {
    auto& hub = ServiceAPIManager::shareManager();
    if (subscribe)
        hub.addAnnouceSubscription(ssid, thriftResult<ThriftVoid>(owner, std::move(done)));
    else
        hub.removeAnnouceSubscription(ssid, thriftResult<ThriftVoid>(owner, std::move(done)));
}

void HomeService::subscribeAllAnnounce(qint64 appid, bool subscribe, const QObject* owner, Changed done) {
    auto& hub = ServiceAPIManager::shareManager();
    if (subscribe)
        hub.addAllAnnouceSubscriptionByAppid(appid, thriftResult<ThriftVoid>(owner, std::move(done)));
    else
        hub.removeAllAnnouceSubscriptionByAppid(appid, thriftResult<ThriftVoid>(owner, std::move(done)));
}

void HomeService::newsDetail(qint64 newsid, const QObject* owner, Done<std::shared_ptr<NewsTNews>> done) {
    ServiceAPIManager::shareManager().getNewsDetail(
        newsid, thriftResult<std::shared_ptr<NewsTNews>>(owner, std::move(done)));
}

void HomeService::announceDetail(qint64 announceid, const QObject* owner,
                                 Done<std::shared_ptr<AnnouncementTAnnouncement>> done) {
    ServiceAPIManager::shareManager().getAnnouncementDetail(
        announceid, thriftResult<std::shared_ptr<AnnouncementTAnnouncement>>(owner, std::move(done)));
}

QString HomeService::newsAttachmentURL(qint64 fileid) {
    return ServiceAPIManager::shareManager().urlWithZuzOraService(kNewsAttachType, fileid);
}

QString HomeService::newsIconURL(qint64 fileid) {
    return ServiceAPIManager::shareManager().urlWithZuzOraService(kNewsIconType, fileid, kNewsIconZoom);
}

QString HomeService::announceAttachmentURL(qint64 fileid) {
    return ServiceAPIManager::shareManager().urlWithZuzOraService(kAnnounceAttachType, fileid);
}

void HomeService::firstAnnounces(qint64 appid, const QObject* owner,
                                 Done<std::shared_ptr<AnnouncementAnnouncementIndex>> done) {
    ServiceAPIManager::shareManager().getFirstAnnouncesByAppid(
        appid, thriftResult<std::shared_ptr<AnnouncementAnnouncementIndex>>(owner, std::move(done)));
}

void HomeService::announcePage(qint64 ssid, qint64 offset, bool withDetail, const QObject* owner,
                               Done<std::shared_ptr<AnnouncementTAnnouncementPage>> done) {
    auto query = std::make_shared<AnnouncementTAnnouncementQuery>(std::set<int64_t>{ssid}, std::nullopt,
                                                                  std::vector<int32_t>{2}, offset,
                                                                  kNewsPageSize, 0, std::nullopt);
    auto options =
        std::make_shared<AnnouncementTAnnouncementDataOptions>(false, true, withDetail, true, false);
    ServiceAPIManager::shareManager().getAnnouncementsWithQuery(
        query, options, thriftResult<std::shared_ptr<AnnouncementTAnnouncementPage>>(owner, std::move(done)));
}
