// Every count a screen shows beside a list is the length of that list, read through the demo peers'
// HTTP and Thrift interfaces as each demo student, on the campus as it starts, after one student
// acted on it and after he took his actions back: a count moves with its list. One row of the table
// per count: what it counts, the list it stands beside and who reads them.
#include "CampusRecordReads.h"
#include "TakeawayPlatform.h"

#include "OShopService.h"
#include "peers/PeopleDetailPeer.h"
#include "peers/PostDetailPeer.h"
#include "peers/UserCenterPeer.h"
#include "support/TestSupport.h"
#include "support/TourFixture.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSet>
#include <QUrl>
#include <QUrlQuery>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {
namespace CAMPUS_TEST_FILE {

using campus_record_reads::kCircles;
using campus_record_reads::kHong;
using campus_record_reads::kMing;
using campus_record_reads::text;
using takeaway_platform::Platform;
using takeaway_platform::platformSession;
using testing_support::tourPeers;

const QString kUserCenter = QStringLiteral("/sid/userCenterService/vid");
const QString kActivities = QStringLiteral("/sid/activityService/vid");
const QString kSubjects = QStringLiteral("/sid/subjectService/vid");

qint64 number(const QJsonValue& value) { return value.toVariant().toLongLong(); }

// One count as a reader saw it: where it shows, its value and the length of its list.
struct Told {
    QString where;
    qint64 count = 0;
    qint64 length = 0;
};

// A demo student reading the peers.
struct Reader {
    QNetworkAccessManager& manager;
    QByteArray student;
    QByteArray other;
    std::string platform;  // the student's platform session

