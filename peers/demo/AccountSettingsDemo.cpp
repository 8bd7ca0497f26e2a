// The demo students' account and notice settings, per student by the session cookie.
#include "demo/DemoAccounts.h"
#include "demo/DemoModule.h"
#include "peers/AccountSettingsPeer.h"

namespace peers {
namespace {

// The demo peers live as long as the process.
AccountSettingsPeer& settingsPeer() {
    static AccountSettingsPeer peer;
    return peer;
}

const DemoModule::Registration kAccountSettings("account settings", [](DemoPeers& peers) {
    AccountSettingsPeer& peer = settingsPeer();
    for (const auto& account : demo::kStudents) {
        peer.addUser({QString::fromLatin1(account.userCode), QString::fromUtf8(account.nickname),
                      QString::fromLatin1(account.userCode) + "@school.example", QString()});
    }
    peer.install(peers.http, [](const HttpTestServer::Request& request) {
        const QByteArray session = request.cookie("idSession");
        for (const auto& account : demo::kStudents)
            if (session == demo::sessionId(account)) return QString::fromLatin1(account.userCode);
        return QString();
    });
});

}  // namespace
}  // namespace peers
