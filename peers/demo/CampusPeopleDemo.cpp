// People's own facts are the campus record's: the profile editor's fields (a person's page and
// details as anyone else show the same nickname, sex and department), the account and notice
// settings, a remark on a person, a greeting sent; and every row that names a person gives the head
// and the nickname they chose. Each endpoint that changes one of them writes the record once its
// module took the change; each answer that tells it reads the record for the caller.
#include "demo/CampusRecord.h"
#include "demo/CampusRows.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoModule.h"
#include "demo/DemoPeople.h"
#include "peers/AccountSettingsPeer.h"
#include "peers/PeopleDetailPeer.h"
#include "peers/PeopleFindPeer.h"
#include "peers/PostDetailPeer.h"
#include "peers/UserCenterPeer.h"

#include <QJsonArray>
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
    if (const auto person = demo::demoPerson(code)) {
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
    const QJsonObject profile = record.profileOf(code);
    if (details) {
        const QList<QPair<const char*, const char*>> shown{
            {"special", "special"}, {"birthday", "dateBirth"}, {"mail", "email"}, {"mobile", "mobile"}};
        for (const auto& [saved, key] : shown)
            if (profile.contains(QLatin1String(saved)))
                data[QLatin1String(key)] = profile.value(QLatin1String(saved)).toVariant().toString();
        // A number, as the service sends it.
        if (profile.contains("qq")) data["qq"] = profile.value("qq").toVariant().toLongLong();
    }
    const QString alias = record.aliasOf(me, code);
    if (alias.isEmpty())
        data.remove("aliasAttention");
    else
        data["aliasAttention"] = alias;
    if (!details && record.greeted(me, code)) data["canSayHello"] = 0;
}

// Every row at any depth of value that names a person with a head or nickname of their own gives
// those (the author of a post, "codeCreator", and the person of any other row, "codeUser"), and a
// person's row their signature as the record keeps it.
void putOwnHeads(QJsonValue& value, const QString& base) {
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (auto it = array.begin(); it != array.end(); ++it) {
            QJsonValue entry = *it;
            putOwnHeads(entry, base);
            *it = entry;
        }
        value = array;
        return;
    }
    if (!value.isObject()) return;
    QJsonObject o = value.toObject();
    const demo::CampusRecord& record = campusRecord();
    const auto own = [&](const char* codeKey, const QList<const char*>& headKeys, const char* nameKey) {
        const QString code = o.value(QLatin1String(codeKey)).toVariant().toString();
        if (code.isEmpty()) return;
        if (const QString head = record.headOf(code); !head.isEmpty())
            for (const char* key : headKeys)
                if (o.contains(QLatin1String(key))) o[QLatin1String(key)] = base + head;
        const QString name = record.profileOf(code).value("nameUser").toString();
        if (!name.isEmpty() && o.contains(QLatin1String(nameKey))) o[QLatin1String(nameKey)] = name;
    };
    // A person's row tells their one signature, the record's (not a circle's row: its introduction
    // is the circle's).
    if (o.contains("introduction") && !o.contains("idCircle"))
        if (const QString signature = record.signatureOf(o.value("codeUser").toVariant().toString());
            !signature.isNull())
            o["introduction"] = signature;
    own("codeCreator", {"iconCreator"}, "nameCreator");
    // The row's department and signature, when the row is one person's (a post's author is also
    // its "codeUser"), are the ones their profile saved last.
    const QString code = o.value(QLatin1String("codeUser")).toVariant().toString();
    const QString creator = o.value(QLatin1String("codeCreator")).toVariant().toString();
    if (!code.isEmpty() && (creator.isEmpty() || creator == code)) {
        const QString department = record.profileOf(code).value("nameDepartment").toString();
        if (!department.isEmpty() && o.contains("nameDepartment")) o["nameDepartment"] = department;
        const QString signature = record.signatureOf(code);
        if (!signature.isNull() && o.contains("introduction")) o["introduction"] = signature;
    }
    if (o.contains("codeCreator"))
        own("codeUser", {"iconUser", "imageUser", "userPhoto"}, "nameUser");
    else
        own("codeUser", {"iconUser", "imageUser", "userPhoto", "iconCreator"}, "nameUser");
    for (auto it = o.begin(); it != o.end(); ++it) {
        QJsonValue entry = it.value();
        if (!entry.isArray() && !entry.isObject()) continue;
        putOwnHeads(entry, base);
        it.value() = entry;
    }
    value = o;
}

