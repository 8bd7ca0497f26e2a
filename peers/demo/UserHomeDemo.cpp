// The current user's home: the centre of each demo student (student1 with two photos, student2
// with five, of which the home shows four), fifteen medals, seven visitors and a background; the
// picture uploads and the photo-wall changes keep their state. Also the level page's neighbours
// (medal and certification descriptions, the help pages).
#include "demo/CampusRecord.h"
#include "demo/CampusRows.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoModule.h"
#include "demo/DemoPeople.h"
#include "demo/UserCenterDemo.h"
#include "peers/GradePeer.h"
#include "peers/UserCenterPeer.h"
#include "peers/UserHomePeer.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

namespace peers {
namespace {

UserHomePeer& homePeer() {
    static UserHomePeer peer;
    return peer;
}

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
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QJsonObject homeProfile(const demo::Account& account, int index) {
    // A demo student's school facts are their record's; an account made on the spot has none yet.
    const demo::Person school = demo::demoPerson(account.userCode).value_or(demo::Person{});
    return QJsonObject{
        {"nameUser", QString::fromUtf8(account.nickname)},
        {"nameSchool", school.school},
        {"nameDepartment", school.department},
        {"codeDepartment", school.departmentCode},
        {"schoolYear", school.schoolYear},
        {"codeSex", account.sex},
        {"constellation", "双子座"},
        {"dateBirth", "1995-06-01"},
        {"age", "19"},
        {"introduction",
         "你好，我是" + QString::fromUtf8(account.nickname) + "，喜欢摄影、爬山和在图书馆看书。"},
        {"grade", "3"},
        {"gradeIntro", "/help/grade.html"},
        {"pointIntro", "/help/point.html"},
        {"point", 120},
        {"nextPoint", 200},
        {"attentionCount", 25},
        {"fanCount", 26},
        {"postCount", 5},
        {"commentCount", 24},
        {"favoriteCount", 3},
        {"activityCount", 1},
        {"usercertifyinfo", "校园认证: " + school.department + "学生"},
        {"flagFinish", index == 0 ? 1 : 0},
    };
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
        peer.setProfile(code, homeProfile(account, index));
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
        const QByteArray nickname = QByteArray::fromStdString(account.nickname);
        const demo::Account person{account.userCode.c_str(), "", "", "",
                                   nickname.isEmpty() ? "新同学" : nickname.constData()};
        QJsonObject profile = homeProfile(person, 2);
        for (const char* key : {"attentionCount", "fanCount", "postCount", "commentCount", "favoriteCount",
                                "activityCount", "point"})
            profile.insert(QLatin1String(key), 0);
        profile.insert("usercertifyinfo", QString());
        profile.insert("introduction", QString());
        // Its school and sex are its own to give (the profile editor): none yet.
        for (const char* key : {"nameSchool", "nameDepartment", "codeDepartment", "schoolYear"})
            profile.insert(QLatin1String(key), QString());
        profile.insert("codeSex", 0);
        homePeer().setProfile(code, profile);
        homePeer().setBackground(code, "/fs/home/demo-bg.png");
    });
    peer.install(peers.http, demo::callerCode);
    // The home's counts are the lengths of the lists they open, as the user centre answers them.
    DemoModule::whenAllInstalled([server = &peers.http] {
        const QString path = QString::fromLatin1(UserHomePeer::kIndex);
        const HttpTestServer::Handler before = server->handlerFor("GET", path);
        if (!before) return;
        server->handle("GET", path, [before](const HttpTestServer::Request& request) {
            HttpTestServer::Reply reply = before(request);
            QJsonObject root = QJsonDocument::fromJson(reply.body).object();
            QJsonObject envelope = root.value("json").toObject();
            const QString me = demo::callerCode(request);
            if (reply.status != 200 || envelope.value("state").toInt() != 1 || me.isEmpty()) return reply;
            QJsonObject data = envelope.value("data").toObject();
            const QJsonObject counts = demo::campusCounts(me);
            for (auto it = counts.begin(); it != counts.end(); ++it) data.insert(it.key(), it.value());
            // The signature is the person's one, as the profile editor saved it.
            if (const QString signature = demo::campusRecord().signatureOf(me); !signature.isNull())
                data.insert("introduction", signature);
            envelope.insert("data", data);
            root.insert("json", envelope);
            reply.body = QJsonDocument(root).toJson(QJsonDocument::Compact);
            return reply;
        });
    });

    static GradePeer grade;
    grade.install(peers.http);
});

}  // namespace
}  // namespace peers
