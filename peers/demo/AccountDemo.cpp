// The account roads of the community service: the campus binding check and the community account
// for a campus login ("/sns/dova/..."), the social-platform login and completion ("/sns/oauth/..."),
// the avatar upload, password retrieval, and a stand-in of the Sina Weibo profile. Campus accounts
// 20260001 and 20260002 are bound to the demo students; 20260003 is not until "/sns/dova/login"
// makes its community account (and its chat account, live), which then logs in with its e-mail
// and password like any other.
#include "demo/DemoAccounts.h"
#include "demo/DemoModule.h"
#include "demo/DemoPeople.h"
#include "peers/UserCenterPeer.h"
#include "peers/UserHomePeer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

namespace peers {
namespace {

// Campus accounts bound to the demo students (by position in kStudents).
constexpr const char* kBoundCampusAccounts[] = {"20260001", "20260002"};
// The file id of the campus avatars (the identity peer names it).
constexpr char kAvatarFile[] = "/fs/user-avatar/3";

HttpTestServer::Reply loggedIn(const QByteArray& userCode, const QByteArray& chatKey,
                               QJsonObject extra = {}) {
    const demo::IssuedLogin issued = demo::issueLogin(userCode);
    QJsonObject data{{"codeUser", QString::fromLatin1(userCode)},
                     {"key", QString::fromLatin1(chatKey)},
                     {"token", QString::fromLatin1(issued.token)},
                     {"isUserReg", "1"}};
    for (auto it = extra.begin(); it != extra.end(); ++it) data.insert(it.key(), it.value());
    return HttpTestServer::Reply::ok(data).setCookie("idSession", issued.session, "Path=/; HttpOnly");
}

HttpTestServer::Reply isBound(const HttpTestServer::Request& request) {
    const std::string idsNo = request.field("idsNo").toStdString();
    for (std::size_t i = 0; i < std::size(kBoundCampusAccounts); ++i) {
        if (idsNo != kBoundCampusAccounts[i]) continue;
        const auto& student = demo::kStudents[i];
        return loggedIn(student.userCode, student.chatKey, {{"isBound", 1}});
    }
    if (const auto created = demo::createdAccountForIds(idsNo)) {
        return loggedIn(QByteArray::fromStdString(created->userCode),
                        QByteArray::fromStdString(created->chatKey), {{"isBound", 1}});
    }
    return HttpTestServer::Reply::ok(QJsonObject{{"isBound", 0}});
}

HttpTestServer::Reply campusAccountLogin(const HttpTestServer::Request& request) {
    const std::string idsNo = request.field("idsNo").toStdString();
    const QString mail = request.field("email").trimmed();
    const QString password = request.field("password");
    if (idsNo.empty() || mail.isEmpty() || password.isEmpty()) {
        return HttpTestServer::Reply::envelope(1, 0, QStringLiteral("资料不完整"));
    }
    demo::CreatedAccount account;
    if (const auto existing = demo::createdAccountForIds(idsNo)) {
        account = *existing;
    } else {
        account.idsNo = idsNo;
        account.userCode = demo::nextCreatedUserCode(10003);
        account.chatKey = "chat-" + QUuid::createUuid().toString(QUuid::Id128).left(12).toStdString();
        account.mail = mail.toLower().toStdString();
        account.password = password.toStdString();
        account.nickname = request.field("nickname").toStdString();
        if (!demo::addCreatedAccount(account))
            return HttpTestServer::Reply::envelope(1, 0, QStringLiteral("账号创建失败，请稍后再试"));
    }
    return loggedIn(QByteArray::fromStdString(account.userCode), QByteArray::fromStdString(account.chatKey));
}

// A social account's completion ("/sns/oauth/updateUser") changes the person of the session: the
// nickname ("nickBound") and sex it brings are saved as 资料编辑 saves them, and the head it
// uploaded ("fileId") as the head upload saves it, through those endpoints (their checks, into the
// campus record). The first refusal is the answer, and a refused completion changes nothing: the
// head is chosen first and put back when the profile is refused (a nickname that cannot be kept).
HttpTestServer::Reply completeSocialAccount(const HttpTestServer& http,
                                            const HttpTestServer::Request& request) {
    if (demo::callerCode(request).isEmpty())
        return HttpTestServer::Reply::envelope(0, 0, QStringLiteral("请先登录"));
    const auto ask = [&](const char* path, const FieldList& fields) {
        HttpTestServer::Request own = request;
        own.path = QString::fromLatin1(path);
        own.target = QByteArray(path);
        own.query.clear();
        own.queryItems.clear();
        own.formFields = fields;
        own.body.clear();
        const HttpTestServer::Handler handler = http.handlerFor("POST", own.path);
        return handler ? handler(own) : HttpTestServer::Reply::envelope(0, 0, QStringLiteral("保存失败"));
    };
    const auto refused = [](const HttpTestServer::Reply& reply) {
        const QJsonObject body = QJsonDocument::fromJson(reply.body).object();
        return reply.status != 200 || body.value("json").toObject().value("state").toInt() != 1;
    };
    FieldList profile;
    if (const QString nickname = request.field("nickBound").trimmed(); !nickname.isEmpty())
        profile.append({QStringLiteral("nameUser"), nickname});
    if (const QString sex = request.field("sex"); sex == QLatin1String("1") || sex == QLatin1String("2"))
        profile.append({QStringLiteral("codeSex"), sex});
    const demo::HeadChoice had = demo::headChoiceOf(demo::callerCode(request));
    if (const QString fileId = request.field("fileId"); !fileId.isEmpty())
        if (HttpTestServer::Reply reply =
                ask(UserHomePeer::kUpdateUserPhoto, {{QStringLiteral("fileId"), fileId}});
            refused(reply))
            return reply;
    if (!profile.isEmpty())
        if (HttpTestServer::Reply reply = ask(UserCenterPeer::kSaveUserInfo, profile); refused(reply)) {
            demo::putBackHead(demo::callerCode(request), had);
            return reply;
        }
    return HttpTestServer::Reply::ok();
}

const DemoModule::Registration kAccount("account roads", [](DemoPeers& peers) {
    // The campus avatar on the file server.
    const QString avatarPath = peers.dataFolder + QString::fromLatin1(kAvatarFile);
    QDir().mkpath(QFileInfo(avatarPath).path());
    QImage avatar(120, 120, QImage::Format_RGB32);
    avatar.fill(QColor(0x4a, 0x90, 0xd9));
    saveDemoPicture(avatar, avatarPath, "PNG");

    peers.http.handle("POST", "/sns/dova/isBound", isBound);
    peers.http.handle("POST", "/sns/dova/login", campusAccountLogin);
    // Social-platform logins: the first demo student, no completion asked.
    peers.http.handle("POST", "/sns/oauth/login", [](const HttpTestServer::Request&) {
        const auto& student = demo::kStudents[0];
        return loggedIn(student.userCode, student.chatKey);
    });
    const HttpTestServer* http = &peers.http;
    peers.http.handle("POST", "/sns/oauth/updateUser", [http](const HttpTestServer::Request& request) {
        return completeSocialAccount(*http, request);
    });
    // The head upload is the home's (UserHomeDemo.cpp), which answers one before a session too.
    peers.http.handle(
        "POST", "/sid/resetPassWordService/vid/getPassWord", [](const HttpTestServer::Request& request) {
            if (request.field("mail").endsWith(QLatin1String("@campus.local"))) {
                return HttpTestServer::Reply::envelope(1, 1, QStringLiteral("找回密码邮件已发送，请查收"));
            }
            return HttpTestServer::Reply::envelope(0, 0, QStringLiteral("该邮箱未注册"));
        });
    // The Sina Weibo profile stand-in (the build's "sinaapihost").
    peers.http.reply("GET", "/2/users/show.json",
                     HttpTestServer::Reply::json(QJsonObject{{"screen_name", "微博同学"}, {"gender", "f"}}));
});

}  // namespace
}  // namespace peers
