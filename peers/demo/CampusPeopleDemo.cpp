// People's own facts are the campus record's: the profile editor's fields (a person's page and
// details as anyone else show the same nickname, sex and department), the account and notice
// settings, a remark on a person, a greeting sent (the rows of every list that names a person give
// what they chose, see PeopleRowsDemo.cpp). Each endpoint that changes one of them writes the record
// once its module took the change; each answer that tells it reads the record for the caller.
#include "demo/CampusRecord.h"
#include "demo/CampusRows.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoModule.h"
#include "demo/DemoPeople.h"
#include "demo/PersonRules.h"
#include "demo/UserCenterDemo.h"
#include "peers/AccountSettingsPeer.h"
#include "peers/PeopleDetailPeer.h"
#include "peers/UserCenterPeer.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace peers {
namespace {

using Reply = HttpTestServer::Reply;
using Request = HttpTestServer::Request;
using demo::campusRecord;

bool succeeded(const Reply& reply) {
    return reply.status == 200 &&
           QJsonDocument::fromJson(reply.body).object().value("json").toObject().value("state").toInt() == 1;
}

bool sent(const Request& request, const QString& name) {
    return std::any_of(request.formFields.begin(), request.formFields.end(),
                       [&](const auto& field) { return field.first == name; });
}

// The data object of a successful answer changed by change.
Reply withObject(Reply reply, const std::function<void(QJsonObject&)>& change) {
    return demo::withData(std::move(reply), [&](QJsonValue& data) {
        if (!data.isObject()) return;
        QJsonObject o = data.toObject();
        change(o);
        data = o;
    });
}

// A person's page or details with their own facts: what the profile editor saved, the head they
// chose, the caller's remark on them and whether the caller greeted them already.
void putOwnFacts(QJsonObject& data, const QString& me, const QString& code, const QString& base,
                 bool details) {
    const demo::CampusRecord& record = campusRecord();
    if (const auto person = demo::campusPerson(code)) {
        data["nameUser"] = person->name;
        data["codeSex"] = person->sex;
        data["nameDepartment"] = person->department;
        data["codeDepartment"] = person->departmentCode;
        data["schoolYear"] = person->schoolYear;
        if (const QString head = record.headOf(code); !head.isEmpty()) {
            data["photoUser"] = base + head;
            data["maxPhotoUser"] = base + head;
        }
    }
    // The facts of their whole profile: the details tell the profile editor's, the page the level,
    // the certification and what the birthday gives.
    const QJsonObject profile = demo::wholeProfile(code);
    if (!profile.isEmpty()) {
        const QList<QPair<const char*, const char*>> shown =
            details ? QList<QPair<const char*, const char*>>{{"special", "special"},
                                                             {"nameHometown", "nameHometown"},
                                                             {"birthday", "dateBirth"},
                                                             {"mail", "email"},
                                                             {"mobile", "mobile"},
                                                             {"usercertifyinfo", "usercertifyinfo"}}
                    : QList<QPair<const char*, const char*>>{{"grade", "grade"},
                                                             {"usercertifyinfo", "usercertifyinfo"},
                                                             {"age", "age"},
                                                             {"constellation", "constellation"}};
        for (const auto& [saved, key] : shown)
            if (const QString value = profile.value(QLatin1String(saved)).toVariant().toString();
                !value.isEmpty())
                data[QLatin1String(key)] = value;
        // A number, as the service sends it.
        if (details && profile.contains("qq")) data["qq"] = profile.value("qq").toVariant().toLongLong();
        // The home town of a person whose profile tells one, or that they have none.
        if (details && profile.contains("codeHometown"))
            data["nameHometown"] = profile.value("nameHometown").toString();
    }
    const QString alias = record.aliasOf(me, code);
    if (alias.isEmpty())
        data.remove("aliasAttention");
    else
        data["aliasAttention"] = alias;
    if (!details && record.greeted(me, code)) data["canSayHello"] = 0;
}

void installProfiles(HttpTestServer& http) {
    // The profile editor's saves go to the record (the signature is the signature's own, see
    // CampusListsDemo.cpp); the editor shows what the record holds.
    demo::wrapHandler(http, "POST", UserCenterPeer::kSaveUserInfo,
                      [](const auto& before, const Request& request) {
                          const Reply reply = before(request);
                          const QString me = demo::callerCode(request);
                          if (!succeeded(reply) || me.isEmpty()) return reply;
                          // The signature is kept apart (setSignature); the other fields as the
                          // user centre answers them.
                          const QMap<QString, QString>& keys = UserCenterPeer::profileReplyKeys();
                          for (auto it = keys.begin(); it != keys.end(); ++it)
                              if (it.key() != QLatin1String("introduction") && sent(request, it.key()))
                                  campusRecord().setProfileField(me, it.value(), request.formField(it.key()));
                          if (const QString name = demo::departmentName(request.formField("codeDepartment"));
                              sent(request, "codeDepartment") && !name.isEmpty())
                              campusRecord().setProfileField(me, "nameDepartment", name);
                          return reply;
                      });
    demo::wrapHandler(http, "GET", UserCenterPeer::kGetUserInfo,
                      [](const auto& before, const Request& request) {
                          const QString me = demo::callerCode(request);
                          return withObject(before(request), [&](QJsonObject& data) {
                              const QJsonObject saved = campusRecord().profileOf(me);
                              for (auto it = saved.begin(); it != saved.end(); ++it)
                                  data[it.key()] = it.value();
                              const QJsonObject whole = demo::wholeProfile(me);
                              for (auto it = whole.begin(); it != whole.end(); ++it)
                                  data[it.key()] = it.value();
                          });
                      });
    for (const bool details : {false, true}) {
        const char* path = details ? PeopleDetailPeer::kUserDetail : PeopleDetailPeer::kUserInfo;
        demo::wrapHandler(http, "POST", path,
                          [details, base = &http](const auto& before, const Request& request) {
                              const QString me = demo::callerCode(request);
                              const QString code = request.field("codeUser");
                              return withObject(before(request), [&](QJsonObject& data) {
                                  putOwnFacts(data, me, code, base->baseUrl(), details);
                              });
                          });
    }
}

void installRelations(HttpTestServer& http) {
    // A remark is the record's: the person's page and details show the caller's own.
    demo::wrapHandler(
        http, "POST", UserCenterPeer::kModifyAlias, [](const auto& before, const Request& request) {
            const Reply reply = before(request);
            const QString me = demo::callerCode(request);
            if (succeeded(reply) && !me.isEmpty())
                campusRecord().setAlias(me, request.field("codeUser"), request.formField("aliasAttention"));
            return reply;
        });
    // A greeting is said once, whatever happened to the peers since.
    demo::wrapHandler(http, "POST", PeopleDetailPeer::kSayHello,
                      [](const auto& before, const Request& request) {
                          const QString me = demo::callerCode(request);
                          const QString code = request.field("codeUser");
                          if (!me.isEmpty() && campusRecord().greeted(me, code))
                              return Reply::envelope(0, 1, QStringLiteral("你已经打过招呼了"));
                          // Said once carried, which may be after the chat server's answer.
                          return before(request).then([me, code](Reply reply) {
                              if (succeeded(reply) && !me.isEmpty()) campusRecord().setGreeted(me, code);
                              return reply;
                          });
                      });
}

// A nickname a person saved, in the user centre's people too.
void nameInUserCenter(const QString& code, const QString& name) {
    UserCenterPeer& people = userCenterDemoPeer();
    std::optional<UserCenterPeer::Person> person = people.personOf(code);
    if (!person || name.isEmpty()) return;
    person->name = name;
    people.addPerson(*person);
}

// The account settings' nickname and e-mail are the profile's; the flags of who may write and of
// the reminders are the person's settings in the record.
void installSettings(HttpTestServer& http) {
    const auto saving = [](const QStringList& keys, bool profile) {
        return [keys, profile](const HttpTestServer::Handler& before, const Request& request) {
            const QString me = demo::callerCode(request);
            if (!profile && !me.isEmpty()) {
                // The settings go to the record, as one change, before they are answered: those
                // the rules between people cannot take (the chat server cannot be told them) are
                // refused, and nothing keeps them.
                QMap<QString, QString> settings;
                for (const QString& key : keys)
                    if (sent(request, key)) settings.insert(key, request.formField(key));
                if (!campusRecord().setSettings(me, settings))
                    return Reply::envelope(0, 1, QString::fromUtf8(demo::PersonRules::kRulesNotKept));
                return before(request);
            }
            const Reply reply = before(request);
            if (!succeeded(reply) || me.isEmpty() || sent(request, "passwordNew")) return reply;
            for (const QString& key : keys) {
                if (!sent(request, key)) continue;
                campusRecord().setProfileField(me, key, request.formField(key));
                // The name the user centre knows them by (the @ list's, a mention's) is the same, as
                // when the profile editor saves it.
                if (key == QLatin1String("nameUser")) nameInUserCenter(me, request.formField(key));
            }
            return reply;
        };
    };
    const auto showing = [](const QStringList& keys, bool profile, bool numbers) {
        return [keys, profile, numbers](const HttpTestServer::Handler& before, const Request& request) {
            const QString me = demo::callerCode(request);
            return withObject(before(request), [&](QJsonObject& data) {
                const QJsonObject saved = campusRecord().profileOf(me);
                const QMap<QString, QString> settings = campusRecord().settingsOf(me);
                for (const QString& key : keys) {
                    const QString value =
                        profile ? saved.value(key).toVariant().toString() : settings.value(key);
                    if (!(profile ? saved.contains(key) : settings.contains(key))) continue;
                    if (numbers)
                        data[key] = value.toInt();
                    else
                        data[key] = value;
                }
            });
        };
    };
    const QStringList account{"nameUser", "mail"};
    const QStringList permissions{"flagAttention", "flagFan", "flagStranger"};
    const QStringList reminders{"flagComment",        "flagAt",      "flagForward",   "flagCircleFeed",
                                "flagCircleAnnounce", "flagNewPost", "flagNewVisitor"};
    demo::wrapHandler(http, "POST", AccountSettingsPeer::kSaveAccountInfo, saving(account, true));
    demo::wrapHandler(http, "POST", AccountSettingsPeer::kSaveNoticeSet, saving(permissions, false));
    demo::wrapHandler(http, "POST", AccountSettingsPeer::kSaveNotifyrecSet, saving(reminders, false));
    demo::wrapHandler(http, "*", AccountSettingsPeer::kAccountInfo, showing(account, true, false));
    demo::wrapHandler(http, "*", AccountSettingsPeer::kNoticeSetInfo, showing(permissions, false, true));
    demo::wrapHandler(http, "*", AccountSettingsPeer::kNotifyrecInfo, showing(reminders, false, false));
}

const DemoModule::Registration kCampusPeople("people's own facts", [](DemoPeers& peers) {
    installProfiles(peers.http);
    installRelations(peers.http);
    installSettings(peers.http);
});

}  // namespace
}  // namespace peers
