// The circle tab of the demo campus: 45 circles in two categories (the current user manages the
// first three and has joined the next five), my circles, 35 recent posts in pages of 20, the hot
// and recommended circles, search, the categories in two pages, the circles a post may go to,
// a user's circles and the create check. Icons under "/fs/circletab/".
#include "demo/CircleCounts.h"
#include "demo/CircleTabData.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoModule.h"
#include "demo/DemoPeople.h"
#include "demo/PublishedPosts.h"
#include "demo/UserCenterDemo.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>

namespace peers {
namespace {

const QString kTabCircleService = QStringLiteral("/sid/circleService/vid");
constexpr int kTabRecentPosts = 35;
constexpr int kTabPage = 20;

using demo::kTabCircles;
using demo::kTabNames;
using demo::tabCircleId;

// A tab circle as the caller sees it: their place in it is the campus record's.
QJsonObject tabCircle(int i, const QString& files, const QString& caller) {
    const int range = demo::tabCircleRange(i);
    const demo::CircleRelation relation = demo::circleRelation(tabCircleId(i), caller);
    const int isJoin = relation.isJoin;
    const int typeCircle = relation.manages ? 1 : 2;
    return QJsonObject{{"idCircle", tabCircleId(i)},
                       {"nameCircle", demo::tabCircleName(i)},
                       {"descCircle", demo::circleDescription(tabCircleId(i))},
                       {"imageCircle", files + tabCircleId(i) + ".png"},
                       {"numPost", demo::circlePostCount(tabCircleId(i))},
                       {"numEssence", demo::circleEssenceCount(tabCircleId(i))},
                       {"numMember", demo::circleMemberCount(tabCircleId(i))},
                       {"rangeCircle", range},
                       {"isJoin", isJoin},
                       {"typeCircle", typeCircle},
                       {"flagChat", demo::tabCircleRoom(i) ? 1 : 0},
                       {"flagNewFeed", i % 4 == 1 ? 1 : 0},
                       {"numApply2", relation.applications},
                       {"titlePostNewest", QStringLiteral("最新帖子 %1").arg(i)},
                       {"codeCirclecat", i % 2 ? "c2" : "c1"}};
}

QJsonArray tabCircles(const QString& files, const QString& caller, int from, int to,
                      const QString& category = {}, const QString& keyword = {}) {
    QJsonArray list;
    for (int i = from; i < to && i < kTabCircles; ++i) {
        const QJsonObject circle = tabCircle(i, files, caller);
        if (!category.isEmpty() && circle.value("codeCirclecat").toString() != category) continue;
        if (!keyword.isEmpty() && !circle.value("nameCircle").toString().contains(keyword)) continue;
        list.append(circle);
    }
    return list;
}

// One of the circle pages' own four circles (ids 31 to 34) as the caller sees it.
QJsonObject pageCircle(const QString& id, const QString& base, const QString& caller) {
    const demo::CircleRelation relation = demo::circleRelation(id, caller);
    return QJsonObject{{"idCircle", id},
                       {"nameCircle", demo::circleName(id)},
                       {"descCircle", demo::circleDescription(id)},
                       {"imageCircle", base + id + ".png"},
                       {"numPost", demo::circlePostCount(id)},
                       {"numEssence", demo::circleEssenceCount(id)},
                       {"numMember", demo::circleMemberCount(id)},
                       {"rangeCircle", id == QLatin1String("32")   ? 2
                                       : id == QLatin1String("33") ? 4
                                                                   : 1},
                       {"isJoin", relation.isJoin},
                       {"typeCircle", relation.manages ? 1 : 2},
                       {"flagChat", id == QLatin1String("31") || id == QLatin1String("33") ? 1 : 0},
                       {"flagNewFeed", id == QLatin1String("31") ? 1 : 0},
                       {"numApply2", relation.applications},
                       {"titlePostNewest", "帖子 1"},
                       {"codeCirclecat", "c1"}};
}

QJsonObject tabPage(const QJsonArray& all, int page, const QString& key, const QString& next) {
    QJsonArray list;
    for (int i = page * kTabPage; i < all.size() && i < (page + 1) * kTabPage; ++i) list.append(all.at(i));
    QJsonObject data{{key, list}};
    if ((page + 1) * kTabPage < all.size()) data.insert("nextPage", next.arg(page + 1));
    return data;
}

// Posts count down from the newest; a load-more asks for those older than its timestamp.
// Each row carries its author's head as their page shows it (files on the server at base).
QJsonArray recentPosts(qint64 before, const QString& base) {
    QJsonArray items;
    // The posts published while the peers run come first: they are the newest.
    if (before <= 0)
        for (const demo::PublishedPost& post : demo::publishedPosts()) items.append(post.item);
    const qint64 newest = 1700000000000LL;
    for (int n = 0; n < kTabRecentPosts && items.size() < kTabPage; ++n) {
        const qint64 time = newest - n * 600000LL;
        if (before > 0 && time >= before) continue;
        QJsonObject row{{"feedType", 107},
                        {"timestamp", time},
                        {"codeUser", circleMemberCode(n)},
                        {"nameUser", circleMemberName(n)},
                        {"codeCreator", circleMemberCode(n)},
                        {"nameCreator", circleMemberName(n)},
                        {"codeSex", circleMemberSex(n)},
                        {"nameSchool", demo::demoPerson(circleMemberCode(n))->school},
                        {"idCircle", tabCircleId(n % kTabCircles)},
                        {"nameCircle", QString::fromUtf8(kTabNames[n % 9])},
                        {"idPost", QStringLiteral("recent-%1").arg(n)},
                        {"titlePost", QStringLiteral("刚刚发生的事 %1").arg(n)},
                        {"contentPost", QStringLiteral("这是第 %1 条最近的帖子，来圈子里聊聊吧。").arg(n)},
                        {"countComments", n % 4}};
        demo::putHead(row, circleMemberCode(n), base, "iconCreator");
        items.append(row);
    }
    return items;
}

void writeTabIcon(const QString& path, int i) {
    QImage image(140, 140, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((i * 37) % 360, 140, 210));
    QPainter painter(&image);
    painter.setPen(Qt::white);
    painter.drawText(image.rect(), Qt::AlignCenter, QString::number(i));
    painter.end();
    image.save(path, "PNG");
}

const DemoModule::Registration kCircleTab("circletab", [](DemoPeers& peers) {
    const QString folder = peers.dataFolder + "/fs/circletab";
    QDir().mkpath(folder);
    for (int i = 0; i < kTabCircles; ++i) writeTabIcon(folder + "/" + tabCircleId(i) + ".png", i);
    HttpTestServer* http = &peers.http;
    const auto files = [http] { return http->baseUrl() + "/fs/circletab/"; };

    // My circles: the circles the caller is in, as the campus record has them (those they manage
    // first), the circle pages' own before the tab's.
    http->handle("POST", kTabCircleService + "/newIndex/", [files](const HttpTestServer::Request& request) {
        const QString caller = demo::callerCode(request);
        const QString base = files().section(QStringLiteral("/fs/"), 0, 0) + "/fs/circles/";
        QJsonArray managed;
        QJsonArray joined;
        for (const QString& id : demo::circlesOf(caller)) {
            const demo::CircleRelation relation = demo::circleRelation(id, caller);
            const int tab = demo::tabCircleIndex(id);
            QJsonObject circle;
            if (tab >= 0) {
                circle = tabCircle(tab, files(), caller);
            } else {
                circle = pageCircle(id, base, caller);
            }
            (relation.manages ? managed : joined).append(circle);
        }
        for (const QJsonValue& circle : joined) managed.append(circle);
        return HttpTestServer::Reply::ok(QJsonObject{{"circleList", managed}});
    });
    http->handle("GET", kTabCircleService + "/topCircle", [files](const HttpTestServer::Request& r) {
        const QString caller = demo::callerCode(r);
        return HttpTestServer::Reply::ok(QJsonObject{{"hotCircleList", tabCircles(files(), caller, 8, 11)},
                                                     {"remCircleList", tabCircles(files(), caller, 11, 19)},
                                                     {"title", "同学们都在玩"}});
    });
    http->handle(
        "POST", "/sid/recommendPostService/vid/recommendPost", [http](const HttpTestServer::Request& r) {
            const qint64 before =
                r.field("action") == QLatin1String("more") ? r.field("timestamp").toLongLong() : 0;
            return HttpTestServer::Reply::ok(QJsonObject{{"hotList", recentPosts(before, http->baseUrl())}});
        });
    const QJsonArray categories{
        QJsonObject{
            {"codeCat", "c1"}, {"nameCat", "兴趣"}, {"countCircle", 23}, {"descCat", "爱好相投的同学"}},
        QJsonObject{
            {"codeCat", "c2"}, {"nameCat", "学习"}, {"countCircle", 22}, {"descCat", "一起学习一起进步"}}};
    http->handle("GET", kTabCircleService + "/circleCatList/", [categories](const HttpTestServer::Request&) {
        return HttpTestServer::Reply::ok(QJsonObject{{"catList", categories}});
    });
    // The picker's categories come in two pages of one.
    http->handle("GET", kTabCircleService + "/circleCats", [categories](const HttpTestServer::Request& r) {
        const int page = r.field("page").toInt();
        QJsonObject data{{"catList", QJsonArray{categories.at(qBound(0, page, 1))}}};
        if (page == 0) data.insert("nextPage", kTabCircleService + "/circleCats?page=1");
        return HttpTestServer::Reply::ok(data);
    });
    http->handle("POST", kTabCircleService + "/catCircles/", [files](const HttpTestServer::Request& r) {
        const QString code = r.field("codeCat").isEmpty() ? QStringLiteral("c1") : r.field("codeCat");
        return HttpTestServer::Reply::ok(
            tabPage(tabCircles(files(), demo::callerCode(r), 0, kTabCircles, code), r.field("page").toInt(),
                    "circleList", kTabCircleService + "/catCircles/?codeCat=" + code + "&page=%1"));
    });
    // A search finds the circle pages' own circles as well as the tab's.
    const auto search = [files](const HttpTestServer::Request& r) {
        const QString name = r.field("nameCircle");
        const QString caller = demo::callerCode(r);
        const QString base = files().section(QStringLiteral("/fs/"), 0, 0) + "/fs/circles/";
        QJsonArray found;
        for (int page = 0; page < 4; ++page) {
            const QString id = QString::number(31 + page);
            if (!name.isEmpty() && demo::circleName(id).contains(name))
                found.append(pageCircle(id, base, caller));
        }
        for (const QJsonValue& circle : tabCircles(files(), caller, 0, kTabCircles, {}, name))
            found.append(circle);
        return HttpTestServer::Reply::ok(tabPage(found, r.field("page").toInt(), "list",
                                                 kTabCircleService + "/getSearchCircleList?nameCircle=" +
                                                     QString::fromLatin1(QUrl::toPercentEncoding(name)) +
                                                     "&page=%1"));
    };
    http->handle("POST", kTabCircleService + "/getSearchCircleList", search);
    http->handle("GET", kTabCircleService + "/getSearchCircleList", search);
    http->handle("POST", kTabCircleService + "/getCreateCircleList4New",
                 [files, http](const HttpTestServer::Request& r) {
                     return HttpTestServer::Reply::ok(tabPage(
                         tabCircles(files(), demo::callerCode(r), 0, kTabCircles), r.field("page").toInt(),
                         "list", http->baseUrl() + kTabCircleService + "/getCreateCircleList4New?page=%1"));
                 });
    http->handle("GET", "/sid/postService/vid/circleList", [files](const HttpTestServer::Request& r) {
        const int page = r.field("page").toInt();
        QJsonArray list;
        for (const QJsonValue& v :
             tabCircles(files(), demo::callerCode(r), page * kTabPage, (page + 1) * kTabPage)) {
            const QJsonObject c = v.toObject();
            list.append(QJsonObject{{"idCircle", c.value("idCircle")},
                                    {"nameCircle", c.value("nameCircle")},
                                    {"iconCircle", c.value("imageCircle")}});
        }
        QJsonObject data{{"list", list}};
        if ((page + 1) * kTabPage < kTabCircles)
            data.insert("more", QStringLiteral("/sid/postService/vid/circleList?page=%1").arg(page + 1));
        return HttpTestServer::Reply::ok(data);
    });
    http->reply("GET", kTabCircleService + "/getNumCircleForCreate",
                HttpTestServer::Reply::ok(QJsonObject{
                    {"num", 2}, {"desc", "每位同学最多创建三个圈子"}, {"instruction", "填写圈子资料"}}));
});

}  // namespace
}  // namespace peers
