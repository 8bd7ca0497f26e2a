// The news and announcement calls of the home service (Thrift, through the hub), each answer
// converted into the reading models before it reaches a screen.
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

// The completion of a call whose answer is one structure: the structure converted into what the
// screen gets; an answer without one gives Model{} (no model).
template <class Wire, class Model, class Convert>
ServiceCompletion converted(const QObject* owner, HomeService::Done<Model> done, Convert convert) {
    // Wire has to be named by the caller because it appears in none of the parameters, while Model
    // and Convert are deduced. The completion owns done by move, since it outlives this call.
    return thriftResult<std::shared_ptr<Wire>>(
        owner, [done = std::move(done), convert](std::shared_ptr<Wire> wire, const ServiceFailure& failure) {
            // The failure is passed on untouched, so done runs once on either path. For a page or
            // index the Model is an optional, which becomes std::nullopt without a structure; for
            // a detail it is a shared pointer, which becomes null. A screen must therefore look at
            // the failure first and then still test the model, because an empty model can come
            // with no failure at all.
            done(wire ? Model(convert(*wire)) : Model{}, failure);
        });
}

// The completion of a list of sources: each converted, the ones the wire leaves out skipped.
template <class Wire>
ServiceCompletion sources(const QObject* owner, HomeService::Done<QList<ReadingSource>> done) {
    return thriftResult<std::vector<std::shared_ptr<Wire>>>(
        owner,
        [done = std::move(done)](std::vector<std::shared_ptr<Wire>> wire, const ServiceFailure& failure) {
            // On a failure the list holds whatever the wire vector held, and done still runs, so
            // an empty list alone does not tell a failure from an account without sources.
            QList<ReadingSource> list;
            for (const auto& source : wire)
                if (source) list.append(ReadingSource::fromWire(*source));
            done(std::move(list), failure);
        });
}

template <class Item>
auto shared(Item item) {
    // Moves a converted value into shared ownership, which the detail calls need because their
    // completions take a shared pointer while fromWire gives a plain item.
    return std::make_shared<Item>(std::move(item));
}

}  // namespace

void HomeService::firstNews(const QObject* owner, Done<std::optional<NewsIndex>> done) {
    // The static fromWire serves directly as the converter; its result is wrapped into the
    // optional inside converted().
    ServiceAPIManager::shareManager().getFirstNewsBlock(
        converted<NewsIndexNews>(owner, std::move(done), &NewsIndex::fromWire));
}

void HomeService::newsPage(int type, qint64 sid, qint64 timestamp, const QObject* owner,
                           Done<std::optional<NewsPage>> done) {
    // type, sid and timestamp go to the hub as given, so the caller has to pair them: kNewsMore
    // needs the timestamp below which older items are wanted. The page size is fixed at 15 for
    // both types.
    ServiceAPIManager::shareManager().getNewsListType(
        type, sid, timestamp, kNewsPageSize, newsListOptions(),
        converted<NewsTNewsPage>(owner, std::move(done), &NewsPage::fromWire));
}

void HomeService::newsSources(const QObject* owner, Done<QList<ReadingSource>> done) {
    ServiceAPIManager::shareManager().getNewsSubscribeSources(
        std::make_shared<NewsTSubscribeSourceDataOptions>(true, true, true, true),
        sources<NewsTSubscribeSource>(owner, std::move(done)));
}

void HomeService::subscribeNews(qint64 sid, bool subscribe, const QObject* owner, Changed done) {
    auto& hub = ServiceAPIManager::shareManager();
    // Only one branch runs, so done is moved exactly once although the move is written twice. The
    // same holds for the other subscription calls below.
    if (subscribe)
        hub.addNewsSubscription(sid, thriftResult<ThriftVoid>(owner, std::move(done)));
    else
        hub.removeNewsSubscription(sid, thriftResult<ThriftVoid>(owner, std::move(done)));
}

void HomeService::subscribeAllNews(bool subscribe, const QObject* owner, Changed done) {
    auto& hub = ServiceAPIManager::shareManager();
    // Unlike subscribeNews, no source id is involved: the call covers the news subscriptions as a
    // whole.
    if (subscribe)
        hub.addAllNewsSubscriptionBlock(thriftResult<ThriftVoid>(owner, std::move(done)));
    else
        hub.removeAllNewsSubscriptionBlock(thriftResult<ThriftVoid>(owner, std::move(done)));
}