    QJsonObject envelope(const QString& path, const QUrlQuery& fields = {},
                         const QByteArray& method = "POST") const {
        return campus_record_reads::envelope(manager, path, student, fields, method);
    }
    QJsonObject data(const QString& path, const QUrlQuery& fields = {},
                     const QByteArray& method = "POST") const {
        return campus_record_reads::data(manager, path, student, fields, method);
    }
    // A person's page as the student reads it.
    QJsonObject page(const QString& code) const {
        return campus_record_reads::personPage(manager, student, code);
    }
    // Every row of a list paged by a stamp of its last row (stampKey of the row, sent as
    // stampField with moreField "more").
    QList<QJsonObject> byStamp(const QString& path, const QUrlQuery& fields, const char* list,
                               const char* stampKey = "timestamp", const char* stampField = "timestamp",
                               const char* moreField = "pageType") const {
        QList<QJsonObject> rows;
        QString stamp;
        for (int page = 0; page < 30; ++page) {
            QUrlQuery asked = fields;
            if (!stamp.isEmpty()) {
                asked.addQueryItem(QLatin1String(moreField), "more");
                asked.addQueryItem(QLatin1String(stampField), stamp);
            }
            const QJsonArray got = data(path, asked).value(QLatin1String(list)).toArray();
            if (got.isEmpty()) break;
            for (const QJsonValue& row : got) rows << row.toObject();
            const QString next = text(rows.last().value(QLatin1String(stampKey)));
            if (next == stamp) break;
            stamp = next;
        }
        return rows;
    }
    // Every row of a list whose first page is in first (under list) and whose further pages are
    // the addresses under next (a path or a full address), asked with method; the further pages
    // hold their rows under later, when given.
    QList<QJsonObject> byLink(QJsonObject first, const char* list, const char* next,
                              const QByteArray& method = "GET", const char* later = nullptr,
                              const QUrlQuery& fields = {}) const {
        QList<QJsonObject> rows;
        for (int page = 0; page < 30; ++page) {
            const char* key = page > 0 && later ? later : list;
            for (const QJsonValue& row : first.value(QLatin1String(key)).toArray()) rows << row.toObject();
            const QUrl link(text(first.value(QLatin1String(next))));
            if (link.isEmpty()) break;
            first = data(link.path() + (link.hasQuery() ? "?" + link.query() : QString()),
                         method == "GET" ? QUrlQuery() : fields, method);
        }
        return rows;
    }
};

// The number of distinct values of key among rows (a list that repeats a row counts it once).
qint64 distinct(const QList<QJsonObject>& rows, const char* key) {
    QSet<QString> seen;
    for (const QJsonObject& row : rows) seen.insert(text(row.value(QLatin1String(key))));
    return seen.size();
}

// Every object at any depth of value that is a row of a list (an object within an array).
void eachRow(const QJsonValue& value, const std::function<void(const QJsonObject&)>& visit) {
    if (value.isArray()) {
        for (const QJsonValue& entry : value.toArray()) {
            if (entry.isObject()) visit(entry.toObject());
            eachRow(entry, visit);
        }
    } else if (value.isObject()) {
        for (const QJsonValue& entry : value.toObject()) eachRow(entry, visit);
    }
}

// ---- the lists a count stands beside ----

QList<QJsonObject> ownPosts(const Reader& r) {
    return r.byStamp(peers::UserCenterPeer::kPostList, {}, "list");
}
QList<QJsonObject> favouritePosts(const Reader& r) {
    return r.byStamp(peers::UserCenterPeer::kFavoriteList, {}, "list", "timeFavorite");
}
QList<QJsonObject> favouriteActivities(const Reader& r) {
    return r.byStamp(peers::UserCenterPeer::kFavoriteActivityList, {}, "list");
}
QList<QJsonObject> favouriteSubjects(const Reader& r) {
    return r.byStamp(peers::UserCenterPeer::kFavoriteSubjectList, {}, "subjectList", "timeFavorite",
                     "timeFavorite", "action");
}
QList<QJsonObject> ownComments(const Reader& r) {
    return r.byStamp(peers::UserCenterPeer::kCommentList, {}, "list");
}
QList<QJsonObject> peopleOf(const Reader& r, const char* path, const QString& code = {}) {
    QUrlQuery fields;
    if (!code.isEmpty()) fields.addQueryItem("codeUser", code);
    return r.byStamp(path, fields, "list");
}
QList<QJsonObject> activitiesOf(const Reader& r, const QString& code = {}) {
    QUrlQuery fields;
    if (!code.isEmpty()) fields.addQueryItem("codeUser", code);
    return r.byStamp(peers::UserCenterPeer::kUserActivityList, fields, "list");
}
QList<QJsonObject> postsOfPerson(const Reader& r, const QString& code) {
    return r.byStamp(peers::UserCenterPeer::kUserPost, {{"codeUser", code}}, "postList");
}
QList<QJsonObject> circlesMadeBy(const Reader& r, const QString& code) {
    const QUrlQuery fields{{"codeUser", code}};
    return r.byLink(r.data(kCircles + "/getCreateCircleList4New", fields), "list", "nextPage", "POST",
                    nullptr, fields);
}
QList<QJsonObject> circleMembers(const Reader& r, const QString& circle) {
    const QUrlQuery fields{{"idCircle", circle}};
    return r.byLink(r.data(kCircles + "/hostelCircleMemberList", fields), "list", "nextPage", "POST", nullptr,
                    fields);
}
QList<QJsonObject> circleApplications(const Reader& r, const QString& circle) {
    const QUrlQuery fields{{"idCircle", circle}};
    return r.byLink(r.data(kCircles + "/getCircleMemberApply", fields), "list", "nextPage", "POST", nullptr,
                    fields);
}
QList<QJsonObject> postComments(const Reader& r, const QJsonObject& page) {
    return r.byLink(page, "commentsList", "moreComments", "GET", "list");
}
QList<QJsonObject> activityComments(const Reader& r, const QString& id) {
    return r.byStamp(kActivities + "/getActivityCommentList", {{"idActivity", id}}, "list");
}
QList<QJsonObject> everyActivity(const Reader& r) {
    return r.byStamp(kActivities + "/kivActivityList", {}, "activityList");
}

// The posts a reader reaches: 刚刚发生's first page, their own, their favourites and the posts of
// 棋艺社, once each.
QStringList reachedPosts(const Reader& r) {
    QStringList ids;
    const auto add = [&ids](const QList<QJsonObject>& rows) {
        for (const QJsonObject& row : rows)
            if (const QString id = text(row.value("idPost")); !id.isEmpty() && !ids.contains(id)) ids << id;
    };
    QList<QJsonObject> recent;
    for (const QJsonValue& row :
         r.data("/sid/recommendPostService/vid/recommendPost").value("list").toArray())
        recent << row.toObject();
    add(recent);
    add(ownPosts(r));
    add(favouritePosts(r));
    add(r.byStamp(kCircles + "/getCirclePostList4New", {{"idCircle", "31"}, {"type", "timeCreate"}}, "list"));
    return ids;
}

// The circles of a reader's 我的圈子 and the circle pages' own four.
QStringList reachedCircles(const Reader& r) {
    QStringList ids{"31", "32", "33", "34"};
    const QJsonObject mine = r.data(kCircles + "/newIndex/");
    for (const QJsonValue& part : mine)
        for (const QJsonValue& row : part.toArray())
            if (const QString id = text(row.toObject().value("idCircle")); !id.isEmpty() && !ids.contains(id))
                ids << id;
    return ids;
}

// Every shop of the takeaway with every comment on it, as a reader's platform calls answer them.
std::vector<std::pair<::Shop::TShop, ::ShopIndex::TShopAssessingPage>> shopsAndComments(const Reader& r) {
    std::vector<std::pair<::Shop::TShop, ::ShopIndex::TShopAssessingPage>> all;
    const Platform platform{tourPeers()->thrift, r.platform};
    ::Shop::TShopQuery query;
    query.limit = 200;
    ::Shop::TShopPage shops;
    EXPECT_EQ(platform.call<::Shop::OShopServiceClient>(
                  "oShopService", [&](auto& c) { c.send_queryShop(query, {}); },
                  [&](auto& c) { c.recv_queryShop(shops); }),
              std::string());
    for (const ::Shop::TShop& shop : shops.items) {
        ::ShopIndex::TShopAssessingQuery asked;
        asked.shopId = shop.shopId;
        asked.limit = 1000;
        ::ShopIndex::TShopAssessingPage comments;
        EXPECT_EQ(platform.call<::ShopIndex::OShopIndexServiceClient>(
                      "oShopIndexService", [&](auto& c) { c.send_queryShopAssessing(asked); },
                      [&](auto& c) { c.recv_queryShopAssessing(comments); }),
                  std::string());
        all.emplace_back(shop, comments);
    }
    return all;
}

// ---- the table ----

struct CountRow {
    const char* count;  // the count and the screen that shows it
    const char* list;   // the list it stands beside
    std::function<QList<Told>(const Reader&)> read;
};

Told one(const QString& where, qint64 count, qint64 length) { return {where, count, length}; }

const CountRow kRows[] = {
    // 我的家: each tile against the list it opens.
    {"我的家 帖子 (postCount)", "我的帖子",
     [](const Reader& r) {
         return QList<Told>{one("", number(r.data(kUserCenter + "/index", {}, "GET").value("postCount")),
                                distinct(ownPosts(r), "idPost"))};
     }},
    {"我的家 收藏 (favoriteCount)", "我的收藏: its posts, activities and subjects",
     [](const Reader& r) {
         return QList<Told>{one("", number(r.data(kUserCenter + "/index", {}, "GET").value("favoriteCount")),
                                distinct(favouritePosts(r), "idPost") +
                                    distinct(favouriteActivities(r), "idActivity") +
                                    distinct(favouriteSubjects(r), "idSubject"))};
     }},
    {"我的家 评论 (commentCount)", "我的评论",
     [](const Reader& r) {
         return QList<Told>{one("", number(r.data(kUserCenter + "/index", {}, "GET").value("commentCount")),
                                distinct(ownComments(r), "cmtid"))};
     }},
    {"我的家 关注 (attentionCount)", "我的关注",
     [](const Reader& r) {
         return QList<Told>{one("", number(r.data(kUserCenter + "/index", {}, "GET").value("attentionCount")),
                                distinct(peopleOf(r, peers::UserCenterPeer::kAttentionList), "codeUser"))};
     }},
    {"我的家 粉丝 (fanCount)", "我的粉丝",
     [](const Reader& r) {
         return QList<Told>{one("", number(r.data(kUserCenter + "/index", {}, "GET").value("fanCount")),
                                distinct(peopleOf(r, peers::UserCenterPeer::kFanList), "codeUser"))};
     }},
    {"我的家 活动 (activityCount)", "我的活动",
     [](const Reader& r) {
         return QList<Told>{one("", number(r.data(kUserCenter + "/index", {}, "GET").value("activityCount")),
                                distinct(activitiesOf(r), "idActivity"))};
     }},
    {"我的家 相册 (photoCount)", "the photo wall it shows",
     [](const Reader& r) {
         const QJsonObject home = r.data(kUserCenter + "/index", {}, "GET");
         return QList<Told>{
             one("", number(home.value("photoCount")), home.value("photoList").toArray().size())};
     }},
    // 我的收藏's own counts, each against its tab.
    {"我的收藏 numFavoritePost", "我的收藏's posts",
     [](const Reader& r) {
         return QList<Told>{one("",
                                number(r.data(peers::UserCenterPeer::kFavoriteList).value("numFavoritePost")),
                                distinct(favouritePosts(r), "idPost"))};
     }},
    {"我的收藏 activityCount", "我的收藏's activities",
     [](const Reader& r) {
         return QList<Told>{one("",
                                number(r.data(peers::UserCenterPeer::kFavoriteList).value("activityCount")),
                                distinct(favouriteActivities(r), "idActivity"))};
     }},
    {"我的收藏 numFavoriteSubject", "我的收藏's subjects",
     [](const Reader& r) {
         return QList<Told>{
             one("", number(r.data(peers::UserCenterPeer::kFavoriteList).value("numFavoriteSubject")),
                 distinct(favouriteSubjects(r), "idSubject"))};
     }},
    // A person's page, the reader's own and the other student's, against the lists it opens.
    {"a person page's 关注 (numAttention)", "their attention list",
     [](const Reader& r) {
         QList<Told> told;
         for (const QByteArray& code : {r.student, r.other}) {
             const QJsonObject page = r.page(code);
             told << one("of " + code, number(page.value("numAttention")),
                         distinct(peopleOf(r, peers::UserCenterPeer::kAttentionList, code), "codeUser"));
         }
         return told;
     }},
    {"a person page's 粉丝 (numFuns)", "their fans",
     [](const Reader& r) {
         QList<Told> told;
         for (const QByteArray& code : {r.student, r.other}) {
             const QJsonObject page = r.page(code);
             told << one("of " + code, number(page.value("numFuns")),
                         distinct(peopleOf(r, peers::UserCenterPeer::kFanList, code), "codeUser"));
         }
         return told;
     }},
    {"a person page's 帖子 (numPost)", "their posts",
     [](const Reader& r) {
         QList<Told> told;
         for (const QByteArray& code : {r.student, r.other}) {
             const QJsonObject page = r.page(code);
             told << one("of " + code, number(page.value("numPost")),
                         distinct(postsOfPerson(r, code), "idPost"));
         }
         return told;
     }},
    {"a person page's 圈子 (numCircle)", "their circles",
     [](const Reader& r) {
         QList<Told> told;
         for (const QByteArray& code : {r.student, r.other}) {
             const QJsonObject page = r.page(code);
             told << one("of " + code, number(page.value("numCircle")),
                         distinct(circlesMadeBy(r, code), "idCircle"));
         }
         return told;
     }},
    // A circle, as its page and its row in 我的圈子 tell it, against its members and its
    // applications (the managers' count; 0 for others, who read no applications).
    {"a circle's numMember (its page, its 我的圈子 row)", "its members",
     [](const Reader& r) {
         QList<Told> told;
         const QJsonObject mine = r.data(kCircles + "/newIndex/");
         for (const QString& id : reachedCircles(r)) {
             // Only a circle's members read its members: its count is held to them by its members (for
             // anyone else it is told, and only moves as they see it).
             const bool readable = r.envelope(kCircles + "/hostelCircleMemberList", {{"idCircle", id}})
                                       .value("state")
                                       .toInt() == 1;
             const qint64 listed = readable ? distinct(circleMembers(r, id), "codeUser") : -1;
             const qint64 page = number(r.data(kCircles + "/getCircleInfo4New", {{"idCircle", id}})
                                            .value("circle")
                                            .toObject()
                                            .value("numMember"));
             const qint64 members = readable ? listed : page;
             told << one("page of " + id, page, members);
             for (const QJsonValue& part : mine)
                 for (const QJsonValue& row : part.toArray())
                     if (text(row.toObject().value("idCircle")) == id)
                         told << one("我的圈子 row of " + id, number(row.toObject().value("numMember")),
                                     members);
         }
         return told;
     }},
    {"a circle's numApply2 (its page, its 我的圈子 row)", "its applications",
     [](const Reader& r) {
         QList<Told> told;
         const QJsonObject mine = r.data(kCircles + "/newIndex/");
         for (const QString& id : reachedCircles(r)) {
             const QJsonObject circle =
                 r.data(kCircles + "/getCircleInfo4New", {{"idCircle", id}}).value("circle").toObject();
             const int state = int(number(circle.value("memberState2")));
             // The managers (owner 1, vice-owner 5) read the applications; others count none.
             const qint64 applications =
                 state == 1 || state == 5 ? distinct(circleApplications(r, id), "codeUser") : 0;
             told << one("page of " + id, number(circle.value("numApply2")), applications);
             for (const QJsonValue& part : mine)
                 for (const QJsonValue& row : part.toArray())
                     if (text(row.toObject().value("idCircle")) == id)
                         told << one("我的圈子 row of " + id, number(row.toObject().value("numApply2")),
                                     applications);
         }
         return told;
     }},
    // The circle tab's categories: each one's count of circles against its list of circles.
    {"a category's 圈子 (countCircle)", "its circles, every page",
     [](const Reader& r) {
         QList<Told> told;
         for (const QJsonValue& category :
              r.data(kCircles + "/circleCatList/", {}, "GET").value("catList").toArray()) {
             const QString code = text(category.toObject().value("codeCat"));
             const QUrlQuery fields{{"codeCat", code}};
             const QList<QJsonObject> circles = r.byLink(r.data(kCircles + "/catCircles/", fields),
                                                         "circleList", "nextPage", "POST", nullptr, fields);
             told << one(code, number(category.toObject().value("countCircle")),
                         distinct(circles, "idCircle"));
         }
         return told;
     }},
    // A post's row in every list that shows it: its count of pictures (one without a count when it
    // shows a picture) against the pictures of its page.
    {"a post row's pictures (posterNum)", "its page's pictures",
     [](const Reader& r) {
         const QString feed = QStringLiteral("/sid/feedService/vid/sevenFeedList");
         const struct {
             const char* what;
             QString path;
             QUrlQuery fields;
         } lists[] = {
             {"the feed", feed, {{"scope", "1"}}},
             {"与我相关", feed, {{"scope", "2"}}},
             {"刚刚发生", "/sid/recommendPostService/vid/recommendPost", {}},
             {"棋艺社's posts",
              kCircles + "/getCirclePostList4New",
              {{"idCircle", "31"}, {"type", "commentType"}}},
             {"我的帖子", peers::UserCenterPeer::kPostList, {}},
             {"我的收藏", peers::UserCenterPeer::kFavoriteList, {}},
             {"their own page", peers::PeopleDetailPeer::kUserInfo, {{"codeUser", r.student}}},
             {"the other's page", peers::PeopleDetailPeer::kUserInfo, {{"codeUser", r.other}}},
             {"the other's posts", peers::UserCenterPeer::kUserPost, {{"codeUser", r.other}}},
         };
         QList<Told> told;
         QMap<QString, QJsonObject> pages;
         for (const auto& list : lists)
             eachRow(r.data(list.path, list.fields), [&](const QJsonObject& row) {
                 const QString id = text(row.value("idPost"));
                 if (id.isEmpty()) return;
                 if (!pages.contains(id))
                     pages.insert(id, r.data(peers::PostDetailPeer::kDetail, {{"idPost", id}}));
                 const QJsonObject page = pages.value(id);
                 if (page.isEmpty()) return;
                 const qint64 shown = row.contains("posterNum")      ? number(row.value("posterNum"))
                                      : row.contains("posterMinURI") ? 1
                                                                     : 0;
                 told << one(QString::fromUtf8(list.what) + " " + id, shown,
                             page.value("posters").toArray().size());
             });
         return told;
     }},
    // A post's page against its thread and its participants.
    {"a post page's 评论 (countComments)", "its comments, every page",
     [](const Reader& r) {
         QList<Told> told;
         for (const QString& id : reachedPosts(r)) {
             const QJsonObject page = r.data(peers::PostDetailPeer::kDetail, {{"idPost", id}});
             if (page.isEmpty()) continue;
             told << one(id, number(page.value("countComments")),
                         distinct(postComments(r, page), "idComment"));
         }
         return told;
     }},
    {"a post's participants page count", "its participants, every page",
     [](const Reader& r) {
         QList<Told> told;
         for (const QString& id : reachedPosts(r)) {
             const QJsonObject page = r.data(peers::PostDetailPeer::kDetail, {{"idPost", id}});
             const QUrl link(text(page.value("moreJoin")));
             if (link.isEmpty()) continue;
             const QJsonObject first = r.data(link.path() + "?" + link.query(), {}, "GET");
             told << one(id, number(first.value("count")),
                         distinct(r.byLink(first, "list", "moreJoin"), "codeUser"));
         }
         return told;
     }},
    // An activity: its row in the activity list and its page, against its page's count and its
    // comments.
    {"an activity row's 参与 (numParticipant)", "its page's numJoin",
     [](const Reader& r) {
         QList<Told> told;
         for (const QJsonObject& row : everyActivity(r)) {
             const QString id = text(row.value("idActivity"));
             const QJsonObject page = r.data(kActivities + "/getActivityInfo", {{"idActivity", id}});
             if (!page.contains("numJoin")) continue;
             told << one(id, number(row.value("numParticipant")), number(page.value("numJoin")));
         }
         return told;
     }},
    {"an activity page's 评论 (commentSize) and the list's totalCount", "its comments, every page",
     [](const Reader& r) {
         QList<Told> told;
         for (const QJsonObject& row : everyActivity(r)) {
             const QString id = text(row.value("idActivity"));
             const QJsonObject page = r.data(kActivities + "/getActivityInfo", {{"idActivity", id}});
             if (!page.contains("commentSize")) continue;
             const qint64 comments = distinct(activityComments(r, id), "idComment");
             told << one(id + " page", number(page.value("commentSize")), comments);
             told << one(id + " totalCount",
                         number(r.data(kActivities + "/getActivityCommentList", {{"idActivity", id}})
                                    .value("totalCount")),
                         comments);
         }
         return told;
     }},
    // A subject (专题): its comment count on its page and on its row in 我的收藏, against its
    // comments.
    {"a subject's 评论 (numComment on its page, numCommet on its 我的收藏 row)", "its comments, every page",
     [](const Reader& r) {
         QList<Told> told;
         QStringList ids{"1"};
         QMap<QString, qint64> rowCounts;
         for (const QJsonObject& row : favouriteSubjects(r)) {
             const QString id = text(row.value("idSubject"));
             rowCounts.insert(id, number(row.value("numCommet")));
             if (!ids.contains(id)) ids << id;
         }
         for (const QString& id : ids) {
             const QJsonObject comment =
                 r.data(kSubjects + "/details", {{"idSubject", id}}).value("comment").toObject();
             const qint64 comments =
                 distinct(r.byLink(comment, "commentList", "nextPage", "POST", nullptr, {{"idSubject", id}}),
                          "idComment");
             told << one(id + " page", number(comment.value("numComment")), comments);
             if (rowCounts.contains(id)) told << one(id + " 我的收藏 row", rowCounts.value(id), comments);
         }
         return told;
     }},
    // The takeaway's shops (Thrift): the comment count on a shop's rows and page, against its
    // comments' total and rows.
    {"a shop's 评价 (commentCount)", "its comments (the page's total and its rows)",
     [](const Reader& r) {
         QList<Told> told;
         for (const auto& [shop, comments] : shopsAndComments(r)) {
             const QString name = QString::number(shop.shopId) + " " + QString::fromStdString(shop.name);
             told << one(name + " (the row)", shop.commentCount, qint64(comments.items.size()));
             told << one(name + " (the comments' total)", comments.total, qint64(comments.items.size()));
         }
         return told;
     }},
    // A goods item's 评论(N) is its comments' total: its latest comments, which the comments tab pages
    // until it holds as many (the featured ones come with the first page besides).
    {"a goods item's 评论 (its comments' total)", "its latest comments",
     [](const Reader& r) {
         QList<Told> told;
         const Platform platform{tourPeers()->thrift, r.platform};
         std::set<int64_t> goods;
         for (const auto& [shop, comments] : shopsAndComments(r))
             for (const auto& comment : comments.items) goods.insert(comment.product.id);
         for (const int64_t id : goods) {
             ::Product::TProductAssessingQuery query;
             query.productId = id;
             query.limit = 1000;
             ::Product::TProductAssessingPage page;
             EXPECT_EQ(platform.call<::Product::OProductServiceClient>(
                           "oProductService", [&](auto& c) { c.send_queryTProductAssessing(query); },
                           [&](auto& c) { c.recv_queryTProductAssessing(page); }),
                       std::string());
             told << one(QString::number(id), page.total, qint64(page.commonItems.size()));
         }
         return told;
     }},
};

// Every row of the table as both students read it: the counts that differ from their lists, and
// every count under "student|count|where".
QStringList differences(QNetworkAccessManager& manager, const QMap<QByteArray, std::string>& sessions,
                        QMap<QString, qint64>* counts) {
    QStringList wrong;
    for (const char* student : {kMing, kHong}) {
        const Reader reader{manager, student, student == QByteArray(kMing) ? kHong : kMing,
                            sessions.value(student)};
        for (const CountRow& row : kRows)
            for (const Told& told : row.read(reader)) {
                counts->insert(
                    QStringLiteral("%1|%2|%3")
                        .arg(QString::fromLatin1(student), QString::fromUtf8(row.count), told.where),
                    told.count);
                if (told.count == told.length) continue;
                wrong << QStringLiteral("as %1: %2 %3: %4, %5 has %6")
                             .arg(QString::fromLatin1(student), QString::fromUtf8(row.count), told.where)
                             .arg(told.count)
                             .arg(QString::fromUtf8(row.list))
                             .arg(told.length);
            }
    }
    return wrong;
}

// The counts of every screen against their lists as the demo starts, after 小明 commented,
// favoured, voted, followed, joined and made a circle (and 小红 took back a comment), and after he took
// it all back; the counts his actions touch moved with their lists. Failed before: the shops' comment
// counts were figures of their own (南湖麻辣香锅 326 with 42 comments, 便利蜂超市 150 and the shop
// list's shops up to 77 with none); the feed's post rows counted three pictures and 小红's first
// post one where their pages had none; a subject's row in 我的收藏 said 10, 11 and 12 where
// its page said 22, and never moved; a comment taken back from the subject's second page stayed
// there while the count fell (21 against 22); a comment on a subject, made or taken back, never
// moved 我的家's 评论.
TEST(CampusCounts, EveryCountIsTheLengthOfTheListItStandsBeside) {
    // On peers of its own from the seeds: the tours after it find the campus they would alone.
    testing_support::TourPeersSetAside aside;
    if (!tourPeers()) {
        if (HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    QMap<QByteArray, std::string> sessions;
    for (const char* student : {kMing, kHong})
        sessions.insert(student, platformSession(tourPeers()->thrift, student));
    const Reader ming{manager, kMing, kHong, sessions.value(kMing)};
    const auto act = [&](const QString& path, const QUrlQuery& fields) {
        const QJsonObject answer = ming.envelope(path, fields);
        // A service writes its state as a number, another as text.
        EXPECT_EQ(text(answer.value("state")), QStringLiteral("1"))
            << path.toStdString() << ": " << text(answer.value("msg")).toStdString();
    };

    // 小红's post, which 小明 comments on, keeps as a favourite and votes on.
    const QJsonObject hers = Reader{manager, kHong, kMing, {}}.envelope("/sid/postService/vid/createVotePost",
                                                                        {{"idCircle", "31"},
                                                                         {"title", "数一数"},
                                                                         {"content", "哪个好"},
                                                                         {"voteType", "1"},
                                                                         {"voteItem", "[\"甲\",\"乙\"]"}});
    ASSERT_EQ(hers.value("state").toInt(), 1);
    QString post;
    for (const QJsonObject& row : ownPosts(Reader{manager, kHong, kMing, {}}))
        if (text(row.value("titlePost")) == QStringLiteral("数一数")) post = text(row.value("idPost"));
    ASSERT_FALSE(post.isEmpty());
    const QJsonObject page = ming.data(peers::PostDetailPeer::kDetail, {{"idPost", post}});
    const QString option = text(
        page.value("voteInfo").toObject().value("voteList").toArray().first().toObject().value("idVoteItem"));
    QString activity;
    for (const QJsonObject& row : everyActivity(ming))
        if (activity.isEmpty() &&
            number(
                ming.data(kActivities + "/getActivityInfo", {{"idActivity", text(row.value("idActivity"))}})
                    .value("isJoin")) == 0 &&
            text(row.value("idActivity")) == QLatin1String("s1"))
            activity = text(row.value("idActivity"));
    ASSERT_FALSE(activity.isEmpty());
    // A fan of his he does not follow, whom he follows.
    QSet<QString> follows;
    for (const QJsonObject& row : peopleOf(ming, peers::UserCenterPeer::kAttentionList))
        follows.insert(text(row.value("codeUser")));
    QString stranger;
    for (const QJsonObject& row : peopleOf(ming, peers::UserCenterPeer::kFanList))
        if (stranger.isEmpty() && !follows.contains(text(row.value("codeUser"))))
            stranger = text(row.value("codeUser"));
    ASSERT_FALSE(stranger.isEmpty());

    // A count a stage moves, as a student reads it: the row's count, where, and by how much.
    struct Move {
        const char* student;
        const char* count;
        QString where;
        int by;
    };
    struct Stage {
        const char* what;
        std::function<void()> act;
        QList<Move> moves;
    };
    const Stage stages[] = {
        {"as the demo starts", [] {}, {}},
        {"after 小明 acted (and 小红 took back a comment)",
         [&] {
             act("/sid/postService/vid/commentPost", {{"idPost", post}, {"comments", "说得好"}});
             act("/sid/postService/vid/setFavorite", {{"idPost", post}});
             act("/sid/postService/vid/vote", {{"idPost", post}, {"idVoteItem", option}});
             act(peers::UserCenterPeer::kAddAttention, {{"codeUser", stranger}});
             act(kActivities + "/postJoinActivity", {{"idActivity", activity}});
             act(kActivities + "/setFavorite", {{"idActivity", activity}});
             act(kActivities + "/postActivityComment", {{"idActivity", activity}, {"comments", "一起去"}});
             act(kSubjects + "/comment", {{"idSubject", "1"}, {"comments", "有用"}});
             act(kCircles + "/postJoinCircle", {{"idCircle", "34"}, {"action", "join"}});
             act(kCircles + "/postCreateCircle", {{"nameCircle", "数星星社"},
                                                  {"descCircle", "晚上一起看星星"},
                                                  {"codeCircleCat", "c2"},
                                                  {"latitude", "-200"},
                                                  {"longitude", "-200"},
                                                  {"rangeCircle", "1"}});
             // 小红 takes back one of her comments on the subject's second page.
             const QJsonObject hers = Reader{manager, kHong, kMing, {}}.envelope(
                 kSubjects + "/delComment", {{"idSubject", "1"}, {"idSubjectcomment", "sc15"}});
             EXPECT_EQ(hers.value("state").toInt(), 1);
         },
         // His comments on the post, the activity and the subject.
         {{kMing, "我的家 评论 (commentCount)", {}, 3},
          {kMing, "我的家 收藏 (favoriteCount)", {}, 2},
          {kMing, "我的家 关注 (attentionCount)", {}, 1},
          {kMing, "我的家 活动 (activityCount)", {}, 1},
          {kMing, "我的收藏 numFavoritePost", {}, 1},
          {kMing, "我的收藏 activityCount", {}, 1},
          {kHong, "a person page's 关注 (numAttention)", "of 10001", 1},
          {kHong, "a circle's numMember (its page, its 我的圈子 row)", "page of 34", 1},
          {kHong, "a category's 圈子 (countCircle)", "c2", 1},
          // The circle he made and the one he joined.
          {kHong, "a person page's 圈子 (numCircle)", "of 10001", 2},
          {kHong, "a post page's 评论 (countComments)", post, 1},
          {kHong, "an activity row's 参与 (numParticipant)", activity, 1},
          {kHong, "an activity page's 评论 (commentSize) and the list's totalCount", activity + " page", 1},
          // Her comment on the subject taken back.
          {kHong, "我的家 评论 (commentCount)", {}, -1},
          // His comment on the subject and her comment taken back.
          {kHong, "a subject's 评论 (numComment on its page, numCommet on its 我的收藏 row)", "1 page", 0}}},
        {"after 小明 took it back",
         [&] {
             for (const QJsonObject& row : ownComments(ming)) {
                 const QString id = text(row.value("cmtid"));
                 if (text(row.value("content")) == QStringLiteral("说得好"))
                     act("/sid/postService/vid/delComment", {{"idPostcomment", id}, {"idPost", post}});
                 if (text(row.value("content")) == QStringLiteral("一起去"))
                     act(kActivities + "/delComment", {{"idActcomment", id}, {"idActivity", activity}});
             }
             const QJsonObject subject = ming.data(kSubjects + "/details", {{"idSubject", "1"}});
             for (const QJsonValue& row : subject.value("comment").toObject().value("commentList").toArray())
                 if (text(row.toObject().value("commContent")) == QStringLiteral("有用"))
                     act(kSubjects + "/delComment",
                         {{"idSubject", "1"}, {"idSubjectcomment", text(row.toObject().value("idComment"))}});
             act("/sid/postService/vid/cancelFavorite", {{"idPost", post}});
             act(peers::UserCenterPeer::kRemoveAttention, {{"codeUser", stranger}});
             act(kActivities + "/postQuitActivity", {{"idActivity", activity}});
             act(kActivities + "/cancelFavorite", {{"idActivity", activity}});
             act(kCircles + "/postJoinCircle", {{"idCircle", "34"}, {"action", "exit"}});
         },
         {{kMing, "我的家 评论 (commentCount)", {}, -3},
          {kMing, "我的家 收藏 (favoriteCount)", {}, -2},
          {kMing, "我的家 关注 (attentionCount)", {}, -1},
          {kMing, "我的家 活动 (activityCount)", {}, -1},
          {kHong, "a person page's 关注 (numAttention)", "of 10001", -1},
          {kHong, "a circle's numMember (its page, its 我的圈子 row)", "page of 34", -1},
          {kHong, "a person page's 圈子 (numCircle)", "of 10001", -1},
          {kHong, "a post page's 评论 (countComments)", post, -1},
          {kHong, "an activity row's 参与 (numParticipant)", activity, -1},
          {kHong, "an activity page's 评论 (commentSize) and the list's totalCount", activity + " page", -1},
          {kMing, "a subject's 评论 (numComment on its page, numCommet on its 我的收藏 row)",
           "1 我的收藏 row", -1}}},
    };
    QMap<QString, qint64> before;
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.what);
        stage.act();
        QMap<QString, qint64> counts;
        const QStringList wrong = differences(manager, sessions, &counts);
        EXPECT_GT(counts.size(), 100) << "the table read too few counts";
        EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " of " << counts.size()
                                     << " counts differ from their lists:\n"
                                     << wrong.join('\n').toStdString();
        // What the stage did moved its counts (and with them their lists).
        for (const Move& move : stage.moves) {
            const QString key =
                QStringLiteral("%1|%2|%3")
                    .arg(QString::fromLatin1(move.student), QString::fromUtf8(move.count), move.where);
            EXPECT_TRUE(counts.contains(key) && before.contains(key)) << key.toStdString() << " was not read";
            EXPECT_EQ(counts.value(key) - before.value(key), move.by) << key.toStdString();
        }
        before = counts;
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
