// Announcements, news, image lists, categories and word lists.
#include "peers/BusinessPeer.h"
#include "peers/BusinessPeerHandlers.h"
#include "peers/ThriftTestServer.h"

#include "OAnnouncementService.h"
#include "OCategoryService.h"
#include "OImageListService.h"
#include "ONewsService.h"
#include "OWordListService.h"

namespace peers {
namespace {

using namespace business;
using State = BusinessPeer::State;
using Lock = std::lock_guard<std::mutex>;

// ---- announcements ----

class AnnouncementHandler final : public Announcement::OAnnouncementServiceIf {
public:
    // Shares ownership of the state with the other handlers, so it lives as long as any of them.
    // The public methods hold its mutex while they touch the data, and record the call first, so
    // that a call which then fails is recorded too.
    explicit AnnouncementHandler(std::shared_ptr<State> s) : _s(std::move(s)) {}

    void getAnnouncement(Announcement::TAnnouncement& out, const int64_t id,
                         const Announcement::TAnnouncementDataOptions& option) override {
        Lock lock(_s->mutex);
        _s->record(kService, "getAnnouncement", {text(id), text(option)});
        // The loop variable is a non-const reference because a read counts as a view: both
        // counters of the stored announcement go up before it is copied out. The first read of one
        // with 7 views therefore already returns 8.
        for (auto& a : _s->data.announcements) {
            if (a.id != id) continue;
            ++a.baseInfo.viewCount;
            ++a.detailInfo.viewCount;
            out = a;
            return;
        }
        // Reached only when no stored id matched; the failed call has been recorded but has
        // changed no counter.
        fail(2001, "公告不存在或已删除");
    }

    void queryAnnouncements(Announcement::TAnnouncementPage& out,
                            const Announcement::TAnnouncementQuery& query,
                            const Announcement::TAnnouncementDataOptions& option) override {
        Lock lock(_s->mutex);
        _s->record(kService, "queryAnnouncements", {text(query), text(option)});
        // The detail is blanked afterwards on the copies in the page, since pageOf filters by the
        // subscribe source, which sits inside the detail. Querying counts no views, unlike
        // getAnnouncement.
        out = pageOf(query.catIds, query.offset, query.limit, query.title);
        // Without the detail part the items carry an empty one.
        if (!option.all && !option.detail)
            for (auto& a : out.items) a.detailInfo = Announcement::TAnnouncementDetail();
    }

    void initAnnouncementIndex(Announcement::AnnouncementIndex& out) override {
        Lock lock(_s->mutex);
        _s->record(kService, "initAnnouncementIndex", {});
        // A negative app id switches the app filter of index off. Zero would not do, because appOf
        // gives 0 for sources without an app.
        index(out, -1);
    }

    void initAnnouncementIndexByAppId(Announcement::AnnouncementIndex& out, const int64_t appId) override {
        Lock lock(_s->mutex);
        _s->record(kService, "initAnnouncementIndexByAppId", {text(appId)});
        index(out, appId);
    }

    void querySubscribeSources(std::vector<Announcement::TSubscribeSource>& out,
                               const Announcement::TSubscribeSourceQuery& query,
                               const Announcement::TSubscribeSourceDataOptions& option) override {
        Lock lock(_s->mutex);
        _s->record(kService, "querySubscribeSources", {text(query), text(option)});
        // Collects all matching sources before paging, so offset and limit count sources that
        // passed the app filter and not stored ones.
        std::vector<Announcement::TSubscribeSource> sources;
        for (auto& source : _s->data.announceSources) {
            // Here an app id of 0 means no filter, unlike in index and unread, where a negative
            // one does.
            if (query.appId != 0 && appOf(source.id) != query.appId) continue;
            // The status goes into the copy just pushed. The stored source keeps its own field,
            // and the caller's status is looked up again through subscription on each query.
            sources.push_back(source);
            sources.back().subscribeStatus = _s->subscription(source);
        }
        out = page(sources, query.offset, query.limit);
    }

    // The subscribe calls differ only in the source id, app id and status they hand to setStatus:
    // -1 leaves that filter off, status 1 subscribes and 0 unsubscribes.
    void subscribe(const int64_t ssid) override { setStatus("subscribe", {text(ssid)}, ssid, -1, 1); }
    void unsubscribe(const int64_t ssid) override { setStatus("unsubscribe", {text(ssid)}, ssid, -1, 0); }
    void subscribe4All() override { setStatus("subscribe4All", {}, -1, -1, 1); }
    void subscribe4AllByAppId(const int64_t appId) override {
        setStatus("subscribe4AllByAppId", {text(appId)}, -1, appId, 1);
    }
    void unsubscribe4All() override { setStatus("unsubscribe4All", {}, -1, -1, 0); }
    void unsubscribe4AllByAppId(const int64_t appId) override {
        setStatus("unsubscribe4AllByAppId", {text(appId)}, -1, appId, 0);
    }

