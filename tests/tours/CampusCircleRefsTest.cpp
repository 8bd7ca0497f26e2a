// Every circle a row names is a circle of the campus: wherever a list or a page names a circle (a
// post's row or page, a feed entry, an activity or a live event, the circle lists of the circle
// tab, of a person and of the composer, a search, a category), its id opens that circle's page, and
// the name and icon the row shows are the ones the page shows.
#include "CampusRecordReads.h"
#include "demo/CircleCounts.h"
#include "peers/ActivitiesPeer.h"
#include "peers/CuratedPeer.h"
#include "peers/PeopleDetailPeer.h"
#include "peers/PostDetailPeer.h"
#include "peers/UserCenterPeer.h"
#include "support/TestSupport.h"
#include "support/TourFixture.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QNetworkAccessManager>
#include <QSet>
#include <QUrl>
#include <QUrlQuery>

#include <string>

namespace {
namespace CAMPUS_TEST_FILE {

using campus_record_reads::eachObject;
using campus_record_reads::envelope;
using campus_record_reads::kCircles;
using campus_record_reads::kHong;
using campus_record_reads::kMing;
using campus_record_reads::PersonPages;
using campus_record_reads::text;
using testing_support::tourPeers;

// A picture's address without the server's (rows give paths or full addresses).
QString picturePath(const QString& address) { return QUrl(address).path(); }

// One read a student makes: the list or page, and where it is.
struct Read {
    QString what;
    QByteArray method;
    QString path;
    QUrlQuery fields;
};

// What a student reads that names circles, besides the pages of the posts and activities those
// name: every list of posts, the feed and person pages, the circle tab's lists, the composer's
// circles, a search, the categories, the live events.
QList<Read> reads(const QByteArray& reader) {
    const QString feed = QStringLiteral("/sid/feedService/vid/sevenFeedList");
    const QString other = QString::fromLatin1(reader == kMing ? kHong : kMing);
    QList<Read> all = {
        {"刚刚发生", "POST", "/sid/recommendPostService/vid/recommendPost", {}},
        {"the feed", "POST", feed, {{"scope", "1"}}},
        {"与我相关", "POST", feed, {{"scope", "2"}}},
        {"我的帖子", "POST", peers::UserCenterPeer::kPostList, {}},
        {"我的收藏", "POST", peers::UserCenterPeer::kFavoriteList, {}},
        {"我的圈子", "POST", kCircles + "/newIndex/", {}},
        {"the circle tab's picks", "GET", kCircles + "/topCircle", {}},
        {"the interest category", "POST", kCircles + "/catCircles/", {{"codeCat", "c1"}}},
        {"the study category", "POST", kCircles + "/catCircles/", {{"codeCat", "c2"}}},
        {"a search", "GET", kCircles + "/getSearchCircleList", {{"nameCircle", "社"}}},
        {"the composer's circles", "GET", "/sid/postService/vid/circleList", {}},
        {"the composer's circles, page 2", "GET", "/sid/postService/vid/circleList", {{"page", "1"}}},
        {"the activities", "POST", peers::ActivitiesPeer::kList, {}},
        {"the feed's reminder", "POST", "/sid/feedService/vid/getNewFriendFeedRemind", {}},
        {"the headlines", "POST", peers::CuratedPeer::kHeadline, {}},
        {"the curated list", "GET", peers::CuratedPeer::kBestIndex, {}},
        {"the curated list, page 2", "GET", peers::CuratedPeer::kBestIndexMore, {}},
    };
    for (const QString& code : {QString::fromLatin1(reader), other, QStringLiteral("20001")}) {
        all.append({code + "'s page", "POST", peers::PeopleDetailPeer::kUserInfo, {{"codeUser", code}}});
        all.append({code + "'s posts", "POST", peers::UserCenterPeer::kUserPost, {{"codeUser", code}}});
        all.append(
            {code + "'s circles", "POST", kCircles + "/getCreateCircleList4New", {{"codeUser", code}}});
    }
    for (const char* circle : {"31", "32", "33", "34", "40", "41"}) {
        const QString id = QString::fromLatin1(circle);
        all.append({"circle " + id, "POST", kCircles + "/getCircleInfo4New", {{"idCircle", id}}});
        all.append({"circle " + id + "'s essence",
                    "POST",
                    kCircles + "/getCirclePostList4New",
                    {{"idCircle", id}, {"type", "best"}}});
    }
    for (int live = 1; live <= 5; ++live)
        all.append({QStringLiteral("live event %1").arg(live),
                    "POST",
                    peers::ActivitiesPeer::kLiveDetails,
                    {{"idLive", QString::number(live)}}});
    return all;
}

// A circle as a row names it, and the posts the row counts in it (-1: none told).
struct Named {
    QString where;
    QString name;
    QString icon;
    int posts = -1;
};

// What a student's reads name: every circle (by id), the circle each post is named in and where,
// and the pages of the posts they name (by id) and of the post pages' own posts, read too, as the
// activities' pages.
struct Seen {
    QMap<QString, QList<Named>> circles;
    QList<Named> byName;
    QMap<QString, QMap<QString, QString>> postCircles;  // post -> circle -> where
    QMap<QString, QJsonObject> postPages;
};

// Where a row names a post in a circle, by the post's id.
void notePostCircle(Seen& seen, const QString& where, const QJsonObject& row) {
    const QString post = text(row.value("idPost"));
    const QString circle = text(row.value("idCircle"));
    if (!post.isEmpty() && !circle.isEmpty() && !seen.postCircles[post].contains(circle))
        seen.postCircles[post].insert(circle, where);
}

Seen seenBy(QNetworkAccessManager& manager, const QByteArray& reader) {
    Seen seen;
    QSet<QString> posts;
    QSet<QString> activities;
    const auto gather = [&](const QString& where, const QJsonValue& data) {
        eachObject(data, [&](const QJsonObject& row) {
            const QString id = text(row.value("idCircle"));
            // A circle named with no id: by its name.
            if (id.isEmpty() && !text(row.value("nameCircle")).isEmpty())
                seen.byName.append({where, text(row.value("nameCircle")), {}});
            if (!id.isEmpty())
                seen.circles[id].append(
                    {where, text(row.value("nameCircle")),
                     text(row.contains("iconCircle") ? row.value("iconCircle") : row.value("imageCircle")),
                     row.contains("numPost") ? row.value("numPost").toVariant().toInt() : -1});
            notePostCircle(seen, where, row);
            if (const QString post = text(row.value("idPost")); !post.isEmpty()) posts.insert(post);
            if (const QString activity = text(row.value("idActivity")); !activity.isEmpty())
                activities.insert(activity);
        });
    };
    for (const Read& read : reads(reader))
        gather(read.what, envelope(manager, read.path, reader, read.fields, read.method).value("data"));
    // The post pages' own posts, which the links of other screens open.
    for (int post = 0; post <= 8; ++post) posts.insert(QStringLiteral("p%1").arg(post));
    for (const QString& post : QStringList(posts.begin(), posts.end())) {
        const QJsonObject page =
            envelope(manager, peers::PostDetailPeer::kDetail, reader, {{"idPost", post}});
        if (page.value("state").toInt() == 1) {
            QJsonObject data = page.value("data").toObject();
            seen.postPages.insert(post, data);
            data.insert("idPost", post);
            notePostCircle(seen, "post " + post + "'s page", data);
        }
        gather("post " + post + "'s page", page.value("data"));
    }
    for (const QString& activity : QStringList(activities.begin(), activities.end()))
        gather("activity " + activity + "'s page",
               envelope(manager, peers::ActivitiesPeer::kDetail, reader, {{"idActivity", activity}})
                   .value("data"));
    return seen;
}

// Each circle any list or page names, as 小明 and as 小红, opens its page, by the name and icon the
// row shows. The feed, person pages and post pages named circles "c1" to "c8" (categories' codes,
// no circle's) as "户外", "学习" and "摄影爱好者" before, and the feed's joined circles "c3"/"c4"
// as 篮球 and 吉他社.
TEST(CampusCircleRefs, EveryCircleARowNamesOpensAsThatCircle) {
    if (!tourPeers()) {
        if (HasFailure()) return;  // the peers did not start: failed already
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    for (const char* reader : {kMing, kHong}) {
        SCOPED_TRACE(reader);
        const Seen seen = seenBy(manager, reader);
        const QMap<QString, QList<Named>>& named = seen.circles;
        EXPECT_GT(named.size(), 10) << "too few circles named to tell anything";
        QStringList wrong;
        int rows = 0;
        for (auto it = named.begin(); it != named.end(); ++it) {
            const QJsonObject page =
                envelope(manager, kCircles + "/getCircleInfo4New", reader, {{"idCircle", it.key()}});
            const QJsonObject circle = page.value("data").toObject().value("circle").toObject();
            for (const Named& row : it.value()) {
                ++rows;
                const QString where = row.where + " names circle " + it.key();
                if (page.value("state").toInt() != 1 || circle.isEmpty()) {
                    wrong << where + " (\"" + row.name + "\"), which opens no page";
                    continue;
                }
                if (!row.name.isEmpty() && row.name != text(circle.value("nameCircle")))
                    wrong << where + " \"" + row.name + "\", its page \"" + text(circle.value("nameCircle")) +
                                 "\"";
                if (!row.icon.isEmpty() &&
                    picturePath(row.icon) != picturePath(text(circle.value("imageCircle"))))
                    wrong << where + " with icon " + picturePath(row.icon) + ", its page " +
                                 picturePath(text(circle.value("imageCircle")));
            }
        }
        // A row that names a circle by its name alone (a reminder, a curated post's tile) names one a
        // search finds by that name. The reminder named "摄影社" and the tiles "摄影圈" before.
        for (const Named& row : seen.byName) {
            ++rows;
            bool found = false;
            eachObject(envelope(manager, kCircles + "/getSearchCircleList", reader,
                                {{"nameCircle", row.name}}, "GET")
                           .value("data"),
                       [&](const QJsonObject& circle) {
                           found = found || text(circle.value("nameCircle")) == row.name;
                       });
            if (!found) wrong << row.where + " names circle \"" + row.name + "\", which no search finds";
        }
        EXPECT_GT(rows, 0);
        const qsizetype differing = wrong.size();
        wrong.removeDuplicates();
        EXPECT_TRUE(wrong.isEmpty()) << differing << " of " << rows << " rows differ, among them:\n"
                                     << wrong.mid(0, 40).join('\n').toStdString();
    }
}

// Who moderates a post is its circle: on every post page a student opens from a list, the rights it
// gives the reader (isCircleCreator2: 1 owner, 2 vice-owner) are those the circle's page gives them
// (memberState2: 1 owner, 5 vice-owner), and a post in no circle gives none. p0's page gave 小红
// a vice-owner's rights of a circle "c1" that no page told before.
TEST(CampusCircleRefs, APostsModeratorsAreItsCircles) {
    if (!tourPeers()) {
        if (HasFailure()) return;  // the peers did not start: failed already
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    for (const char* reader : {kMing, kHong}) {
        SCOPED_TRACE(reader);
        const QMap<QString, QJsonObject> pages = seenBy(manager, reader).postPages;
        ASSERT_TRUE(pages.contains("p0"));
        QMap<QString, int> rights;  // of the reader, by circle
        QStringList wrong;
        int inCircles = 0;
        for (auto it = pages.begin(); it != pages.end(); ++it) {
            const QJsonObject& page = it.value();
            const QString circle = text(page.value("idCircle"));
            const QString told = text(page.value("isCircleCreator2"));
            if (circle.isEmpty()) {
                if (!told.isEmpty() && told != QLatin1String("0"))
                    wrong << it.key() + " is in no circle and gives the reader rights " + told;
                continue;
            }
            ++inCircles;
            if (!rights.contains(circle)) {
                const QJsonObject answer =
                    envelope(manager, kCircles + "/getCircleInfo4New", reader, {{"idCircle", circle}});
                const int state = answer.value("state").toInt() != 1 ? -1
                                                                     : int(answer.value("data")
                                                                               .toObject()
                                                                               .value("circle")
                                                                               .toObject()
                                                                               .value("memberState2")
                                                                               .toVariant()
                                                                               .toInt());
                rights.insert(circle, state < 0 ? -1 : state == 1 ? 1 : state == 5 ? 2 : 0);
            }
            const int expected = rights.value(circle);
            if (expected < 0)
                wrong << it.key() + " is in circle " + circle + ", which opens no page, and gives rights " +
                             told;
            else if (told.toInt() != expected)
                wrong << it.key() + " in circle " + circle + " gives rights " + told + ", the circle " +
                             QString::number(expected);
        }
        EXPECT_GT(inCircles, 0);
        EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " of " << pages.size()
                                     << " posts differ, among them:\n"
                                     << wrong.mid(0, 25).join('\n').toStdString();
    }
}

// Every row of a circle's member list, page after page. Only its members read it: as the reader, or
// the other student, or (a circle neither is in) as its members read it.
QList<QJsonObject> membersOf(QNetworkAccessManager& manager, QByteArray reader, const QString& circle) {
    QList<QJsonObject> rows;
    QString path = kCircles + "/hostelCircleMemberList";
    const auto mayRead = [&](const QByteArray& who) {
        return envelope(manager, path, who, {{"idCircle", circle}}).value("state").toInt() == 1;
    };
    if (!mayRead(reader)) reader = reader == kMing ? kHong : kMing;
    if (!mayRead(reader)) return peers::demo::circleMemberRows(circle, tourPeers()->http.baseUrl());
    for (int page = 0; page < 10 && !path.isEmpty(); ++page) {
        const QJsonObject data =
            envelope(manager, path, reader, {{"idCircle", circle}}).value("data").toObject();
        for (const QJsonValue& row : data.value("list").toArray()) rows.append(row.toObject());
        path = text(data.value("nextPage"));
    }
    return rows;
}

// Every person a circle names is a demo person whose page opens, named, headed, sexed and placed
// as that page shows them: the maker its page names, and each member of its member list (the owner
// among them, marked so, and its vice-owners); its pinned posts are by its members. For each circle
// any list names, as 小明 and as 小红. 摄影协会's maker was 10007 "圈主", 跑步小组's and the tab's
// circles' from 考研社3 on 10008 and 读书会's 10009 before, none of whom had a page, and every
// circle's two pinned posts were 小明's, a member of few of them.
TEST(CampusCircleRefs, EveryPersonACircleNamesOpensTheirPage) {
    if (!tourPeers()) {
        if (HasFailure()) return;  // the peers did not start: failed already
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    for (const char* reader : {kMing, kHong}) {
        SCOPED_TRACE(reader);
        const Seen seen = seenBy(manager, reader);
        PersonPages pages(manager, reader);
        QStringList wrong;
        int people = 0;
        // The person of a row as their page shows them: under the keys given (empty: not told).
        const auto asTheirPage = [&](const QString& where, const QString& code, const QString& name,
                                     const QJsonObject& row, const char* head) {
            ++people;
            const QJsonObject& page = pages.of(code);
            if (page.isEmpty())
                return void(wrong << where + " " + code + " \"" + name + "\", who has no page");
            if (name != text(page.value("nameUser")))
                wrong << where + " " + code + " \"" + name + "\", their page \"" +
                             text(page.value("nameUser")) + "\"";
            for (const auto& [key, pageKey] :
                 {std::pair{"codeSex", "codeSex"}, std::pair{"nameDepartment", "nameDepartment"},
                  std::pair{"nameSchool", "nameSchool"}, std::pair{head, "photoUser"}})
                if (key && row.contains(QLatin1String(key)) && page.contains(QLatin1String(pageKey)) &&
                    text(row.value(QLatin1String(key))) != text(page.value(QLatin1String(pageKey))))
                    wrong << where + " " + code + " with " + key + " \"" +
                                 text(row.value(QLatin1String(key))) + "\", their page \"" +
                                 text(page.value(QLatin1String(pageKey))) + "\"";
        };
        for (auto it = seen.circles.begin(); it != seen.circles.end(); ++it) {
            const QString id = it.key();
            const QJsonObject circle =
                envelope(manager, kCircles + "/getCircleInfo4New", reader, {{"idCircle", id}})
                    .value("data")
                    .toObject()
                    .value("circle")
                    .toObject();
            if (circle.isEmpty()) continue;  // the first test tells it
            const QString maker = text(circle.value("codeCreator"));
            asTheirPage("circle " + id + "'s maker", maker, text(circle.value("nameCreator")), {}, nullptr);
            QStringList owners;
            QSet<QString> members;
            for (const QJsonObject& row : membersOf(manager, reader, id)) {
                const QString code = text(row.value("codeUser"));
                members.insert(code);
                asTheirPage("circle " + id + "'s member", code, text(row.value("nameUser")), row,
                            "imageUser");
                if (text(row.value("isCircleCreator2")) == QLatin1String("1")) owners << code;
            }
            if (owners != QStringList{maker})
                wrong << "circle " + id + "'s maker " + maker + ", its member list's owners " +
                             owners.join(',');
            // Its pinned posts are its members': their pages name authors of its member list.
            for (const QJsonValue& pinned : envelope(manager, kCircles + "/getCirclePostList4New", reader,
                                                     {{"idCircle", id}, {"type", "commentType"}})
                                                .value("data")
                                                .toObject()
                                                .value("stickPosts")
                                                .toArray()) {
                const QString post = text(pinned.toObject().value("idPost"));
                const QString author =
                    text(envelope(manager, peers::PostDetailPeer::kDetail, reader, {{"idPost", post}})
                             .value("data")
                             .toObject()
                             .value("codeCreator"));
                if (!members.contains(author))
                    wrong << "circle " + id + "'s pinned post " + post + " by " + author +
                                 ", none of its members";
            }
        }
        EXPECT_GT(people, 100) << "too few people named to tell anything";
        const qsizetype differing = wrong.size();
        wrong.removeDuplicates();
        EXPECT_TRUE(wrong.isEmpty()) << differing << " of " << people << " people differ, among them:\n"
                                     << wrong.mid(0, 40).join('\n').toStdString();
    }
}

// Every row of a list read page after page by its rows' time (the newest first, a page asked with
// the last row's "timestamp"), under rowsKey.
QList<QJsonObject> everyRow(QNetworkAccessManager& manager, const QByteArray& reader, const QString& path,
                            QUrlQuery fields, const QString& rowsKey = QStringLiteral("list")) {
    QList<QJsonObject> rows;
    for (int page = 0; page < 40; ++page) {
        const QJsonArray list =
            envelope(manager, path, reader, fields).value("data").toObject().value(rowsKey).toArray();
        for (const QJsonValue& row : list) rows.append(row.toObject());
        if (list.isEmpty()) break;
        fields.removeAllQueryItems("timestamp");
        fields.addQueryItem("timestamp", text(list.last().toObject().value("timestamp")));
    }
    return rows;
}

// Every post a row or a page names in a circle is in that circle's lists, and every post of a
// circle's lists (its pinned posts too) names that circle on its page; the circle's page and its
// rows count its list. Read as 小明 and as 小红 over every list of posts (the feed and 与我相关 page
// after page, 刚刚发生, a live event's posts, person pages, 我的帖子 and 我的收藏) and every circle
// named. Before, p0 (摄影协会), the feed's posts (跑步小组) and vote posts (读书会), 刚刚发生's
// posts (the tab's circles) and the people's posts of their pages named circles whose lists did not
// hold them, and the live event's posts were no post of 摄影协会's lists.
TEST(CampusCircleRefs, EveryPostNamedInACircleIsInItsListsAndCounted) {
    if (!tourPeers()) {
        if (HasFailure()) return;  // the peers did not start: failed already
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    const QString feed = QStringLiteral("/sid/feedService/vid/sevenFeedList");
    for (const char* reader : {kMing, kHong}) {
        SCOPED_TRACE(reader);
        Seen seen = seenBy(manager, reader);
        // The lists past their first pages, and the pages of the posts they name.
        QSet<QString> more;
        const auto note = [&](const QString& where, const QList<QJsonObject>& rows) {
            for (const QJsonObject& row : rows) {
                notePostCircle(seen, where, row);
                if (const QString post = text(row.value("idPost")); !post.isEmpty()) more.insert(post);
            }
        };
        note("the feed", everyRow(manager, reader, feed, {{"scope", "1"}}));
        note("与我相关", everyRow(manager, reader, feed, {{"scope", "2"}}));
        note("刚刚发生", everyRow(manager, reader, "/sid/recommendPostService/vid/recommendPost",
                                  {{"action", "more"}}, "hotList"));
        // A live event's posts come in numbered pages.
        for (int page = 0; page < 3; ++page) {
            QList<QJsonObject> rows;
            for (const QJsonValue& row : envelope(manager,
                                                  QString::fromLatin1(peers::ActivitiesPeer::kCirclePosts) +
                                                      "?page=" + QString::number(page),
                                                  reader, {{"idCircle", "32"}, {"type", "timeCreate"}})
                                             .value("data")
                                             .toObject()
                                             .value("list")
                                             .toArray())
                rows.append(row.toObject());
            note("a live event's posts", rows);
        }
        const auto pageOf = [&](const QString& post) -> const QJsonObject& {
            if (!seen.postPages.contains(post))
                seen.postPages.insert(
                    post, envelope(manager, peers::PostDetailPeer::kDetail, reader, {{"idPost", post}})
                              .value("data")
                              .toObject());
            return seen.postPages[post];
        };
        for (const QString& post : QStringList(more.begin(), more.end())) {
            QJsonObject page = pageOf(post);
            page.insert("idPost", post);
            notePostCircle(seen, "post " + post + "'s page", page);
        }
        // Each circle's lists in every order, and what they hold.
        QSet<QString> circles(seen.circles.keyBegin(), seen.circles.keyEnd());
        for (auto it = seen.postCircles.begin(); it != seen.postCircles.end(); ++it)
            for (const QString& circle : it.value().keys()) circles.insert(circle);
        QStringList wrong;
        int told = 0;
        for (const QString& circle : QStringList(circles.begin(), circles.end())) {
            QMap<QString, QStringList> lists;  // order -> posts
            for (const char* order : {"commentType", "timeCreate", "best"})
                for (const QJsonObject& row : everyRow(manager, reader, kCircles + "/getCirclePostList4New",
                                                       {{"idCircle", circle}, {"type", order}}))
                    lists[QString::fromLatin1(order)] << text(row.value("idPost"));
            const QJsonObject page =
                envelope(manager, kCircles + "/getCircleInfo4New", reader, {{"idCircle", circle}})
                    .value("data")
                    .toObject();
            // Its pinned posts show above each list.
            QSet<QString> held;
            for (const QJsonValue& pinned : page.value("stickPosts").toArray())
                held.insert(text(pinned.toObject().value("idPost")));
            for (const QStringList& posts : lists) held.unite(QSet<QString>(posts.begin(), posts.end()));
            for (const QString& post : QStringList(held.begin(), held.end())) {
                ++told;
                const QString named = text(pageOf(post).value("idCircle"));
                if (named != circle)
                    wrong << "circle " + circle + " lists post " + post + ", whose page names circle \"" +
                                 named + "\"";
            }
            for (auto it = seen.postCircles.begin(); it != seen.postCircles.end(); ++it) {
                if (!it.value().contains(circle)) continue;
                ++told;
                if (!held.contains(it.key()))
                    wrong << it.value().value(circle) + " names post " + it.key() + " in circle " + circle +
                                 ", whose lists do not hold it";
            }
            // Its counts: its page's, and those of every row that counts its posts.
            const int listed = int(lists.value("commentType").size());
            QList<Named> counted = seen.circles.value(circle);
            counted.append({"its page", {}, {}, page.value("circle").toObject().value("numPost").toInt(-1)});
            counted.append({"its page's total", {}, {}, page.value("totalCount").toInt(-1)});
            for (const Named& row : counted)
                if (row.posts >= 0 && row.posts != listed)
                    wrong << row.where + " counts " + QString::number(row.posts) + " posts in circle " +
                                 circle + ", its list holds " + QString::number(listed);
            const int essence = page.value("circle").toObject().value("numEssence").toInt(-1);
            if (essence != lists.value("best").size())
                wrong << "circle " + circle + "'s page counts " + QString::number(essence) +
                             " essence posts, its essence list holds " +
                             QString::number(lists.value("best").size());
        }
        EXPECT_GT(told, 200) << "too few posts named to tell anything";
        const qsizetype differing = wrong.size();
        wrong.removeDuplicates();
        EXPECT_TRUE(wrong.isEmpty()) << differing << " of " << told << " differ, among them:\n"
                                     << wrong.mid(0, 40).join('\n').toStdString();
    }
}

// Every row of a person's circle list (the circles their page lists), page after page.
QSet<QString> circlesListedFor(QNetworkAccessManager& manager, const QByteArray& reader,
                               const QString& code) {
    QSet<QString> circles;
    for (int page = 0; page < 20; ++page) {
        const QJsonObject data = envelope(manager, kCircles + "/getCreateCircleList4New", reader,
                                          {{"codeUser", code}, {"page", QString::number(page)}})
                                     .value("data")
                                     .toObject();
        for (const QJsonValue& row : data.value("list").toArray())
            circles.insert(text(row.toObject().value("idCircle")));
        if (!data.contains("nextPage")) break;
    }
    return circles;
}

// Every post of a circle's lists (each order, its pinned posts) is by one of its members: the
// author its row names (its page's for a row naming none) is a row of the circle's member list
// (every page of it), and counts the circle among their circles (their circle list, every page); the circle's
// page counts the rows of its member list. A post whose author left or was put out by what this test
// did stays where it was: 小红 posts in 棋艺社 and leaves it, 小明 puts 20101 (a poster of 棋艺社) on
// its black list; 小红 joins 篮球社0 and posts there, as one of its members. For every circle any
// list names, as 小明 and as 小红. Before, the tab's circles of fewer than 30 members (40 to 49)
// listed posts by the circle members past their rows (20119 to 20129 in 篮球社0), and p0 (20002 in
// 摄影协会), p4 (20005 in 读书会) and the feed's posts and vote posts (in 跑步小组 and 读书会) were by
// schoolmates of no circle.
TEST(CampusCircleRefs, EveryPostOfACircleIsByOneOfItsMembers) {
    testing_support::TourPeersSetAside aside;
    if (!tourPeers()) {
        if (HasFailure()) return;  // the peers did not start: failed already
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    const auto act = [&](const QByteArray& student, const QString& path, const QUrlQuery& fields) {
        const QJsonObject answer = envelope(manager, path, student, fields);
        EXPECT_EQ(answer.value("state").toInt(), 1) << path.toStdString() << " as " << student.constData();
    };
    const QString publish = QStringLiteral("/sid/postService/vid/topicPostWithCircle");
    act(kHong, publish, {{"idCircle", "31"}, {"title", "走之前说一声"}, {"content", "下周见"}});
    act(kHong, kCircles + "/postJoinCircle", {{"action", "exit"}, {"idCircle", "31"}});
    act(kMing, kCircles + "/postCircleMemberState",
        {{"idCircle", "31"}, {"codeUser", "20101"}, {"state", "1"}});
    act(kHong, kCircles + "/postJoinCircle", {{"action", "join"}, {"idCircle", "40"}});
    act(kHong, publish, {{"idCircle", "40"}, {"title", "新人报到"}, {"content", "大家好"}});
    // Those this test put out of a circle, by circle.
    const QMap<QString, QStringList> putOut{{"31", {QString::fromLatin1(kHong), QStringLiteral("20101")}}};

    for (const char* reader : {kMing, kHong}) {
        SCOPED_TRACE(reader);
        const Seen seen = seenBy(manager, reader);
        QSet<QString> circles(seen.circles.keyBegin(), seen.circles.keyEnd());
        for (auto it = seen.postCircles.begin(); it != seen.postCircles.end(); ++it)
            for (const QString& circle : it.value().keys()) circles.insert(circle);
        EXPECT_TRUE(circles.contains("40") && circles.contains("33") && circles.contains("34"));
        QMap<QString, QString> authors;             // post -> its page's author
        QMap<QString, QSet<QString>> theirCircles;  // person -> their circle list
        QStringList wrong;
        int posts = 0;
        for (const QString& circle : QStringList(circles.begin(), circles.end())) {
            QSet<QString> members;
            const QList<QJsonObject> rows = membersOf(manager, reader, circle);
            for (const QJsonObject& row : rows) members.insert(text(row.value("codeUser")));
            const QJsonObject page =
                envelope(manager, kCircles + "/getCircleInfo4New", reader, {{"idCircle", circle}})
                    .value("data")
                    .toObject();
            if (page.isEmpty()) continue;  // the first test tells it
            const int counted = page.value("circle").toObject().value("numMember").toVariant().toInt();
            if (counted != rows.size())
                wrong << "circle " + circle + "'s page counts " + QString::number(counted) +
                             " members, its member list has " + QString::number(rows.size());
            // Each post with the author its row names (empty: none named).
            QMap<QString, QString> listed;
            for (const QJsonValue& pinned : page.value("stickPosts").toArray())
                listed.insert(text(pinned.toObject().value("idPost")),
                              text(pinned.toObject().value("codeCreator")));
            for (const char* order : {"commentType", "timeCreate", "best"})
                for (const QJsonObject& row : everyRow(manager, reader, kCircles + "/getCirclePostList4New",
                                                       {{"idCircle", circle}, {"type", order}}))
                    listed.insert(text(row.value("idPost")), text(row.value("codeCreator")));
            for (auto it = listed.begin(); it != listed.end(); ++it) {
                ++posts;
                const QString& post = it.key();
                // A row that names no author (a pinned post's): its page's.
                if (it.value().isEmpty() && !authors.contains(post))
                    authors.insert(post, text(envelope(manager, peers::PostDetailPeer::kDetail, reader,
                                                       {{"idPost", post}})
                                                  .value("data")
                                                  .toObject()
                                                  .value("codeCreator")));
                const QString author = it.value().isEmpty() ? authors.value(post) : it.value();
                if (putOut.value(circle).contains(author)) continue;
                if (!members.contains(author)) {
                    wrong << "circle " + circle + " lists post " + post + " by " + author +
                                 ", none of its members";
                    continue;
                }
                if (!theirCircles.contains(author))
                    theirCircles.insert(author, circlesListedFor(manager, reader, author));
                if (!theirCircles.value(author).contains(circle))
                    wrong << "circle " + circle + "'s post " + post + " by its member " + author +
                                 ", whose circle list does not have it";
            }
        }
        EXPECT_GT(posts, 500) << "too few posts listed to tell anything";
        const qsizetype differing = wrong.size();
        wrong.removeDuplicates();
        EXPECT_TRUE(wrong.isEmpty()) << differing << " of " << posts << " posts differ, among them:\n"
                                     << wrong.mid(0, 40).join('\n').toStdString();
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
