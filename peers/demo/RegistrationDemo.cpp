// Registration by e-mail: "/snsUserRegister" makes a community account with its chat account on
// the running chat server, "/saveUserInfo" takes the new account's profile under its session, and
// the avatar goes to the file service's user folder (the home's upload). The new account logs in again with
// its e-mail and password (DemoAccounts.h).
#include "demo/CampusRecord.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoModule.h"
#include "demo/DemoPeople.h"
#include "peers/UserHomePeer.h"
#include "users/Nickname.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

namespace peers {
namespace {

constexpr char kRegisteredPrefix[] = "mail:";

HttpTestServer::Reply registerByMail(const HttpTestServer::Request& request) {
    const QString mail = request.field("mail").trimmed().toLower();
    const QString password = request.field("password");
    if (mail.isEmpty() || password.isEmpty() || request.field("codeDepartment").isEmpty()) {
        return HttpTestServer::Reply::envelope(0, 0, QStringLiteral("注册信息不完整"));
    }
    const std::string key = kRegisteredPrefix + mail.toStdString();
    if (demo::createdAccountForIds(key))
        return HttpTestServer::Reply::envelope(0, 0, QStringLiteral("该邮箱已被注册"));
    demo::CreatedAccount account;
    account.idsNo = key;
    account.userCode = demo::nextCreatedUserCode(10101);
    account.chatKey = "chat-" + QUuid::createUuid().toString(QUuid::Id128).left(12).toStdString();
    account.mail = mail.toStdString();
    account.password = password.toStdString();
    if (!demo::addCreatedAccount(account))
        return HttpTestServer::Reply::envelope(0, 0, QStringLiteral("注册失败，请稍后再试"));
    // The department chosen on the form is the new student's, as the profile editor would keep it.
    const QString code = QString::fromStdString(account.userCode);
    const QString departmentCode = request.field("codeDepartment");
    if (const QString department = demo::departmentName(departmentCode); !department.isEmpty()) {
        demo::campusRecord().setProfileField(code, "codeDepartment", departmentCode);
        demo::campusRecord().setProfileField(code, "nameDepartment", department);
    }
    const demo::IssuedLogin issued = demo::issueLogin(QByteArray::fromStdString(account.userCode));
    const QJsonObject data{{"codeUser", QString::fromStdString(account.userCode)},
                           {"key", QString::fromStdString(account.chatKey)},
                           {"token", QString::fromLatin1(issued.token)},
                           {"isUserReg", "1"}};
    return HttpTestServer::Reply::envelope(1, 1, QStringLiteral("注册成功"), data)
        .setCookie("idSession", issued.session, "Path=/; HttpOnly");
}

// The completion's nickname, sex and head ("fileId", uploaded to the home's folder under the new
// session), the head chosen as the home's head change chooses one (its checks, into the record).
// A completion refused changes nothing: a nickname that cannot be kept puts the head back.
HttpTestServer::Reply saveRegisteredProfile(const HttpTestServer& http,
                                            const HttpTestServer::Request& request) {
    const QString me = demo::callerCode(request);
    if (me.isEmpty()) return HttpTestServer::Reply::envelope(0, 0, QStringLiteral("请先登录"));
    const QString sex = request.field("codeSex");
    if (!sex.isEmpty() && sex != QLatin1String("1") && sex != QLatin1String("2"))
        return HttpTestServer::Reply::envelope(0, 0, QStringLiteral("性别有误"));
    // The nickname keeps the rule the completion checks, with its words; refused before anything
    // is chosen.
    const QString nickname = request.field("nameUser").trimmed();
    if (!nickname.isEmpty())
        if (const QString refusal = Nickname::refusal(nickname, Nickname::Road::Completion);
            !refusal.isEmpty())
            return HttpTestServer::Reply::envelope(0, 0, refusal);
    const demo::HeadChoice had = demo::headChoiceOf(me);
    if (const QString fileId = request.field("fileId"); !fileId.isEmpty()) {
        HttpTestServer::Request head = request;
        head.path = QString::fromLatin1(UserHomePeer::kUpdateUserPhoto);
        head.target = QByteArray(UserHomePeer::kUpdateUserPhoto);
        head.query.clear();
        head.queryItems.clear();
        head.formFields = {{QStringLiteral("fileId"), fileId}};
        head.body.clear();
        const HttpTestServer::Handler choose = http.handlerFor("POST", head.path);
        const HttpTestServer::Reply chosen =
            choose ? choose(head) : HttpTestServer::Reply::envelope(0, 0, QStringLiteral("头像保存失败"));
        const QJsonObject envelope = QJsonDocument::fromJson(chosen.body).object().value("json").toObject();
        if (chosen.status != 200 || envelope.value("state").toInt() != 1) return chosen;
    }
    // The nickname is the account's, on disk before the answer: one that cannot be kept is refused.
    if (!nickname.isEmpty() && !demo::keepNickname(me, nickname)) {
        demo::putBackHead(me, had);
        return HttpTestServer::Reply::envelope(0, 0, QStringLiteral("保存失败，请稍后再试"));
    }
    if (!sex.isEmpty()) demo::campusRecord().setProfileField(me, "codeSex", sex);
    return HttpTestServer::Reply::envelope(1, 1, QStringLiteral("保存成功"));
}

const DemoModule::Registration kRegistration("registration", [](DemoPeers& peers) {
    peers.http.handle("POST", "/sid/registerTokenService/vid/snsUserRegister", registerByMail);
    peers.http.handle("POST", "/sid/registerTokenService/vid/saveUserInfo",
                      [http = &peers.http](const HttpTestServer::Request& request) {
                          return saveRegisteredProfile(*http, request);
                      });
    // The avatar's upload is the home's (UserHomeDemo.cpp): the new account is signed in by then.
});

}  // namespace
}  // namespace peers