    int32_t getUnreadCount(const std::vector<Announcement::TAnnouncementUnreadCount>& params) override {
        Lock lock(_s->mutex);
        _s->record(kService, "getUnreadCount", {text(params)});
        int32_t count = 0;
        // Each entry brings its own source and last-read time, and the caller's subscriptions are
        // not looked at. The comparison is strict: with lastTime 100, an announcement updated at
        // 100 is read and one at 101 is unread. Two entries for one source count its announcements
        // twice.
        for (const auto& p : params)
            for (const auto& a : _s->data.announcements)
                if (a.detailInfo.subscribeSource.id == p.ssid && a.adminTime.updateTime > p.lastTime) ++count;
        return count;
    }

    int64_t getUnreadNum(const int64_t timestamp) override {
        Lock lock(_s->mutex);
        _s->record(kService, "getUnreadNum", {text(timestamp)});
        // Unlike getUnreadCount, this uses one timestamp for all sources and counts only those the
        // caller subscribes to.
        return unread(timestamp, -1);
    }

    int64_t getUnreadNumByAppId(const int64_t timestamp, const int64_t appId) override {
        Lock lock(_s->mutex);
        _s->record(kService, "getUnreadNumByAppId", {text(timestamp), text(appId)});
        return unread(timestamp, appId);
    }

private:
    static constexpr const char* kService = "oAnnouncementService";

    // The app a source belongs to, or 0 when none is stored. Uses find rather than operator[], so
    // that a lookup never adds an entry.
    int64_t appOf(int64_t sourceId) const {
        const auto it = _s->data.announceSourceApp.find(sourceId);
        return it == _s->data.announceSourceApp.end() ? 0 : it->second;
    }

    // Newest first by update time, filtered by sources and title.
    Announcement::TAnnouncementPage pageOf(const std::set<int64_t>& sources, int64_t offset, int64_t limit,
                                           const std::string& title) const {
        // Works on copies, so sorting leaves the stored order alone and callers may change the
        // items of the page. An empty source set or an empty title leaves that filter off.
        std::vector<Announcement::TAnnouncement> matching;
        for (const auto& a : _s->data.announcements) {
            if (!sources.empty() && !sources.count(a.detailInfo.subscribeSource.id)) continue;
            if (!contains(a.baseInfo.title, title)) continue;
            matching.push_back(a);
        }
        // The stable sort keeps announcements with the same update time in their stored order, so
        // successive pages of unchanged data neither repeat nor skip one.
        std::stable_sort(matching.begin(), matching.end(), [](const auto& x, const auto& y) {
            return x.adminTime.updateTime > y.adminTime.updateTime;
        });
        Announcement::TAnnouncementPage out;
        out.items = page(matching, offset, limit);
        // The total counts what matched before paging: 40 matches with a limit of 15 give 15 items
        // and a total of 40.
        out.total = static_cast<int64_t>(matching.size());
        // This is the newest update time of all matches, not of the page, so it stays the same at
        // any offset; 0 when nothing matched.
        out.timestamp = matching.empty() ? 0 : matching.front().adminTime.updateTime;
        return out;
    }

    // The caller's subscribed sources, each with its status.
    void index(Announcement::AnnouncementIndex& out, int64_t appId) const {
        // Keeps sources with status 1 in their stored order. That order matters: the first one
        // kept is the source whose 15 newest announcements fill the index page. Without a
        // subscription the page stays as it was passed in.
        for (auto& source : _s->data.announceSources)
            if ((appId < 0 || appOf(source.id) == appId) && _s->subscription(source) == 1) {
                out.subscribeSourceList.push_back(source);
                out.subscribeSourceList.back().subscribeStatus = 1;
            }
        if (!out.subscribeSourceList.empty())
            out.announcementPage = pageOf({out.subscribeSourceList.front().id}, 0, 15, {});
    }