// The lists and pages whose rows name people.
QStringList peopleRowPaths() {
    QStringList paths{UserCenterPeer::kFanList,
                      UserCenterPeer::kAttentionList,
                      UserCenterPeer::kMyAttentionList,
                      UserCenterPeer::kUserBlackList,
                      UserCenterPeer::kPostList,
                      UserCenterPeer::kUserPost,
                      UserCenterPeer::kFavoriteList,
                      PeopleFindPeer::kFindPerson,
                      PeopleFindPeer::kSchoolfellow,
                      PeopleFindPeer::kTownsman,
                      PeopleFindPeer::kMaybeKnow,
                      PeopleFindPeer::kNearby,
                      PeopleFindPeer::kHotPerson,
                      PeopleFindPeer::kRecommend,
                      PeopleFindPeer::kRandomOnline,
                      PeopleDetailPeer::kUserInfo,
                      PeopleDetailPeer::kUserFeeds,
                      PostDetailPeer::kDetail,
                      PostDetailPeer::kMoreComments,
                      PostDetailPeer::kMoreJoin,
                      QStringLiteral("/sid/recommendPostService/vid/recommendPost"),
                      QStringLiteral("/sid/feedService/vid/sevenFeedList"),
                      QStringLiteral("/sid/imService/vid/chatFriends"),
                      QStringLiteral("/sid/findPersonService/vid/userInfo")};
    for (const char* circle : {"/getCircleInfo4New", "/getCirclePostList4New", "/hostelCircleMemberList",
                               "/hostelCircleOnlineMemberList", "/getCircleBlackList",
                               "/getCircleMemShutupList", "/getCircleMemberApply", "/searchCircleMember"})
        paths << kCircleService + QLatin1String(circle);
    return paths;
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
                              const QJsonObject profile = campusRecord().profileOf(me);
                              for (auto it = profile.begin(); it != profile.end(); ++it)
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
                          const Reply reply = before(request);
                          if (succeeded(reply) && !me.isEmpty()) campusRecord().setGreeted(me, code);
                          return reply;
                      });
}

// The account settings' nickname and e-mail are the profile's; the flags of who may write and of
// the reminders are the person's settings in the record.
void installSettings(HttpTestServer& http) {
    const auto saving = [](const QStringList& keys, bool profile) {
        return [keys, profile](const HttpTestServer::Handler& before, const Request& request) {
            const Reply reply = before(request);
            const QString me = demo::callerCode(request);
            if (!succeeded(reply) || me.isEmpty() || sent(request, "passwordNew")) return reply;
            for (const QString& key : keys) {
                if (!sent(request, key)) continue;
                if (profile)
                    campusRecord().setProfileField(me, key, request.formField(key));
                else
                    campusRecord().setSetting(me, key, request.formField(key));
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
    // The heads and nicknames in the rows, once every list is what it is.
    DemoModule::lastly([server = &peers.http] {
        for (const QString& path : peopleRowPaths())
            for (const QByteArray method :
                 {QByteArrayLiteral("POST"), QByteArrayLiteral("GET"), QByteArrayLiteral("*")}) {
                const HttpTestServer::Handler before = server->handlerFor(method, path);
                if (!before) continue;
                server->handle(method, path, [before, server](const Request& request) {
                    return demo::withData(before(request),
                                          [&](QJsonValue& data) { putOwnHeads(data, server->baseUrl()); });
                });
            }
    });
});

}  // namespace
}  // namespace peers