void HomeService::announceSources(qint64 appid, const QObject* owner, Done<QList<ReadingSource>> done) {
    // A first page only: offset 0, up to kAnnounceSourceLimit sources; the editor never asks for
    // more, so an application with more sources shows the first 2000.
    auto query = std::make_shared<AnnouncementTSubscribeSourceQuery>(std::nullopt, 0, kAnnounceSourceLimit, 0,
                                                                     0, std::nullopt, appid);
    // sources() drops null entries, so the editor can show fewer rows than the hub returned. The
    // data options are positional flags; keep their order when changing one.
    ServiceAPIManager::shareManager().getAnnounceSubscribeSources(
        query, std::make_shared<AnnouncementTSubscribeSourceDataOptions>(true, true, false, true),
        sources<AnnouncementTSubscribeSource>(owner, std::move(done)));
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
    // Limited to one application by appid, where subscribeAllNews has no such limit.
    if (subscribe)
        hub.addAllAnnouceSubscriptionByAppid(appid, thriftResult<ThriftVoid>(owner, std::move(done)));
    else
        hub.removeAllAnnouceSubscriptionByAppid(appid, thriftResult<ThriftVoid>(owner, std::move(done)));
}

void HomeService::newsDetail(qint64 newsid, const QObject* owner, Done<std::shared_ptr<NewsItem>> done) {
    // The lambda is needed because the completion wants a shared item. It runs only when a
    // structure arrived, so a missing answer reaches the screen as a null pointer and not as an
    // empty item.
    ServiceAPIManager::shareManager().getNewsDetail(
        newsid, converted<NewsTNews>(owner, std::move(done),
                                     [](const NewsTNews& wire) { return shared(NewsItem::fromWire(wire)); }));
}

void HomeService::announceDetail(qint64 announceid, const QObject* owner,
                                 Done<std::shared_ptr<AnnounceItem>> done) {
    // Follows the same path as newsDetail: null without a structure, otherwise a freshly allocated
    // item that the screen may keep and share.
    ServiceAPIManager::shareManager().getAnnouncementDetail(
        announceid, converted<AnnouncementTAnnouncement>(owner, std::move(done),
                                                         [](const AnnouncementTAnnouncement& wire) {
                                                             return shared(AnnounceItem::fromWire(wire));
                                                         }));
}

QString HomeService::newsAttachmentURL(qint64 fileid) {
    // Only builds an address and returns it at once; nothing is requested here, so there is
    // neither an owner nor a completion.
    return ServiceAPIManager::shareManager().urlWithZuzOraService(kNewsAttachType, fileid);
}

QString HomeService::newsIconURL(qint64 fileid) {
    // The icon passes a zoom as a third argument, which the two attachment addresses leave to its
    // default.
    return ServiceAPIManager::shareManager().urlWithZuzOraService(kNewsIconType, fileid, kNewsIconZoom);
}

QString HomeService::announceAttachmentURL(qint64 fileid) {
    return ServiceAPIManager::shareManager().urlWithZuzOraService(kAnnounceAttachType, fileid);
}

void HomeService::firstAnnounces(qint64 appid, const QObject* owner,
                                 Done<std::optional<AnnounceIndex>> done) {
    // The optional stays empty when the hub answers without an index, which the screen has to tell
    // apart from an index that holds no sources.
    ServiceAPIManager::shareManager().getFirstAnnouncesByAppid(
        appid, converted<AnnouncementAnnouncementIndex>(owner, std::move(done), &AnnounceIndex::fromWire));
}

void HomeService::announcePage(qint64 ssid, qint64 offset, bool withDetail, const QObject* owner,
                               Done<std::optional<AnnouncePage>> done) {
    // The query takes a set of sources, and this call puts exactly one into it. The limit is
    // kNewsPageSize, so changing that constant resizes announcement pages together with news
    // pages.
    auto query = std::make_shared<AnnouncementTAnnouncementQuery>(std::set<int64_t>{ssid}, std::nullopt,
                                                                  std::vector<int32_t>{2}, offset,
                                                                  kNewsPageSize, 0, std::nullopt);
    // withDetail is the third flag and the only one that varies. A list that shows times has to
    // pass true, since the time is in the detail part.
    auto options =
        std::make_shared<AnnouncementTAnnouncementDataOptions>(false, true, withDetail, true, false);
    ServiceAPIManager::shareManager().getAnnouncementsWithQuery(
        query, options,
        converted<AnnouncementTAnnouncementPage>(owner, std::move(done), &AnnouncePage::fromWire));
}
