// The demo students' account and notice settings, per student by the session cookie.
#include "demo/DemoAccounts.h"
#include "demo/DemoModule.h"
#include "peers/AccountSettingsPeer.h"

#include <QJsonArray>
#include <QJsonObject>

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
        // The password the student logs in with: the password dialog asks for it as the old one.
        peer.addUser({QString::fromLatin1(account.userCode), QString::fromUtf8(account.nickname),
                      QString::fromLatin1(account.userCode) + "@school.example",
                      QString::fromLatin1(account.password)});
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
    peer.install(peers.http, [](const HttpTestServer::Request& request) {
        const QByteArray session = request.cookie("idSession");
        for (const auto& account : demo::kStudents)
            if (session == demo::sessionId(account)) return QString::fromLatin1(account.userCode);
        return QString();
    });
});

}  // namespace
}  // namespace peers
