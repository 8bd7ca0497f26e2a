// The user centre's people: thirty schoolmates of the demo students, with fans and follows enough
// for two pages each (26 fans and 25 follows of student1), some of them mutual.
#include "demo/UserCenterDemo.h"
#include "demo/CampusNotices.h"
#include "demo/CampusRecord.h"
#include "demo/CampusRows.h"
#include "demo/CommentMedia.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoModule.h"
#include "demo/DemoPeople.h"
#include "demo/FeedRows.h"
#include "demo/PublishedPosts.h"
#include "peers/ActivitiesPeer.h"
#include "peers/UserCenterPeer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>

#include <limits>
#include <memory>

namespace peers {
namespace {

UserCenterPeer& userCenterPeopleDemoPeer() { return userCenterDemoPeer(); }

const DemoModule::Registration kUserCenter("user centre people", [](DemoPeers& peers) {
    UserCenterPeer& peer = userCenterPeopleDemoPeer();
    // Who follows whom and the people's black lists are the campus record's: the follows lists, the
    // counts, the pages and the people search (推荐关注) read and change them there.
    peer.useGraph(
        {[](const QString& from, const QString& to) { return demo::campusRecord().follows(from, to); },
         [](const QString& from, const QString& to, qint64 at) {
             // A follow made once the campus is seeded happens now (the feed tells it at its time);
             // the seeds keep the times they are given.
             demo::CampusRecord& record = demo::campusRecord();
             const bool now = record.seededAt() != 0;
             const bool followed = record.follows(from, to);
             record.follow(from, to, now ? record.factTime() : at);
             // A new fan is told to the one followed, by both roads that follow.
             if (now && !followed && record.follows(from, to)) demo::noticeFan(from, to);
         },
         [](const QString& from, const QString& to) { demo::campusRecord().unfollow(from, to); },
         [](const QString& code, bool fans) {
             QList<UserCenterPeer::FollowEdge> edges;
             const demo::CampusRecord& record = demo::campusRecord();
             for (const demo::CampusRecord::Follow& f : fans ? record.fansOf(code) : record.followsOf(code))
                 edges.append({f.from, f.to, f.timestamp});
             return edges;
         },
         [](const QString& from, const QString& to, bool on) {
             demo::campusRecord().setBlocked(from, to, on);
         },
         [](const QString& code) { return demo::campusRecord().blacklistOf(code); }});
    // The students' signatures are the campus record's (the profile editor changes them); every
    // screen starts from this one.
    for (const auto& account : demo::kStudents) {
        const demo::Person person = *demo::demoPerson(account.userCode);
        const QString signature = "你好，我是" + person.name + "，喜欢摄影、爬山和在图书馆看书。";
        if (demo::campusRecord().seeding()) demo::campusRecord().setSignature(person.code, signature);
        // After a restart the signature is the one the state file kept, not one made of their name.
        const QString kept = demo::campusRecord().signatureOf(person.code);
        peer.addPerson({person.code, person.name, person.department, person.sex,
                        kept.isNull() ? signature : kept, person.photo});
    }
    for (int i = 0; i < kKnownSchoolmates; ++i) {
        const demo::Person person = *demo::demoPerson(schoolmateCode(i));
        peer.addPerson({person.code, person.name, person.department, person.sex,
                        i % 4 == 0 ? QString() : "第" + QString::number(i + 1) + "位同学的签名",
                        person.photo});
    }
    const QString student1 = demo::kStudents[0].userCode;
    const QString student2 = demo::kStudents[1].userCode;
    qint64 at = 1700000000000LL;
    // Fans of student1: the first 26 schoolmates; follows: schoolmates 10 to 34 wrap to 25 people
    // (seeds of the record).
    if (demo::campusRecord().seeding()) {
        for (int i = 0; i < 26; ++i) peer.follow(schoolmateCode(i), student1, at += 60000);
        for (int i = 0; i < 25; ++i)
            peer.follow(student1, schoolmateCode((10 + i) % kKnownSchoolmates), at += 60000);
        peer.follow(student2, student1, at += 60000);
        peer.follow(student1, student2, at += 60000);
        for (int i = 0; i < 5; ++i) peer.follow(schoolmateCode(i * 2), student2, at += 60000);
    }
    // Posts: 25 of student1's (two pages), 12 of each of the first three schoolmates.
    const char* const kTitles[] = {"图书馆占座攻略", "周末去紫金山", "二手自行车转让", "考研经验分享",
                                   "食堂新菜品测评"};
    for (int i = 0; i < 25; ++i)
        peer.addPost({.id = "up" + student1 + "-" + QString::number(i),
                      .author = student1,
                      .title = QString::fromUtf8(kTitles[i % 5]),
                      .content = "第" + QString::number(i + 1) + "篇帖子的正文",
                      .timestamp = 1700000000000LL + i * 3600000LL,
                      .type = 105,
                      .extra = {}});
    for (int s = 0; s < 3; ++s)
        for (int i = 0; i < 12; ++i)
            peer.addPost({.id = "up" + schoolmateCode(s) + "-" + QString::number(i),
                          .author = schoolmateCode(s),
                          .title = demo::personPostTitle(schoolmateCode(s), i),
                          .content = "同学的第" + QString::number(i + 1) + "篇帖子",
                          .timestamp = demo::personPostTime(schoolmateCode(s), i),
                          .type = 105,
                          .extra = {}});
    // Favourites of student1: 23 posts of schoolmates (the favourite and joined activities are the
    // activity service's, demo/ActivitiesDemo.cpp; the subjects are the record's,
    // demo/SubjectsDemo.cpp); an account made on the spot has joined none and sees the
    // recommendation card.
    // The favourite posts are the campus record's (what 收藏 changes).
    demo::CampusRecord& record = demo::campusRecord();
    const bool seeding = record.seeding();
    qint64 favoriteAt = 1700100000000LL;
    for (int s = 0; s < 3; ++s)
        for (int i = 0; i < 12 && s * 12 + i < 23; ++i) {
            favoriteAt += 60000;
            if (seeding)
                record.setFavourite(student1, "up" + schoolmateCode(s) + "-" + QString::number(i), true,
                                    favoriteAt);
        }
    const char* const kActivities[] = {"校园歌手大赛", "秋季运动会", "创业讲座",
                                       "读书分享会",   "志愿者招募", "摄影展"};
    QList<UserCenterPeer::Activity> recommended;
    for (int i = 0; i < 6; ++i) {
        const UserCenterPeer::Activity activity{.id = "a" + QString::number(i + 1),
                                                .title = QString::fromUtf8(kActivities[i]),
                                                .timestamp = favoriteAt += 60000,
                                                .state = QString::number(i % 3),
                                                .poster = {}};
        recommended.append(activity);
    }
    peer.setRecommendedActivities(recommended);
    // The profile editor shows each person's whole profile (wholeProfile, CampusPeopleDemo.cpp).
    // Comments of student1 on posts, activities and subjects (two pages), in the campus record:
    // they show under what they comment on too.
    for (int i = 0; i < 24 && seeding; ++i)
        record.addComment({.id = "uc" + QString::number(i),
                           .kind = QString::number(i % 3 + 1),
                           .targetId = i % 3 == 0   ? "up20001-" + QString::number(i % 12)
                                       : i % 3 == 1 ? "a1"
                                                    : "2",
                           .author = student1,
                           .content = "第" + QString::number(i + 1) + "条评论",
                           .timestamp = 1700200000000LL + i * 60000LL,
                           .replyTo = {},
                           .mentions = {}});
    // Three people on student1's blacklist.
    for (int i = 27; i < kKnownSchoolmates && seeding; ++i)
        peer.setBlocked(student1, schoolmateCode(i), true);

    // A post a moderator removed is in nobody's list or count; a published post is there while the
    // record keeps it (peers installed anew in the same process start from their own record).
    peer.setPostShown([](const QString& id) {
        return !demo::campusRecord().isRemoved(id) &&
               (!demo::isPublishedPostId(id) || demo::isKeptPublishedPost(id));
    });
    // A made account's new nickname from 资料编辑 is on disk before its answer, as the completion's
    // and the account settings' are: one that cannot be written is refused and changes nothing.
    peer.setNameKeeper(demo::keepNickname);
    // The demo session cookie names the caller.
    peer.install(peers.http, demo::callerCode);

    // 我的收藏 and 我的评论, and another person's comments, are the campus record's.
    HttpTestServer* http = &peers.http;
    demo::wrapHandler(peers.http, "POST", UserCenterPeer::kFavoriteList,
                      [http](const HttpTestServer::Handler& before, const HttpTestServer::Request& request) {
                          HttpTestServer::Reply reply = before(request);
                          const QString me = demo::callerCode(request);
                          if (me.isEmpty()) return reply;
                          return demo::withData(reply, [&](QJsonValue& data) {
                              QJsonObject o = data.toObject();
                              const auto favourites = demo::campusRecord().favouritesOf(me);
                              const bool more = request.field("pageType") == QLatin1String("more");
                              const qint64 stamp = request.field("timestamp").toLongLong();
                              QJsonArray list;
                              for (const auto& [id, at] :
                                   demo::pageByStamp(favourites, more, stamp, UserCenterPeer::kListPage)) {
                                  QJsonObject row = demo::postRow(id, me, http->baseUrl());
                                  if (row.isEmpty()) continue;
                                  row.insert("timeFavorite", QString::number(at));
                                  list.append(row);
                              }
                              o["list"] = list;
                              o["numFavoritePost"] = int(favourites.size());
                              data = o;
                          });
                      });
    for (const char* path : {UserCenterPeer::kCommentList, UserCenterPeer::kUserCommentList}) {
        const bool own = QLatin1String(path) == QLatin1String(UserCenterPeer::kCommentList);
        demo::wrapHandler(
            peers.http, "POST", QString::fromLatin1(path),
            [own, http](const HttpTestServer::Handler& before, const HttpTestServer::Request& request) {
                HttpTestServer::Reply reply = before(request);
                const QString me = demo::callerCode(request);
                const QString author = own ? me : request.field("codeUser");
                if (me.isEmpty()) return reply;
                return demo::withData(reply, [&](QJsonValue& data) {
                    const bool more = request.field("pageType") == QLatin1String("more");
                    const qint64 stamp = request.field("timestamp").toLongLong();
                    const int size = own ? UserCenterPeer::kListPage : UserCenterPeer::kOtherPostPage;
                    // A page from the newest, or older than the stamp, reads a page of the comments;
                    // the newer ones than a stamp are read whole.
                    const QList<demo::CampusRecord::Comment> read =
                        more || stamp == 0
                            ? demo::campusRecord().commentsBy(
                                  author, stamp == 0 ? std::numeric_limits<qint64>::max() : stamp, size)
                            : demo::campusRecord().commentsBy(author);
                    QList<QPair<QString, qint64>> stamps;
                    QMap<QString, demo::CampusRecord::Comment> byId;
                    for (const demo::CampusRecord::Comment& c : read) {
                        stamps.append({c.id, c.timestamp});
                        byId.insert(c.id, c);
                    }
                    QJsonArray list;
                    for (const auto& [id, at] : demo::pageByStamp(stamps, more, stamp, size)) {
                        const demo::CampusRecord::Comment& c = byId[id];
                        const QString named = demo::ownerOfCommented(c);
                        const auto person = userCenterDemoPeer().personOf(named);
                        QJsonObject row{{"cmtid", c.id},
                                        {"codeUser", named},
                                        {"nameUser", person ? person->name : named},
                                        {"content", c.content},
                                        {"timestamp", QString::number(c.timestamp)},
                                        {"type", c.kind},
                                        {"linkId", c.targetId}};
                        demo::CommentMedia::addListKeys(row, c, http->baseUrl());
                        list.append(row);
                    }
                    QJsonObject o = data.toObject();
                    o["list"] = list;
                    data = o;
                });
            });
    }
});

}  // namespace

namespace {
// The user centre of the running peers: each install starts on a peer of its own.
std::unique_ptr<UserCenterPeer>& userCenterSlot() {
    static auto peer = std::make_unique<UserCenterPeer>();
    return peer;
}
const DemoModule::Forgetting kForgetUserCenter([] { userCenterSlot() = std::make_unique<UserCenterPeer>(); });
}  // namespace

UserCenterPeer& userCenterDemoPeer() { return *userCenterSlot(); }

namespace demo {

QString ownerOfCommented(const demo::CampusRecord::Comment& c) {
    if (c.kind == QLatin1String("1")) {
        return demo::postDetailDemoPeer().creatorOf(c.targetId);
    }
    if (c.kind == QLatin1String("2")) return QString::fromLatin1(ActivitiesPeer::kCreatorCode);
    if (c.kind == QLatin1String("3")) {
        const auto subject = demo::campusRecord().subjectOf(c.targetId);
        return subject ? subject->author : QString();
    }
    return {};
}

}  // namespace demo

}  // namespace peers