    // Counts announcements updated after the timestamp whose source the caller subscribes to,
    // limited to one app when appId is 0 or more. An announcement whose source is not among the
    // stored sources is not counted, as there is no subscription to look up.
    int64_t unread(int64_t timestamp, int64_t appId) const {
        int64_t count = 0;
        for (const auto& a : _s->data.announcements) {
            const auto sourceId = a.detailInfo.subscribeSource.id;
            if (appId >= 0 && appOf(sourceId) != appId) continue;
            for (auto& source : _s->data.announceSources)
                if (source.id == sourceId && _s->subscription(source) == 1 &&
                    a.adminTime.updateTime > timestamp)
                    ++count;
        }
        return count;
    }

    // Changes the caller's subscriptions, then tells who keeps them.
    void setStatus(const char* method, std::vector<std::string> args, int64_t sourceId, int64_t appId,
                   int32_t status) {
        // These three are filled under the lock and used after it, so the callback gets a copy of
        // the subscriptions and runs without this method holding the mutex.
        int64_t user = 0;
        BusinessPeer::Subscriptions now;
        BusinessPeer::Subscribed tell;
        {
            Lock lock(_s->mutex);
            _s->record(kService, method, std::move(args));
            // Only a call for one source can end with nothing found as an error; a call for all
            // sources, or for an app without sources, succeeds and changes nothing.
            bool found = false;
            for (auto& source : _s->data.announceSources) {
                if (sourceId >= 0 && source.id != sourceId) continue;
                if (appId >= 0 && appOf(source.id) != appId) continue;
                // Subscribing one source twice is refused, as the platform does.
                if (sourceId >= 0 && status == 1 && _s->subscription(source) == 1) fail(2003, "不能重复订阅");
                // Assigns through the reference that subscription returns, which is how the
                // caller's status is stored. Subscribing to everything simply sets 1 again where
                // it was 1 already; the refusal above applies to a single source.
                _s->subscription(source) = status;
                found = true;
            }
            // Both failures throw out of the block, which releases the lock and skips the
            // callback, so nobody is told of a refused change.
            if (sourceId >= 0 && !found) fail(2002, "通知公告的订阅源不存在");
            user = _s->callerId();
            now = _s->callerSubscriptions();
            tell = _s->subscribed;
        }
        // The callback may be unset, hence the test. It receives all the caller's subscriptions
        // and not just the changed ones.
        if (tell) tell(user, now);
    }

    std::shared_ptr<State> _s;
};

// ---- news ----

class NewsHandler final : public News::ONewsServiceIf {
public:
    // Works as the announcement handler does, on the same state: lock, record, then read or change
    // the data.
    explicit NewsHandler(std::shared_ptr<State> s) : _s(std::move(s)) {}

    void getIndexNews(News::IndexNews& out) override {
        Lock lock(_s->mutex);
        _s->record(kService, "getIndexNews", {});
        // Lists the subscribed sources in stored order, then fills the page with the 15 newest
        // items of the first. With no subscription the page is left untouched.
        for (auto& source : _s->data.newsSources)
            if (_s->subscription(source) == 1) {
                out.subscribeSources.push_back(source);
                out.subscribeSources.back().subscribeStatus = 1;
            }
        if (!out.subscribeSources.empty()) out.newsPage = pageOf(out.subscribeSources.front().id, 0, 0, 15);
    }

    void getNews(News::TNews& out, const int64_t id, const News::TNewsDataOptions& options) override {
        Lock lock(_s->mutex);
        _s->record(kService, "getNews", {text(id), text(options)});
        for (auto& item : _s->data.news) {
            if (item.id != id) continue;
            // Counts the view on the stored item before copying, so the reply includes this read.
            ++item.stat.viewCount;
            out = item;
            // The admin part is removed from the reply only; the stored item keeps it.
            if (!options.all && !options.adminInfo) out.adminInfo = News::TAdminInfo();
            return;
        }
        fail(2104, "新闻不存在或已删除");
    }

    void getNewss(News::TNewsPage& out, const int32_t actionType, const int64_t sid, const int64_t timestamp,
                  const int32_t count, const News::TNewsDataOptions& options) override {
        Lock lock(_s->mutex);
        _s->record(kService, "getNewss",
                   {text(actionType), text(sid), text(timestamp), text(count), text(options)});
        // Only action type 2 uses the timestamp, to go back to older items: with 500, items
        // created at 499 or before match. Other types give the newest items of the source. The
        // offset stays 0, since the timestamp does the paging.
        out = pageOf(sid, actionType == 2 ? timestamp : 0, 0, count);
    }

