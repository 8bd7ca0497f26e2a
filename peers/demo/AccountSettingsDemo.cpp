// The demo students' account and notice settings, per student by the session cookie.
#include "demo/DemoAccounts.h"
#include "demo/DemoModule.h"
#include "peers/AccountSettingsPeer.h"
#include "peers/ProsodyServer.h"

#include <QJsonArray>
#include <QJsonObject>

namespace peers {
namespace {

const DemoModule::Registration kAccountSettings("account settings", [](DemoPeers& peers) {
    AccountSettingsPeer& peer = demo::accountSettingsPeer();
    for (const auto& account : demo::kStudents) {
        // The password is the one the student logs in with, kept with the logins (DemoAccounts.h):
        // the password dialog asks for it as the old one, and a change is the next login's.
        peer.addUser({QString::fromLatin1(account.userCode), QString::fromUtf8(account.nickname),
                      QString::fromLatin1(account.userCode) + "@school.example", QString()});
    }
    // The school's departments for the department picker.
    QJsonArray departments;
    const char* const names[] = {"计算机学院",   "外国语学院", "机械工程学院",
                                 "经济管理学院", "数学学院",   "艺术学院"};
    for (int i = 0; i < 6; ++i)
        departments.append(
            QJsonObject{{"codeDepartment", QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'))},
                        {"nameDepartment", QString::fromUtf8(names[i])}});
    peers.http.reply("*", "/sid/userCenterService/vid/schDepartmentList",
                     HttpTestServer::Reply::ok(QJsonObject{{"departmentList", departments}}));
    peer.install(peers.http, demo::callerCode);
    // The accounts made in earlier runs, and the password store, once every module is in.
    ProsodyServer* chat = &peers.chat;
    DemoModule::whenAllInstalled([chat] { demo::installCreatedAccounts(*chat); });
});

}  // namespace
}  // namespace peers
