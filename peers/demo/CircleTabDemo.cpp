// The circle tab of the demo campus: 45 circles in two categories (the current user manages the
// first three and has joined the next five), my circles, 35 recent posts in pages of 20, the hot
// and recommended circles, search, the categories in two pages, the circles a post may go to,
// a user's circles and the create check. Icons under "/fs/circletab/".
#include "demo/CampusRecord.h"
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

#include <functional>
#include <iterator>
#include <tuple>

namespace peers {
namespace {

const QString kTabCircleService = QStringLiteral("/sid/circleService/vid");
constexpr int kTabPage = 20;

using demo::kTabCircles;
using demo::kTabRecentPosts;
using demo::tabCircleId;

// A circle's row as the caller sees it: its face as its owner last saved it, the caller's place in
// it and its counts as the campus record has them. The tab's circles, the circle pages' own four
// (ids 31 to 34) and the circles students made alike; base is the server's address.
QJsonObject circleRow(const QString& id, const QString& base, const QString& caller) {
    const int tab = demo::tabCircleIndex(id);
    const bool page = tab < 0 && demo::circleName(id) != QString();
    const demo::CircleRelation relation = demo::circleRelation(id, caller);
    const bool room =
        tab >= 0 ? demo::tabCircleRoom(tab) : id == QLatin1String("31") || id == QLatin1String("33");
    const bool newFeed = tab >= 0 ? tab % 4 == 1 : id == QLatin1String("31");
    QJsonObject row{{"idCircle", id},
                    {"numPost", demo::circlePostCount(id)},
                    {"numEssence", demo::circleEssenceCount(id)},
                    {"numMember", demo::circleMemberCount(id)},
                    {"isJoin", relation.isJoin},
                    {"typeCircle", relation.manages ? 1 : 2},
                    {"flagChat", room ? 1 : 0},
                    {"flagNewFeed", newFeed ? 1 : 0},
                    {"numApply2", relation.applications},
                    {"titlePostNewest", tab >= 0 ? QStringLiteral("最新帖子 %1").arg(tab)
                                        : page   ? QStringLiteral("帖子 1")
                                                 : QString()}};
    const QJsonObject face = demo::circleFace(id, base);
    for (auto it = face.begin(); it != face.end(); ++it) row.insert(it.key(), it.value());
    return row;
}

QJsonArray tabCircles(const QString& base, const QString& caller, int from, int to,
                      const QString& category = {}, const QString& keyword = {}) {
    QJsonArray list;
    for (int i = from; i < to && i < kTabCircles; ++i) {
        const QJsonObject circle = circleRow(tabCircleId(i), base, caller);
        if (!category.isEmpty() && circle.value("codeCirclecat").toString() != category) continue;
        if (!keyword.isEmpty() && !circle.value("nameCircle").toString().contains(keyword)) continue;
        list.append(circle);
    }
    return list;
}

// The circles students made, newest first, whose row passes the test.
QJsonArray madeCircles(
    const QString& base, const QString& caller,
    const std::function<bool(const demo::CampusRecord::CircleFacts&, const QJsonObject&)>& keep) {
    QJsonArray list;
    const QList<demo::CampusRecord::CircleFacts> made = demo::campusRecord().madeCircles();
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
        const QJsonObject row = circleRow(it->id, base, caller);
        if (keep(*it, row)) list.append(row);
    }
    return list;
}

QJsonArray joined(QJsonArray first, const QJsonArray& then) {
    for (const QJsonValue& v : then) first.append(v);
    return first;
}

QJsonObject tabPage(const QJsonArray& all, int page, const QString& key, const QString& next) {
    QJsonArray list;
    for (int i = page * kTabPage; i < all.size() && i < (page + 1) * kTabPage; ++i) list.append(all.at(i));
    QJsonObject data{{key, list}};
    if ((page + 1) * kTabPage < all.size()) data.insert("nextPage", next.arg(page + 1));
    return data;
}

// Posts count down from the newest; a load-more asks for those older than its timestamp.
// Each row carries its author's head as their page shows it (files on the server at base) and its
// circle's name as the circle tells it.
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
                        {"idCircle", demo::recentPostCircle(n)},
                        {"nameCircle", demo::circleFace(demo::recentPostCircle(n), base).value("nameCircle")},
                        {"idPost", demo::recentPostId(n)},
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
    saveDemoPicture(image, path, "PNG");
}