    void subscribeOneSource(const int64_t sid, const int32_t status) override {
        // The client's status is stored as given, and repeating one is accepted, unlike
        // subscribing twice to one announcement source.
        change("subscribeOneSource", {text(sid), text(status)}, sid, status);
    }

    void subscribeAllSource(const int32_t status) override {
        change("subscribeAllSource", {text(status)}, -1, status);
    }

    void getAllSource(std::vector<News::TSubscribeSource>& out,
                      const News::TSubscribeSourceDataOptions& options) override {
        Lock lock(_s->mutex);
        _s->record(kService, "getAllSource", {text(options)});
        // Copies the whole list, then sets the caller's status on the copies. Both lists have the
        // same order and length, so one index serves for both.
        out = _s->data.newsSources;
        for (size_t i = 0; i < out.size(); ++i)
            out[i].subscribeStatus = _s->subscription(_s->data.newsSources[i]);
    }

    int64_t getUnreadCount(const std::vector<News::TNewsUnreadCount>& marks) override {
        Lock lock(_s->mutex);
        _s->record(kService, "getUnreadCount", {text(marks)});
        int64_t count = 0;
        // One mark per source, each with its own time; subscriptions play no part. An item created
        // exactly at the mark counts as read.
        for (const auto& mark : marks)
            for (const auto& item : _s->data.news)
                if (item.basicInfo.subscribeSource.id == mark.id &&
                    item.basicInfo.timeCreate > mark.timestamp)
                    ++count;
        return count;
    }

    int64_t getUnreadNum(const int64_t timestamp) override {
        Lock lock(_s->mutex);
        _s->record(kService, "getUnreadNum", {text(timestamp)});
        int64_t count = 0;
        // Pairs items with their source to find the caller's status, so items of unsubscribed or
        // unknown sources are left out.
        for (const auto& item : _s->data.news)
            for (auto& source : _s->data.newsSources)
                if (source.id == item.basicInfo.subscribeSource.id && _s->subscription(source) == 1 &&
                    item.basicInfo.timeCreate > timestamp)
                    ++count;
        return count;
    }

private:
    static constexpr const char* kService = "oNewsService";

    // Sets the caller's status of one source (sid >= 0) or of every source, then tells who keeps
    // the subscriptions.
    void change(const char* method, std::vector<std::string> args, int64_t sid, int32_t status) {
        // Filled under the lock and handed to the callback after it, as in setStatus of the
        // announcements.
        int64_t user = 0;
        BusinessPeer::Subscriptions now;
        BusinessPeer::Subscribed tell;
        {
            Lock lock(_s->mutex);
            _s->record(kService, method, std::move(args));
            bool found = false;
            for (auto& source : _s->data.newsSources) {
                if (sid >= 0 && source.id != sid) continue;
                _s->subscription(source) = status;
                found = true;
            }
            // Throws before the subscriptions are copied and before the callback, so an unknown
            // source changes nothing and tells nobody.
            if (sid >= 0 && !found) fail(2102, "订阅源不存在");
            user = _s->callerId();
            now = _s->callerSubscriptions();
            tell = _s->subscribed;
        }
        if (tell) tell(user, now);
    }

    // Newest first by creation time; `before` > 0 gives the items older than it.
    News::TNewsPage pageOf(int64_t sid, int64_t before, int64_t offset, int64_t limit) const {
        // Filters by exactly one source, then sorts copies; the time bound is strict, so the item
        // the client already has at `before` does not come again.
        std::vector<News::TNews> matching;
        for (const auto& item : _s->data.news)
            if (item.basicInfo.subscribeSource.id == sid &&
                (before <= 0 || item.basicInfo.timeCreate < before))
                matching.push_back(item);
        std::stable_sort(matching.begin(), matching.end(), [](const auto& x, const auto& y) {
            return x.basicInfo.timeCreate > y.basicInfo.timeCreate;
        });
        News::TNewsPage out;
        out.items = page(matching, offset, limit);
        // Counts the matches before paging, but after the time bound: going back in time makes the
        // total smaller.
        out.total = static_cast<int64_t>(matching.size());
        // The creation time of the page's first item. An empty page hands back `before`, so the
        // client keeps its position.
        out.timestamp = out.items.empty() ? before : out.items.front().basicInfo.timeCreate;
        return out;
    }

    std::shared_ptr<State> _s;
};

// ---- image lists, categories, word lists ----

class ImageListHandler final : public ImageList::OImageListServiceIf {
public:
    explicit ImageListHandler(std::shared_ptr<State> s) : _s(std::move(s)) {}

