// The demo students' account and notice settings, per student by the session cookie.
#include "demo/CampusRecord.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoModule.h"
#include "demo/DemoPeople.h"
#include "peers/AccountSettingsPeer.h"
#include "peers/ProsodyServer.h"
#include "users/Nickname.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace peers {
namespace {

const DemoModule::Registration kAccountSettings("account settings", [](DemoPeers& peers) {
    AccountSettingsPeer& peer = demo::accountSettingsPeer();
    for (const auto& account : demo::kStudents) {
        // The password is the one the student logs in with, kept with the logins (DemoAccounts.h):
        // the password dialog asks for it as the old one, and a change is the next login's.
        peer.addUser({QString::fromLatin1(account.userCode), QString::fromUtf8(account.nickname),
                      demo::studentMail(QString::fromLatin1(account.userCode)), QString()});
    }
    // The school's departments for the department picker.
    QJsonArray departments;
    for (const auto& [code, name] : demo::schoolDepartments())
        departments.append(QJsonObject{{"codeDepartment", code}, {"nameDepartment", name}});
    peers.http.reply("*", "/sid/userCenterService/vid/schDepartmentList",
                     HttpTestServer::Reply::ok(QJsonObject{{"departmentList", departments}}));
    peer.install(peers.http, demo::callerCode);
    // A student's bound platforms are the campus record's (kept with the accounts): a bind or an
    // unbind the settings take is written there, and the settings show what it holds.
    DemoModule::whenAllInstalled([server = &peers.http] {
        for (const bool on : {true, false}) {
            const QString path =
                QString::fromLatin1(on ? AccountSettingsPeer::kAddBound : AccountSettingsPeer::kRemoveBound);
            const HttpTestServer::Handler before = server->handlerFor("POST", path);
            if (!before) continue;
            server->handle("POST", path, [before, on](const HttpTestServer::Request& request) {
                const HttpTestServer::Reply reply = before(request);
                const QString me = demo::callerCode(request);
                const QString platform = demo::boundPlatformName(request.field("source"));
                if (reply.status == 200 && reply.body.contains("\"state\":1") && !me.isEmpty() &&
                    !platform.isEmpty())
                    demo::campusRecord().setBound(me, platform, on);
                return reply;
            });
        }
        // A made account's new nickname is on disk before its answer, as the completion's is: one
        // that cannot be written is refused with the settings' own words for a change not saved,
        // and the account goes by the name it had (its profile's too).
        const QString save = QString::fromLatin1(AccountSettingsPeer::kSaveAccountInfo);
        if (const HttpTestServer::Handler saving = server->handlerFor("POST", save))
            server->handle("POST", save, [saving](const HttpTestServer::Request& request) {
                const QString me = demo::callerCode(request);
                const QString name = request.formField(QStringLiteral("nameUser"));
                // A password change changes nothing else.
                const bool password = std::any_of(
                    request.formFields.begin(), request.formFields.end(),
                    [](const auto& field) { return field.first == QLatin1String("passwordNew"); });
                // A nickname the rule refuses is the settings' to refuse, and is never kept.
                if (me.isEmpty() || name.isEmpty() || password ||
                    !Nickname::refusal(name, Nickname::Road::Settings).isEmpty())
                    return saving(request);
                if (!demo::keepNickname(me, name))
                    return HttpTestServer::Reply::envelope(0, 1, QStringLiteral("修改失败，请稍后再试"));
                return saving(request);
            });
        const QString info = QString::fromLatin1(AccountSettingsPeer::kAccountInfo);
        const HttpTestServer::Handler before = server->handlerFor("*", info);
        if (!before) return;
        server->handle("*", info, [before](const HttpTestServer::Request& request) {
            HttpTestServer::Reply reply = before(request);
            const QString me = demo::callerCode(request);
            QJsonObject root = QJsonDocument::fromJson(reply.body).object();
            QJsonObject envelope = root.value("json").toObject();
            QJsonObject data = envelope.value("data").toObject();
            if (me.isEmpty() || data.isEmpty()) return reply;
            const QStringList bound = demo::campusRecord().boundOf(me);
            data["sinaBound"] = bound.contains(QStringLiteral("sina")) ? 1 : 0;
            data["renrenBound"] = bound.contains(QStringLiteral("renren")) ? 1 : 0;
            data["qqBound"] = bound.contains(QStringLiteral("qq")) ? 1 : 0;
            envelope["data"] = data;
            root["json"] = envelope;
            reply.body = QJsonDocument(root).toJson(QJsonDocument::Compact);
            return reply;
        });
    });
    // The accounts made in earlier runs, and the password store, once every module is in.
    ProsodyServer* chat = &peers.chat;
    DemoModule::whenAllInstalled([chat] { demo::installCreatedAccounts(*chat); });
});

}  // namespace
}  // namespace peers