const DemoModule::Registration kCircleTab("circletab", [](DemoPeers& peers) {
    const QString folder = peers.dataFolder + "/fs/circletab";
    QDir().mkpath(folder);
    for (int i = 0; i < kTabCircles; ++i) writeTabIcon(folder + "/" + tabCircleId(i) + ".png", i);
    HttpTestServer* http = &peers.http;
    const auto base = [http] { return http->baseUrl(); };

    // My circles: the circles the caller is in, as the campus record has them (those they manage
    // first), the circle pages' own before the tab's, then those the students made. A circle whose
    // black list has them is not theirs: the list would draw it under 我加入的.
    http->handle("POST", kTabCircleService + "/newIndex/", [base](const HttpTestServer::Request& request) {
        const QString caller = demo::callerCode(request);
        QJsonArray managed;
        QJsonArray member;
        for (const QString& id : demo::circlesOf(caller)) {
            const demo::CircleRelation relation = demo::circleRelation(id, caller);
            if (relation.isJoin == 3) continue;
            (relation.manages ? managed : member).append(circleRow(id, base(), caller));
        }
        return HttpTestServer::Reply::ok(QJsonObject{{"circleList", joined(managed, member)}});
    });
    http->handle("GET", kTabCircleService + "/topCircle", [base](const HttpTestServer::Request& r) {
        const QString caller = demo::callerCode(r);
        return HttpTestServer::Reply::ok(QJsonObject{{"hotCircleList", tabCircles(base(), caller, 8, 11)},
                                                     {"remCircleList", tabCircles(base(), caller, 11, 19)},
                                                     {"title", "同学们都在玩"}});
    });
    http->handle(
        "POST", "/sid/recommendPostService/vid/recommendPost", [http](const HttpTestServer::Request& r) {
            const qint64 before =
                r.field("action") == QLatin1String("more") ? r.field("timestamp").toLongLong() : 0;
            return HttpTestServer::Reply::ok(QJsonObject{{"hotList", recentPosts(before, http->baseUrl())}});
        });
    // The categories count their circles: the tab's and those the students made in them.
    const auto categories = [base] {
        QStringList ids;
        for (int i = 0; i < kTabCircles; ++i) ids << tabCircleId(i);
        for (const demo::CampusRecord::CircleFacts& made : demo::campusRecord().madeCircles()) ids << made.id;
        QJsonArray list;
        for (const auto& [code, name, desc] :
             {std::tuple{"c1", "兴趣", "爱好相投的同学"}, std::tuple{"c2", "学习", "一起学习一起进步"}}) {
            int count = 0;
            for (const QString& id : ids)
                if (demo::circleFace(id, base()).value("codeCirclecat").toString() == QLatin1String(code))
                    ++count;
            list.append(
                QJsonObject{{"codeCat", code}, {"nameCat", name}, {"countCircle", count}, {"descCat", desc}});
        }
        return list;
    };
    http->handle("GET", kTabCircleService + "/circleCatList/", [categories](const HttpTestServer::Request&) {
        return HttpTestServer::Reply::ok(QJsonObject{{"catList", categories()}});
    });
    // The picker's categories come in two pages of one.
    http->handle("GET", kTabCircleService + "/circleCats", [categories](const HttpTestServer::Request& r) {
        const int page = r.field("page").toInt();
        QJsonObject data{{"catList", QJsonArray{categories().at(qBound(0, page, 1))}}};
        if (page == 0) data.insert("nextPage", kTabCircleService + "/circleCats?page=1");
        return HttpTestServer::Reply::ok(data);
    });
    // A category's circles: those the students made in it first, newest first.
    http->handle("POST", kTabCircleService + "/catCircles/", [base](const HttpTestServer::Request& r) {
        const QString code = r.field("codeCat").isEmpty() ? QStringLiteral("c1") : r.field("codeCat");
        const QString caller = demo::callerCode(r);
        const QJsonArray made = madeCircles(base(), caller, [&](const auto&, const QJsonObject& row) {
            return row.value("codeCirclecat") == code;
        });
        return HttpTestServer::Reply::ok(
            tabPage(joined(made, tabCircles(base(), caller, 0, kTabCircles, code)), r.field("page").toInt(),
                    "circleList", kTabCircleService + "/catCircles/?codeCat=" + code + "&page=%1"));
    });
    // A search finds the circle pages' own circles and those the students made as well as the
    // tab's, by the names their owners gave them.
    const auto search = [base](const HttpTestServer::Request& r) {
        const QString name = r.field("nameCircle");
        const QString caller = demo::callerCode(r);
        const auto named = [&](const QJsonObject& row) {
            return !name.isEmpty() && row.value("nameCircle").toString().contains(name);
        };
        QJsonArray found;
        for (int page = 0; page < 4; ++page)
            if (const QJsonObject row = circleRow(QString::number(31 + page), base(), caller); named(row))
                found.append(row);
        found = joined(found, madeCircles(base(), caller,
                                          [&](const auto&, const QJsonObject& row) { return named(row); }));
        found = joined(found, tabCircles(base(), caller, 0, kTabCircles, {}, name));
        return HttpTestServer::Reply::ok(tabPage(found, r.field("page").toInt(), "list",
                                                 kTabCircleService + "/getSearchCircleList?nameCircle=" +
                                                     QString::fromLatin1(QUrl::toPercentEncoding(name)) +
                                                     "&page=%1"));
    };
    http->handle("POST", kTabCircleService + "/getSearchCircleList", search);
    http->handle("GET", kTabCircleService + "/getSearchCircleList", search);
    // A person's circles, as their page counts them: those they made first.
    http->handle("POST", kTabCircleService + "/getCreateCircleList4New",
                 [base, http](const HttpTestServer::Request& r) {
                     const QString caller = demo::callerCode(r);
                     QJsonArray rows;
                     for (const QString& id : demo::userCircles(r.field("codeUser")))
                         rows.append(circleRow(id, base(), caller));
                     return HttpTestServer::Reply::ok(tabPage(
                         rows, r.field("page").toInt(), "list",
                         http->baseUrl() + kTabCircleService + "/getCreateCircleList4New?codeUser=" +
                             QString::fromLatin1(QUrl::toPercentEncoding(r.field("codeUser"))) + "&page=%1"));
                 });
    // The circles a post may go to: those the caller is in (owner, vice-owner or member; the only
    // ones a post is taken into), of the students' circles, then of the circle pages' four, then of
    // the tab's, in pages.
    http->handle("GET", "/sid/postService/vid/circleList", [base](const HttpTestServer::Request& r) {
        const int page = r.field("page").toInt();
        const QString caller = demo::callerCode(r);
        const auto in = [&](const QString& id) { return demo::isCircleMember(id, caller); };
        QJsonArray rows =
            madeCircles(base(), caller, [&](const auto& facts, const QJsonObject&) { return in(facts.id); });
        for (int i = 0; i < int(std::size(demo::kPageCircleNames)); ++i)
            if (const QString id = QString::number(31 + i); in(id))
                rows.append(circleRow(id, base(), caller));
        for (int i = 0; i < kTabCircles; ++i)
            if (in(tabCircleId(i))) rows.append(circleRow(tabCircleId(i), base(), caller));
        QJsonArray list;
        for (int i = page * kTabPage; i < rows.size() && i < (page + 1) * kTabPage; ++i) {
            const QJsonObject c = rows.at(i).toObject();
            list.append(QJsonObject{{"idCircle", c.value("idCircle")},
                                    {"nameCircle", c.value("nameCircle")},
                                    {"iconCircle", c.value("imageCircle")}});
        }
        QJsonObject data{{"list", list}};
        if ((page + 1) * kTabPage < rows.size())
            data.insert("more", QStringLiteral("/sid/postService/vid/circleList?page=%1").arg(page + 1));
        return HttpTestServer::Reply::ok(data);
    });
    // How many circles the caller may still make: each student makes up to two.
    http->handle("GET", kTabCircleService + "/getNumCircleForCreate", [](const HttpTestServer::Request& r) {
        return HttpTestServer::Reply::ok(QJsonObject{{"num", demo::circlesLeftToMake(demo::callerCode(r))},
                                                     {"desc", demo::circleLimitText()},
                                                     {"instruction", "填写圈子资料"}});
    });
});

}  // namespace
}  // namespace peers
