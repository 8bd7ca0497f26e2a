// The lists of posts say what the posts' pages say: every post row of every list (刚刚发生, a
// circle's posts, my posts and another person's, the feeds, a person's page) is answered with its
// circle's name, its comment count, its vote and the caller's favourite as the campus record has
// them now. Wrapped last, after every module has added its rows (the posts published while the peers
// run among them). A post's page names its circle, and the caller's place in it, as the circle
// tells them now.
#include "demo/CampusRows.h"
#include "demo/CircleCounts.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoModule.h"
#include "demo/DemoPeople.h"
#include "peers/PeopleDetailPeer.h"
#include "peers/PostDetailPeer.h"
#include "peers/UserCenterPeer.h"

#include <QJsonObject>

#include <algorithm>

namespace peers {
namespace {

struct Listed {
    const char* method;
    QString path;
};

const DemoModule::Registration kCampusLists("campus lists", [](DemoPeers& peers) {
    const QList<Listed> lists{
        {"POST", QStringLiteral("/sid/recommendPostService/vid/recommendPost")},
        {"POST", kCircleService + "/getCircleInfo4New"},
        {"POST", kCircleService + "/getCirclePostList4New"},
        // The older list of a circle's posts (a live event's 互动).
        {"POST", kCircleService + "/getCirclePostList"},
        {"POST", QString::fromLatin1(UserCenterPeer::kPostList)},
        {"POST", QString::fromLatin1(UserCenterPeer::kUserPost)},
        {"*", QStringLiteral("/sid/feedService/vid/sevenFeedList")},
        {"POST", QString::fromLatin1(PeopleDetailPeer::kUserInfo)},
        {"POST", QString::fromLatin1(PeopleDetailPeer::kUserFeeds)},
    };
    // A person's signature is the campus record's, saved by the profile editor: their page, their
    // details, the profile editor and the home (UserHomeDemo.cpp) show the same one.
    demo::wrapHandler(peers.http, "POST", UserCenterPeer::kSaveUserInfo,
                      [](const HttpTestServer::Handler& before, const HttpTestServer::Request& request) {
                          const HttpTestServer::Reply reply = before(request);
                          const QString me = demo::callerCode(request);
                          const bool saved = reply.status == 200 && reply.body.contains("\"state\":1");
                          const bool given =
                              std::any_of(request.formFields.begin(), request.formFields.end(),
                                          [](const auto& f) { return f.first == "introduction"; });
                          if (saved && !me.isEmpty() && given)
                              demo::campusRecord().setSignature(me, request.formField("introduction"));
                          return reply;
                      });
    const auto signed_ = [](const char* key, bool caller) {
        return [key, caller](const HttpTestServer::Handler& before, const HttpTestServer::Request& request) {
            const QString code = caller ? demo::callerCode(request) : request.field("codeUser");
            const QString signature = demo::campusRecord().signatureOf(code);
            if (signature.isNull()) return before(request);
            return demo::withData(before(request), [&](QJsonValue& data) {
                QJsonObject o = data.toObject();
                o[QLatin1String(key)] = signature;
                data = o;
            });
        };
    };
    demo::wrapHandler(peers.http, "GET", UserCenterPeer::kGetUserInfo, signed_("introduction", true));
    demo::wrapHandler(peers.http, "POST", PeopleDetailPeer::kUserInfo, signed_("introduce", false));
    demo::wrapHandler(peers.http, "POST", PeopleDetailPeer::kUserDetail, signed_("introduce", false));

    // A post's page names its circle as the circle's owner last saved it, not as it was named when
    // the post was made, and tells the caller's place in it and who may join it as the circle does.
    demo::wrapHandler(peers.http, "POST", PostDetailPeer::kDetail,
                      [](const HttpTestServer::Handler& before, const HttpTestServer::Request& request) {
                          const QString me = demo::callerCode(request);
                          return demo::withData(before(request), [&me](QJsonValue& data) {
                              if (!data.isObject()) return;
                              QJsonObject o = data.toObject();
                              demo::putCircleName(o);
                              // Its author's year as their profile tells it now (their name, head,
                              // sex and department are every row's, PeopleRowsDemo.cpp).
                              if (const auto author = demo::demoPerson(o.value("codeCreator").toString());
                                  author && o.contains("grade"))
                                  o["grade"] = author->gradeText();
                              const QString circle = o.value("idCircle").toVariant().toString();
                              const QJsonObject face =
                                  circle.isEmpty() ? QJsonObject() : demo::circleFace(circle, {});
                              if (!face.isEmpty()) {
                                  o["isJoin"] = demo::circleRelation(circle, me).isJoin;
                                  // Who may join it, as the circle tells: at once or by application.
                                  o["rangeCircle"] = face.value("rangeCircle");
                              }
                              data = o;
                          });
                      });

    DemoModule::lastly([server = &peers.http, lists] {
        for (const Listed& list : lists) {
            const HttpTestServer::Handler before = server->handlerFor(list.method, list.path);
            if (!before) continue;
            server->handle(list.method, list.path, [before, server](const HttpTestServer::Request& request) {
                return demo::withPageFacts(before(request), demo::callerCode(request), server->baseUrl());
            });
        }
    });
});

}  // namespace
}  // namespace peers
