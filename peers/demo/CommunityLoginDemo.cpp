// The community service's login and logout: "/sns/login" with name and password (query or form)
// and an optional login token.
#include "demo/DemoAccounts.h"
#include "demo/DemoModule.h"
#include "platform/UserDefaults.h"

#include <QCryptographicHash>
#include <QJsonObject>

namespace peers {
namespace {

QByteArray tokenFor(const demo::Account& account) {
    return QCryptographicHash::hash(QByteArray("demo-token:") + account.userCode, QCryptographicHash::Sha1)
        .toHex();
}

HttpTestServer::Reply login(const HttpTestServer::Request& request) {
    const QString name = requestField(request, "name");
    const QString password = requestField(request, "password");
    const QString token = requestField(request, "token");
    for (const auto& account : demo::kStudents) {
        const bool byPassword =
            (name == account.loginName || name == account.userCode) && password == account.password;
        const bool byToken = !token.isEmpty() && token.toUtf8() == tokenFor(account);
        if (!byPassword && !byToken) continue;
        const QJsonObject data{{"codeUser", account.userCode},
                               {"nameUser", QString::fromUtf8(account.nickname)},
                               {"key", account.chatKey},
                               {"token", QString::fromLatin1(tokenFor(account))}};
        return HttpTestServer::Reply::envelope(1, 1, "登录成功", data)
            .setCookie("idSession", demo::sessionId(account), "Path=/; HttpOnly");
    }
    return HttpTestServer::Reply::envelope(0, 0, "用户名或密码错误");
}

const DemoModule::Registration kCommunityLogin("community login", [](DemoPeers& peers) {
    peers.http.handle("*", "/sns/login", login);
    peers.http.reply("*", "/sns/logout", HttpTestServer::Reply::ok());
});

}  // namespace

bool demo::storeLoginForApplication(const QByteArray& name) {
    for (const auto& account : demo::kStudents) {
        if (name != account.loginName && name != account.userCode) continue;
        auto& defaults = pf::UserDefaults::standardUserDefaults();
        // A first launch clears stored logins unless this flag says that was done.
        defaults.setBool(true, "clearlastuser");
        defaults.setObject(QString::fromLatin1(account.loginName), "loingName");
        defaults.setObject(QString::fromLatin1(tokenFor(account)), "autologinpassword");
        return defaults.synchronize();
    }
    return false;
}

}  // namespace peers
