// Registration by e-mail: "/snsUserRegister" makes a community account with its chat account on
// the running chat server, "/saveUserInfo" takes the new account's profile under its session, and
// the avatar goes to the file service's user folder.
#include "demo/DemoAccounts.h"
#include "demo/DemoModule.h"
#include "peers/ProsodyServer.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QUuid>

#include <atomic>

namespace peers {
namespace {

constexpr char kRegisteredPrefix[] = "mail:";

QString registeredToken(const std::string& userCode) {
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArray("demo-token:") + QByteArray::fromStdString(userCode),
                                 QCryptographicHash::Sha1)
            .toHex());
}

HttpTestServer::Reply registerByMail(ProsodyServer& chat, const HttpTestServer::Request& request) {
    static std::atomic<int> nextCode{10101};
    const QString mail = requestField(request, "mail").trimmed().toLower();
    if (mail.isEmpty() || requestField(request, "password").isEmpty() ||
        requestField(request, "codeDepartment").isEmpty()) {
        return HttpTestServer::Reply::envelope(0, 0, QStringLiteral("注册信息不完整"));
    }
    const std::string key = kRegisteredPrefix + mail.toStdString();
    if (demo::createdAccountForIds(key))
        return HttpTestServer::Reply::envelope(0, 0, QStringLiteral("该邮箱已被注册"));
    demo::CreatedAccount account;
    account.idsNo = key;
    account.userCode = std::to_string(nextCode++);
    account.chatKey = "chat-" + QUuid::createUuid().toString(QUuid::Id128).left(12).toStdString();
    // The chat account first: the client connects right after this reply.
    if (!chat.addAccount(QString::fromStdString(account.userCode), QString::fromStdString(account.chatKey)))
        return HttpTestServer::Reply::envelope(0, 0, QStringLiteral("注册失败，请稍后再试"));
    {
        std::lock_guard lock(demo::createdAccountsMutex());
        demo::createdAccounts()[key] = account;
    }
    const QJsonObject data{{"codeUser", QString::fromStdString(account.userCode)},
                           {"key", QString::fromStdString(account.chatKey)},
                           {"token", registeredToken(account.userCode)},
                           {"isUserReg", "1"}};
    return HttpTestServer::Reply::envelope(1, 1, QStringLiteral("注册成功"), data)
        .setCookie("idSession", demo::kSessionPrefix + QByteArray::fromStdString(account.userCode),
                   "Path=/; HttpOnly");
}

HttpTestServer::Reply saveRegisteredProfile(const HttpTestServer::Request& request) {
    const QByteArray session = request.cookie("idSession");
    if (!session.startsWith(demo::kSessionPrefix))
        return HttpTestServer::Reply::envelope(0, 0, QStringLiteral("请先登录"));
    const QString sex = requestField(request, "codeSex");
    if (!sex.isEmpty() && sex != QLatin1String("1") && sex != QLatin1String("2"))
        return HttpTestServer::Reply::envelope(0, 0, QStringLiteral("性别有误"));
    return HttpTestServer::Reply::envelope(1, 1, QStringLiteral("保存成功"));
}

HttpTestServer::Reply uploadUserHead(const HttpTestServer::Request& request) {
    for (const auto& part : request.parts) {
        if (part.name == QByteArrayLiteral("photo") && !part.data.isEmpty())
            return HttpTestServer::Reply::ok(QJsonArray{QJsonObject{{"fileId", "9101"}}});
    }
    return HttpTestServer::Reply::envelope(0, 0, QStringLiteral("上传失败"));
}

const DemoModule::Registration kRegistration("registration", [](DemoPeers& peers) {
    ProsodyServer* chat = &peers.chat;
    peers.http.handle(
        "POST", "/sid/registerTokenService/vid/snsUserRegister",
        [chat](const HttpTestServer::Request& request) { return registerByMail(*chat, request); });
    peers.http.handle("POST", "/sid/registerTokenService/vid/saveUserInfo", saveRegisteredProfile);
    peers.http.handle("POST", "/file/sid/user/flagTemp/0/", uploadUserHead);
});

}  // namespace
}  // namespace peers
