// The circles of the demo campus: four circles (public with a room, by application, friends only,
// public without a room), the current user 10001 owner of one and vice-owner of another; three
// pages of posts in each order, 45 members with the owner on the second page, applications,
// blacklist and muted members, and the icons under "/fs/circles/". Every post of a circle's lists is
// by one of its members. The circles the students make, what owners change of a circle's face and
// the icons they upload are the campus record's.
#include "demo/CampusRecord.h"
#include "demo/CampusRows.h"
#include "demo/CircleCounts.h"
#include "demo/CircleRules.h"
#include "demo/CircleTabData.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoModule.h"
#include "demo/DemoPeople.h"
#include "demo/FeedRows.h"
#include "demo/PeoplePresence.h"
#include "demo/PublishedPosts.h"
#include "demo/RoomNotices.h"
#include "demo/UserCenterDemo.h"
#include "peers/PostDetailPeer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>

namespace peers {
namespace {

struct DemoCircle {
    QString id;
    QString name;
    int range;
    bool room;
    int memberState;  // of the current user
    int isJoin;
    QString owner;
    QString colour;
    bool made = false;  // made by a student while the peers ran: no rows, posts or seeds of the demo
};

// Every circle's owner is a demo person with a page: the first student owns 棋艺社, three of the
// circles' members on the second page of the member list own the others.
const DemoCircle kDemoCircles[] = {
    {"31", demo::kPageCircleNames[0], 1, true, 1, 4, "10001", "#3c85dc"},
    {"32", demo::kPageCircleNames[1], 2, false, 5, 0, circleMemberCode(24), "#9ec83e"},
    {"33", demo::kPageCircleNames[2], 4, true, 4, 1, circleMemberCode(27), "#f0a030"},
    {"34", demo::kPageCircleNames[3], 1, false, 4, 1, circleMemberCode(36), "#c050a0"},
};

// The circle tab's circles (CircleTabData.h) as circle pages: the student owns the first three,
// is a member of the next five and a visitor of the rest, whose owner is the member on the owner's
// row of the member list (the eleventh of its second page, or its last row).
std::optional<DemoCircle> tabDemoCircle(int index) {
    if (index < 0 || index >= demo::kTabCircles) return std::nullopt;
    const int relation = demo::tabCircleRelation(index);
    return DemoCircle{demo::tabCircleId(index),
                      demo::tabCircleName(index),
                      demo::tabCircleRange(index),
                      demo::tabCircleRoom(index),
                      relation == 4   ? 1
                      : relation == 0 ? 2
                                      : 4,
                      relation,
                      relation == 4 ? QStringLiteral("10001")
                                    : circleMemberCode(qMin(30, demo::tabCircleMembers(index) - 1)),
                      "#5090c0"};
}

// A circle as it is now: the demo's, or one a student made, with the face its owner last saved.
std::optional<DemoCircle> demoCircle(const QString& id) {
    std::optional<DemoCircle> circle;
    for (const DemoCircle& c : kDemoCircles)
        if (id == c.id) circle = c;
    if (!circle) circle = tabDemoCircle(demo::tabCircleIndex(id));
    const auto facts = demo::campusRecord().circleFacts(id);
    if (!circle && facts && !facts->owner.isEmpty())
        circle = DemoCircle{id, facts->name, facts->range, false, 4, 1, facts->owner, "#5090c0", true};
    if (circle && facts) {
        circle->name = facts->name;
        circle->range = facts->range;
    }
    return circle;
}

// What the lists show of a circle: its name, introduction, icon and category, as its owner last
// saved them (the demo's own until then). The tab's circles have their icons with the tab's
// pictures; an uploaded icon is served with the uploads.
QJsonObject faceOf(const DemoCircle& c, const QString& base) {
    const int tab = demo::tabCircleIndex(c.id);
    const auto facts = demo::campusRecord().circleFacts(c.id);
    const QString category = facts ? facts->category : tab >= 0 && tab % 2 ? QStringLiteral("c2") : "c1";
    const QString icon = facts ? facts->imageId : QString();
    const bool uploaded = !icon.isEmpty() && !demo::campusRecord().circleIcon(icon).isEmpty();
    return QJsonObject{{"nameCircle", c.name},
                       {"descCircle", facts ? facts->description : demo::circleDescription(c.id)},
                       {"imageCircle", uploaded   ? base + "/fs/circleicons/" + icon + ".png"
                                       : c.made   ? base + "/fs/circles/made.png"
                                       : tab >= 0 ? base + "/fs/circletab/" + c.id + ".png"
                                                  : base + "/fs/circles/" + c.id + ".png"},
                       {"idImage", uploaded ? icon : QStringLiteral("img%1").arg(c.id)},
                       {"rangeCircle", c.range},
                       {"codeCirclecat", category},
                       {"nameCirclecat", category == QLatin1String("c2") ? "学习" : "兴趣"}};
}

// A circle a student made starts with its maker alone.
int memberCount(const DemoCircle& c) { return c.made ? 1 : demo::circleMembers(c.id); }
// The owner's row among the members: their own where they are one of the demo's member rows,
// otherwise on the second page where there is one (its eleventh row, or the list's last).
int ownerRow(const DemoCircle& c) {
    const int own = circleMemberIndex(c.owner);
    return own >= 0 && own < memberCount(c) ? own : qMin(30, memberCount(c) - 1);
}

// The largest circle icon kept.
constexpr qsizetype kIconLimit = 2 * 1024 * 1024;

// What the owners, vice-owners and students did in a circle is the campus record's: who is
// muted, on its black list (out of its members), a vice-owner, still applying, or a member past
// the demo's rows (joined or let in). The member lists, the black list, the muted list, the
// applications, the counts, my circles and the circle's page of each person follow it.
using Standing = demo::CampusRecord::Standing;

// Three demo people asking to join; they are named as their pages name them.
struct Applicant {
    const char* code;
    const char* message;
    const char* time;
};
constexpr Applicant kApplicants[] = {
    {"20180", "想加入", "刚刚"}, {"20181", "我也是", "5分钟前"}, {"20182", "", "昨天"}};

// The members of 棋艺社's chat room past its rows: the second student talks there.
const char* const kChessRoomMembers[] = {"10002"};

// A circle's seeds: the demo's one muted member, one vice-owner and one blacklisted person, three
// applications; the first student's standings of the demo's tables (vice-owner of 摄影协会, a member
// of the tab's circles past the three they own).
void seedCircle(const DemoCircle& c) {
    demo::CampusRecord& record = demo::campusRecord();
    const QString id = c.id;
    record.markCircle(id);
    record.setMuted(id, circleMemberCode(5), true);
    record.setStanding(id, circleMemberCode(3), Standing::Vice);
    record.setStanding(id, QStringLiteral("20190"), Standing::Blacklisted);
    for (const Applicant& a : kApplicants)
        record.setStanding(id, QString::fromLatin1(a.code), Standing::Applicant,
                           QString::fromUtf8(a.message));
    if (id == kDemoCircles[0].id)
        for (const char* code : kChessRoomMembers)
            record.setStanding(id, QString::fromLatin1(code), Standing::Member);
    const QString student = QString::fromLatin1(demo::kStudents[0].userCode);
    if (c.memberState == 5) record.setStanding(id, student, Standing::Vice);
    if (c.memberState == 2) record.setStanding(id, student, Standing::Member);
}

QString applicantName(const QString& code) {
    const auto person = demo::campusPerson(code);
    return person ? person->name : code;
}

// What a person may do in a circle, after what its managers and the person did: "memberState2",
// "isJoin", "canJoin" and "canOperate" of the circle's page.
struct Standings {
    int memberState;
    int isJoin;
    int canJoin;
    int canOperate;
};
Standings standingOf(const DemoCircle& c, const QString& code) {
    if (code.isEmpty()) return {4, 1, 1, 0};
    switch (demo::campusRecord().standingOf(c.id, code)) {
        case Standing::Blacklisted:
            return {4, 3, 2, 0};
        case Standing::Vice:
            return {5, 0, 1, 1};
        case Standing::Member:
            return code == c.owner ? Standings{1, 4, 1, 1} : Standings{2, 0, 1, 1};
        case Standing::Applicant:
            return {3, 2, 1, 0};
        case Standing::Visitor:
            break;
    }
    if (code == c.owner) return {1, 4, 1, 1};
    return {4, 1, 1, 0};
}

QJsonObject demoCircleObject(const DemoCircle& c, const QString& base) {
    const auto owner = demo::demoPerson(c.owner);
    QJsonObject circle{{"idCircle", c.id},
                       {"nameLocation", "主校区"},
                       {"codeCreator", c.owner},
                       {"nameCreator", owner ? owner->name : QStringLiteral("圈主")},
                       {"numMember", demo::circleMemberCount(c.id)},
                       {"numPost", demo::circlePostCount(c.id)},
                       {"numEssence", demo::circleEssenceCount(c.id)},
                       {"numApply2", c.memberState == 1 || c.memberState == 5 ? 3 : 0},
                       {"isJoin", c.isJoin},
                       {"flagChat", c.room ? 1 : 0},
                       {"onLineMems", c.room ? 6 : 0},
                       {"memberState2", c.memberState},
                       {"canOperate", c.memberState == 4 ? 0 : 1},
                       {"canJoin", 1},
                       {"flagSchcertify", demo::circleFrame(c.id)->certifiedOnly ? 1 : 0},
                       {"nameSchool", demo::kUniversity},
                       {"idLocation", "loc1"},
                       {"nameCircleLevel", c.made ? "LV1" : "LV2"},
                       {"circleLevelDesc", c.made ? "新圈子" : "活跃圈子"}};
    // The room's notice as its managers saved it, the one its editor loads.
    const demo::CampusRecord::RoomNotice notice = demo::roomNotice(c.id);
    circle.insert("isShowNotice", notice.show ? 1 : 0);
    circle.insert("contentNotice", notice.content);
    const QJsonObject face = faceOf(c, base);
    for (auto it = face.begin(); it != face.end(); ++it) circle.insert(it.key(), it.value());
    return circle;
}

// The posts of a circle a moderator marked essence, other than those of its essence list.
QStringList markedEssence(const QString& circleId) {
    QStringList ids;
    for (const QString& id : demo::campusRecord().markedPosts(demo::CampusRecord::PostMark::Essence)) {
        if (id.contains(QLatin1String("-best-"))) continue;
        const std::optional<PostDetailPeer::Post> post = demo::postDetailDemoPeer().post(id);
        if (post && post->essence && post->circleId == circleId) ids << id;
    }
    return ids;
}

// A post of one of a circle's lists: one published in it (its row as published), one a moderator
// marked essence (its row as its page tells it) or one of the demo's own (n: its number).
struct CircleListPost {
    QString id;
    qint64 time = 0;
    QJsonObject row;  // a published post's
    int n = -1;       // the demo's own
};

// The demo's posts of other lists in a circle (CircleTabData.h, FeedRows.h): the post pages' own,
// the feed's and 刚刚发生's.
QStringList placedPosts(const QString& circleId) {
    QStringList ids;
    for (const auto& [post, circle] : demo::kPagePostsInCircles)
        if (circleId == QLatin1String(circle)) ids << QString::fromLatin1(post);
    if (circleId == QLatin1String(demo::kFeedPostCircle)) ids << demo::feedPostIds();
    if (circleId == QLatin1String(demo::kFeedVoteCircle)) ids << demo::feedVoteIds();
    for (int n = 0; n < demo::kTabRecentPosts; ++n)
        if (demo::recentPostCircle(n) == circleId) ids << demo::recentPostId(n);
    return ids;
}

// Every post of a circle's list in an order ("best": its essence), newest first, less those removed:
// the list's pages are pages of it and its counts are its length. The demo's own are kCirclePosts
// posts a minute apart ("<circle>-<order>-<n>"), kCircleEssence of them the essence (every third,
// while a moderator leaves the mark); the published ones and the demo's posts of other lists in the
// circle are in every order but the essence (unless a moderator marked them); a circle a student
// made has only what was published and marked in it.
QList<CircleListPost> circleListPosts(const QString& circleId, const QString& order) {
    QList<CircleListPost> posts;
    const auto circle = demoCircle(circleId);
    if (!circle) return posts;
    const bool best = order == QLatin1String("best");
    const demo::CampusRecord& record = demo::campusRecord();
    if (best) {
        for (const QString& id : markedEssence(circleId))
            if (const auto post = demo::postDetailDemoPeer().post(id))
                posts.append({id, post->fields.value("timestamp").toInteger(), {}});
    } else {
        for (const demo::PublishedPost& post :
             demo::publishedPosts([&](const demo::PublishedPost& p) { return p.circleId == circleId; }))
            posts.append({post.id, post.timestamp, post.item});
        // Their rows as their pages tell them.
        for (const QString& id : placedPosts(circleId))
            if (const auto post = demo::postDetailDemoPeer().post(id); post && post->circleId == circleId)
                posts.append({id, post->fields.value("timestamp").toInteger(), {}});
    }
    if (!circle->made) {
        const int step = best ? demo::kCirclePosts / demo::kCircleEssence : 1;
        for (int n = step - 1; n < demo::kCirclePosts; n += step) {
            const QString id = QStringLiteral("%1-%2-%3").arg(circleId, order).arg(n);
            // An essence post whose mark a moderator took back is no longer in the essence list.
            if (best && record.postMark(id, demo::CampusRecord::PostMark::Essence) == false) continue;
            posts.append({id, demo::circlePostTime(n), {}, n});
        }
    }
    posts.removeIf([&](const CircleListPost& p) { return record.isRemoved(p.id); });
    std::stable_sort(posts.begin(), posts.end(),
                     [](const CircleListPost& a, const CircleListPost& b) { return a.time > b.time; });
    return posts;
}

// A page of a circle's list: ten posts older than before (the newest ten for none). Each row of the
// demo's own carries its author's head as their page shows it (files on the server at base).
QJsonArray demoCirclePosts(const QString& circleId, const QString& order, qint64 before,
                           const QString& base) {
    const bool best = order == QLatin1String("best");
    QJsonArray items;
    for (const CircleListPost& post : circleListPosts(circleId, order)) {
        if (items.size() == 10) break;
        if (before > 0 && post.time >= before) continue;
        if (!post.row.isEmpty()) {
            items.append(post.row);
            continue;
        }
        if (post.n < 0) {
            items.append(demo::postRow(post.id, {}, base));
            continue;
        }
        const int n = post.n;
        const int author = demo::circlePostAuthor(circleId, n);
        // A feed item of a post, its fields at the top level as the feed parser reads them.
        QJsonObject row{{"feedType", 107},
                        {"timestamp", post.time},
                        {"timeLastspeak", post.time},
                        {"timeEssence", post.time},
                        {"codeCreator", circleMemberCode(author)},
                        {"nameCreator", circleMemberName(author)},
                        {"codeSex", circleMemberSex(author)},
                        {"idPost", post.id},
                        {"titlePost", QStringLiteral("帖子 %1").arg(n)},
                        {"contentPost", demo::circlePostText(circleId, n)},
                        {"countComments", n % 5},
                        {"isEssence", best ? 1 : 0}};
        demo::putHead(row, circleMemberCode(author), base, "iconCreator");
        items.append(row);
    }
    return items;
}

// The pinned posts of a circle: the demo's two while they stay pinned, then those its moderators
// pinned, as their pages tell them.
QJsonArray demoStickPosts(const QString& circleId) {
    if (const auto circle = demoCircle(circleId); circle && circle->made) return {};
    QJsonArray sticks;
    QStringList ids{circleId + "-top1", circleId + "-top2"};
    for (const QString& id : demo::campusRecord().markedPosts(demo::CampusRecord::PostMark::Top))
        if (!ids.contains(id)) ids << id;
    for (const QString& id : ids) {
        const std::optional<PostDetailPeer::Post> post = demo::postDetailDemoPeer().post(id);
        if (!post || !post->top || post->circleId != circleId) continue;
        sticks.append(QJsonObject{{"idPost", id},
                                  {"titlePost", post->fields.value("titlePost")},
                                  {"contentPost", post->fields.value("contentPost")},
                                  {"isEssence", post->essence ? 1 : 0}});
    }
    return sticks;
}

QJsonObject demoMemberRow(int i, const DemoCircle& c) {
    const bool owner = i == ownerRow(c);
    // The owner's row is theirs where the owner is a demo person (the student owning 棋艺社).
    const auto ownerPerson = owner ? demo::demoPerson(c.owner) : std::nullopt;
    const demo::Person member = ownerPerson ? *ownerPerson
                                            : demo::demoPerson(circleMemberCode(i))
                                                  .value_or(demo::Person{circleMemberCode(i),
                                                                         circleMemberName(i),
                                                                         circleMemberSex(i),
                                                                         demo::kUniversity,
                                                                         QStringLiteral("计算机学院"),
                                                                         {},
                                                                         {},
                                                                         {},
                                                                         {}});
    return QJsonObject{{"codeUser", owner ? c.owner : member.code},
                       {"nameUser", owner && !ownerPerson ? QStringLiteral("圈主") : member.name},
                       {"indexLetter", "T"},
                       {"codeSex", member.sex},
                       {"nameSchool", member.school},
                       {"nameDepartment", member.department},
                       {"isCircleCreator2", owner ? 1 : (i == 3 ? 2 : 0)}};
}

// A circle's members as its lists give them now: the demo's rows less the blacklisted, then the
// members who joined or were let in; vice-owners and muted members marked.
QList<QJsonObject> currentMembers(const DemoCircle& c) {
    const demo::CampusRecord& record = demo::campusRecord();
    const QString id = c.id;
    const QStringList blacked = record.peopleOf(id, Standing::Blacklisted);
    const QStringList vices = record.peopleOf(id, Standing::Vice);
    const QStringList muted = record.mutedOf(id);
    QList<QJsonObject> rows;
    const auto mark = [&](QJsonObject row) {
        const QString code = row.value("codeUser").toString();
        if (row.value("isCircleCreator2").toInt() != 1)
            row["isCircleCreator2"] = vices.contains(code) ? 2 : 0;
        row["isShutup"] = muted.contains(code) ? "1" : "0";
        // Online as the campus knows them now.
        row["isOnline"] = demo::peoplePresence().isOnline(code) ? 1 : 0;
        return row;
    };
    QSet<QString> listed;
    for (int i = 0; i < memberCount(c); ++i) {
        const QJsonObject row = demoMemberRow(i, c);
        const QString code = row.value("codeUser").toString();
        listed.insert(code);
        if (!blacked.contains(code)) rows.append(mark(row));
    }
    // Those who came: members and vice-owners past the demo's rows, in the order they came.
    for (const QString& code : record.peopleOf(id, Standing::Member) + vices) {
        if (listed.contains(code)) continue;
        listed.insert(code);
        QJsonObject row{{"codeUser", code},
                        {"nameUser", applicantName(code)},
                        {"indexLetter", "T"},
                        {"isCircleCreator2", 0}};
        if (const auto person = demo::campusPerson(code)) {
            row["codeSex"] = person->sex;
            row["nameSchool"] = person->school;
            row["nameDepartment"] = person->department;
        }
        rows.append(mark(row));
    }
    return rows;
}
QJsonObject personRow(const QString& code, const QString& name) {
    return QJsonObject{{"codeUser", code}, {"nameUser", name}, {"isCircleCreator2", 0}};
}

// A row of a person as the member lists answer it: their head as their page shows it (the
// member rows read "imageUser"), a file of the server at base.
QJsonObject withHead(QJsonObject row, const QString& base) {
    demo::putHead(row, row.value("codeUser").toString(), base, "imageUser");
    return row;
}

void writeCircleIcon(const QString& path, const QString& colour) {
    QImage image(140, 140, QImage::Format_RGB32);
    image.fill(QColor(colour));
    QPainter painter(&image);
    painter.fillRect(40, 40, 60, 60, QColor("#ffffff"));
    painter.end();
    saveDemoPicture(image, path, "PNG");
}

// A circle's face as the create and edit forms send it.
demo::CampusRecord::CircleFacts formFacts(const HttpTestServer::Request& request) {
    demo::CampusRecord::CircleFacts facts;
    facts.name = request.field("nameCircle").trimmed();
    facts.description = request.field("descCircle");
    facts.imageId = request.field("idImage");
    facts.category =
        request.field("codeCircleCat").isEmpty() ? QStringLiteral("c1") : request.field("codeCircleCat");
    const int range = request.field("rangeCircle").toInt();
    facts.range = range == 2 || range == 4 ? range : 1;
    return facts;
}

// What the forms check, checked again: a name of at most 20 (two for a character past Latin-1),
// an introduction of at most 140 characters.
QString faceProblem(const demo::CampusRecord::CircleFacts& facts) {
    if (facts.name.isEmpty()) return QStringLiteral("请填写圈子名称");
    int width = 0;
    for (const QChar ch : facts.name) width += ch.unicode() > 0xff ? 2 : 1;
    if (width > 20) return QStringLiteral("圈子名称过长");
    if (facts.description.size() > 140) return QStringLiteral("圈子介绍内容过长哦");
    return {};
}

void writeIconFile(const QString& folder, const QString& fileId, const QByteArray& png) {
    QFile file(folder + "/" + fileId + ".png");
    if (file.open(QIODevice::WriteOnly)) file.write(png);
}

// The authors of the demo's posts of other lists in a circle (placedPosts: the post pages' own, the
// feed's, 刚刚发生's) are its members: one who is not among its member rows joined it as the demo
// began, so its member list and count, their circle list and their page's count tell it. Their posts'
// pages name them, once every module is in. The record says it was done: a record of older peers
// (a state file written before) is given the placement once, where an author has no standing in
// the circle; once done, someone who left such a circle since stays out.
void seedPlacedAuthors() {
    demo::CampusRecord& record = demo::campusRecord();
    if (record.authorsPlaced()) return;
    QList<DemoCircle> circles(std::begin(kDemoCircles), std::end(kDemoCircles));
    for (int i = 0; i < demo::kTabCircles; ++i) circles << *tabDemoCircle(i);
    for (const DemoCircle& c : circles) {
        QSet<QString> members;
        for (const QJsonObject& row : currentMembers(c)) members.insert(row.value("codeUser").toString());
        for (const QString& id : placedPosts(c.id)) {
            const std::optional<PostDetailPeer::Post> post = demo::postDetailDemoPeer().post(id);
            const QString author = post ? post->fields.value("codeCreator").toString() : QString();
            if (!post || post->circleId != c.id || author.isEmpty() || members.contains(author)) continue;
            // Not someone the circle holds otherwise (an applicant, its black list's).
            if (record.standingOf(c.id, author) != Standing::Visitor) continue;
            record.setStanding(c.id, author, Standing::Member);
            members.insert(author);
        }
    }
    record.setAuthorsPlaced();
}

const DemoModule::Registration kCircles("circles", [](DemoPeers& peers) {
    // The circles' seeds go into a campus record that starts from them (DemoModule::installAll
    // empties it unless a state file gave it what was done before).
    if (demo::campusRecord().seeding()) {
        for (const DemoCircle& c : kDemoCircles) seedCircle(c);
        for (int i = 0; i < demo::kTabCircles; ++i) seedCircle(*tabDemoCircle(i));
    }
    DemoModule::whenAllInstalled(seedPlacedAuthors);
    const QString folder = peers.dataFolder + "/fs/circles";
    QDir().mkpath(folder);
    for (const DemoCircle& c : kDemoCircles) writeCircleIcon(folder + "/" + c.id + ".png", c.colour);
    writeCircleIcon(folder + "/made.png", QStringLiteral("#5090c0"));
    // The icons uploaded for circles, served with the uploads (the record keeps their bytes).
    const QString icons = peers.dataFolder + QStringLiteral("/fs/circleicons");
    QDir().mkpath(icons);
    for (const QString& icon : demo::campusRecord().circleIcons())
        writeIconFile(icons, icon, demo::campusRecord().circleIcon(icon));

    HttpTestServer& http = peers.http;
    http.handle("POST", kCircleService + "/getCircleInfo4New",
                [&http](const HttpTestServer::Request& request) {
                    const auto c = demoCircle(request.field("idCircle"));
                    if (!c) return HttpTestServer::Reply::envelope(0, 1, QStringLiteral("该圈子不存在"));
                    const QString id = c->id;
                    QJsonObject circle = demoCircleObject(*c, http.baseUrl());
                    // What the caller may do, after what the circle's managers and the caller did.
                    const QString caller = demo::callerCode(request);
                    const demo::CampusRecord& record = demo::campusRecord();
                    const Standings standing = standingOf(*c, caller);
                    circle["memberState2"] = standing.memberState;
                    circle["isJoin"] = standing.isJoin;
                    circle["canJoin"] = standing.canJoin;
                    circle["canOperate"] = standing.canOperate;
                    const int state = standing.memberState;
                    circle["numApply2"] =
                        state == 1 || state == 5 ? int(record.peopleOf(id, Standing::Applicant).size()) : 0;
                    circle["isShutup"] = record.isMuted(id, caller) ? 1 : 0;
                    return HttpTestServer::Reply::ok(
                        QJsonObject{{"circle", circle},
                                    {"post", demoCirclePosts(id, "commentType", 0, http.baseUrl())},
                                    {"stickPosts", demoStickPosts(id)},
                                    {"totalCount", demo::circlePostCount(id)}});
                });
    http.handle("POST", kCircleService + "/getCirclePostList4New",
                [server = &http](const HttpTestServer::Request& request) {
                    const QString id = request.field("idCircle");
                    const QString order = request.field("type");
                    return HttpTestServer::Reply::ok(QJsonObject{
                        {"list", demoCirclePosts(id, order, request.field("timestamp").toLongLong(),
                                                 server->baseUrl())},
                        {"stickPosts", demoStickPosts(id)},
                        {"totalCount", int(circleListPosts(id, order).size())}});
                });
    // Joining: the post details and the live events answer it too, for the circles of their posts
    // and events. Whichever module came last, the circle pages and the tab's circles are answered
    // here and every other circle by the handler that was there before.
    DemoModule::whenAllInstalled([server = &http] {
        const QString path = kCircleService + "/postJoinCircle";
        const HttpTestServer::Handler before = server->handlerFor("POST", path);
        server->handle("POST", path, [before](const HttpTestServer::Request& request) {
            const QString id = request.field("idCircle");
            const auto c = demoCircle(id);
            if (!c && before) return before(request);
            // The circle tab's circles (ids from 40) take every join, quit and application.
            if (!c && id.toInt() >= 40) return HttpTestServer::Reply::envelope(1, 1);
            if (!c) return HttpTestServer::Reply::envelope(0, 1, {}, QJsonObject{{"errorType", 1}});
            // A signed-in person's join, application or quit stays for the run.
            const QString caller = demo::callerCode(request);
            if (caller.isEmpty() && c->range == 4)
                return HttpTestServer::Reply::envelope(0, 1, {}, QJsonObject{{"errorType", 3}});
            if (caller.isEmpty()) return HttpTestServer::Reply::envelope(1, 1);
            demo::CampusRecord& record = demo::campusRecord();
            const Standing now = record.standingOf(id, caller);
            if (request.field("action") == QLatin1String("exit")) {
                // The owner stays; a member, vice-owner or applicant leaves.
                if (now != Standing::Blacklisted && caller != c->owner)
                    record.setStanding(id, caller, Standing::Visitor);
                return HttpTestServer::Reply::envelope(1, 1);
            }
            // Who may join is the circle's rules now: its black list, its range (the owner's mutual
            // follows for a friends-only circle), certification, its cap.
            if (const auto refused = demo::CircleRules::joinRefusal(id, caller))
                return HttpTestServer::Reply::envelope(
                    0, 1, refused->msg,
                    refused->errorType ? QJsonObject{{"errorType", refused->errorType}} : QJsonObject());
            if (standingOf(*c, caller).memberState != 4) return HttpTestServer::Reply::envelope(1, 1);
            record.setStanding(id, caller, c->range == 2 ? Standing::Applicant : Standing::Member,
                               request.field("message"));
            return HttpTestServer::Reply::envelope(1, 1);
        });
    });

    // Members: page 1 is rows 0-19, page 2 rows 20-39 with the owner, page 3 the rest. A further
    // page is the list's own path with the page's number in its query, asked by GET (the member
    // list) or by a form POST (the member management) alike.
    const auto memberPage = [server = &http](const HttpTestServer::Request& request, const QString& list,
                                             bool online) {
        const QString base = server->baseUrl();
        // Only the circle's members read its members.
        if (const QString refusal =
                demo::CircleRules::memberListRefusal(request.field("idCircle"), demo::callerCode(request));
            !refusal.isEmpty())
            return HttpTestServer::Reply::envelope(0, 1, refusal);
        const auto c = demoCircle(request.field("idCircle"));
        const int page = qMax(0, request.queryItem("page").toInt());
        const QList<QJsonObject> all = currentMembers(*c);
        const int members = int(all.size());
        QJsonArray rows;
        for (int i = page * 20; i < qMin(members, page * 20 + 20); ++i)
            if (!online || all.at(i).value("isOnline").toInt() == 1) rows.append(withHead(all.at(i), base));
        QJsonObject data{{"list", rows}, {"numMember", members}};
        if ((page + 1) * 20 < members)
            data.insert(
                "nextPage",
                kCircleService + QStringLiteral("/%1?idCircle=%2&page=%3").arg(list, c->id).arg(page + 1));
        return HttpTestServer::Reply::ok(data);
    };
    for (const QString& list :
         {QStringLiteral("hostelCircleMemberList"), QStringLiteral("hostelCircleOnlineMemberList")})
        for (const QByteArray& method : {QByteArrayLiteral("POST"), QByteArrayLiteral("GET")})
            http.handle(method, kCircleService + "/" + list,
                        [memberPage, list](const HttpTestServer::Request& r) {
                            return memberPage(r, list, list.contains(QStringLiteral("Online")));
                        });
    // The managers' lists (its black list, its muted members, its applications): the owner's and
    // the vice-owners' alone.
    const auto managersOnly = [](const HttpTestServer::Request& request) {
        return demo::CircleRules::listRefusal(demo::CircleRules::List::Managers, request.field("idCircle"),
                                              demo::callerCode(request));
    };
    http.handle(
        "POST", kCircleService + "/getCircleBlackList",
        [server = &http, managersOnly](const HttpTestServer::Request& request) {
            if (const QString refusal = managersOnly(request); !refusal.isEmpty())
                return HttpTestServer::Reply::envelope(0, 1, refusal);
            const QString base = server->baseUrl();
            const QString id = request.field("idCircle");
            const auto c = demoCircle(id);
            const demo::CampusRecord& record = demo::campusRecord();
            QJsonArray rows;
            for (const QString& code : record.peopleOf(id, Standing::Blacklisted)) {
                // A person of the campus is named as their record names them.
                const QString name = demo::campusPerson(code) ? QString() : record.blacklistedName(id, code);
                rows.append(withHead(personRow(code, name.isEmpty() ? applicantName(code) : name), base));
            }
            return HttpTestServer::Reply::ok(QJsonObject{
                {"list", rows}, {"numMember", c ? int(currentMembers(*c).size()) : demo::circleMembers(id)}});
        });
    http.handle("POST", kCircleService + "/getCircleMemShutupList",
                [server = &http, managersOnly](const HttpTestServer::Request& request) {
                    if (const QString refusal = managersOnly(request); !refusal.isEmpty())
                        return HttpTestServer::Reply::envelope(0, 1, refusal);
                    const QString base = server->baseUrl();
                    const auto c = demoCircle(request.field("idCircle"));
                    QJsonArray rows;
                    for (const QJsonObject& row : currentMembers(*c))
                        if (row.value("isShutup").toString() == QLatin1String("1"))
                            rows.append(withHead(row, base));
                    return HttpTestServer::Reply::ok(
                        QJsonObject{{"list", rows}, {"numMember", int(currentMembers(*c).size())}});
                });
    // Member search in a management tab: the members whose name holds the key.
    http.handle("POST", kCircleService + "/searchCircleMember",
                [server = &http](const HttpTestServer::Request& request) {
                    const QString base = server->baseUrl();
                    if (const QString refusal = demo::CircleRules::memberListRefusal(
                            request.field("idCircle"), demo::callerCode(request));
                        !refusal.isEmpty())
                        return HttpTestServer::Reply::envelope(0, 1, refusal);
                    const auto c = demoCircle(request.field("idCircle"));
                    const QString key = request.field("key");
                    QJsonArray rows;
                    if (request.field("scope") == QLatin1String("0"))
                        for (const QJsonObject& row : currentMembers(*c))
                            if (row.value("nameUser").toString().contains(key))
                                rows.append(withHead(row, base));
                    return HttpTestServer::Reply::ok(QJsonObject{{"list", rows}});
                });
    // What an owner or vice-owner does to a member, as the circle's rules allow it now (act: which
    // of the acts the request asks; none: no rule beyond being a manager). Anyone else is refused
    // with the act's own failure words.
    using Act = demo::CircleRules::Act;
    const auto moderate = [](std::function<std::optional<Act>(const HttpTestServer::Request&)> act,
                             std::function<void(demo::CampusRecord&, const QString&, const DemoCircle&,
                                                const HttpTestServer::Request&)>
                                 change) {
        return [act, change](const HttpTestServer::Request& request) {
            const auto c = demoCircle(request.field("idCircle"));
            const QString caller = demo::callerCode(request);
            if (!c || caller.isEmpty())
                return HttpTestServer::Reply::envelope(0, 1, QStringLiteral("该圈子不存在"));
            const int state = standingOf(*c, caller).memberState;
            const std::optional<Act> asked = act(request);
            if (asked) {
                const QString refusal =
                    demo::CircleRules::moderationRefusal(c->id, caller, request.field("codeUser"), *asked);
                if (!refusal.isEmpty()) return HttpTestServer::Reply::envelope(0, 1, refusal);
            } else if (state != 1 && state != 5) {
                return HttpTestServer::Reply::envelope(0, 1, QStringLiteral("没有权限"));
            }
            change(demo::campusRecord(), c->id, *c, request);
            return HttpTestServer::Reply::envelope(1, 1);
        };
    };
    const auto noRule = [](const HttpTestServer::Request&) { return std::optional<Act>(); };
    http.handle("POST", kCircleService + "/postCircleMemShutup",
                moderate(
                    [](const HttpTestServer::Request& r) {
                        return std::optional<Act>(r.field("flagShutup") == QLatin1String("1") ? Act::Mute
                                                                                              : Act::Unmute);
                    },
                    [](demo::CampusRecord& record, const QString& id, const DemoCircle&,
                       const HttpTestServer::Request& r) {
                        const QString code = r.field("codeUser");
                        const bool on = r.field("flagShutup") == QLatin1String("1");
                        const bool was = record.isMuted(id, code);
                        record.setMuted(id, code, on);
                        // The member is told in the room: their lines reach no one now.
                        if (on && !was) demo::tellInRoom(id, code, QStringLiteral("106"));
                    }));
    http.handle("POST", kCircleService + "/postCircleMemberState",
                moderate(
                    [](const HttpTestServer::Request& r) {
                        return std::optional<Act>(r.field("state") == QLatin1String("1") ? Act::Blacklist
                                                                                         : Act::Unblacklist);
                    },
                    [](demo::CampusRecord& record, const QString& id, const DemoCircle& c,
                       const HttpTestServer::Request& r) {
                        const QString code = r.field("codeUser");
                        const bool blacked = record.standingOf(id, code) == Standing::Blacklisted;
                        if (r.field("state") != QLatin1String("1")) {
                            if (blacked) record.setStanding(id, code, Standing::Visitor);
                            return;
                        }
                        if (blacked) return;
                        // A person of the campus is named as their page names them when the list is
                        // read: the record keeps a copy only of someone the campus does not know.
                        for (const QJsonObject& row : currentMembers(c))
                            if (row.value("codeUser").toString() == code && !demo::campusPerson(code))
                                record.setBlacklistedName(id, code, row.value("nameUser").toString());
                        record.setStanding(id, code, Standing::Blacklisted);
                        // Out of the circle: told in its room, which they neither hear nor speak in now.
                        demo::tellInRoom(id, code, QStringLiteral("103"));
                    }));
    http.handle("POST", kCircleService + "/postCircleMemManager",
                moderate(
                    [](const HttpTestServer::Request& r) {
                        return std::optional<Act>(r.field("typeMember") == QLatin1String("2") ? Act::Appoint
                                                                                              : Act::Dismiss);
                    },
                    [](demo::CampusRecord& record, const QString& id, const DemoCircle& c,
                       const HttpTestServer::Request& r) {
                        const QString code = r.field("codeUser");
                        const Standing now = record.standingOf(id, code);
                        // Only a member becomes a vice-owner: not the owner, a visitor or an applicant.
                        const auto member = [&] {
                            for (const QJsonObject& row : currentMembers(c))
                                if (row.value("codeUser").toString() == code) return code != c.owner;
                            return false;
                        };
                        if (r.field("typeMember") == QLatin1String("2")) {
                            if (now != Standing::Vice && member())
                                record.setStanding(id, code, Standing::Vice);
                        } else if (now == Standing::Vice) {
                            record.setStanding(id, code, Standing::Member);
                        }
                    }));
    http.reply("POST", kCircleService + "/postShareCircle", HttpTestServer::Reply::envelope(1, 1));
    http.handle("POST", kCircleService + "/getCircleMemberApply",
                [server = &http, managersOnly](const HttpTestServer::Request& request) {
                    if (const QString refusal = managersOnly(request); !refusal.isEmpty())
                        return HttpTestServer::Reply::envelope(0, 1, refusal);
                    const QString base = server->baseUrl();
                    QJsonArray rows;
                    const QString id = request.field("idCircle");
                    const demo::CampusRecord& record = demo::campusRecord();
                    for (const QString& code : record.peopleOf(id, Standing::Applicant)) {
                        QJsonObject row{{"codeUser", code},
                                        {"nameUser", applicantName(code)},
                                        {"message", record.applicationOf(id, code)},
                                        {"timeApply", QStringLiteral("刚刚")}};
                        for (const Applicant& a : kApplicants)
                            if (code == QLatin1String(a.code)) {
                                row["message"] = QString::fromUtf8(a.message);
                                row["timeApply"] = QString::fromUtf8(a.time);
                            }
                        rows.append(withHead(row, base));
                    }
                    return HttpTestServer::Reply::ok(QJsonObject{{"list", rows}});
                });
    // 同意 admits an applicant only as a join of theirs would be let now: one the circle's rules keep
    // out (it is full, or its range or certification) stays an applicant, and the answer says the
    // join's words. None named (同意全部): every applicant.
    http.handle("POST", kCircleService + "/postCircleMemberAgree", [](const HttpTestServer::Request& r) {
        const auto c = demoCircle(r.field("idCircle"));
        const QString caller = demo::callerCode(r);
        if (!c || caller.isEmpty())
            return HttpTestServer::Reply::envelope(0, 1, QStringLiteral("该圈子不存在"));
        const int state = standingOf(*c, caller).memberState;
        if (state != 1 && state != 5)
            return HttpTestServer::Reply::envelope(0, 1, QStringLiteral("没有权限"));
        QStringList named;
        for (const QString& code : r.field("codeUsers").split(',', Qt::SkipEmptyParts))
            named << code.trimmed();
        if (const auto refused = demo::CircleRules::admitApplicants(c->id, named))
            return HttpTestServer::Reply::envelope(0, 1, refused->msg,
                                                   QJsonObject{{"errorType", refused->errorType}});
        return HttpTestServer::Reply::envelope(1, 1);
    });
    http.handle("POST", kCircleService + "/postCircleMemberRefuse",
                moderate(noRule, [](demo::CampusRecord& record, const QString& id, const DemoCircle&,
                                    const HttpTestServer::Request& r) {
                    if (record.standingOf(id, r.field("codeUser")) == Standing::Applicant)
                        record.setStanding(id, r.field("codeUser"), Standing::Visitor);
                }));
    // A circle a student makes is theirs: its face as the form sent it, its maker its owner and
    // only member, its posts none yet. Every list that tells circles shows it.
    http.handle("POST", kCircleService + "/postCreateCircle", [](const HttpTestServer::Request& request) {
        const QString caller = demo::callerCode(request);
        if (caller.isEmpty()) return HttpTestServer::Reply::envelope(0, 1, QStringLiteral("请先登录"));
        demo::CampusRecord::CircleFacts facts = formFacts(request);
        if (const QString problem = faceProblem(facts); !problem.isEmpty())
            return HttpTestServer::Reply::envelope(0, 1, problem);
        if (demo::circlesLeftToMake(caller) <= 0)
            return HttpTestServer::Reply::envelope(0, 1, demo::circleLimitText());
        facts.owner = caller;
        facts.timestamp = QDateTime::currentMSecsSinceEpoch();
        demo::campusRecord().makeCircle(facts);
        return HttpTestServer::Reply::envelope(1, 1);
    });
    // Its owner changes a circle's face: its page and every row of it show the new one.
    http.handle("POST", kCircleService + "/postEditCircle", [](const HttpTestServer::Request& request) {
        const auto c = demoCircle(request.field("idCircle"));
        const QString caller = demo::callerCode(request);
        if (!c || caller.isEmpty())
            return HttpTestServer::Reply::envelope(0, 1, QStringLiteral("该圈子不存在"));
        if (standingOf(*c, caller).memberState != 1)
            return HttpTestServer::Reply::envelope(0, 1, QStringLiteral("没有权限"));
        demo::CampusRecord::CircleFacts facts = formFacts(request);
        if (const QString problem = faceProblem(facts); !problem.isEmpty())
            return HttpTestServer::Reply::envelope(0, 1, problem);
        facts.id = c->id;
        demo::campusRecord().editCircle(facts);
        return HttpTestServer::Reply::envelope(1, 1);
    });
    // The file service takes a circle icon only as one PNG part "icon", and keeps it: a circle made
    // or edited with its file id shows it.
    http.handle("POST", "/file/sid/circle/flagTemp/0/", [icons](const HttpTestServer::Request& request) {
        const HttpTestServer::Part* icon = request.part("icon");
        if (request.parts.size() != 1 || !icon || icon->fileName != "circleIcon.png" ||
            icon->contentType != "image/png" || !icon->data.startsWith("\x89PNG\r\n\x1a\n"))
            return HttpTestServer::Reply::envelope(0, 0, QStringLiteral("上传失败"));
        if (icon->data.size() > kIconLimit)
            return HttpTestServer::Reply::envelope(0, 0, QStringLiteral("图片太大"));
        const QString id = demo::campusRecord().addCircleIcon(icon->data);
        writeIconFile(icons, id, icon->data);
        return HttpTestServer::Reply::ok(QJsonArray{QJsonObject{{"fileId", id}}});
    });
});

}  // namespace

int demo::circleMemberCount(const QString& circleId) {
    const auto c = demoCircle(circleId);
    if (!c) return demo::circleMembers(circleId);
    return int(currentMembers(*c).size());
}

QList<QJsonObject> demo::circleMemberRows(const QString& circleId, const QString& base) {
    QList<QJsonObject> rows;
    if (const auto c = demoCircle(circleId))
        for (const QJsonObject& row : currentMembers(*c)) rows << withHead(row, base);
    return rows;
}

std::optional<demo::CircleFrame> demo::circleFrame(const QString& circleId) {
    const auto c = demoCircle(circleId);
    if (!c) return std::nullopt;
    const int tab = demo::tabCircleIndex(circleId);
    return CircleFrame{c->name, c->owner, c->range, tab >= 0 && demo::tabCircleCertifiedOnly(tab)};
}

demo::CircleRelation demo::circleRelation(const QString& circleId, const QString& code) {
    const auto c = demoCircle(circleId);
    if (!c) return {};
    const int state = standingOf(*c, code).memberState;
    const bool manages = state == 1 || state == 5;
    return {standingOf(*c, code).isJoin, manages,
            manages ? int(campusRecord().peopleOf(circleId, Standing::Applicant).size()) : 0};
}

namespace {

// Every circle: the circle pages' four, then the tab's, then those the students made.
QStringList everyCircle() {
    QStringList ids;
    for (const DemoCircle& c : kDemoCircles) ids << c.id;
    for (int i = 0; i < demo::kTabCircles; ++i) ids << demo::tabCircleId(i);
    for (const demo::CampusRecord::CircleFacts& made : demo::campusRecord().madeCircles()) ids << made.id;
    return ids;
}

// Whether a person is one of the demo's own member rows of a circle (not its owner's row).
bool demoRowMember(const DemoCircle& c, const QString& code) {
    const int index = circleMemberIndex(code);
    return !c.made && index >= 0 && index < memberCount(c) && index != ownerRow(c) &&
           demo::campusRecord().standingOf(c.id, code) != Standing::Blacklisted;
}

}  // namespace

bool demo::isCircleMember(const QString& circleId, const QString& code) {
    const auto c = demoCircle(circleId);
    if (!c || code.isEmpty()) return false;
    const int state = standingOf(*c, code).memberState;
    return state == 1 || state == 2 || state == 5 || demoRowMember(*c, code);
}

QString demo::postRefusal(const QString& circleId, const QString& code) {
    if (!demoCircle(circleId)) return QStringLiteral("该圈子不存在");
    return isCircleMember(circleId, code) ? QString() : QStringLiteral("你还不是该圈子的成员");
}

QStringList demo::circlesOf(const QString& code) {
    // A circle whose black list has them stays theirs to see, marked so ("isJoin" 3).
    QStringList in;
    for (const QString& id : everyCircle()) {
        const DemoCircle c = *demoCircle(id);
        const Standings standing = standingOf(c, code);
        if (standing.memberState == 1 || standing.memberState == 2 || standing.memberState == 5 ||
            standing.isJoin == 3 || demoRowMember(c, code))
            in << id;
    }
    return in;
}

QStringList demo::userCircles(const QString& code) {
    QStringList made;
    const QList<CampusRecord::CircleFacts> facts = campusRecord().madeCircles();
    for (auto it = facts.rbegin(); it != facts.rend(); ++it)
        if (it->owner == code) made << it->id;
    QStringList rest;
    for (const QString& id : circlesOf(code))
        if (!made.contains(id) && standingOf(*demoCircle(id), code).isJoin != 3) rest << id;
    return made + rest;
}

int demo::circlePostCount(const QString& circleId) {
    return int(circleListPosts(circleId, QStringLiteral("commentType")).size());
}

QJsonObject demo::circleFace(const QString& circleId, const QString& base) {
    const auto c = demoCircle(circleId);
    return c ? faceOf(*c, base) : QJsonObject();
}

int demo::circlesLeftToMake(const QString& code) {
    int made = 0;
    for (const CampusRecord::CircleFacts& circle : campusRecord().madeCircles())
        if (circle.owner == code) ++made;
    return std::max(0, kCirclesToMake - made);
}

QString demo::circleLimitText() {
    static const char* const kFigures[] = {"一", "两", "三", "四", "五", "六", "七", "八", "九"};
    static_assert(kCirclesToMake >= 1 && kCirclesToMake <= int(std::size(kFigures)));
    return QStringLiteral("每位同学最多创建%1个圈子").arg(QString::fromUtf8(kFigures[kCirclesToMake - 1]));
}

int demo::circleEssenceCount(const QString& circleId) {
    return int(circleListPosts(circleId, QStringLiteral("best")).size());
}

QStringList demo::circleManagers(const QString& circleId) {
    const auto c = demoCircle(circleId);
    if (!c) return {};
    QStringList managers{c->owner};
    managers << demo::campusRecord().peopleOf(circleId, Standing::Vice);
    return managers;
}

demo::CampusRecord::RoomNotice demo::roomNotice(const QString& circleId) {
    if (auto saved = campusRecord().roomNoticeOf(circleId)) return *saved;
    const std::optional<DemoCircle> circle = demoCircle(circleId);
    if (circleId == QLatin1String("31"))
        return {QStringLiteral("欢迎来到棋艺社聊天室，文明交流。时间:每晚 20:00-22:00"), true, 0, 0};
    if (circleId == QLatin1String("33")) return {QStringLiteral("跑步打卡群"), false, 0, 0};
    if (circle && circle->room) return {QStringLiteral("今晚八点聊天室见"), true, 0, 0};
    return {QString(), false, 0, 0};
}

}  // namespace peers
