// The activities and live events: 45 activities (list pages of 20, 20 and 5, relative next pages,
// three posters) of every kind the detail screen shows (direct join, join by form, paid and joined,
// ended and joined, taken down, bare, with 0 or 4 photos, 25 comments, description links), and
// live events 10 minutes and 25 hours ahead, running with and without a vote, ended and bare, with
// their vote items, a shake item and three pages of circle posts. Pictures under
// "/fs/activities/". What people do there (joins, favourites, comments, sign-up answers, votes) is
// the campus record's, seeded here while it seeds. The events and the activities with a circle
// meet in one of the circle pages' circles: joining it, its posts and its name are that circle's.
#include "demo/CampusNotices.h"
#include "demo/CampusRecord.h"
#include "demo/CampusRows.h"
#include "demo/CircleCounts.h"
#include "demo/CircleRules.h"
#include "demo/CircleTabData.h"
#include "demo/CommentMedia.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoActivities.h"
#include "demo/DemoModule.h"
#include "demo/DemoPeople.h"
#include "demo/PersonRules.h"
#include "demo/UserCenterDemo.h"
#include "peers/ActivitiesPeer.h"
#include "peers/PostComposerPeer.h"
#include "peers/UserCenterPeer.h"

#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QPainter>
#include <QRegularExpression>

#include <memory>

