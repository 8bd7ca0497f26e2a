// Finding people: forty students of the campus to search for ("学院" finds them all, three pages),
// schoolmates, fellow townsmen (student1's hometown is saved already; student2 has none until it
// picks one), people one may know, people nearby, twenty-five ranked talents, online users and the
// recommended follows. Avatars under "/fs/people/".
//
// Every list reads the people as the campus record has them when it is asked: the names and
// departments they go by, their home towns, who is online (PeoplePresence), where the students last
// said they were, and the friends in common counted from the follows.
#include "demo/CampusNotices.h"
#include "demo/CampusRecord.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoModule.h"
#include "demo/DemoPeople.h"
#include "demo/PeoplePresence.h"
#include "demo/UserCenterDemo.h"
#include "peers/PeopleFindPeer.h"
#include "peers/UserCenterPeer.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QSet>

#include <cmath>
#include <memory>

namespace peers {
namespace {

constexpr int kFindableSchoolmates = 38;  // the user centre's and the user pages' further ones
constexpr const char* kFindColours[] = {"#e57373", "#64b5f6", "#81c784", "#ffb74d", "#ba68c8", "#4db6ac"};
// Hometowns: Nanjing (student1's, from its profile), Suzhou, Hangzhou; coded as the client's
// district list codes them.
constexpr const char* kFindHometownNames[] = {"南京市", "苏州市", "杭州市"};
// The campus, in Nanjing: the people found nearby are around it.
constexpr double kCampusLatitude = 32.0584;
constexpr double kCampusLongitude = 118.79647;
constexpr double kMetresPerDegree = 111320.0;  // of latitude
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
// Where a person last said they were, kept with their settings in the campus record.
constexpr char kPlaceSetting[] = "place";
constexpr const char* kFindCertify[] = {"校学生会主席", "校园十佳歌手", "摄影协会会长"};

QString findPersonCode(int i) { return demo::foundPersonCode(i); }

// A place so many metres from the campus, in a direction of its own for each index.
void placeAround(PeopleFindPeer::Person& p, int index, double metres) {
    const double bearing = index * 47 * kRadiansPerDegree;
    p.placed = true;
    p.latitude = kCampusLatitude + metres * std::cos(bearing) / kMetresPerDegree;
    p.longitude = kCampusLongitude + metres * std::sin(bearing) /
                                         (kMetresPerDegree * std::cos(kCampusLatitude * kRadiansPerDegree));
}

// How many people both follow (neither of the two themselves).
int followedByBoth(const demo::CampusRecord& record, const QString& a, const QString& b) {
    if (a == b) return 0;
    QSet<QString> followed;
    for (const demo::CampusRecord::Follow& f : record.followsOf(a)) followed.insert(f.to);
    int common = 0;
    for (const demo::CampusRecord::Follow& f : record.followsOf(b))
        if (f.to != a && followed.contains(f.to)) ++common;
    return common;
}

// A person as the campus record has them now, for the caller.
PeopleFindPeer::Person personNow(const PeopleFindPeer::Person& added, const QString& caller) {
    PeopleFindPeer::Person p = added;
    if (const auto person = demo::campusPerson(p.code)) {
        p.name = person->name;
        p.department = person->department;
        p.sex = person->sex;
        if (!person->photo.isEmpty()) p.avatarPath = person->photo;
    }
    // The home town their profile has (a student's, saved or not), else the demo's.
    const QJsonObject profile = demo::wholeProfile(p.code);
    if (profile.contains("codeHometown")) {
        p.hometown = profile.value("codeHometown").toVariant().toString();
        p.hometownName = demo::districtName(p.hometown);
    }
    p.online = demo::peoplePresence().isOnline(p.code);
    const demo::CampusRecord& record = demo::campusRecord();
    const QStringList place =
        record.settingsOf(p.code).value(QString::fromLatin1(kPlaceSetting)).split(',', Qt::SkipEmptyParts);
    if (place.size() == 2) {
        p.placed = true;
        p.latitude = place.at(0).toDouble();
        p.longitude = place.at(1).toDouble();
    }
    p.commonFriends = followedByBoth(record, caller, p.code);
    return p;
}

void writeFindAvatar(const QString& path, const char* colour, const QString& initial) {
    QImage image(120, 120, QImage::Format_RGB32);
    image.fill(QColor(colour));
    QPainter painter(&image);
    painter.setPen(Qt::white);
    QFont font;
    font.setPixelSize(56);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, initial);
    painter.end();
    saveDemoPicture(image, path, "PNG");
}

// The certification badge: a round orange mark with a white tick, clear around it.
void writeCertifyBadge(const QString& path) {
    QImage image(42, 42, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor("#f5a623"));
    painter.drawEllipse(QRectF(1, 1, 40, 40));
    QPen tick(Qt::white, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(tick);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(QPolygonF{QPointF(11, 21), QPointF(18, 28), QPointF(31, 14)});
    painter.end();
    saveDemoPicture(image, path, "PNG");
}

// The people to find of the running peers: each install starts on a peer of its own (an earlier
// one's people are not found twice).
std::unique_ptr<PeopleFindPeer>& findDemoPeerSlot() {
    static auto peer = std::make_unique<PeopleFindPeer>();
    return peer;
}
PeopleFindPeer& findDemoPeer() { return *findDemoPeerSlot(); }

const DemoModule::Forgetting kForgetPeopleFind([] {
    findDemoPeerSlot() = std::make_unique<PeopleFindPeer>();
});

const DemoModule::Registration kFindPeopleFind("finding people", [](DemoPeers& peers) {
    const QString folder = peers.dataFolder + "/fs/people";
    QDir().mkpath(folder);
    writeCertifyBadge(folder + "/certify.png");
    PeopleFindPeer& peer = findDemoPeer();
    for (int i = 0; i < demo::kFoundPeople; ++i) {
        // Their record is the one every module tells; the user centre knows them as everybody else.
        const demo::Person person = *demo::demoPerson(demo::foundPersonCode(i));
        const QString name = person.name;
        writeFindAvatar(folder + "/" + person.code + ".png", kFindColours[i % 6], name.left(1));
        PeopleFindPeer::Person p;
        p.code = person.code;
        p.name = name;
        p.department = person.department;
        p.sex = person.sex;
        p.hometownName = QString::fromUtf8(kFindHometownNames[i % 3]);
        p.hometown = demo::districtCode(p.hometownName);
        p.introduction = i % 4 == 3 ? QString() : "大家好，我是" + name;
        p.avatarPath = person.photo;
        p.schoolmate = i % 5 != 4;
        // The first twenty are about the campus.
        if (i < 20) placeAround(p, i, 80 + i * 37);
        p.topIndex = i < 25 ? 9800 - i * 317 : 0;
        p.topTrend = i % 3 - 1;
        p.certify = i < 25 && i % 4 == 0 ? QString::fromUtf8(kFindCertify[(i / 4) % 3]) : QString();
        peer.addPerson(p);
        userCenterDemoPeer().addPerson(
            {person.code, person.name, person.department, person.sex, p.introduction, person.photo});
    }
    // The demo students and the schoolmates are found by name too (they are in no other list here).
    QStringList others;
    for (const auto& student : demo::kStudents) others << QString::fromLatin1(student.userCode);
    for (int i = 0; i < kFindableSchoolmates; ++i) others << schoolmateCode(i);
    for (const QString& code : others) {
        const demo::Person person = *demo::demoPerson(code);
        PeopleFindPeer::Person p;
        p.code = person.code;
        p.name = person.name;
        p.department = person.department;
        p.sex = person.sex;
        p.avatarPath = person.photo;
        p.schoolmate = false;
        peer.addPerson(p);
    }
    // An account made on the spot (registered, or made by the campus login) is found by the name it
    // goes by, as the students are; added again when it renames itself, in its place.
    demo::whenAccountMade([](const demo::CreatedAccount& account) {
        PeopleFindPeer::Person p;
        p.code = QString::fromStdString(account.userCode);
        p.name = demo::createdAccountName(account);
        p.schoolmate = false;
        findDemoPeer().addPerson(p);
    });
    // Most of them follow some of the people student1 follows (schoolmates 10 to 12): friends in
    // common with him (seeds of the record).
    if (demo::campusRecord().seeding()) {
        qint64 at = 1690000000000LL;
        for (int i = 0; i < demo::kFoundPeople; ++i)
            for (int j = 0; j < i % 4; ++j)
                userCenterDemoPeer().follow(findPersonCode(i), schoolmateCode(10 + j), at += 60000);
    }
    // The recommendation offers eight of them.
    QStringList recommended;
    for (int i = 25; i < 33; ++i) recommended << findPersonCode(i);
    peer.setRecommended(recommended);

    // A follow made here (推荐关注) is the user centre's: 我的关注, the fans, the counts and every
    // person's page show it. The people followed at once are one change of the record, made whole
    // or not at all (the rules they move cannot be told the chat server): each at a time of its
    // own, and each new fan told, as the user centre's follows are.
    peer.useFollowGraph(
        {[](const QString& from, const QString& to) { return userCenterDemoPeer().follows(from, to); },
         [](const QString& from, const QList<QPair<QString, qint64>>& toAt) {
             demo::CampusRecord& record = demo::campusRecord();
             const bool now = record.seededAt() != 0;
             QList<QPair<QString, qint64>> timed;
             QStringList fresh;
             for (const auto& [to, at] : toAt) {
                 if (!record.follows(from, to)) fresh << to;
                 timed.append({to, now ? record.factTime() : at});
             }
             if (!record.followAll(from, timed)) return false;
             if (now)
                 for (const QString& to : fresh)
                     if (record.follows(from, to)) demo::noticeFan(from, to);
             return true;
         }});
    peer.useNow(personNow);
    // Where a student says they are when they ask who is nearby is kept, for the others' lists.
    peer.usePlaced([](const QString& caller, double latitude, double longitude) {
        demo::CampusRecord& record = demo::campusRecord();
        const QString key = QString::fromLatin1(kPlaceSetting);
        const QString place = QString::number(latitude, 'f', 6) + ',' + QString::number(longitude, 'f', 6);
        if (record.settingsOf(caller).value(key) != place) record.setSetting(caller, key, place);
    });
    // The demo session cookie names the caller; the hometown is their whole profile's.
    peer.install(
        peers.http, demo::callerCode,
        [](const QString& code) {
            return demo::wholeProfile(code).value("codeHometown").toVariant().toString();
        },
        // The user centre's peer answers who student1 follows.
        false);
});

}  // namespace
}  // namespace peers