    void queryImageItemList(ImageList::TImageItemPage& out,
                            const ImageList::TImageItemQuery& query) override {
        Lock lock(_s->mutex);
        _s->record("oImageListService", "queryImageItemList", {text(query)});
        // page gives nothing for a limit of 0 or less, so such a query is given up to 1000 entries
        // instead.
        out.items = page(_s->data.posters, query.offset, query.limit > 0 ? query.limit : 1000);
        // The total is that of all posters, whatever offset and limit asked for.
        out.total = static_cast<int64_t>(_s->data.posters.size());
    }

    void hitImage(const std::map<int64_t, int64_t>& idTimes, const std::string& bizKey,
                  const int32_t type) override {
        Lock lock(_s->mutex);
        _s->record("oImageListService", "hitImage", {text(idTimes), text(bizKey), text(type)});
        // Hits add up over calls: 2 and then 3 for one id raise its count by 5. The key and the
        // type are recorded but do not affect the counting.
        for (const auto& [id, times] : idTimes) _s->data.posterHits[id] += times;
    }

private:
    std::shared_ptr<State> _s;
};

// Serves the category tree from a flat list in which each entry names its parent, so a call
// returns one level and not the whole subtree.
class CategoryHandler final : public Category::OCategoryServiceIf {
public:
    explicit CategoryHandler(std::shared_ptr<State> s) : _s(std::move(s)) {}

    void getChildren(std::vector<Category::TCategory>& out, const int64_t id) override {
        Lock lock(_s->mutex);
        _s->record("oCategoryService", "getChildren", {text(id)});
        // Children come in stored order. An id without children, or an unknown one, gives an empty
        // list and not an error.
        for (const auto& c : _s->data.categories)
            if (c.parentId == id) out.push_back(c);
    }

    void getChildrenByKey(std::vector<Category::TCategory>& out, const std::string& key) override {
        Lock lock(_s->mutex);
        _s->record("oCategoryService", "getChildrenByKey", {text(key)});
        // Zero stands for no category found, and is also the parent id that top-level categories
        // carry.
        int64_t parent = 0;
        for (const auto& c : _s->data.categories)
            if (c.key == key) parent = c.id;
        // The extra condition keeps the two meanings of 0 apart: an empty key may list the
        // categories with parent 0, while an unknown key gives nothing rather than the top level.
        for (const auto& c : _s->data.categories)
            if (c.parentId == parent && (parent != 0 || key.empty())) out.push_back(c);
    }

private:
    std::shared_ptr<State> _s;
};

// Serves suggestion words from two fixed lists; nothing is changed by a read.
class WordListHandler final : public WordList::OWordListServiceIf {
public:
    explicit WordListHandler(std::shared_ptr<State> s) : _s(std::move(s)) {}

    void getWordItems(std::vector<WordList::TWordItem>& out, const std::string& key,
                      const int32_t limit) override {
        Lock lock(_s->mutex);
        _s->record("oWordListService", "getWordItems", {text(key), text(limit)});
        // Any key other than "shop" gets the goods words. The words come from the start of the
        // list, and a limit of 0 or less gives none.
        out = page(key == "shop" ? _s->data.shopWords : _s->data.goodsWords, 0, limit);
    }

private:
    std::shared_ptr<State> _s;
};

}  // namespace

// Puts a Thrift processor around each handler and registers it under its service name. All
// handlers get the same state and so the same mutex, which makes calls to different services
// exclude each other while they hold it.
void BusinessPeer::installContent(ThriftTestServer& server, const std::shared_ptr<State>& state) {
    server.setProcessor("oAnnouncementService", std::make_shared<Announcement::OAnnouncementServiceProcessor>(
                                                    std::make_shared<AnnouncementHandler>(state)));
    server.setProcessor("oNewsService",
                        std::make_shared<News::ONewsServiceProcessor>(std::make_shared<NewsHandler>(state)));
    server.setProcessor("oImageListService", std::make_shared<ImageList::OImageListServiceProcessor>(
                                                 std::make_shared<ImageListHandler>(state)));
    server.setProcessor("oCategoryService", std::make_shared<Category::OCategoryServiceProcessor>(
                                                std::make_shared<CategoryHandler>(state)));
    server.setProcessor("oWordListService", std::make_shared<WordList::OWordListServiceProcessor>(
                                                std::make_shared<WordListHandler>(state)));
}

}  // namespace peers