namespace peers {
namespace {

void writeActivityPicture(const QString& path, int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.fillRect(QRect(0, height * 2 / 5, width, height / 5), colour.darker(160));
    painter.end();
    saveDemoPicture(image, path, "PNG");
}

// The activities described by a text of their own, by id: 读书分享会 names both students.
const QMap<QString, QString>& ownDescriptions() {
    static const QMap<QString, QString> texts{
        {QStringLiteral("a4"),
         QStringLiteral("本期读书分享会由@小明 主持，@小红 带来她最近读完的小说，欢迎大家一起来聊聊。")}};
    return texts;
}

// The demo session cookie names the caller.
QString demoCaller(const HttpTestServer::Request& request) { return demo::callerCode(request); }

// The activities of the running peers: each install starts on a peer of its own, so peers started
// again in the same process do not find the earlier ones' comments added once more.
std::unique_ptr<ActivitiesPeer>& activitiesHolder() {
    static std::unique_ptr<ActivitiesPeer> peer;
    return peer;
}

ActivitiesPeer& activitiesDemoPeer() { return *activitiesHolder(); }

// A person's standing in a circle as a live event's "memberState" tells it, which is what the
// circle's page tells ("memberState2"): 1 the owner, 5 a vice-owner, 2 a member, 3 applying, 4 none
// (or on its black list).
int liveMemberState(const QString& user, const QString& circle) {
    const demo::CircleRelation relation = demo::circleRelation(circle, user);
    switch (relation.isJoin) {
        case 4:
            return 1;
        case 0:
            return relation.manages ? 5 : 2;
        case 2:
            return 3;
        default:
            return 4;
    }
}

// Who joined which activity and who keeps which as a favourite are the campus record's.
ActivityJoins::Keeper campusJoins() {
    using Tie = ActivityJoins::Tie;
    return {[](Tie tie, const QString& user, const QString& id, bool on, qint64 at) {
                if (tie == Tie::Joined)
                    demo::campusRecord().setJoinedActivity(user, id, on, at);
                else
                    demo::campusRecord().setFavouriteActivity(user, id, on, at);
            },
            [](Tie tie, const QString& user) {
                return tie == Tie::Joined ? demo::campusRecord().activitiesOf(user)
                                          : demo::campusRecord().favouriteActivitiesOf(user);
            },
            [](const QString& id) { return demo::campusRecord().participantsOf(id); }};
}

// The activities' comments (the record's comments of kind "2"), sign-up answers and live votes are
// the campus record's: 我的评论 and the people's pages show the comments too, each with its voice
// note and picture (on the address the server answers on). The standings in the events' circle are
// the circle's, as its page tells them.
ActivitiesPeer::Ledger campusLedger(const HttpTestServer& http) {
    const QString kind = QStringLiteral("2");
    return {[kind, &http] {
                QList<ActivitiesPeer::Comment> comments;
                for (const demo::CampusRecord::Comment& c : demo::campusRecord().commentsOf(kind)) {
                    QJsonObject media;
                    demo::CommentMedia::addThreadKeys(media, c, http.baseUrl());
                    comments.append({c.id, c.targetId, c.author, demo::personName(c.author), c.content,
                                     c.timestamp, c.replyTo,
                                     c.replyTo.isEmpty() ? QString() : demo::personName(c.replyTo), media});
                }
                return comments;
            },
            [kind](const ActivitiesPeer::Comment& c) {
                return demo::campusRecord().addComment(
                    {c.id, kind, c.activityId, c.author, c.content, c.timestamp, c.replyTo, {}});
            },
            [](const QString& id, const QString& author) { demo::campusRecord().removeComment(id, author); },
            [](const QString& user, const QString& id) {
                return demo::campusRecord().activityAnswersOf(user, id);
            },
            [](const QString& user, const QString& id, const QJsonObject& answers) {
                demo::campusRecord().setActivityAnswers(user, id, answers);
            },
            [](const QString& live) {
                QList<QPair<QString, QString>> votes;
                for (const demo::CampusRecord::LiveVote& v : demo::campusRecord().liveVotesOn(live))
                    votes.append({v.itemId, v.code});
                return votes;
            },
            [](const QString& live, const QString& item, const QString& user) {
                demo::campusRecord().addLiveVote(live, {item, user});
            },
            liveMemberState,
            [](const QString& user, const QString& circle) {
                demo::campusRecord().setStanding(circle, user, demo::CampusRecord::Standing::Member);
            }};
}

const DemoModule::Registration kActivities("activities and live events", [](DemoPeers& peers) {
    const QString folder = peers.dataFolder + "/fs/activities";
    QDir().mkpath(folder);
    const QColor colours[] = {QColor("#3c85dc"), QColor("#9ec83e"), QColor("#f0a030"), QColor("#c050a0")};
    for (int i = 0; i < 4; ++i) {
        writeActivityPicture(folder + QString("/poster%1.png").arg(i + 1), 560, 220, colours[i]);
        writeActivityPicture(folder + QString("/photo%1.png").arg(i + 1), 120, 120, colours[3 - i]);
    }
    writeActivityPicture(folder + "/vote-wide.png", 1216, 860, colours[0]);
    writeActivityPicture(folder + "/vote-tall.png", 300, 600, colours[1]);
    writeActivityPicture(folder + "/live.png", 640, 400, colours[2]);
    // The description page: links into the app (a live event), and web pages over http and https.
    // An activity with a text of its own is described by it.
    HttpTestServer& http = peers.http;
    http.handle("GET", "/activities/desc.html", [&http](const HttpTestServer::Request& request) {
        const QString web = http.baseUrl() + "/web/about.html";
        const QString own = ownDescriptions().value(request.queryItem("idActivity")).toHtmlEscaped();
        const QString page = "<html><body><h3>活动详情</h3><p>" +
                             (own.isEmpty() ? QStringLiteral("欢迎参加本次校园活动。") : own) +
                             "</p>"
                             "<p><a href=\"sns://campus/1/7\">观看直播</a></p>"
                             "<p><a href=\"" +
                             web +
                             "\">校园网</a></p>"
                             "<p><a href=\"" +
                             QString(web).replace("http://", "https://") +
                             "\">校园网 (https)</a></p></body></html>";
        return HttpTestServer::Reply::raw(page.toUtf8(), "text/html; charset=utf-8");
    });

    activitiesHolder() = std::make_unique<ActivitiesPeer>();
    ActivitiesPeer& peer = activitiesDemoPeer();
    // Joins and favourites are kept where the user centre's 我的活动 and 我的收藏 read them, and
    // that is the campus record, as the comments, sign-up answers and votes are.
    const std::shared_ptr<ActivityJoins> joins = userCenterDemoPeer().joins();
    joins->keepIn(campusJoins());
    peer.useJoins(joins);
    peer.useLedger(campusLedger(peers.http));
    // Who may join an activity for certified students or for one circle's members is the circle's
    // rules as the record has them now.
    peer.setJoinRule([](const ActivitiesPeer::Activity& a, const QString& user) {
        return demo::CircleRules::activityRefusal(a.range, a.circleId, a.circleName, user);
    });
    const bool seeding = demo::campusRecord().seeding();
    const char* const kTitles[] = {"校园十佳歌手大赛", "人工智能前沿讲座", "秋季运动会", "读书分享会",
                                   "创新创业沙龙",     "摄影作品展",       "迎新晚会",   "志愿者招募"};
    const char* const kTypes[][2] = {{"01", "讲座"}, {"02", "比赛"}, {"03", "演出"}};
    const qint64 top = 1790000000000LL;
    for (int i = 0; i < 45; ++i) {
        ActivitiesPeer::Activity a;
        a.id = QString("a%1").arg(i + 1);
        a.title =
            QString::fromUtf8(kTitles[i % 8]) + (i >= 8 ? QString(" 第%1期").arg(i / 8 + 1) : QString());
        a.timestamp = top - i * 3600000LL;
        a.state = QString::number(i % 3);
        a.typeCode = kTypes[i % 3][0];
        a.typeName = QString::fromUtf8(kTypes[i % 3][1]);
        a.poster = i % 5 == 4 ? QString() : QString("/fs/activities/poster%1.png").arg(i % 4 + 1);
        a.descUrl = "/activities/desc.html";
        if (ownDescriptions().contains(a.id)) a.descUrl += "?idActivity=" + a.id;
        a.location = "大学生活动中心";
        a.organizer = "校学生会";
        a.methodJoin = i % 2 ? "2" : "1";
        // Every ninth is for certified students only.
        if (i % 9 == 7) a.range = 2;
        peer.addActivity(a);
        // Its participants are people of the campus (circle members, seeds of the record): the
        // count it shows is their list.
        for (int k = 0; k < 10 + i && seeding; ++k)
            demo::campusRecord().setJoinedActivity(circleMemberCode((i * 17 + k) % kCircleMemberCodes), a.id,
                                                   true, a.timestamp - (k + 1) * 60000LL);
    }
    // The kinds the detail screen shows, first in the list.
    auto special = [&](const QString& id, const QString& title, auto adjust) {
        ActivitiesPeer::Activity a;
        a.id = id;
        a.title = title;
        a.timestamp = top + 3600000LL * (100 - id.mid(1).toInt());
        a.poster = "/fs/activities/poster1.png";
        a.descUrl = "/activities/desc.html";
        a.location = "图书馆报告厅";
        a.organizer = "校团委";
        a.circleId = QString::fromLatin1(demo::kLiveCircle);
        a.circleName = demo::circleName(a.circleId);
        a.range = 3;
        adjust(a);
        peer.addActivity(a);
    };
    special("s1", "直接报名：草坪音乐节", [](auto& a) { a.photos = 4; });
    special("s2", "填表报名：编程马拉松", [](auto& a) { a.methodJoin = "2"; });
    special("s3", "收费活动：滑雪冬令营", [](auto& a) {
        a.cost = "12.5";
        a.methodJoin = "2";
    });
    // Open to everyone: it names no circle whose members it would be for.
    special("s4", "已结束：秋季长跑", [](auto& a) {
        a.state = "2";
        a.circleId.clear();
        a.circleName.clear();
        a.range = 1;
    });
    special("s5", "已下架：电影之夜", [](auto& a) {
        a.statActivity = "1";
        a.organizer.clear();
    });
    special("s6", "简单活动", [](auto& a) {
        a.bare = true;
        a.poster.clear();
    });
    // What the students did before (seeds of the record): both joined s3 and s4, student2 four more
    // of the list; student1 keeps five of the list as favourites.
    for (const auto& account : demo::kStudents) {
        if (!seeding) break;
        peer.setJoined(account.userCode, "s3", true);
        peer.setJoined(account.userCode, "s4", true);
    }
    for (int i = 1; i <= 4 && seeding; ++i)
        peer.setJoined(demo::kStudents[1].userCode, QString("a%1").arg(i), true);
    for (int i = 1; i <= 5 && seeding; ++i)
        demo::campusRecord().setFavouriteActivity(demo::kStudents[0].userCode, QString("a%1").arg(i), true,
                                                  1700102000000LL + i * 60000LL);
    peer.setPosters({QJsonObject{{"code", "ap1"},
                                 {"fileUrl", "/fs/activities/poster2.png"},
                                 {"url", "sns://campus/activity/s1"},
                                 {"title", "草坪音乐节"}},
                     QJsonObject{{"code", "ap2"},
                                 {"fileUrl", "/fs/activities/poster3.png"},
                                 {"url", "sns://campus/live/1"},
                                 {"title", "迎新晚会直播"}},
                     QJsonObject{{"code", "ap3"},
                                 {"fileUrl", "/fs/activities/poster4.png"},
                                 {"url", "sns://campus/live/5"},
                                 {"title", "十佳歌手投票"}}});
    // Comments by 小明 and schoolmates, each named as their record names them.
    for (int i = 0; i < 25 && seeding; ++i) {
        const QString author = i % 4 == 0 ? QStringLiteral("10001") : QString::number(20001 + i);
        peer.addComment({QString("c%1").arg(i + 1),
                         "s1",
                         author,
                         demo::demoPerson(author)->name,
                         QString("第%1条评论").arg(i + 1),
                         1780000000000LL + i * 60000LL,
                         {},
                         {}});
    }

    // Live events, their times from the moment the peers started.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    auto live = [&](const QString& id, const QString& title, qint64 begin, qint64 end) {
        ActivitiesPeer::Live l;
        l.id = id;
        l.detail = QJsonObject{{"titleLive", title},
                               {"posterLive", "/fs/activities/live.png"},
                               {"timeBegin", double(now + begin)},
                               {"timeEnd", double(now + end)},
                               {"host", "校学生会文艺部"},
                               {"nameLocation", "大礼堂"},
                               {"latitude", 32.06},
                               {"longitude", 118.79},
                               {"descLive", "一年一度的校园盛会，欢迎大家到场观看并参与投票互动。"},
                               {"isVote", 1},
                               {"isHasCurr", 1},
                               {"idCircle", QString::fromLatin1(demo::kLiveCircle)},
                               {"nameCircle", demo::circleName(QString::fromLatin1(demo::kLiveCircle))},
                               {"rangeCircle", 1},
                               {"canJoin", 1}};
        return l;
    };
    ActivitiesPeer::Live soon = live("1", "迎新晚会（10分钟后开始）", 10 * 60000LL, 3 * 3600000LL);
    ActivitiesPeer::Live later = live("2", "毕业典礼（25小时后开始）", 25 * 3600000LL, 28 * 3600000LL);
    ActivitiesPeer::Live runningVote = live("5", "十佳歌手决赛（进行中）", -3600000LL, 3600000LL);
    runningVote.detail.insert("msgStaus", "摇一摇投票");
    ActivitiesPeer::Live runningNoVote = live("6", "篮球联赛（进行中，无投票）", -3600000LL, 3600000LL);
    runningNoVote.detail.insert("isVote", 0);
    ActivitiesPeer::Live ended = live("3", "合唱比赛（已结束）", -5 * 3600000LL, -3600000LL);
    ActivitiesPeer::Live bare;
    bare.id = "4";
    bare.detail = QJsonObject{
        {"titleLive", "讲座直播"}, {"timeBegin", double(now - 60000)}, {"timeEnd", double(now + 3600000)}};
    const char* const kPictures[] = {"/fs/activities/vote-wide.png", "/fs/activities/vote-tall.png", ""};
    QList<QJsonObject> items;
    for (int i = 0; i < 9; ++i) {
        const int jump = i + 1;
        const QString linked[] = {"",      "p1",
                                  "s1",    "1",
                                  "1",     QString::fromLatin1(demo::kLiveCircle),
                                  "20001", "1",
                                  "",      "http://127.0.0.1/web/about.html"};
        items.append(QJsonObject{{"rank", 9 - i},
                                 {"nameLiveCell", QString("节目%1").arg(i + 1)},
                                 {"idLiveCell", QString("v%1").arg(i + 1)},
                                 {"source", i % 2 ? "外国语学院" : "计算机学院"},
                                 {"isPull", 1},
                                 {"posterLiveCell", kPictures[i % 3]},
                                 {"typeJump", jump},
                                 {"url", linked[jump]}});
    }
    // Every event with a vote list opens its first item for shake voting, as its list tells it,
    // with the item's performers: its vote button (shown while it runs) never opens an empty
    // shake screen.
    QJsonObject shake = items.front();
    shake.insert("numMax", 5);
    shake.insert("actorsList",
                 QJsonArray{QJsonObject{{"codeUser", "10001"}, {"nameUser", "小明"}},
                            QJsonObject{{"codeUser", "20002"}, {"nameUser", knownSchoolmateName(1)}},
                            QJsonObject{{"codeUser", ""}, {"nameUser", "校乐队"}}});
    for (ActivitiesPeer::Live* l : {&soon, &later, &runningVote, &ended}) {
        l->items = items;
        l->descPoll = "每位同学可为喜欢的节目投票，每个节目限投一票。";
        l->refusedItems = {"v9"};
        l->shake = shake;
    }
    for (const ActivitiesPeer::Live& l : {soon, later, runningVote, runningNoVote, ended, bare})
        peer.addLive(l);
    // Both students voted for the third item of every vote list (seeds of the record).
    for (const ActivitiesPeer::Live* l : {&soon, &later, &runningVote, &ended})
        for (const auto& account : demo::kStudents)
            if (seeding) demo::campusRecord().addLiveVote(l->id, {"v3", account.userCode});
    peer.setCirclePosts(QString::fromLatin1(demo::kLiveCircle), 25, 10);

    // A comment row carries its author's head as their page shows it.
    peer.setPersonHead([&http](const QString& code) {
        QJsonObject head;
        demo::putHead(head, code, http.baseUrl(), "iconUser");
        return head;
    });
    // The demo session cookie names the caller; other peers serve the shared paths.
    peer.install(peers.http, demoCaller, false);
    // The circle of an event or an activity, on its page and the event's: its name, who may join and
    // whether the caller may, as the circle's page tells them now. Joining it is joining the circle
    // (the circle pages answer it).
    const auto asTheCircleTells = [&http](const HttpTestServer::Handler& before,
                                          const HttpTestServer::Request& request) {
        return demo::withData(before(request), [&](QJsonValue& data) {
            QJsonObject o = data.toObject();
            const QString circle = o.value("idCircle").toString();
            const QJsonObject face = demo::circleFace(circle, http.baseUrl());
            if (face.isEmpty()) return;
            o.insert("nameCircle", face.value("nameCircle"));
            if (o.contains("memberState")) {
                o.insert("rangeCircle", face.value("rangeCircle"));
                o.insert("canJoin", demo::circleRelation(circle, demoCaller(request)).isJoin == 3 ? 2 : 1);
            }
            data = o;
        });
    };
    demo::wrapHandler(http, "POST", QString::fromLatin1(ActivitiesPeer::kLiveDetails), asTheCircleTells);
    demo::wrapHandler(http, "POST", QString::fromLatin1(ActivitiesPeer::kDetail), asTheCircleTells);
    // The event's interaction posts are the circle's posts, each row as the post's page tells it: its
    // author (their name and head as their page shows them), text, time and comments. Its post i is
    // the circle's own post i of its newest-first list, which holds it.
    demo::wrapHandler(http, "POST", QString::fromLatin1(ActivitiesPeer::kCirclePosts),
                      [&http](const HttpTestServer::Handler& before, const HttpTestServer::Request& request) {
                          const QString me = demoCaller(request);
                          static const QRegularExpression live(QStringLiteral("^(\\d+)-live-(\\d+)$"));
                          return demo::withData(before(request), [&](QJsonValue& data) {
                              QJsonObject o = data.toObject();
                              QJsonArray rows;
                              for (const QJsonValue& value : o.value("list").toArray()) {
                                  QJsonObject row = value.toObject();
                                  QString id = row.value("idPost").toString();
                                  if (const auto m = live.match(id); m.hasMatch())
                                      id = m.captured(1) + QStringLiteral("-timeCreate-") + m.captured(2);
                                  QJsonObject told = demo::postRow(id, me, http.baseUrl());
                                  if (!told.isEmpty()) {
                                      told.insert("feedType", row.value("feedType"));
                                      told.insert("timeLastspeak", told.value("timestamp"));
                                      row = told;
                                  }
                                  rows.append(row);
                              }
                              o.insert("list", rows);
                              data = o;
                          });
                      });

    // A comment posted on an activity (the composers' peer answers it) joins the activity's
    // comments with its voice note and picture, so the detail shows it after its refresh, and
    // reaches the people it names and, when
    // it answers a comment of the activity ("idActComment"), that comment's author. A comment that
    // carries nothing, or on an activity the campus does not hold, is refused, and an answer to someone whose
    // black list holds the caller is refused whatever it carries (text, a voice note or a picture).
    demo::wrapHandler(
        peers.http, "POST", QString::fromLatin1(PostComposerPeer::kCommentActivity),
        [](const HttpTestServer::Handler& before, const HttpTestServer::Request& request) {
            if (const QString empty = PostComposerPeer::emptyCommentRefusal(request); !empty.isEmpty())
                return HttpTestServer::Reply::envelope(0, 1, empty);
            const QString me = demoCaller(request);
            const QString activity = request.field("idActivity");
            // A comment on no activity the campus holds is kept nowhere: refused, as the activity's
            // page refuses it.
            if (!demo::demoActivity(activity))
                return HttpTestServer::Reply::envelope(0, 1, QStringLiteral("活动不存在"));
            if (me.isEmpty()) return before ? before(request) : HttpTestServer::Reply::ok();
            QString answered;
            if (const QString replied = request.field("idActComment"); !replied.isEmpty())
                for (const demo::CampusRecord::Comment& c :
                     demo::campusRecord().commentsOn(QStringLiteral("2"), activity))
                    if (c.id == replied) answered = c.author;
            // The one answered may have put the caller on their black list.
            if (const QString why =
                    demo::personRules().refusal(demo::PersonRules::Act::Comment, me, answered);
                !why.isEmpty())
                return HttpTestServer::Reply::envelope(0, 1, why);
            // Its voice note and picture are kept with it: one these peers do not hold
            // refuses it.
            const demo::CommentMedia media(request);
            if (!media.refusal().isEmpty()) return HttpTestServer::Reply::envelope(0, 1, media.refusal());
            const HttpTestServer::Reply reply = before ? before(request) : HttpTestServer::Reply::ok();
            if (!reply.body.contains("\"state\":1")) return reply;
            // Kept whatever it carries: a text, a voice note, a picture.
            const QString text = request.field("comments");
            demo::CampusRecord::Comment comment;
            comment.kind = QStringLiteral("2");
            comment.targetId = activity;
            comment.author = me;
            comment.content = text;
            comment.timestamp = QDateTime::currentMSecsSinceEpoch();
            comment.replyTo = answered;
            media.keepInto(comment);
            const QString id = demo::campusRecord().addComment(comment);
            // Whoever it names finds it in their 与我相关 and is told, as with a
            // post's comment.
            if (!text.isEmpty())
                demo::noticeMentions(me, demo::recordMentions(me, activity, id, text, comment.timestamp),
                                     QStringLiteral("2"), activity, text);
            return reply;
        });
});

}  // namespace

