// The content and campus calls of ServiceAPIManager: schools of a shop, poster hits, scores,
// profiles, news and announcements. News and announcement calls report success with state 0.
#include "services/ServiceAPIManager.h"

#include "interfaces/content/Announcement.h"
#include "interfaces/content/ImageList.h"
#include "interfaces/content/News.h"
#include "interfaces/content/OAnnouncement.h"
#include "interfaces/content/ONews.h"
#include "interfaces/identity/Domain.h"
#include "interfaces/identity/Profiles.h"
#include "interfaces/identity/Score.h"

namespace {

// Turns content requests into remote calls. A method picks a client for the request, marked Read
// or Change, wraps the remote method and its arguments in a lambda, and passes both to call
// together with the completion and the state number that stands for success. What the lambda
// returns is the result for the completion; a lambda that returns nothing leaves only the outcome
// to report. The success number depends on the service, so a new method must take the constant
// that its neighbours on the same service use.
constexpr std::int32_t kPlatformSuccess = 1;
constexpr std::int32_t kContentSuccess = 0;  // news and announcement calls
constexpr std::int32_t kSchoolLimit = 15;
constexpr std::int32_t kPosterBizkeyType = 10;  // "index-poster"
constexpr std::int32_t kPosterHitType = 99;
// The same two values serve a single news source and all sources at once: 1 subscribes and 0
// unsubscribes.
constexpr std::int32_t kSubscribed = 1;
constexpr std::int32_t kUnsubscribed = 0;

}  // namespace

// The flags go by position, so their order must match the constructor's: the sixth is the only one
// off, and the closing pointer stays null. Each call makes a fresh object, so a caller may change
// its set without touching anyone else's.
std::shared_ptr<NewsTNewsDataOptions> ServiceAPIManager::newsDetailOptions() {
    return std::make_shared<NewsTNewsDataOptions>(true, true, true, true, true, false, true, nullptr);
}

// Five flags by position, with only the fourth off. This too is a new object on every call.
std::shared_ptr<AnnouncementTAnnouncementDataOptions> ServiceAPIManager::announcementDetailOptions() {
    return std::make_shared<AnnouncementTAnnouncementDataOptions>(true, true, true, false, true);
}

// ---- schools, poster hits, scores, profiles ----

void ServiceAPIManager::querySchool(qint64 shopId, ServiceCompletion block) {
    // A first page only: the first kSchoolLimit schools of the shop, whatever the page's total
    // says; no caller asks for a further page, so a shop with more schools offers only these.
    auto query = std::make_shared<DomainTSchoolQuery>(shopId, 0, kSchoolLimit);
    call(
        domainClient(RequestEffect::Read), [query](auto& client) { return client.querySchool(query); },
        std::move(block), kPlatformSuccess);
}

// Reports one hit on an image. The lambda returns nothing, so the completion learns only whether
// the report went through.
void ServiceAPIManager::hitImage(qint64 imageId, ServiceCompletion block) {
    // The remote call takes a count per image id, so a single hit on image 42 is sent as {42: 1}.
    std::map<std::int64_t, std::int64_t> idTimes{{imageId, 1}};
    // The key text is worked out and converted to std::string while the lambda is being built, not
    // when it runs, so the request carries a plain value of its own.
    call(
        imageServiceClient(RequestEffect::Change),
        [idTimes = std::move(idTimes), bizKey = bizkeyForZuzOraBizkeyType(kPosterBizkeyType).toStdString()](
            auto& client) { client.hitImage(idTimes, bizKey, kPosterHitType); },
        std::move(block), kPlatformSuccess);
}

void ServiceAPIManager::listNewScores(ServiceCompletion block) {
    call(
        scoreServiceClient(RequestEffect::Read), [](auto& client) { return client.listNewScores(); },
        std::move(block), kPlatformSuccess);
}

void ServiceAPIManager::listAllScores(ServiceCompletion block) {
    call(
        scoreServiceClient(RequestEffect::Read), [](auto& client) { return client.listAllScores(); },
        std::move(block), kPlatformSuccess);
}

// Unlike the two listings above this is a Change, though it also returns a result; keep the mark
// when copying the pattern.
void ServiceAPIManager::refresh(ServiceCompletion block) {
    call(
        scoreServiceClient(RequestEffect::Change), [](auto& client) { return client.refresh(); },
        std::move(block), kPlatformSuccess);
}

