// Other users' pages: for the demo students, the 38 schoolmates, the people a search finds and the
// circles' members, a profile with avatar, background, up to six photos, up to eight medals, merged
// comments and twelve feed entries (some people have none, or exactly four), and the full profile
// of the detail page. Pictures are served
// under "/fs/people/". Follows, blacklists, remarks and the posts a page counts come from the user
// centre's demo peer, the circles it counts from the circles' own lists; the activities the feeds
// name are the demo's own, as their pages name them. A page's feed has the posts the person
// published while the peers run among its entries.
#include "demo/CampusRows.h"
#include "demo/ChatDemo.h"
#include "demo/CircleCounts.h"
#include "demo/CommentMedia.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoActivities.h"
#include "demo/DemoModule.h"
#include "demo/DemoPeople.h"
#include "demo/FeedRows.h"
#include "demo/PublishedPosts.h"
#include "demo/UserCenterDemo.h"
#include "peers/PeopleDetailPeer.h"
#include "peers/UserCenterPeer.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QMap>
#include <QMutex>

#include <algorithm>
#include <limits>
#include <memory>

namespace peers {
namespace {

constexpr int kAllSchoolmates = 38;
constexpr qint64 kFirstStamp = 1701000000000LL;
constexpr qint64 kHourMs = 3600000LL;
constexpr qint64 kMinuteMs = 60000LL;
constexpr int kFeedsPerUser = 12;
constexpr int kPageComments = 5;

// Made anew by each install (the handlers of earlier peers hold their own state).
std::unique_ptr<PeopleDetailPeer>& peopleDetailDemoPeerSlot() {
    static std::unique_ptr<PeopleDetailPeer> peer = std::make_unique<PeopleDetailPeer>();
    return peer;
}
PeopleDetailPeer& peopleDetailDemoPeer() { return *peopleDetailDemoPeerSlot(); }

// Each page's feed entries as the demo made them (its posts as the person's list of posts tells
// them), before the campus says which are true; made anew by each install. A page's feed is those
// of them the campus tells when the page is read (madeFeedsTold), so the first page is as long
// whatever changed since the start, and reads the same after a start from the state file.
struct MadeFeeds {
    QMutex mutex;
    QMap<QString, QList<QJsonObject>> byCode;
};
MadeFeeds& madeFeeds() {
    static MadeFeeds feeds;
    return feeds;
}

void writePictures(const QString& folder) {
    QDir().mkpath(folder);
    writeBandedPicture(folder + "/avatar-1.png", 120, 120, QColor("#4a90d9"));
    writeBandedPicture(folder + "/avatar-2.png", 120, 120, QColor("#e67ea8"));
    writeBandedPicture(folder + "/avatar-1-max.png", 480, 480, QColor("#4a90d9"));
    writeBandedPicture(folder + "/avatar-2-max.png", 480, 480, QColor("#e67ea8"));
    writeBandedPicture(folder + "/bg.png", 640, 320, QColor("#5b8c5a"));
    writeBandedPicture(folder + "/badge.png", 42, 42, QColor("#f5a623"));
    const QColor photoColours[] = {"#d0021b", "#f8e71c", "#7ed321", "#4a4a4a", "#9013fe", "#50e3c2"};
    for (int i = 0; i < 6; ++i) {
        writeBandedPicture(folder + QString("/photo-%1.png").arg(i + 1), 136, 136, photoColours[i]);
        writeBandedPicture(folder + QString("/photo-%1-large.png").arg(i + 1), 640, 640, photoColours[i]);
    }
    const QColor medalColours[] = {"#b8860b", "#c0c0c0", "#cd7f32", "#ff6347",
                                   "#4682b4", "#2e8b57", "#8a2be2", "#ff8c00"};
    for (int i = 0; i < 8; ++i)
        writeBandedPicture(folder + QString("/medal-%1.png").arg(i + 1), 42, 42, medalColours[i]);
}

// A feed entry of the person's own doing, of a kind by index. Their posts are in no circle.
QJsonObject feedEntry(const demo::Person& person, int index, qint64 time) {
    const QString& code = person.code;
    const QString& name = person.name;
    static const int kTypes[] = {105, 101, 106, 104, 108, 302};
    const int type = kTypes[index % 6];
    QJsonObject o{{"feedType", type},
                  {"timestamp", time},
                  {"codeUser", code},
                  {"nameUser", name},
                  {"codeCreator", code},
                  {"nameCreator", name},
                  {"codeSex", person.sex},
                  {"source", "iPhone客户端"},
                  {"nameSchool", person.school},
                  {"nameDepartment", person.department}};
    switch (type) {
        case 101:  // one of their circles, named as the circle names itself when the page is read
            o["idCircle"] = QString();
            break;
        case 104:  // one they follow, named when the page is read (ofTheirCampus)
            o["city"] = "南京";
            break;
        case 106:
            o["idPost"] = QString("v%1-%2").arg(code).arg(index);
            o["titlePost"] = "周末去哪里自习？";
            o["contentPost"] = "投票选一个地方";
            o["idVote"] = "1";
            o["voteList"] = QJsonArray{
                QJsonObject{{"idVoteItem", "1"}, {"voteItem", "图书馆"}, {"votePercent", 60}, {"voteNum", 6}},
                QJsonObject{{"idVoteItem", "2"}, {"voteItem", "教室"}, {"votePercent", 40}, {"voteNum", 4}}};
            // Its voters are the record's (ofTheirCampus).
            break;
        case 108:  // named as its page names it when the page is read (namedActivities)
            o["idActivity"] = QString("a%1").arg(index % 6 + 1);
            break;
        default:  // 105 and 302: posts (302: a comment on one of the first student's posts)
            o["idPost"] =
                type == 302
                    ? QString("up%1-%2").arg(QString::fromLatin1(demo::kStudents[0].userCode)).arg(index)
                    : QString("up%1-%2").arg(code).arg(index);
            o["titlePost"] =
                type == 302 ? QStringLiteral("评论了你的帖子") : demo::personPostTitle(code, index);
            o["contentPost"] = "第" + QString::number(index + 1) + "条动态：今天的夕阳很美";
            o["countComments"] = index % 5;
            if (type == 302) o["namePostCreator"] = "小明";
            // Its pictures are its page's (ofTheirCampus).
            break;
    }
    return o;
}

// A page with the facts of a person's record: name, sex, school, department, year and head.
PeopleDetailPeer::Profile pageOf(const demo::Person& person) {
    PeopleDetailPeer::Profile p;
    p.code = person.code;
    p.name = person.name;
    p.sex = person.sex;
    p.school = person.school;
    p.department = person.department;
    p.departmentCode = person.departmentCode;
    p.schoolYear = person.schoolYear;
    p.avatar = person.photo;
    p.maxAvatar = person.largePhoto;
    return p;
}

// A person's page: the facts of their record, the rest varied by index.
PeopleDetailPeer::Profile profileFor(const demo::Person& person, int index) {
    const QString& code = person.code;
    PeopleDetailPeer::Profile p = pageOf(person);
    // The signature is the campus record's (given once the user centre has everyone's).
    p.grade = QString::number(index % 9 + 1);
    p.online = index % 3 == 0;
    p.onlineDesc = p.online ? QString() : QString::number(index % 5 + 1) + "小时前在线";
    p.canSayHello = index % 2 == 0;
    p.acceptsMessages = index % 4 != 1;
    if (index % 5 == 0) {
        p.certifyInfo = "校学生会主席";
        p.certifyUrl = "/fs/people/badge.png";
    }
    p.background = index % 6 == 5 ? QString() : "/fs/people/bg.png";
    const int photos = index % 5 == 4 ? 0 : 6;
    for (int i = 0; i < photos; ++i)
        p.photos.append({QString("/fs/people/photo-%1.png").arg(i + 1),
                         QString("/fs/people/photo-%1-large.png").arg(i + 1)});
    const int medals = index % 2 == 0 ? 8 : 2;
    for (int i = 0; i < medals; ++i) p.medals.append(QString("/fs/people/medal-%1.png").arg(i + 1));
    // Their comments are the campus record's (seedComments, theirComments).
    const int feeds = index % 7 == 6 ? 0 : index % 7 == 5 ? 4 : kFeedsPerUser;
    for (int i = 0; i < feeds; ++i) p.feeds.append(feedEntry(person, i, demo::personPostTime(code, i)));
    p.hometown = "江苏省南京市";
    p.birthday = QString("199%1-0%2-1%3").arg(index % 6).arg(index % 9 + 1).arg(index % 10);
    p.special = "软件工程";
    p.qq = QString::number(100000 + index * 37);
    p.email = "student" + code + "@example.edu";
    p.mobile = index % 2 == 0 ? "1380000" + code.right(4) : QString();
    return p;
}

// The posts of a page's feed are the person's posts: the user centre's list of them (their posts
// list, 我的帖子 and the counts) says what the feed says. A post the list has already (the demo's
// seeds of it) gives the feed its title, text and time; any other goes into the list. People the
// user centre does not know keep their feed as it is.
void asTheirPosts(PeopleDetailPeer::Profile& profile) {
    UserCenterPeer& relations = userCenterDemoPeer();
    if (!relations.personOf(profile.code)) return;
    for (QJsonObject& entry : profile.feeds) {
        const int type = entry.value("feedType").toInt();
        const QString id = entry.value("idPost").toString();
        if ((type != 105 && type != 106) || id.isEmpty()) continue;
        if (const auto listed = relations.postOf(id)) {
            entry["titlePost"] = listed->title;
            entry["contentPost"] = listed->content;
            entry["timestamp"] = listed->timestamp;
            continue;
        }
        UserCenterPeer::Post post{id,
                                  profile.code,
                                  entry.value("titlePost").toString(),
                                  entry.value("contentPost").toString(),
                                  entry.value("timestamp").toInteger(),
                                  type,
                                  {}};
        // Its pictures are its page's, never the row's.
        for (const char* key :
             {"idCircle", "nameCircle", "voteList", "idVote", "joinList", "joinNum", "source"})
            if (entry.contains(QLatin1String(key))) post.extra.insert(QLatin1String(key), entry.value(key));
        relations.addPost(post);
    }
    std::stable_sort(profile.feeds.begin(), profile.feeds.end(),
                     [](const QJsonObject& a, const QJsonObject& b) {
                         return a.value("timestamp").toInteger() > b.value("timestamp").toInteger();
                     });
}

// The page of an account made on the spot (registered by e-mail, or made by the campus login): what
// its home tells of it, no school, nothing on its walls and no feed but the posts it publishes; its
// nickname, sex, department and head are what it saved, given when the page is read
// (CampusPeopleDemo.cpp).
PeopleDetailPeer::Profile madeAccountProfile(const demo::Person& person) {
    PeopleDetailPeer::Profile p = pageOf(person);
    p.canSayHello = true;
    p.acceptsMessages = true;
    return p;
}

// Every third schoolmate has commented: five comments on a schoolmate's post and on activities,
// kept in the campus record like anyone's, so the post's thread, the activities' comment lists and
// the person's list of comments hold them (seeds).
void seedComments(const QString& code, int index) {
    demo::CampusRecord& record = demo::campusRecord();
    if (index % 3 != 1 || index >= kAllSchoolmates || !record.seeding()) return;
    const QString post = "up20001-" + QString::number(index % 12);
    // Two of the activities a1 to a6 (s1 keeps the comments of its own seeds).
    const QStringList activities{"a" + QString::number(index % 6 + 1),
                                 "a" + QString::number((index + 3) % 6 + 1)};
    for (int i = 0; i < 5; ++i) {
        const bool onPost = i % 3 == 0;
        record.addComment({QString("pc%1-%2").arg(code).arg(i),
                           onPost ? QStringLiteral("1") : QStringLiteral("2"),
                           onPost ? post : activities.at(i % 3 - 1),
                           code,
                           "说得很好，赞一个！（" + QString::number(i + 1) + "）",
                           kFirstStamp - i * kHourMs - index * kMinuteMs,
                           {},
                           {}});
    }
}

// The votes a page's entries tell the person took part in: their choices, in the campus record
// (seeds), so the vote's page counts them among its voters.
void seedVotes(const QString& code) {
    demo::CampusRecord& record = demo::campusRecord();
    const std::optional<PeopleDetailPeer::Profile> profile = peopleDetailDemoPeer().profileOf(code);
    if (!profile || !record.seeding()) return;
    for (const QJsonObject& entry : profile->feeds)
        if (entry.value("feedType").toInt() == 106)
            record.vote(entry.value("idPost").toString(), code,
                        entry.value("idVote").toString().split(',', Qt::SkipEmptyParts));
}

// The comments a page shows: the person's newest in the campus record on posts, activities and
// subjects, whose threads and comment lists hold them. Each names whose post, activity or subject
// it is on (drawn "评论<them>的帖子"), as the person's list of comments does.
QJsonArray theirComments(const QString& code, const QString& base) {
    QJsonArray out;
    // Read a page's worth at a time, not every comment the person made.
    qint64 before = std::numeric_limits<qint64>::max();
    for (;;) {
        const QList<demo::CampusRecord::Comment> batch =
            demo::campusRecord().commentsBy(code, before, kPageComments);
        if (batch.isEmpty()) return out;
        for (const demo::CampusRecord::Comment& c : batch) {
            if (c.kind != QLatin1String("1") && c.kind != QLatin1String("2") && c.kind != QLatin1String("3"))
                continue;
            const QString named = demo::ownerOfCommented(c);
            const auto person = userCenterDemoPeer().personOf(named);
            QJsonObject row{{"cmtid", c.id},
                            {"codeUser", named},
                            {"nameUser", person ? person->name : named},
                            {"content", c.content},
                            {"timestamp", c.timestamp},
                            {"type", c.kind},
                            {"linkId", c.targetId}};
            demo::CommentMedia::addListKeys(row, c, base);
            out.append(row);
            if (out.size() == kPageComments) return out;
        }
        before = batch.last().timestamp;
    }
}

// An entry of a page's feed as the rest of the campus tells it now, or nullopt when nothing does: a
// post's pictures are its page's, a circle joined is one of the person's circles by its own name,
// a friend made is one they follow (which of them goes by the entry's time), a comment on a post
// is one the post's thread has, a vote's voters are the vote's.
std::optional<QJsonObject> ofTheirCampus(QJsonObject entry, const QString& code, const QString& base) {
    const int type = entry.value("feedType").toInt();
    const qint64 pick = entry.value("timestamp").toVariant().toLongLong() / kHourMs;
    if (type == 101) {
        const QStringList circles = demo::userCircles(code);
        if (circles.isEmpty()) return std::nullopt;
        const QString id = circles.at(int(pick % circles.size()));
        entry["idCircle"] = id;
        entry["nameCircle"] = demo::circleFace(id, {}).value("nameCircle").toString();
    } else if (type == 104) {
        const QList<demo::CampusRecord::Follow> follows = demo::campusRecord().followsOf(code);
        if (follows.isEmpty()) return std::nullopt;
        const QString other = follows.at(int(pick % follows.size())).to;
        const auto person = demo::campusPerson(other);
        entry["newCodeUser"] = other;
        entry["newNameUser"] = person ? person->name : demo::personName(other);
        entry["newCodeSex"] = person ? person->sex : 1;
        if (person) entry["school"] = person->school;
    } else if (type == 302) {
        // A comment on a post: one the record holds, on that post's thread.
        const QString post = entry.value("idPost").toString();
        const QList<demo::CampusRecord::Comment> theirs = demo::campusRecord().commentsBy(code);
        if (std::none_of(theirs.begin(), theirs.end(), [&](const demo::CampusRecord::Comment& c) {
                return c.kind == QLatin1String("1") && c.targetId == post;
            }))
            return std::nullopt;
    } else if (type == 106) {
        // A vote the demo says they took part in: one the record has them among the voters of (a
        // vote post they published is theirs whoever voted). The people who voted, as the post's
        // vote counts them.
        const QString post = entry.value("idPost").toString();
        const QMap<QString, QStringList> votes = demo::campusRecord().votesOn(post);
        if (!demo::isPublishedPostId(post) && !votes.contains(code)) return std::nullopt;
        QJsonArray voters;
        for (const QString& voter : votes.keys()) {
            const auto person = demo::demoPerson(voter);
            voters.append(QJsonObject{{"codeUser", voter},
                                      {"nameUser", demo::personName(voter)},
                                      {"codeSex", person ? person->sex : 1}});
        }
        entry["joinList"] = voters;
    }
    return demo::withPagePictures(entry, base);
}

// The person's page given the entries of its made feed the campus tells now (a person the demo
// made no feed for keeps their page as it is).
void madeFeedsTold(const QString& code) {
    QList<QJsonObject> feeds;
    {
        QMutexLocker lock(&madeFeeds().mutex);
        const auto made = madeFeeds().byCode.constFind(code);
        if (made == madeFeeds().byCode.cend()) return;
        feeds = *made;
    }
    feeds.removeIf([&](const QJsonObject& entry) { return !ofTheirCampus(entry, code, {}); });
    std::optional<PeopleDetailPeer::Profile> profile = peopleDetailDemoPeer().profileOf(code);
    if (!profile || profile->feeds == feeds) return;
    profile->feeds = feeds;
    peopleDetailDemoPeer().setProfile(*profile);
}

// A page (or a further page of its feed) as the rest of the campus tells it: its entries by
// ofTheirCampus, its comments the record's.
HttpTestServer::Reply asTheCampusTells(const HttpTestServer::Reply& reply, const QString& code,
                                       const QString& base) {
    return demo::withData(reply, [&](QJsonValue& data) {
        if (!data.isObject()) return;
        QJsonObject page = data.toObject();
        QJsonArray feeds;
        for (const QJsonValue& value : page.value("feedList").toArray())
            if (const auto entry = ofTheirCampus(value.toObject(), code, base)) feeds.append(*entry);
        page["feedList"] = feeds;
        if (page.contains("sharedFeedCmtList")) page["sharedFeedCmtList"] = theirComments(code, base);
        data = page;
    });
}

// Every post row at any depth of value with its post's own pictures.
void withPostPictures(QJsonValue& value, const QString& base) {
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (auto it = array.begin(); it != array.end(); ++it) {
            QJsonValue entry = *it;
            withPostPictures(entry, base);
            *it = entry;
        }
        value = array;
    } else if (value.isObject()) {
        QJsonObject o = value.toObject();
        if (o.contains("idPost")) {
            value = demo::withPagePictures(o, base);
            return;
        }
        for (auto it = o.begin(); it != o.end(); ++it) {
            QJsonValue entry = it.value();
            withPostPictures(entry, base);
            it.value() = entry;
        }
        value = o;
    }
}

// A page's feed with its activities as their pages name them: title and poster (on the server at
// base).
HttpTestServer::Reply namedActivities(const HttpTestServer::Reply& reply, const QString& base) {
    return demo::withData(reply, [&](QJsonValue& data) {
        QJsonObject page = data.toObject();
        QJsonArray feeds;
        for (const QJsonValue& value : page.value("feedList").toArray()) {
            QJsonObject entry = value.toObject();
            if (const auto activity = demo::demoActivity(entry.value("idActivity").toString())) {
                entry["nameActivity"] = activity->title;
                if (!activity->poster.isEmpty()) entry["poster"] = base + activity->poster;
            }
            feeds.append(entry);
        }
        page["feedList"] = feeds;
        data = page;
    });
}

// A page of a person's feed (given: the page's own entries older than before, 0 none) with the posts
// they published older than before among them, newest first, as long as size.
QJsonArray withPublished(const QJsonArray& given, const QString& code, qint64 before, int size) {
    QList<QJsonObject> entries;
    for (const QJsonValue& entry : given) entries.append(entry.toObject());
    const auto theirs = [&](const demo::PublishedPost& p) {
        return p.author == code && (before <= 0 || p.timestamp < before);
    };
    for (const demo::PublishedPost& post : demo::publishedPosts(theirs)) {
        QJsonObject entry = post.item;
        entry["feedType"] = entry.contains("voteList") ? 106 : 105;
        entries.append(entry);
    }
    std::stable_sort(entries.begin(), entries.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return a.value("timestamp").toVariant().toLongLong() > b.value("timestamp").toVariant().toLongLong();
    });
    QJsonArray out;
    for (qsizetype i = 0; i < entries.size() && i < size; ++i) out.append(entries.at(i));
    return out;
}

