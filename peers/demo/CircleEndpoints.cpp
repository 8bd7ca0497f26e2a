// The circles' endpoints of the community service, one function each named after its endpoint:
// a circle's page and its lists of posts, joining and leaving, its member lists, making a circle,
// editing its face and uploading its icon. What its owner and vice-owners read and do is in
// CircleManagersEndpoints.cpp; the circles themselves in CirclesDemo.cpp.
#include "demo/CircleCounts.h"
#include "demo/CircleRules.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoCircles.h"
#include "demo/DemoModule.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

namespace peers::circles_demo {
namespace {

using Request = HttpTestServer::Request;
using Reply = HttpTestServer::Reply;

// The words of a join or quit that would do nothing.
constexpr char kSignInFirst[] = "请先登录";
constexpr char kOwnerStays[] = "圈主不能退出自己的圈子";
constexpr char kNotInTheCircle[] = "你还不是该圈子的成员";

Reply getCircleInfo4New(const Request& request, const QString& base) {
    const auto c = demoCircle(request.field("idCircle"));
    if (!c) return Reply::envelope(0, 1, QString::fromUtf8(demo::CircleRules::kUnknownCircle));
    return Reply::ok(QJsonObject{{"circle", circleObject(*c, demo::callerCode(request), base)},
                                 {"post", circlePostsPage(c->id, "commentType", 0, base)},
                                 {"stickPosts", stickPosts(c->id)},
                                 {"totalCount", demo::circlePostCount(c->id)}});
}

Reply getCirclePostList4New(const Request& request, const QString& base) {
    const QString id = request.field("idCircle");
    const QString order = request.field("type");
    return Reply::ok(
        QJsonObject{{"list", circlePostsPage(id, order, request.field("timestamp").toLongLong(), base)},
                    {"stickPosts", stickPosts(id)},
                    {"totalCount", int(circleListPosts(id, order).size())}});
}

// A join, an application or a quit of a circle page's or the tab's circle (before: the handler of
// the modules that answer it for the circles of their posts and events). A signed-in person's
// join, application or quit stays for the run. What would do nothing is refused with words that say
// why: anything asked without a session, the owner's quit (a circle keeps its owner) and the quit of
// someone who is not in the circle.
Reply postJoinCircle(const Request& request, const HttpTestServer::Handler& before) {
    const QString id = request.field("idCircle");
    const auto c = demoCircle(id);
    if (!c && before) return before(request);
    // The circle tab's circles (ids from 40) take every join, quit and application.
    if (!c && id.toInt() >= 40) return Reply::envelope(1, 1);
    if (!c) return Reply::envelope(0, 1, {}, QJsonObject{{"errorType", 1}});
    const QString caller = demo::callerCode(request);
    if (caller.isEmpty() && c->range == 4) return Reply::envelope(0, 1, {}, QJsonObject{{"errorType", 3}});
    if (caller.isEmpty()) return Reply::envelope(0, 1, QString::fromUtf8(kSignInFirst));
    demo::CampusRecord& record = demo::campusRecord();
    const Standing now = record.standingOf(id, caller);
    if (request.field("action") == QLatin1String("exit")) {
        // The owner stays; a member, vice-owner or applicant leaves.
        if (caller == c->owner) return Reply::envelope(0, 1, QString::fromUtf8(kOwnerStays));
        if (now != Standing::Applicant &&
            demo::CircleRules::roleOf(id, caller) == demo::CircleRules::Role::None)
            return Reply::envelope(0, 1, QString::fromUtf8(kNotInTheCircle));
        record.setStanding(id, caller, Standing::Visitor);
        return Reply::envelope(1, 1);
    }
    // Who may join is the circle's rules now: its black list, its range (the owner's mutual follows
    // for a friends-only circle), certification, its cap.
    if (const auto refused = demo::CircleRules::joinRefusal(id, caller))
        return Reply::envelope(
            0, 1, refused->msg,
            refused->errorType ? QJsonObject{{"errorType", refused->errorType}} : QJsonObject());
    if (standingOf(*c, caller).memberState != 4) return Reply::envelope(1, 1);
    record.setStanding(id, caller, c->range == 2 ? Standing::Applicant : Standing::Member,
                       request.field("message"));
    return Reply::envelope(1, 1);
}

// Members (hostelCircleMemberList, hostelCircleOnlineMemberList): page 1 is rows 0-19, page 2 rows
// 20-39 with the owner, page 3 the rest. A further page is the list's own path with the page's
// number in its query, asked by GET (the member list) or by a form POST (the member management)
// alike. Only the circle's members read its members.
Reply hostelCircleMemberList(const Request& request, const QString& list, bool online, const QString& base) {
    if (const QString refusal =
            demo::CircleRules::memberListRefusal(request.field("idCircle"), demo::callerCode(request));
        !refusal.isEmpty())
        return Reply::envelope(0, 1, refusal);
    const auto c = demoCircle(request.field("idCircle"));
    const int page = qMax(0, request.queryItem("page").toInt());
    const QList<QJsonObject> all = currentMembers(*c);
    const int members = int(all.size());
    QJsonArray rows;
    for (int i = page * 20; i < qMin(members, page * 20 + 20); ++i)
        if (!online || all.at(i).value("isOnline").toInt() == 1) rows.append(withHead(all.at(i), base));
    QJsonObject data{{"list", rows}, {"numMember", members}};
    if ((page + 1) * 20 < members)
        data.insert("nextPage", kCircleService +
                                    QStringLiteral("/%1?idCircle=%2&page=%3").arg(list, c->id).arg(page + 1));
    return Reply::ok(data);
}

// Member search in a management tab: the members whose name holds the key.
Reply searchCircleMember(const Request& request, const QString& base) {
    if (const QString refusal =
            demo::CircleRules::memberListRefusal(request.field("idCircle"), demo::callerCode(request));
        !refusal.isEmpty())
        return Reply::envelope(0, 1, refusal);
    const auto c = demoCircle(request.field("idCircle"));
    const QString key = request.field("key");
    QJsonArray rows;
    if (request.field("scope") == QLatin1String("0"))
        for (const QJsonObject& row : currentMembers(*c))
            if (row.value("nameUser").toString().contains(key)) rows.append(withHead(row, base));
    return Reply::ok(QJsonObject{{"list", rows}});
}

// A circle a student makes is theirs: its face as the form sent it, its maker its owner and only
// member, its posts none yet. Every list that tells circles shows it.
Reply postCreateCircle(const Request& request) {
    const QString caller = demo::callerCode(request);
    if (caller.isEmpty()) return Reply::envelope(0, 1, QStringLiteral("请先登录"));
    demo::CampusRecord::CircleFacts facts = formFacts(request);
    if (const QString problem = faceProblem(facts); !problem.isEmpty()) return Reply::envelope(0, 1, problem);
    if (demo::circlesLeftToMake(caller) <= 0) return Reply::envelope(0, 1, demo::circleLimitText());
    facts.owner = caller;
    facts.timestamp = QDateTime::currentMSecsSinceEpoch();
    demo::campusRecord().makeCircle(facts);
    return Reply::envelope(1, 1);
}

// Its owner changes a circle's face: its page and every row of it show the new one.
Reply postEditCircle(const Request& request) {
    const auto c = demoCircle(request.field("idCircle"));
    const QString caller = demo::callerCode(request);
    if (!c || caller.isEmpty())
        return Reply::envelope(0, 1, QString::fromUtf8(demo::CircleRules::kUnknownCircle));
    if (demo::CircleRules::roleOf(c->id, caller) != demo::CircleRules::Role::Owner)
        return Reply::envelope(0, 1, QString::fromUtf8(demo::CircleRules::kManagersOnly));
    demo::CampusRecord::CircleFacts facts = formFacts(request);
    if (const QString problem = faceProblem(facts); !problem.isEmpty()) return Reply::envelope(0, 1, problem);
    facts.id = c->id;
    demo::campusRecord().editCircle(facts);
    return Reply::envelope(1, 1);
}

// The file service takes a circle icon only as one PNG part "icon", and keeps it: a circle made or
// edited with its file id shows it.
Reply uploadCircleIcon(const Request& request, const QString& icons) {
    const HttpTestServer::Part* icon = request.part("icon");
    if (request.parts.size() != 1 || !icon || icon->fileName != "circleIcon.png" ||
        icon->contentType != "image/png" || !icon->data.startsWith("\x89PNG\r\n\x1a\n"))
        return Reply::envelope(0, 0, QStringLiteral("上传失败"));
    if (icon->data.size() > kIconLimit) return Reply::envelope(0, 0, QStringLiteral("图片太大"));
    const QString id = demo::campusRecord().addCircleIcon(icon->data);
    writeIconFile(icons, id, icon->data);
    return Reply::ok(QJsonArray{QJsonObject{{"fileId", id}}});
}

const DemoModule::Registration kCircles("circles", [](DemoPeers& peers) {
    seedCircles(peers.dataFolder);
    HttpTestServer* http = &peers.http;
    const QString icons = iconsFolder(peers.dataFolder);
    const auto path = [](const char* endpoint) { return kCircleService + "/" + QLatin1String(endpoint); };
    http->handle("POST", path("getCircleInfo4New"),
                 [http](const Request& r) { return getCircleInfo4New(r, http->baseUrl()); });
    http->handle("POST", path("getCirclePostList4New"),
                 [http](const Request& r) { return getCirclePostList4New(r, http->baseUrl()); });
    // Joining: the post details and the live events answer it too, for the circles of their posts
    // and events. Whichever module came last, the circle pages and the tab's circles are answered
    // here and every other circle by the handler that was there before.
    DemoModule::whenAllInstalled([http, joining = path("postJoinCircle")] {
        const HttpTestServer::Handler before = http->handlerFor("POST", joining);
        http->handle("POST", joining, [before](const Request& r) { return postJoinCircle(r, before); });
    });
    for (const char* list : {"hostelCircleMemberList", "hostelCircleOnlineMemberList"})
        for (const QByteArray& method : {QByteArrayLiteral("POST"), QByteArrayLiteral("GET")})
            http->handle(method, path(list), [http, list = QString::fromLatin1(list)](const Request& r) {
                return hostelCircleMemberList(r, list, list.contains(QStringLiteral("Online")),
                                              http->baseUrl());
            });
    http->handle("POST", path("searchCircleMember"),
                 [http](const Request& r) { return searchCircleMember(r, http->baseUrl()); });
    handleManagersEndpoints(*http);
    http->reply("POST", path("postShareCircle"), Reply::envelope(1, 1));
    http->handle("POST", path("postCreateCircle"), postCreateCircle);
    http->handle("POST", path("postEditCircle"), postEditCircle);
    http->handle("POST", "/file/sid/circle/flagTemp/0/",
                 [icons](const Request& r) { return uploadCircleIcon(r, icons); });
});

}  // namespace
}  // namespace peers::circles_demo