void ServiceAPIManager::getDept(qint64 departmentId, ServiceCompletion block) {
    call(
        profileServiceClient(RequestEffect::Read),
        [departmentId](auto& client) { return client.getDepartmentInfo(departmentId); }, std::move(block),
        kPlatformSuccess);
}

void ServiceAPIManager::getProfile(qint32 type, ServiceCompletion block) {
    call(
        profileServiceClient(RequestEffect::Read), [type](auto& client) { return client.getProfiles(type); },
        std::move(block), kPlatformSuccess);
}

// ---- news ----

void ServiceAPIManager::getFirstNewsBlock(ServiceCompletion block) {
    call(
        newsServiceClient(RequestEffect::Read), [](auto& client) { return client.getIndexNews(); },
        std::move(block), kContentSuccess);
}

// The values go through unchanged, in the order the remote method takes them. The two 64-bit ones,
// sid and timestamp, stand next to each other, so swapping them would compile and ask for the
// wrong news. The options come from the caller, unlike in getNewsDetail, which builds its own.
void ServiceAPIManager::getNewsListType(qint32 type, qint64 sid, qint64 timestamp, qint32 count,
                                        std::shared_ptr<NewsTNewsDataOptions> options,
                                        ServiceCompletion block) {
    call(
        newsServiceClient(RequestEffect::Read),
        [type, sid, timestamp, count, options = std::move(options)](auto& client) {
            return client.getNewss(type, sid, timestamp, count, options);
        },
        std::move(block), kContentSuccess);
}

void ServiceAPIManager::getNewsDetail(qint64 newsId, ServiceCompletion block) {
    call(
        // Counts a view of the item.
        newsServiceClient(RequestEffect::Change),
        [newsId, options = newsDetailOptions()](auto& client) { return client.getNews(newsId, options); },
        std::move(block), kContentSuccess);
}

void ServiceAPIManager::getNewsSubscribeSources(std::shared_ptr<NewsTSubscribeSourceDataOptions> options,
                                                ServiceCompletion block) {
    call(
        newsServiceClient(RequestEffect::Read),
        [options = std::move(options)](auto& client) { return client.getAllSource(options); },
        std::move(block), kContentSuccess);
}

// subscribeOneSource takes the wanted status as its second argument, so this method and
// removeNewsSubscription make the same remote call and differ only in sending 1 or 0.
void ServiceAPIManager::addNewsSubscription(qint64 sid, ServiceCompletion block) {
    call(
        newsServiceClient(RequestEffect::Change),
        [sid](auto& client) { client.subscribeOneSource(sid, kSubscribed); }, std::move(block),
        kContentSuccess);
}

void ServiceAPIManager::removeNewsSubscription(qint64 sid, ServiceCompletion block) {
    call(
        newsServiceClient(RequestEffect::Change),
        [sid](auto& client) { client.subscribeOneSource(sid, kUnsubscribed); }, std::move(block),
        kContentSuccess);
}

// Sets one status for all sources at once. The two methods below are fixed forms of it, passing 1
// and 0, and any other number given here is sent as it is.
void ServiceAPIManager::subScribAllNewsSubscription(qint32 status, ServiceCompletion block) {
    call(
        newsServiceClient(RequestEffect::Change),
        [status](auto& client) { client.subscribeAllSource(status); }, std::move(block), kContentSuccess);
}

void ServiceAPIManager::addAllNewsSubscriptionBlock(ServiceCompletion block) {
    subScribAllNewsSubscription(kSubscribed, std::move(block));
}

void ServiceAPIManager::removeAllNewsSubscriptionBlock(ServiceCompletion block) {
    subScribAllNewsSubscription(kUnsubscribed, std::move(block));
}

// The unread count is turned into decimal text and not left as a number: a count of 12 becomes
// "12", and zero becomes "0", not an empty string.
void ServiceAPIManager::getNewsUnreadCountByTimestamp(qint64 timestamp, ServiceCompletion block) {
    call(
        newsServiceClient(RequestEffect::Read),
        [timestamp](auto& client) {
            return QString::number(static_cast<qint64>(client.getUnreadNum(timestamp)));
        },
        std::move(block), kContentSuccess);
}

// ---- announcements ----