// The feed of a page's answer (its first entries, or a further page) with the person's published
// posts.
HttpTestServer::Reply feedWithPublished(HttpTestServer::Reply reply, const QString& code, qint64 before,
                                        int size) {
    return demo::withData(std::move(reply), [&](QJsonValue& data) {
        if (!data.isObject()) return;
        QJsonObject o = data.toObject();
        o["feedList"] = withPublished(o.value("feedList").toArray(), code, before, size);
        data = o;
    });
}

const DemoModule::Registration kPeopleDetail("other users' pages", [](DemoPeers& peers) {
    writePictures(peers.dataFolder + "/fs/people");
    peers.http.serveFiles("/fs/people/", peers.dataFolder + "/fs/people");
    UserCenterPeer& relations = userCenterDemoPeer();
    // Each install is a new process of the peers: the pages' own memory (the greetings said) starts
    // over, and what outlives a process is the campus record's.
    peopleDetailDemoPeerSlot() = std::make_unique<PeopleDetailPeer>();
    PeopleDetailPeer& peer = peopleDetailDemoPeer();
    for (int i = kKnownSchoolmates; i < kAllSchoolmates; ++i) {
        const demo::Person person = *demo::demoPerson(schoolmateCode(i));
        relations.addPerson({person.code, person.name, person.department, person.sex,
                             "第" + QString::number(i + 1) + "位同学的签名", person.photo});
    }
    const auto give = [&](const QString& code, int index) {
        peer.setProfile(profileFor(*demo::demoPerson(code), index));
        seedComments(code, index);
        seedVotes(code);
    };
    for (int i = 0; i < kAllSchoolmates; ++i) give(schoolmateCode(i), i);
    for (std::size_t s = 0; s < demo::kStudents.size(); ++s)
        give(QString::fromLatin1(demo::kStudents[s].userCode), s == 0 ? 0 : 2);
    // The people a search finds and the circles' members have their pages too.
    for (int i = 0; i < demo::kFoundPeople; ++i) give(demo::foundPersonCode(i), kAllSchoolmates + i);
    for (int i = 0; i < kCircleMemberCodes; ++i)
        give(circleMemberCode(i), kAllSchoolmates + demo::kFoundPeople + i);
    // Everyone with a page is one of the user centre's people (the circles' members, whose rows
    // 刚刚发生 and the circles show, too): their posts list and counts, follows and remarks are there.
    for (const demo::Person& person : demo::demoPeople()) {
        if (relations.personOf(person.code)) continue;
        if (const auto profile = peer.profileOf(person.code))
            relations.addPerson(
                {person.code, person.name, person.department, person.sex, profile->signature, person.photo});
    }
    // An account made on the spot has its page as soon as it is made (the loaded ones when the
    // peers start).
    demo::whenAccountMade([](const demo::CreatedAccount& account) {
        if (const auto person = demo::campusPerson(QString::fromStdString(account.userCode)))
            peopleDetailDemoPeer().setProfile(madeAccountProfile(*person));
    });
    // A greeting reaches the one greeted through the chat server, under the rules of a message.
    peer.setCourier(demo::carryGreeting);
    peer.install(peers.http, demo::callerCode, relations);
    // Once the user centre has its seeds: each page's posts are the person's list of posts, and
    // everyone's signature is the one the record keeps (the user centre's seed unless it has one):
    // the page, the rows that name them and their own screens read it there.
    DemoModule::whenAllInstalled([] {
        PeopleDetailPeer& pages = peopleDetailDemoPeer();
        demo::CampusRecord& record = demo::campusRecord();
        {
            QMutexLocker lock(&madeFeeds().mutex);
            madeFeeds().byCode.clear();
        }
        for (const UserCenterPeer::Person& person : userCenterDemoPeer().people()) {
            if (record.seeding() && record.signatureOf(person.code).isNull())
                record.setSignature(person.code, person.introduction);
            std::optional<PeopleDetailPeer::Profile> profile = pages.profileOf(person.code);
            if (!profile) continue;
            profile->signature = person.introduction;
            asTheirPosts(*profile);
            {
                QMutexLocker lock(&madeFeeds().mutex);
                madeFeeds().byCode.insert(person.code, profile->feeds);
            }
            pages.setProfile(*profile);
            madeFeedsTold(person.code);
        }
    });
    // The rows of a person's list of posts (theirs and 我的帖子) with their posts' own pictures.
    for (const char* path : {UserCenterPeer::kUserPost, UserCenterPeer::kPostList})
        demo::wrapHandler(peers.http, "POST", QString::fromLatin1(path),
                          [server = &peers.http](const HttpTestServer::Handler& before,
                                                 const HttpTestServer::Request& request) {
                              return demo::withData(before(request), [&](QJsonValue& data) {
                                  withPostPictures(data, server->baseUrl());
                              });
                          });
    // A page and its older entries as the campus tells them, one wrapping each:
    // - the entries the campus does not tell now are not the page's either: each read pages through
    //   those it tells (madeFeedsTold, before the page is answered);
    // - the circles a page counts are the person's circles as their list gives them;
    // - its entries with the person's published posts (the first page; an older page only below a
    //   time stamp: without one it has nothing older to give);
    // - its entries and comments as the rest of the campus tells them;
    // - the activities it names as their pages name them.
    for (const bool first : {true, false})
        demo::wrapHandler(
            peers.http, "POST",
            QString::fromLatin1(first ? PeopleDetailPeer::kUserInfo : PeopleDetailPeer::kUserFeeds),
            [server = &peers.http, first](const HttpTestServer::Handler& before,
                                          const HttpTestServer::Request& request) {
                const QString code = request.field("codeUser");
                madeFeedsTold(code);
                HttpTestServer::Reply reply = before(request);
                if (first) {
                    reply = demo::withData(std::move(reply), [&](QJsonValue& data) {
                        QJsonObject o = data.toObject();
                        o["numCircle"] = int(demo::userCircles(code).size());
                        data = o;
                    });
                    reply = feedWithPublished(std::move(reply), code, 0, PeopleDetailPeer::kFirstFeeds);
                } else if (const qint64 stamp = request.field("timestamp").toLongLong(); stamp > 0) {
                    reply = feedWithPublished(std::move(reply), code, stamp, PeopleDetailPeer::kFeedPage);
                }
                return namedActivities(asTheCampusTells(reply, code, server->baseUrl()), server->baseUrl());
            });
});

}  // namespace

QString demo::certificationBadge(const QString& code) {
    const std::optional<PeopleDetailPeer::Profile> profile = peopleDetailDemoPeer().profileOf(code);
    return profile ? profile->certifyUrl : QString();
}

}  // namespace peers
