// Every circle a row names is a circle of the campus: wherever a list or a page names a circle (a
// post's row or page, a feed entry, an activity or a live event, the circle lists of the circle
// tab, of a person and of the composer, a search, a category), its id opens that circle's page, and
// the name and icon the row shows are the ones the page shows.
#include "CampusRecordReads.h"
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

// A circle as a row names it.
struct Named {
    QString where;
    QString name;
    QString icon;
};

// What a student's reads name: every circle (by id), and the pages of the posts they name (by id)
// and of the post pages' own posts, read too, as the activities' pages.
struct Seen {
    QMap<QString, QList<Named>> circles;
    QList<Named> byName;
    QMap<QString, QJsonObject> postPages;
};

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
                     text(row.contains("iconCircle") ? row.value("iconCircle") : row.value("imageCircle"))});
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
        if (page.value("state").toInt() == 1) seen.postPages.insert(post, page.value("data").toObject());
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

}  // namespace CAMPUS_TEST_FILE
}  // namespace
