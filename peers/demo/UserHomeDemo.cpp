// The current user's home: the centre of each demo student (student1 with two photos, student2
// with five, of which the home shows four), fifteen medals, seven visitors (after those who opened
// the student's page, which the campus record counts) and a background; the picture uploads and the
// photo-wall changes keep their state. Also the level page's neighbours (medal and certification
// descriptions, the help pages).
#include "demo/CampusNotices.h"
#include "demo/CampusRecord.h"
#include "demo/CampusRows.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoModule.h"
#include "demo/DemoPeople.h"
#include "demo/PersonRules.h"
#include "demo/UserCenterDemo.h"
#include "peers/GradePeer.h"
#include "peers/PeopleDetailPeer.h"
#include "peers/UserCenterPeer.h"
#include "peers/UserHomePeer.h"

#include <QColor>
#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QPainter>

#include <atomic>
#include <memory>

namespace peers {
namespace {

// The homes and grades of the running peers: each install starts on peers of its own.
std::unique_ptr<UserHomePeer>& homeSlot() {
    static auto peer = std::make_unique<UserHomePeer>();
    return peer;
}
UserHomePeer& homePeer() { return *homeSlot(); }
std::unique_ptr<GradePeer>& gradeSlot() {
    static auto peer = std::make_unique<GradePeer>();
    return peer;
}

const DemoModule::Forgetting kForgetHomes([] {
    homeSlot() = std::make_unique<UserHomePeer>();
    gradeSlot() = std::make_unique<GradePeer>();
});

QByteArray homePicture(int width, int height, const QColor& top, const QColor& bottom) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillRect(image.rect(), gradient);
    painter.setPen(QPen(QColor(255, 255, 255, 160), 3));
    painter.drawEllipse(QPointF(width * 0.5, height * 0.5), width * 0.25, height * 0.25);
    painter.end();
    return demoPictureBytes(image, "PNG");
}

QJsonObject homeProfile(const demo::Account& account) {
    // A demo student's school facts are their record's; an account made on the spot has none yet.
    const demo::Person school = demo::demoPerson(account.userCode).value_or(demo::Person{});
    return QJsonObject{
        {"nameUser", QString::fromUtf8(account.nickname)},
        {"nameSchool", school.school},
        {"nameDepartment", school.department},
        {"codeDepartment", school.departmentCode},
        {"schoolYear", school.schoolYear},
        {"codeSex", account.sex},
        {"introduction",
         "你好，我是" + QString::fromUtf8(account.nickname) + "，喜欢摄影、爬山和在图书馆看书。"},
        {"gradeIntro", "/help/grade.html"},
        {"pointIntro", "/help/point.html"},
        {"attentionCount", 25},
        {"fanCount", 26},
        {"postCount", 5},
        {"commentCount", 24},
        {"favoriteCount", 3},
        {"activityCount", 1},
        // Whether the profile is complete is the record's, told when the home is answered.
        {"flagFinish", 0},
    };
}

// A person's head, photo wall and background are the campus record's once they changed them; the
// home peer is kept in step with it, so its changes start from what the record holds.
void syncHome(const QString& code) {
    const demo::CampusRecord& record = demo::campusRecord();
    if (const auto wall = record.photoWallOf(code)) {
        QList<UserHomePeer::Photo> photos;
        for (const demo::CampusRecord::Picture& p : *wall) photos.append({p.id, p.path});
        homePeer().setPhotos(code, photos);
    }
    if (const auto background = record.backgroundOf(code)) homePeer().setBackground(code, *background);
    if (const QString head = record.headOf(code); !head.isEmpty()) homePeer().setAvatar(code, head);
}

// A picture uploaded in this run, kept in the record under a name of its own (the home's upload
// ids start again with every run); its path there, empty for none.
QString keepUpload(const QString& code, const QString& fileId) {
    const QByteArray bytes = homePeer().uploadedBytes(fileId);
    if (bytes.isEmpty()) return {};
    static std::atomic<int> kept{0};
    const QString name = QStringLiteral("%1-%2-%3.png")
                             .arg(code)
                             .arg(QDateTime::currentMSecsSinceEpoch())
                             .arg(kept.fetch_add(1));
    demo::campusRecord().setPicture(name, bytes);
    return QString::fromLatin1(demo::CampusRecord::kPicturePrefix) + name;
}

// The type a kept file is served as, by its name's ending (the heads and photos are PNG).
QByteArray contentTypeOf(const QString& path) {
    static const QMap<QString, QByteArray> kTypes = {
        {QStringLiteral("jpg"), "image/jpeg"}, {QStringLiteral("jpeg"), "image/jpeg"},
        {QStringLiteral("gif"), "image/gif"},  {QStringLiteral("webp"), "image/webp"},
        {QStringLiteral("amr"), "audio/amr"},  {QStringLiteral("aac"), "audio/aac"},
        {QStringLiteral("m4a"), "audio/mp4"},  {QStringLiteral("mp3"), "audio/mpeg"},
        {QStringLiteral("wav"), "audio/wav"},  {QStringLiteral("bin"), "application/octet-stream"}};
    return kTypes.value(path.section(QLatin1Char('.'), -1).toLower(), "image/png");
}

QString absoluteOn(const QString& base, const QString& path) {
    return path.startsWith(QLatin1Char('/')) ? base + path : path;
}

// The home's answer with the record's facts of its owner: head, photo wall, background, profile.
void putOwnPictures(QJsonObject& data, const QString& me, const QString& base) {
    syncHome(me);
    const demo::CampusRecord& record = demo::campusRecord();
    if (const QString head = record.headOf(me); !head.isEmpty()) data.insert("photoUser", base + head);
    if (const auto wall = record.photoWallOf(me)) {
        QJsonArray photos;
        for (const demo::CampusRecord::Picture& p : *wall) {
            const QString url = absoluteOn(base, p.path);
            photos.append(QJsonObject{{"photoId", p.id}, {"photoUrl", url}, {"largePhotoUrl", url}});
        }
        data.insert("photoList", photos);
        data.insert("photoCount", int(wall->size()));
    }
    if (const auto background = record.backgroundOf(me)) data.insert("bgImg", absoluteOn(base, *background));
    const QJsonObject profile = record.profileOf(me);
    for (const char* key : {"nameUser", "codeDepartment", "nameDepartment", "schoolYear"})
        if (profile.contains(QLatin1String(key)))
            data.insert(QLatin1String(key), profile.value(QLatin1String(key)));
    if (profile.contains("codeSex")) data.insert("codeSex", profile.value("codeSex").toVariant().toInt());
    // The facts of the owner's whole profile, as their page and the profile editor tell them: the
    // birthday and what it gives, the level and the school's word on them (none yet for an account
    // made on the spot).
    const QJsonObject whole = demo::wholeProfile(me);
    data.insert("dateBirth", whole.value("birthday").toString());
    data.insert("age", whole.value("age").toString());
    data.insert("constellation", whole.value("constellation").toString());
    data.insert("usercertifyinfo", whole.value("usercertifyinfo").toString());
    if (whole.contains("grade")) data.insert("grade", whole.value("grade"));
}

// The uploads of the home, the head, photo-wall and background changes as the record keeps them,
// the pictures the record keeps, and a person's page with their home's photo wall and background.
void installOwnPictures(HttpTestServer& http) {
    using Request = HttpTestServer::Request;
    using Reply = HttpTestServer::Reply;
    http.handlePrefix("GET", demo::CampusRecord::kPicturePrefix, [](const Request& request) {
        const QByteArray bytes = demo::campusRecord().picture(
            request.path.mid(QString::fromLatin1(demo::CampusRecord::kPicturePrefix).size()));
        return bytes.isEmpty() ? Reply::notFound() : Reply::raw(bytes, contentTypeOf(request.path));
    });
    const auto succeeded = [](const Reply& reply) {
        return reply.status == 200 &&
               QJsonDocument::fromJson(reply.body).object().value("json").toObject().value("state").toInt() ==
                   1;
    };
    // The account roads upload a head before there is a session (a social login's completion): it
    // is taken, with a file id of its own, and goes nowhere.
    for (const char* path : {UserHomePeer::kAvatarUpload, UserHomePeer::kPhotoUpload})
        demo::wrapHandler(http, "POST", path, [](const auto& before, const Request& request) {
            if (!demo::callerCode(request).isEmpty()) return before(request);
            const HttpTestServer::Part* part = request.part("photo");
            if (!part || part->data.isEmpty()) return Reply::envelope(0, 0, QStringLiteral("上传失败"));
            return Reply::ok(QJsonArray{QJsonObject{{"fileId", "9001"}}});
        });
    demo::wrapHandler(http, "POST", UserHomePeer::kUpdateUserPhoto,
                      [succeeded](const auto& before, const Request& request) {
                          const QString me = demo::callerCode(request);
                          if (!me.isEmpty()) syncHome(me);
                          const Reply reply = before(request);
                          if (!succeeded(reply) || me.isEmpty()) return reply;
                          if (const QString head = keepUpload(me, request.formField("fileId"));
                              !head.isEmpty()) {
                              demo::campusRecord().setHead(me, head);
                              homePeer().setAvatar(me, head);
                          }
                          return reply;
                      });
    demo::wrapHandler(http, "POST", UserHomePeer::kNewUpdatePhoto,
                      [succeeded](const auto& before, const Request& request) {
                          const QString me = demo::callerCode(request);
                          if (!me.isEmpty()) syncHome(me);
                          const Reply reply = before(request);
                          if (!succeeded(reply) || me.isEmpty()) return reply;
                          QList<demo::CampusRecord::Picture> wall;
                          for (const UserHomePeer::Photo& photo : homePeer().photosOf(me)) {
                              const QString kept = keepUpload(me, photo.id);
                              if (kept.isEmpty())
                                  wall.append({photo.id, photo.path});
                              else
                                  wall.append({QFileInfo(kept).completeBaseName(), kept});
                          }
                          demo::campusRecord().setPhotoWall(me, wall);
                          syncHome(me);
                          return reply;
                      });
    demo::wrapHandler(
        http, "POST", UserHomePeer::kSetBgImg, [succeeded](const auto& before, const Request& request) {
            const QString me = demo::callerCode(request);
            if (!me.isEmpty()) syncHome(me);
            const Reply reply = before(request);
            if (!succeeded(reply) || me.isEmpty()) return reply;
            const QString kept = keepUpload(me, request.formField("idBgPhoto"));
            demo::campusRecord().setBackground(me, kept.isEmpty() ? homePeer().backgroundOf(me) : kept);
            syncHome(me);
            return reply;
        });
}

// Another person's page shows the photo wall and background of their home, when they have one.
// (Their home synced before the page is answered.)
HttpTestServer::Reply withTheirHome(HttpTestServer::Reply reply, const QString& code, const QString& base) {
    const QList<UserHomePeer::Photo> photos = homePeer().photosOf(code);
    if (photos.isEmpty() && !demo::campusRecord().photoWallOf(code).has_value()) return reply;
    return demo::withData(std::move(reply), [&](QJsonValue& value) {
        QJsonObject data = value.toObject();
        QJsonArray list;
        for (const UserHomePeer::Photo& photo : photos) {
            const QString url = absoluteOn(base, photo.path);
            list.append(QJsonObject{{"photoUrl", url}, {"largePhotoUrl", url}});
        }
        data.insert("photoList", list);
        const QString background = homePeer().backgroundOf(code);
        if (background.isEmpty())
            data.remove("bgImg");
        else
            data.insert("bgImg", absoluteOn(base, background));
        value = data;
    });
}

// Another person's page as the home tells it: their home's pictures (withTheirHome); and the visit
// it is, a signed-in person opening someone else's page, counted in the record and told to the one
// visited (the first time that day), unless the rules between people keep the visitor from
// reaching them.
void installOthersPages(HttpTestServer& http) {
    using Request = HttpTestServer::Request;
    demo::wrapHandler(http, "POST", PeopleDetailPeer::kUserInfo,
                      [server = &http](const auto& before, const Request& request) {
                          const QString me = demo::callerCode(request);
                          const QString code = request.field("codeUser");
                          syncHome(code);
                          HttpTestServer::Reply reply =
                              withTheirHome(before(request), code, server->baseUrl());
                          const bool shown = reply.status == 200 && QJsonDocument::fromJson(reply.body)
                                                                            .object()
                                                                            .value("json")
                                                                            .toObject()
                                                                            .value("state")
                                                                            .toInt() == 1;
                          if (!shown || me.isEmpty() || code.isEmpty() || code == me) return reply;
                          // One on the person's black list reads it, neither counted nor told.
                          if (!demo::personRules().may(demo::PersonRules::Act::Visit, me, code)) return reply;
                          const qint64 now = QDateTime::currentMSecsSinceEpoch();
                          const qint64 last = demo::campusRecord().visit(code, me, now);
                          if (last == 0 || QDateTime::fromMSecsSinceEpoch(last).date() !=
                                               QDateTime::fromMSecsSinceEpoch(now).date())
                              demo::noticeVisit(me, code);
                          return reply;
                      });
}

// The visitors of a person's home: those who opened their page, the latest first, then the demo's
// own; each with their head as their page shows it.
void putVisitors(QJsonObject& data, const QString& me, const QString& base) {
    QList<QJsonObject> rows;
    QStringList codes;
    for (const auto& [visitor, at] : demo::campusRecord().visitorsOf(me)) {
        rows.append(QJsonObject{{"visitorCode", visitor}});
        codes.append(visitor);
    }
    for (const QJsonValue& seeded : data.value("visitorList").toArray()) {
        const QString code = seeded.toObject().value("visitorCode").toVariant().toString();
        if (code.isEmpty() || codes.contains(code)) continue;
        rows.append(seeded.toObject());
        codes.append(code);
    }
    QJsonArray list;
    for (QJsonObject& row : rows) {
        demo::putHead(row, row.value("visitorCode").toString(), base, "visitorPhoto");
        list.append(row);
    }
    data.insert("visitorList", list);
    data.insert("visitorCount", int(list.size()));
}

const DemoModule::Registration kUserHomeDemo("user home", [](DemoPeers& peers) {
    UserHomePeer& peer = homePeer();
    const QColor colours[] = {QColor("#f2a65a"), QColor("#5ab0f2"), QColor("#7bc96f"),
                              QColor("#c97bd6"), QColor("#f27a7a"), QColor("#e0c341")};
    for (int i = 0; i < 6; ++i)
        peer.addFile(QStringLiteral("demo-photo-%1.png").arg(i),
                     homePicture(240, 240, colours[i], colours[(i + 2) % 6]));
    peer.addFile("demo-bg.png", homePicture(640, 320, QColor("#2e6f9e"), QColor("#a8d8f0")));
    for (int i = 0; i < 15; ++i)
        peer.addFile(QStringLiteral("medal-%1.png").arg(i),
                     homePicture(42, 42, colours[i % 6], QColor("#ffffff")));

    QJsonArray visitors;
    for (int i = 0; i < 7; ++i)
        visitors.append(QJsonObject{{"visitorCode", schoolmateCode(i)}, {"codeSex", schoolmateSex(i)}});
    QStringList medals;
    for (int i = 0; i < 15; ++i) medals << QStringLiteral("/fs/home/medal-%1.png").arg(i);

    int index = 0;
    for (const auto& account : demo::kStudents) {
        const QString code = QString::fromLatin1(account.userCode);
        peer.setProfile(code, homeProfile(account));
        QList<UserHomePeer::Photo> photos;
        const int count = index == 0 ? 2 : 5;
        for (int i = 0; i < count; ++i)
            photos.append({QStringLiteral("demo-%1-%2").arg(code).arg(i),
                           QStringLiteral("/fs/home/demo-photo-%1.png").arg(i)});
        peer.setPhotos(code, photos);
        peer.setMedals(code, medals);
        peer.setVisitors(code, visitors);
        peer.setBackground(code, "/fs/home/demo-bg.png");
        // The student's own head is the photo everybody else sees.
        if (const auto person = demo::demoPerson(account.userCode); person && !person->photo.isEmpty())
            peer.setAvatar(code, person->photo);
        ++index;
    }
    // An account made on the spot: a home of its own, its profile still to be completed.
    demo::whenAccountMade([](const demo::CreatedAccount& account) {
        const QString code = QString::fromStdString(account.userCode);
        const QByteArray name = demo::createdAccountName(account).toUtf8();
        const demo::Account person{account.userCode.c_str(), "", "", "", name.constData()};
        QJsonObject profile = homeProfile(person);
        for (const char* key :
             {"attentionCount", "fanCount", "postCount", "commentCount", "favoriteCount", "activityCount"})
            profile.insert(QLatin1String(key), 0);
        profile.insert("introduction", QString());
        // Its school and sex are its own to give (the profile editor): none yet.
        for (const char* key : {"nameSchool", "nameDepartment", "codeDepartment", "schoolYear"})
            profile.insert(QLatin1String(key), QString());
        profile.insert("codeSex", 0);
        homePeer().setProfile(code, profile);
        homePeer().setBackground(code, "/fs/home/demo-bg.png");
    });
    peer.install(peers.http, demo::callerCode);
    installOwnPictures(peers.http);
    installOthersPages(peers.http);
    // The home's counts are the lengths of the lists they open, as the user centre answers them.
    DemoModule::whenAllInstalled([server = &peers.http] {
        const QString path = QString::fromLatin1(UserHomePeer::kIndex);
        const HttpTestServer::Handler before = server->handlerFor("GET", path);
        if (!before) return;
        server->handle("GET", path, [before, server](const HttpTestServer::Request& request) {
            HttpTestServer::Reply reply = before(request);
            QJsonObject root = QJsonDocument::fromJson(reply.body).object();
            QJsonObject envelope = root.value("json").toObject();
            const QString me = demo::callerCode(request);
            if (reply.status != 200 || envelope.value("state").toInt() != 1 || me.isEmpty()) return reply;
            QJsonObject data = envelope.value("data").toObject();
            const QJsonObject counts = demo::campusCounts(me);
            for (auto it = counts.begin(); it != counts.end(); ++it) data.insert(it.key(), it.value());
            putOwnPictures(data, me, server->baseUrl());
            putVisitors(data, me, server->baseUrl());
            // The points as they stand now (the daily-login score and first comments earn them), the
            // level they reach and the next level's points.
            const demo::PointsStanding standing = demo::standingOf(me);
            data.insert("point", standing.points);
            data.insert("grade", QString::number(standing.level));
            data.insert("nextPoint", standing.nextPoints);
            // Complete as the record has their profile now (no prompt to complete it otherwise).
            data.insert("flagFinish", demo::profileComplete(me) ? 1 : 0);
            // The signature is the person's one, as the profile editor saved it.
            if (const QString signature = demo::campusRecord().signatureOf(me); !signature.isNull())
                data.insert("introduction", signature);
            envelope.insert("data", data);
            root.insert("json", envelope);
            reply.body = QJsonDocument(root).toJson(QJsonDocument::Compact);
            return reply;
        });
    });

    gradeSlot()->install(peers.http);
});

}  // namespace

namespace demo {

HeadChoice headChoiceOf(const QString& code) {
    return {campusRecord().headOf(code), homePeer().avatarOf(code)};
}

void putBackHead(const QString& code, const HeadChoice& choice) {
    if (campusRecord().headOf(code) != choice.kept) campusRecord().setHead(code, choice.kept);
    if (homePeer().avatarOf(code) != choice.shown) homePeer().setAvatar(code, choice.shown);
}

}  // namespace demo
}  // namespace peers
