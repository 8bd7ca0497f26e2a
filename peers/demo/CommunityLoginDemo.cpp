// The community service's login and logout: "/sns/login" with name and password (query or form)
// (login name, user code or e-mail; demo students and accounts made while the peers run) and an
// optional login token.
#include "demo/DemoAccounts.h"
#include "demo/DemoModule.h"
#include "platform/UserDefaults.h"

#include <QJsonObject>

namespace peers {
namespace {

HttpTestServer::Reply login(const HttpTestServer::Request& request) {
    const auto match =
        demo::communityLogin(request.field("name"), request.field("password"), request.field("token"));
    if (!match) return HttpTestServer::Reply::envelope(0, 0, "用户名或密码错误");
    const demo::IssuedLogin issued = demo::issueLogin(match->userCode);
    const QJsonObject data{{"codeUser", QString::fromLatin1(match->userCode)},
                           {"nameUser", match->nickname},
                           {"key", QString::fromLatin1(match->chatKey)},
                           {"token", QString::fromLatin1(issued.token)}};
    return HttpTestServer::Reply::envelope(1, 1, "登录成功", data)
        .setCookie("idSession", issued.session, "Path=/; HttpOnly");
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
        defaults.setObject(QString::fromLatin1(loginToken(account.userCode)), "autologinpassword");
        // On the disk before the program ends.
        return defaults.flush();
    }
    return false;
}

}  // namespace peers
