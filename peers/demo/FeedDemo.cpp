// The feed: "/sevenFeedList" answers pages of 20 by timestamp for the friends' feed (scope 1) and
// the events that concern the user (scope 2), with an item of every type code (a blocked post and
// a blocked circle among them); "/adImage" answers the banner. Posters, avatars, badges and a
// voice note are served by the file server under "/fs/feed/". The activities and live events the
// rows name are the demo's own, as their pages name them. The pages answer signed-in clients only
// (the "idSession" cookie of a demo login).
#include "demo/CampusRecord.h"
#include "demo/CampusRows.h"
#include "demo/CircleTabData.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoActivities.h"
#include "demo/DemoModule.h"
#include "demo/DemoPeople.h"
#include "demo/FeedClaims.h"
#include "demo/FeedRows.h"
#include "demo/FriendsFeedRows.h"
#include "demo/PublishedPosts.h"
#include "demo/RelatedRows.h"
#include "demo/UserCenterDemo.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace peers {
namespace {

constexpr int kPage = 20;

struct Feed {
    QString base;  // the file server's address
    QJsonArray friends;
    QJsonArray mine;
    QList<demo::ActivityFace> activities;
    QList<demo::ActivityFace> lives;
};

// The activity or live event a row names, chosen by the row's index among the demo's own.
demo::ActivityFace chosen(const QList<demo::ActivityFace>& all, int index) {
    return all.isEmpty() ? demo::ActivityFace{} : all.at(index % all.size());
}

// A poster's full address on the server at base; empty for none.
QString posterAt(const QString& base, const demo::ActivityFace& face) {
    return face.poster.isEmpty() ? QString() : base + face.poster;
}

// The post a row of the kind type names at index: "p<100 + index>" for a post ("" for the blocked
// one), "v<index>" for a vote; empty for a row of no post.
QString postOfRow(int type, int index) {
    switch (type) {
        case 105:
        case 107:
        case 205:
        case 207:
        case 302:
        case 401:
        case 402:
            return index == 9 ? QString() : QStringLiteral("p%1").arg(100 + index);
        case 106:
        case 206:
            return QStringLiteral("v%1").arg(index);
        default:
            return {};
    }
}

// The kinds of the friends' feed's rows and of 与我相关's demo rows, row by row.
const QList<int>& friendTypes() {
    static const QList<int> types{101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 115, 116,
                                  117, 118, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 213, 0,
                                  114, 212, 105, 107, 106, 101, 102, 110, 117, 104, 113, 112, 118, 116, 115};
    return types;
}
const QList<int>& relatedTypes() {
    static const QList<int> types{302, 401, 402, 403, 404, 405, 406, 302, 401, 402, 403, 404, 405,
                                  406, 302, 401, 402, 403, 404, 405, 406, 302, 401, 403, 405};
    return types;
}

// The posts the rows of both lists name, once each: their vote posts for votes, the others
// otherwise.
QStringList rowPosts(bool votes) {
    QStringList ids;
    for (const QList<int>* types : {&friendTypes(), &relatedTypes()})
        for (int i = 0; i < types->size(); ++i)
            if (const QString id = postOfRow(types->at(i), i);
                !id.isEmpty() && id.startsWith('v') == votes && !ids.contains(id))
                ids << id;
    return ids;
}

// The subject a row of a subject names, chosen by the row's index among the record's subjects
// after the first (the home's poster, whose pages of comments are the demo's own).
std::optional<demo::CampusRecord::Subject> subjectOfRow(int index) {
    QList<demo::CampusRecord::Subject> all = demo::campusRecord().subjects();
    if (all.size() > 1) all.removeFirst();
    if (all.isEmpty()) return std::nullopt;
    return all.at(index % all.size());
}

// A comment a row tells on a feed post comes after the post's own three (a minute apart from the
// post's time), so its floor and its time agree. The row keeps the post's time, as its page gives it.
constexpr qint64 kCommentAfterThePost = 4 * 60000LL;

// What the friends' feed's rows tell people wrote: a comment on a post (105, 205, and the blocked
// post's 402), on an activity (115) or on a subject (116), naming the first student.
constexpr char kSaidOfAPost[] = "说得好[得意]";
constexpr char kSaidToTheReader[] = "@小明 这个不错[微笑]";

// Row index of the feed, of the kind type, by the person of this code (the row's author unless the
// row tells someone else's doing).
QJsonObject item(const Feed& feed, int type, int index, qint64 time, const QString& code) {
    const QString fs = feed.base + "/fs/feed/";
    // Every row is by a demo person, as their page shows them.
    const auto person = demo::demoPerson(code);
    const bool female = person ? person->sex == 2 : index % 2 == 1;
    const QString name = demo::personName(code);
    const QString icon = person ? feed.base + person->photo : fs + (female ? "avatar-2.png" : "avatar-1.png");
    QJsonObject o{
        {"feedType", type},
        {"timestamp", time},
        {"codeUser", code},
        {"nameUser", name},
        {"codeCreator", code},
        {"nameCreator", name},
        {"codeSex", female ? 2 : 1},
        {"iconUser", icon},
        {"iconCreator", icon},
        {"source", index % 3 == 0 ? "Android客户端" : "iPhone客户端"},
        {"nameSchool", person ? person->school : demo::kUniversity},
        {"nameDepartment", person ? person->department : QStringLiteral("计算机学院")},
    };
    if (index % 4 == 0) o["userCertifyUrl"] = fs + "badge.png";
    const QJsonArray options{
        QJsonObject{{"idVoteItem", "1"}, {"voteItem", "图书馆"}, {"votePercent", 12.5}, {"voteNum", 5}},
        QJsonObject{{"idVoteItem", "2"}, {"voteItem", "操场"}, {"votePercent", 13.5}, {"voteNum", 6}},
        QJsonObject{{"idVoteItem", "3"}, {"voteItem", "食堂"}, {"votePercent", 74}, {"voteNum", 30}},
    };
    const QJsonArray users{demo::personEntry(QLatin1String(demo::kStudents[0].userCode), feed.base),
                           demo::personEntry(QLatin1String(demo::kStudents[1].userCode), feed.base)};
    switch (type) {
        case 101:
        case 102:
        case 103:
        case 201:
        case 202:
        case 203: {
            // A circle made is one whose maker has a page (棋艺社, 小明's); one joined or recommended
            // is 摄影协会. One row names a blocked circle.
            const bool made = type == 101 || type == 201;
            o["idCircle"] = index == 7 ? "" : made ? "31" : "32";
            o["nameCircle"] = made ? "棋艺社" : "摄影协会";
            o["iconCircle"] = fs + "circle.png";
            break;
        }
        case 104:
        case 204:
            o["newCodeUser"] = "10002";
            o["newNameUser"] = "小红";
            o["newCodeSex"] = 2;
            o["newIconUser"] = feed.base + demo::demoPerson(QStringLiteral("10002"))->photo;
            o["city"] = "南京";
            o["school"] = demo::demoPerson(QStringLiteral("10002"))->school;
            o["sameFriend"] = QJsonObject{{"list", users}, {"more", "/sid/feedService/vid/sameFriends"}};
            break;
        case 105:
        case 107:
        case 205:
        case 207:
        case 302:
        case 401:
        case 402:
            // One blocked post; the others are the post details' feed posts, which read as these rows
            // do (the details' own posts p0 to p8 are other posts).
            o["idPost"] = postOfRow(type, index);
            o["titlePost"] = "周末去紫金山[微笑]";
            o["contentPost"] = "天气很好，一起去爬山吧 http://127.0.0.1/trail 有兴趣的@小明 @小红 报名";
            o["shareComments"] = QString::fromUtf8(kSaidOfAPost);
            o["posterMinURI"] = fs + "poster.png";
            o["countComments"] = 3;
            o["posterNum"] = 3;
            o["idCircle"] = demo::kFeedPostCircle;
            o["nameCircle"] = demo::circleName(QString::fromLatin1(demo::kFeedPostCircle));
            o["audioPost"] = fs + "note.aac";
            o["audioTime"] = "12";
            o["voteList"] = options;
            o["atList"] = users;
            // The comment kinds name the post's author, as its page does.
            if (type == 105 || type == 205 || type == 402 || type == 302)
                o["namePostCreator"] = demo::feedRowAuthorName(index);
            break;
        case 106:
        case 206:
            o["idPost"] = postOfRow(type, index);
            o["titlePost"] = "去哪里自习？";
            o["contentPost"] = "投票选一个地方";
            o["idVote"] = "1,3";
            o["voteList"] = options;
            o["idCircle"] = demo::kFeedVoteCircle;
            o["nameCircle"] = demo::circleName(QString::fromLatin1(demo::kFeedVoteCircle));
            o["joinList"] = users;
            o["joinNum"] = 2;
            break;
        case 108:
        case 109:
        case 110:
        case 111:
        case 208:
        case 209:
        case 210:
        case 211: {
            const demo::ActivityFace activity = chosen(feed.activities, index);
            o["idActivity"] = activity.id;
            o["nameActivity"] = activity.title;
            if (!activity.poster.isEmpty()) o["poster"] = posterAt(feed.base, activity);
            break;
        }
        case 112:
            o["attentList"] = users;
            break;
        case 113:
            o["joinCircleList"] = QJsonArray{
                QJsonObject{
                    {"idCircle", "40"}, {"nameCircle", "篮球社0"}, {"imageCircle", fs + "circle.png"}},
                QJsonObject{{"idCircle", "41"}, {"nameCircle", "吉他社1"}}};
            break;
        case 115:
        case 116:
        case 403:
        case 404:
            o["content"] = QString::fromUtf8(kSaidToTheReader);
            [[fallthrough]];
        case 405:
        case 406:
            if (type == 115 || type == 403 || type == 405) {
                // A comment on an activity, or its text, naming the reader.
                const demo::ActivityFace activity = chosen(feed.activities, index);
                o["idObject"] = activity.id;
                o["nameObject"] = activity.title;
                if (!activity.poster.isEmpty()) o["imagePoster"] = posterAt(feed.base, activity);
            } else if (const auto subject = subjectOfRow(index)) {
                // A comment on a subject, or its text, naming the reader: one of the record's
                // subjects, as its page names it.
                o["idObject"] = subject->id;
                o["nameObject"] = subject->title;
                o["imagePoster"] = feed.base + subject->poster;
            }
            o["atList"] = users;
            break;
        case 117:
        case 213: {
            const demo::ActivityFace live = chosen(feed.lives, index);
            o["idLive"] = live.id;
            o["nameLive"] = live.title;
            if (!live.poster.isEmpty()) o["poster"] = posterAt(feed.base, live);
            break;
        }
        case 118:
            o["content"] = "味道很好，送得也快";
            o["currentPrice"] = "12.5";
            o["originalPrice"] = "18";
            o["discount"] = "7折";
            o["imageProduct"] = fs + "goods.png";
            o["nameObject"] = "黄焖鸡米饭";
            o["idObject"] = 88;
            break;
        default:
            break;
    }
    return o;
}

// A row that tells someone joined an activity ("加入了活动").
bool tellsAJoin(int type) { return type == 110 || type == 210; }

// The person a row telling that someone joined the activity names: its author when the campus
// record has them among the activity's participants, otherwise a demo person the record has there;
// empty for an activity nobody of the campus joined (the row is left out).
QString joinedBy(const QString& activityId, const QString& author) {
    const QStringList participants = demo::campusRecord().participantsOf(activityId);
    if (participants.contains(author)) return author;
    for (const QString& code : participants)
        if (demo::demoPerson(code)) return code;
    return {};
}

Feed makeFeed(const QString& base);

// A comment of the record by the row's author at the row's time, with the mentions of its text.
void seedComment(const char* kind, const QString& target, int index, const QString& said, qint64 after = 0) {
    if (target.isEmpty()) return;
    const QString author = demo::feedRowAuthor(index);
    const qint64 at = demo::feedRowTime(index) + after;
    const QString id =
        demo::campusRecord().addComment({{}, QString::fromLatin1(kind), target, author, said, at, {}, {}});
    demo::recordMentions(author, target, id, said, at);
}

// What the rows say people wrote is the record's, so the rows are true of it and the pages they
// open tell it: the comments of the friends' feed's rows on posts, activities and subjects; and
// 与我相关 of every student is made of the record (a post naming them, a comment naming them on a
// post, an activity or a subject, a comment on a post of theirs; RelatedRowsDemo.cpp). The rows
// telling of a post no page knows stay the feed's (makeFeed).
void seedWhatTheRowsSay(const QList<demo::ActivityFace>& activities) {
    const auto activityOf = [&](int i) {
        return activities.isEmpty() ? QString() : chosen(activities, i).id;
    };
    const auto subjectOf = [](int i) {
        const auto subject = subjectOfRow(i);
        return subject ? subject->id : QString();
    };
    for (int i = 0; i < friendTypes().size(); ++i) {
        const int type = friendTypes()[i];
        if (type == 105 || type == 205)
            seedComment("1", postOfRow(type, i), i, QString::fromUtf8(kSaidOfAPost), kCommentAfterThePost);
        if (type == 115) seedComment("2", activityOf(i), i, QString::fromUtf8(kSaidToTheReader));
        if (type == 116) seedComment("3", subjectOf(i), i, QString::fromUtf8(kSaidToTheReader));
    }
    // 与我相关's rows the record makes, for every student alike.
    QList<demo::RelatedSeed> seeds;
    for (int i = 0; i < relatedTypes().size(); ++i) {
        const int type = relatedTypes()[i];
        QString target;
        if (type == 302) target = QString::number(i % 25);  // the reader's own post of this number
        if (type == 401 || type == 402) target = postOfRow(type, i);
        if (type == 403) target = activityOf(i);
        if (type == 404) target = subjectOf(i);
        if (!target.isEmpty()) seeds.append({type, target, demo::feedRowAuthor(i), demo::feedRowTime(i)});
    }
    demo::seedRelatedRows(seeds);
}

// Whether 与我相关's row index stays the feed's own: one of a blocked post, which the record does not
// make (seedWhatTheRowsSay). The rows telling that an activity's or a subject's own text names the
// reader (405, 406) are made of those texts (RelatedRowsDemo.cpp).
bool relatedRowOfTheFeed(int index) {
    const int type = relatedTypes()[index];
    return (type == 401 || type == 402) && postOfRow(type, index).isEmpty();
}

// What the demo starts with: the authors of the rows telling that they joined an activity joined
// it (at the row's time), so the activity's participants and its count tell them; what the other
// rows tell people did (circles joined, follows, votes) is done too.
void seedClaims() {
    demo::CampusRecord& record = demo::campusRecord();
    if (!record.seeding()) return;
    const QList<demo::ActivityFace> activities = demo::demoActivities();
    for (int i = 0; i < friendTypes().size(); ++i)
        if (tellsAJoin(friendTypes()[i]) && !activities.isEmpty())
            record.setJoinedActivity(demo::feedRowAuthor(i), chosen(activities, i).id, true,
                                     demo::feedRowTime(i));
    // A reader is told the rows of the people they follow: 小明 follows the authors of the demo's
    // rows (but those on his black list; 20009, one of his newest fans, whose row of an activity
    // joined another row tells too; and 20007, a fan he has not followed back, online and not yet
    // greeted, whom a tour follows and greets), 小红 those of every fourth row, from before the
    // other follows of the seeds.
    const QString ming = QString::fromLatin1(demo::kStudents[0].userCode);
    const QString hong = QString::fromLatin1(demo::kStudents[1].userCode);
    for (int i = 0; i < friendTypes().size(); ++i) {
        const QString author = demo::feedRowAuthor(i);
        const qint64 at = 1690000000000LL + i * 60000LL;
        if (i != 9 && i != 7 && !record.blacklistOf(ming).contains(author)) record.follow(ming, author, at);
        if (i % 4 == 1 && !record.blacklistOf(hong).contains(author)) record.follow(hong, author, at);
    }
    QList<QJsonObject> rows;
    for (const QJsonValue& row : makeFeed({}).friends) rows.append(row.toObject());
    demo::seedFeedClaims(rows);
    seedWhatTheRowsSay(activities);
}

Feed makeFeed(const QString& base) {
    Feed feed{base, {}, {}, demo::demoActivities(), demo::demoLives()};
    const QList<int>& mineTypes = relatedTypes();
    for (int i = 0; i < friendTypes().size(); ++i) {
        const int type = friendTypes()[i];
        QString code = demo::feedRowAuthor(i);
        if (tellsAJoin(type)) code = joinedBy(chosen(feed.activities, i).id, code);
        if (!code.isEmpty()) feed.friends.append(item(feed, type, i, demo::feedRowTime(i), code));
    }
    for (int i = 0; i < mineTypes.size(); ++i)
        if (relatedRowOfTheFeed(i))
            feed.mine.append(item(feed, mineTypes[i], i, demo::feedRowTime(i), demo::feedRowAuthor(i)));
    return feed;
}

// A row of a feed tells what the people pass of every list (PeopleRowsDemo.cpp) does not: the
// school of the row's person, the new friend as their page shows them, and the author of the post
// the row names as the post's page gives them. The people of the row and of its lists are that
// pass's.
void namedAsTheirPages(QJsonObject& row, const QString& base) {
    if (const auto person = demo::demoPerson(row.value("codeUser").toVariant().toString());
        person && row.contains("nameSchool"))
        row["nameSchool"] = person->school;
    if (const auto person = demo::demoPerson(row.value("newCodeUser").toVariant().toString())) {
        row["newNameUser"] = person->name;
        row["newCodeSex"] = person->sex;
        if (!person->photo.isEmpty()) row["newIconUser"] = base + person->photo;
    }
    if (row.contains("namePostCreator")) {
        const QString id = row.value("idPost").toVariant().toString();
        if (const auto facts = id.isEmpty() ? std::nullopt : demo::postDetailDemoPeer().postFacts(id))
            row["namePostCreator"] =
                demo::personName(facts->post.fields.value("codeCreator").toVariant().toString());
    }
}

// A page holds up to kPage rows older than the cursor ("0": the newest), and every further row of
// the last one's time: the next page begins older than it, so none of that time is skipped. The
// time a page's rows are older than: a cursor's, or none for the first page.
qint64 pageBefore(const QString& cursor) {
    return cursor.isEmpty() || cursor == "0" ? std::numeric_limits<qint64>::max() : cursor.toLongLong();
}

// A page of the friends' feed: what people did since the seeding, then the demo's own rows, each
// only as the record holds it for this reader; of the demo's rows, those of the people the reader
// follows and the reader's own (the others' rows are so already). Of one time, the record's rows
// come first. The record's rows are read only as far as the page goes.
QJsonArray friendsPage(const Feed& feed, const QString& reader, const QString& base, const QString& cursor) {
    const qint64 before = pageBefore(cursor);
    const auto timeOf = [](const QJsonObject& row) { return row.value("timestamp").toInteger(); };
    QList<QJsonObject> demoRows;
    for (const QJsonValue& value : feed.friends) {
        QJsonObject row = value.toObject();
        if (timeOf(row) < before && demo::heldByRecord(row, reader, base) && demo::toldTo(row, reader))
            demoRows.append(row);
    }
    std::stable_sort(demoRows.begin(), demoRows.end(),
                     [&](const QJsonObject& a, const QJsonObject& b) { return timeOf(a) > timeOf(b); });
    demo::FriendsFeedRows fresh(reader, base, before);
    const auto nextFresh = [&] {
        for (;;)
            if (QJsonObject row = fresh.next(); row.isEmpty() || demo::heldByRecord(row, reader, base))
                return row;
    };
    QJsonObject pending = nextFresh();
    qsizetype nextDemo = 0;
    QJsonArray out;
    for (;;) {
        const bool demoLeft = nextDemo < demoRows.size();
        if (pending.isEmpty() && !demoLeft) break;
        const bool takeFresh =
            !pending.isEmpty() && (!demoLeft || timeOf(pending) >= timeOf(demoRows[nextDemo]));
        const QJsonObject row = takeFresh ? pending : demoRows[nextDemo];
        // Up to a page, and every further row of the last one's time.
        if (out.size() >= kPage && timeOf(row) != out.last().toObject().value("timestamp").toInteger()) break;
        out.append(row);
        if (takeFresh)
            pending = nextFresh();
        else
            ++nextDemo;
    }
    return out;
}

const DemoModule::Registration kFeed("feed", [](DemoPeers& peers) {
    const QString folder = peers.dataFolder + "/fs/feed";
    QDir().mkpath(folder);
    writeBandedPicture(folder + "/avatar-1.png", 80, 80, QColor(0x41, 0xab, 0xbb));
    writeBandedPicture(folder + "/avatar-2.png", 80, 80, QColor(0xf6, 0x6f, 0x13));
    writeBandedPicture(folder + "/badge.png", 26, 26, QColor(0xde, 0xb4, 0x24));
    writeBandedPicture(folder + "/poster.png", 192, 144, QColor(0x93, 0xc9, 0x0d));
    writeBandedPicture(folder + "/activity.png", 560, 226, QColor(0x9f, 0x6a, 0xe7));
    writeBandedPicture(folder + "/circle.png", 60, 60, QColor(0x03, 0xb2, 0xf1));
    writeBandedPicture(folder + "/goods.png", 192, 144, QColor(0xff, 0x2d, 0x87));
    writeBandedPicture(folder + "/ad.png", 640, 100, QColor(0x00, 0xa0, 0xe9));
    // A voice note: an ADTS header of silent AAC frames.
    QFile note(folder + "/note.aac");
    if (note.open(QIODevice::WriteOnly)) {
        const QByteArray frame = QByteArray::fromHex("fff15080021ffc21004980");
        for (int i = 0; i < 40; ++i) note.write(frame);
    }
    peers.http.serveFiles("/fs/feed/", folder);

    // The activities are there once every module is.
    DemoModule::whenAllInstalled(seedClaims);

    HttpTestServer* http = &peers.http;
    peers.http.handle(
        "*", "/sid/feedService/vid/sevenFeedList", [http](const HttpTestServer::Request& request) {
            // Signed-in only: before a login the reply refuses the session and the client logs in again.
            if (demo::sessionUser(request.cookie("idSession")).isEmpty())
                return HttpTestServer::Reply::envelope(0, 0, "会话已失效，请重新登录");
            const Feed feed = makeFeed(http->baseUrl());
            const QString reader = demo::callerCode(request);
            QJsonArray rows = request.field("scope") == "2"
                                  ? demo::relatedTo(reader, feed.mine, http->baseUrl(),
                                                    pageBefore(request.field("timestamp")), kPage)
                                  : friendsPage(feed, reader, http->baseUrl(), request.field("timestamp"));
            for (auto it = rows.begin(); it != rows.end(); ++it) {
                QJsonObject row = it->toObject();
                namedAsTheirPages(row, http->baseUrl());
                *it = row;
            }
            return HttpTestServer::Reply::ok(QJsonObject{{"list", rows}});
        });
    peers.http.handle("*", "/sid/feedService/vid/adImage", [http](const HttpTestServer::Request&) {
        return HttpTestServer::Reply::ok(QJsonObject{{"image", http->baseUrl() + "/fs/feed/ad.png"},
                                                     {"desc", "新学期"},
                                                     {"type", "9"},
                                                     {"url", "http://127.0.0.1/"}});
    });
});

}  // namespace

QStringList demo::feedPostIds() { return rowPosts(false); }
QStringList demo::feedVoteIds() { return rowPosts(true); }

QString demo::feedPostCircle(const QString& postId) {
    if (feedPostIds().contains(postId)) return QString::fromLatin1(kFeedPostCircle);
    if (feedVoteIds().contains(postId)) return QString::fromLatin1(kFeedVoteCircle);
    return {};
}

}  // namespace peers
