#pragma once

#include "home/AnnounceItem.h"
#include "home/MPShortcutNew.h"
#include "home/NewsItem.h"
#include "home/ReadingSource.h"
#include "posters/MainAd.h"
#include "services/ServiceFailure.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class GXComment;
class GXCullingSubject;
struct GXCullingAlbumPage;
struct RecommendPage;

// The home page as the community service sends it: posters and shortcuts in reply order.
struct HomeIndex {
    MainAdList posters;
    MPShortcutList shortcuts;

    // From an accepted envelope: "posters" and "shortCuts" of its data; a missing, null or empty
    // list gives an empty list.
    static std::optional<HomeIndex> fromEnvelope(const class WQJSON& envelope);
};

// The requests of the home tab: the page itself, the tap records, the unread counts behind the
// news and announcement shortcuts' badges, the news lists and the subscriptions of news and
// announcement sources. The news and announcement calls go over Thrift; their answers reach the
// screens as the reading models (NewsItem, AnnounceItem, ReadingSource), converted here. An
// answer the server left out arrives as no model (std::nullopt, a null item) without a failure.
class HomeService final {
public:
    template <class T>
    using Done = std::function<void(T result, const ServiceFailure& failure)>;
    // Calls that answer nothing but success or failure.
    using Changed = std::function<void(std::monostate, const ServiceFailure& failure)>;

    static constexpr int kNewsPageSize = 15;
    // Action types of a news page request.
    static constexpr int kNewsRefresh = 0;
    static constexpr int kNewsMore = 2;

    // The home page (GET, session checked). Accepted when the envelope's "state" is true.
    static void index(const QObject* owner, Done<HomeIndex> done);
    // A next-page address of a reply: the main host followed by the path, which must start with
    // "/"; anything else gives no address (a reply never sends the client to another host).
    static QString nextPageURL(const QString& path);

    // Tap records: form POSTs without the session check whose answers are ignored.
    static void hitShortcut(const QString& code);
    static void hitPoster(const QString& code);
    // A tap on a takeaway goods or shop of a curated list: "idObject" and "type" where they are not
    // null, with the session check; no owner, the record goes out even when the screen is gone.
    static void hitTakeaway(const QString& objectId, const QString& type);
    // Counts of the items newer than timestamp. An answer that is no count is a Reply failure.
    static void newsUnreadCount(qint64 timestamp, const QObject* owner, Done<qint64> done);
    static void announceUnreadCount(qint64 timestamp, qint64 appid, const QObject* owner, Done<qint64> done);

    // News: the subscribed sources with the first source's page; one page of a source
    // (kNewsRefresh from the newest, kNewsMore the items older than timestamp).
    static void firstNews(const QObject* owner, Done<std::optional<NewsIndex>> done);
    static void newsPage(int type, qint64 sid, qint64 timestamp, const QObject* owner,
                         Done<std::optional<NewsPage>> done);

    // Announcements of one application: its subscribed sources with the first source's page; a
    // page of one source from offset (withDetail: the detail part too, which holds the time).
    static void firstAnnounces(qint64 appid, const QObject* owner, Done<std::optional<AnnounceIndex>> done);
    static void announcePage(qint64 ssid, qint64 offset, bool withDetail, const QObject* owner,
                             Done<std::optional<AnnouncePage>> done);

    // One item with its body and attachments.
    static void newsDetail(qint64 newsid, const QObject* owner, Done<std::shared_ptr<NewsItem>> done);
    static void announceDetail(qint64 announceid, const QObject* owner,
                               Done<std::shared_ptr<AnnounceItem>> done);
    // Download addresses of attachments on the file server ("news-attach", "annc-attach").
    static QString newsAttachmentURL(qint64 fileid);
    // The address of a news item's list picture (the small icon, zoomed twice).
    static QString newsIconURL(qint64 fileid);
    static QString announceAttachmentURL(qint64 fileid);

    // Subjects. The subject with its first comments; a next comment page (the address from the
    // last reply); adding or removing a favourite; deleting one's own comment.
    struct SubjectRequest {
        QString subjectid;
        QString source;    // sent when set
        QString objectid;  // sent when set
        bool descending = true;
    };
    struct CommentPage {
        QList<std::shared_ptr<GXComment>> comments;  // "commentList" (GXCullingSubject::commentsFromList)
        QString nextPage;                            // on the main host; empty at the end
    };
    static void subjectDetails(const SubjectRequest& request, const QObject* owner,
                               Done<std::shared_ptr<GXCullingSubject>> done);
    static void subjectComments(const QString& nextPageURL, const QString& subjectid, bool descending,
                                const QString& timestamp, const QObject* owner, Done<CommentPage> done);
    static void subjectFavorite(const QString& subjectid, bool add, const QObject* owner, Changed done);
    static void deleteSubjectComment(const QString& commentid, const QObject* owner, Changed done);

    // Albums: the first page (POST "idAlbum", "source", "idObject") and a further page (GET of
    // the address the last reply named). Accepted when the envelope's "state" is true.
    static void album(const QString& albumid, const QString& source, const QString& objectid,
                      const QObject* owner, Done<GXCullingAlbumPage> done);
    static void albumNextPage(const QString& url, const QObject* owner, Done<GXCullingAlbumPage> done);

    // Recommended posts: "refresh" (newer than timestamp, or the first page with "0") or "more"
    // (older than timestamp). Accepted when the envelope's "state" is true.
    static void recommendPosts(const QString& action, const QString& timestamp, const QObject* owner,
                               Done<RecommendPage> done);

    // The social platforms the account is bound to (GET, "sina" and "renren" of the data). A reply
    // without data is a Reply failure.
    struct BoundPlatforms {
        bool sina = false;
        bool renren = false;
    };
    static void boundPlatforms(const QObject* owner, Done<BoundPlatforms> done);

    // Subscription editors.
    static void newsSources(const QObject* owner, Done<QList<ReadingSource>> done);
    static void subscribeNews(qint64 sid, bool subscribe, const QObject* owner, Changed done);
    static void subscribeAllNews(bool subscribe, const QObject* owner, Changed done);
    // The application's sources: one page of up to 2000 from the first, never a second.
    static void announceSources(qint64 appid, const QObject* owner, Done<QList<ReadingSource>> done);
    static void subscribeAnnounce(qint64 ssid, bool subscribe, const QObject* owner, Changed done);
    static void subscribeAllAnnounce(qint64 appid, bool subscribe, const QObject* owner, Changed done);
};