void ServiceAPIManager::getFirstAnnouncesBlock(ServiceCompletion block) {
    call(
        announceServiceClient(RequestEffect::Read),
        [](auto& client) { return client.initAnnouncementIndex(); }, std::move(block), kContentSuccess);
}

void ServiceAPIManager::getFirstAnnouncesByAppid(qint64 appId, ServiceCompletion block) {
    call(
        announceServiceClient(RequestEffect::Read),
        [appId](auto& client) { return client.initAnnouncementIndexByAppId(appId); }, std::move(block),
        kContentSuccess);
}

// Query and options are moved into the lambda as shared pointers, so the lambda and the caller may
// hold the same objects. The caller should not change either of them until the completion has run.
void ServiceAPIManager::getAnnouncementsWithQuery(
    std::shared_ptr<AnnouncementTAnnouncementQuery> query,
    std::shared_ptr<AnnouncementTAnnouncementDataOptions> options, ServiceCompletion block) {
    call(
        announceServiceClient(RequestEffect::Read),
        [query = std::move(query), options = std::move(options)](auto& client) {
            return client.queryAnnouncements(query, options);
        },
        std::move(block), kContentSuccess);
}

// Always asks with announcementDetailOptions, so a change to that set changes what this call
// requests.
void ServiceAPIManager::getAnnouncementDetail(qint64 announcementId, ServiceCompletion block) {
    call(
        // Counts a view of the item.
        announceServiceClient(RequestEffect::Change),
        [announcementId, options = announcementDetailOptions()](auto& client) {
            return client.getAnnouncement(announcementId, options);
        },
        std::move(block), kContentSuccess);
}

void ServiceAPIManager::getAnnounceSubscribeSources(
    std::shared_ptr<AnnouncementTSubscribeSourceQuery> query,
    std::shared_ptr<AnnouncementTSubscribeSourceDataOptions> option, ServiceCompletion block) {
    call(
        announceServiceClient(RequestEffect::Read),
        [query = std::move(query), option = std::move(option)](auto& client) {
            return client.querySubscribeSources(query, option);
        },
        std::move(block), kContentSuccess);
}

// Announcements have separate remote methods for subscribing and unsubscribing, where news has one
// method with a status, so there is no 1 or 0 to pass here.
void ServiceAPIManager::addAnnouceSubscription(qint64 ssid, ServiceCompletion block) {
    call(
        announceServiceClient(RequestEffect::Change), [ssid](auto& client) { client.subscribe(ssid); },
        std::move(block), kContentSuccess);
}

void ServiceAPIManager::removeAnnouceSubscription(qint64 ssid, ServiceCompletion block) {
    call(
        announceServiceClient(RequestEffect::Change), [ssid](auto& client) { client.unsubscribe(ssid); },
        std::move(block), kContentSuccess);
}

void ServiceAPIManager::addAllAnnouceSubscriptionBlock(ServiceCompletion block) {
    call(
        announceServiceClient(RequestEffect::Change), [](auto& client) { client.subscribe4All(); },
        std::move(block), kContentSuccess);
}

void ServiceAPIManager::addAllAnnouceSubscriptionByAppid(qint64 appId, ServiceCompletion block) {
    call(
        announceServiceClient(RequestEffect::Change),
        [appId](auto& client) { client.subscribe4AllByAppId(appId); }, std::move(block), kContentSuccess);
}

void ServiceAPIManager::removeAllAnnouceSubscriptionBlock(ServiceCompletion block) {
    call(
        announceServiceClient(RequestEffect::Change), [](auto& client) { client.unsubscribe4All(); },
        std::move(block), kContentSuccess);
}

void ServiceAPIManager::removeAllAnnouceSubscriptionByAppid(qint64 appId, ServiceCompletion block) {
    call(
        announceServiceClient(RequestEffect::Change),
        [appId](auto& client) { client.unsubscribe4AllByAppId(appId); }, std::move(block), kContentSuccess);
}

// Needs both the time and the appId, while the news count takes only a time. The answer is decimal
// text here too, so both counts can be read the same way.
void ServiceAPIManager::getAnnounceUnreadCountByTimestamp(qint64 timestamp, qint64 appId,
                                                          ServiceCompletion block) {
    call(
        announceServiceClient(RequestEffect::Read),
        [timestamp, appId](auto& client) {
            return QString::number(static_cast<qint64>(client.getUnreadNumByAppId(timestamp, appId)));
        },
        std::move(block), kContentSuccess);
}
