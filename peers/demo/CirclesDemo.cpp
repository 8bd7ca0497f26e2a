// The circles of the demo campus: four circles (public with a room, by application, friends only,
// public without a room), the current user 10001 owner of one and vice-owner of another; three
// pages of posts in each order, 45 members with the owner on the second page, applications,
// blacklist and muted members, and the icons under "/fs/circles/". Every post of a circle's lists is
// by one of its members. The circles the students make, what owners change of a circle's face and
// the icons they upload are the campus record's. Their endpoints: CircleEndpoints.cpp and
// CircleManagersEndpoints.cpp.
#include "demo/DemoCircles.h"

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

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QSet>

#include <algorithm>
#include <iterator>
#include <optional>

namespace peers::circles_demo {
namespace {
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

}  // namespace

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

QList<DemoCircle> seededCircles() {
    QList<DemoCircle> circles(std::begin(kDemoCircles), std::end(kDemoCircles));
    for (int i = 0; i < demo::kTabCircles; ++i) circles << *tabDemoCircle(i);
    return circles;
}

namespace {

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

// What the owners, vice-owners and students did in a circle is the campus record's: who is
// muted, on its black list (out of its members), a vice-owner, still applying, or a member past
// the demo's rows (joined or let in). The member lists, the black list, the muted list, the
// applications, the counts, my circles and the circle's page of each person follow it (Standing).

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

}  // namespace

QString applicantName(const QString& code) {
    const auto person = demo::campusPerson(code);
    return person ? person->name : code;
}

QJsonObject applicationRow(const QString& circleId, const QString& code) {
    const demo::CampusRecord& record = demo::campusRecord();
    QJsonObject row{{"codeUser", code},
                    {"nameUser", applicantName(code)},
                    {"message", record.applicationOf(circleId, code)},
                    {"timeApply", QStringLiteral("刚刚")}};
    for (const Applicant& a : kApplicants)
        if (code == QLatin1String(a.code)) {
            row["message"] = QString::fromUtf8(a.message);
            row["timeApply"] = QString::fromUtf8(a.time);
        }
    return row;
}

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

QJsonObject circleObject(const DemoCircle& c, const QString& caller, const QString& base) {
    const auto owner = demo::demoPerson(c.owner);
    const demo::CampusRecord& record = demo::campusRecord();
    // What the caller may do, after what the circle's managers and the caller did.
    const Standings standing = standingOf(c, caller);
    const bool manages = demo::CircleRules::manages(c.id, caller);
    QJsonObject circle{{"idCircle", c.id},
                       {"nameLocation", "主校区"},
                       {"codeCreator", c.owner},
                       {"nameCreator", owner ? owner->name : QStringLiteral("圈主")},
                       {"numMember", demo::circleMemberCount(c.id)},
                       {"numPost", demo::circlePostCount(c.id)},
                       {"numEssence", demo::circleEssenceCount(c.id)},
                       {"numApply2", manages ? int(record.peopleOf(c.id, Standing::Applicant).size()) : 0},
                       {"isJoin", standing.isJoin},
                       {"flagChat", c.room ? 1 : 0},
                       {"onLineMems", c.room ? 6 : 0},
                       {"memberState2", standing.memberState},
                       {"canOperate", standing.canOperate},
                       {"canJoin", standing.canJoin},
                       {"isShutup", record.isMuted(c.id, caller) ? 1 : 0},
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

namespace {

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

}  // namespace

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
QJsonArray circlePostsPage(const QString& circleId, const QString& order, qint64 before,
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
        // A post of the list is told as its making (107), whatever other list it came from.
        if (post.n < 0) {
            items.append(demo::postRow(post.id, {}, base, 107));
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
QJsonArray stickPosts(const QString& circleId) {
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

namespace {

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

}  // namespace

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

namespace {

void writeCircleIcon(const QString& path, const QString& colour) {
    QImage image(140, 140, QImage::Format_RGB32);
    image.fill(QColor(colour));
    QPainter painter(&image);
    painter.fillRect(40, 40, 60, 60, QColor("#ffffff"));
    painter.end();
    saveDemoPicture(image, path, "PNG");
}

}  // namespace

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

QString iconsFolder(const QString& dataFolder) { return dataFolder + QStringLiteral("/fs/circleicons"); }

namespace {

// The authors of the demo's posts of other lists in a circle (placedPosts: the post pages' own, the
// feed's, 刚刚发生's) are its members: one who is not among its member rows joined it as the demo
// began, so its member list and count, their circle list and their page's count tell it. Their posts'
// pages name them, once every module is in. The record says it was done: a record of older peers
// (a state file written before) is given the placement once, where an author has no standing in
// the circle; once done, someone who left such a circle since stays out.
void seedPlacedAuthors() {
    demo::CampusRecord& record = demo::campusRecord();
    if (record.authorsPlaced()) return;
    for (const DemoCircle& c : seededCircles()) {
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

}  // namespace

void seedCircles(const QString& dataFolder) {
    // The circles' seeds go into a campus record that starts from them (DemoModule::installAll
    // empties it unless a state file gave it what was done before).
    if (demo::campusRecord().seeding())
        for (const DemoCircle& c : seededCircles()) seedCircle(c);
    DemoModule::whenAllInstalled(seedPlacedAuthors);
    const QString folder = dataFolder + "/fs/circles";
    QDir().mkpath(folder);
    for (const DemoCircle& c : kDemoCircles) writeCircleIcon(folder + "/" + c.id + ".png", c.colour);
    writeCircleIcon(folder + "/made.png", QStringLiteral("#5090c0"));
    // The icons uploaded for circles, served with the uploads (the record keeps their bytes).
    const QString icons = iconsFolder(dataFolder);
    QDir().mkpath(icons);
    for (const QString& icon : demo::campusRecord().circleIcons())
        writeIconFile(icons, icon, demo::campusRecord().circleIcon(icon));
}

}  // namespace peers::circles_demo

namespace peers {

using circles_demo::currentMembers;
using circles_demo::DemoCircle;
using circles_demo::demoCircle;
using circles_demo::memberCount;
using circles_demo::ownerRow;
using circles_demo::Standing;
using circles_demo::standingOf;
using circles_demo::Standings;

int demo::circleMemberCount(const QString& circleId) {
    const auto c = demoCircle(circleId);
    if (!c) return demo::circleMembers(circleId);
    return int(currentMembers(*c).size());
}

QList<QJsonObject> demo::circleMemberRows(const QString& circleId, const QString& base) {
    QList<QJsonObject> rows;
    if (const auto c = demoCircle(circleId))
        for (const QJsonObject& row : currentMembers(*c)) rows << circles_demo::withHead(row, base);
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
    const bool manages = CircleRules::manages(circleId, code);
    return {standingOf(*c, code).isJoin, manages,
            manages ? int(campusRecord().peopleOf(circleId, Standing::Applicant).size()) : 0};
}

namespace {

// Every circle: the circle pages' four, then the tab's, then those the students made.
QStringList everyCircle() {
    QStringList ids;
    for (const DemoCircle& c : circles_demo::seededCircles()) ids << c.id;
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
    return int(circles_demo::circleListPosts(circleId, QStringLiteral("commentType")).size());
}

QJsonObject demo::circleFace(const QString& circleId, const QString& base) {
    const auto c = demoCircle(circleId);
    return c ? circles_demo::faceOf(*c, base) : QJsonObject();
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
    return int(circles_demo::circleListPosts(circleId, QStringLiteral("best")).size());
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