namespace demo {
namespace {

ActivityFace faceOf(const ActivitiesPeer::Activity& a) {
    return {a.id, a.title, a.poster, a.timestamp, ownDescriptions().value(a.id)};
}
ActivityFace faceOf(const ActivitiesPeer::Live& l) {
    return {l.id, l.detail.value("titleLive").toString(), l.detail.value("posterLive").toString(), 0, {}};
}

}  // namespace

QList<ActivityFace> demoActivities() {
    QList<ActivityFace> faces;
    if (activitiesHolder())
        for (const ActivitiesPeer::Activity& a : activitiesDemoPeer().activities()) faces.append(faceOf(a));
    return faces;
}

std::optional<ActivityFace> demoActivity(const QString& id) {
    for (const ActivityFace& face : demoActivities())
        if (face.id == id) return face;
    return std::nullopt;
}

QList<ActivityFace> demoLives() {
    QList<ActivityFace> faces;
    if (activitiesHolder())
        for (const ActivitiesPeer::Live& l : activitiesDemoPeer().lives()) faces.append(faceOf(l));
    return faces;
}

std::optional<ActivityFace> demoLive(const QString& id) {
    for (const ActivityFace& face : demoLives())
        if (face.id == id) return face;
    return std::nullopt;
}

}  // namespace demo
}  // namespace peers
