// The posts' own facts agree between screens: the post count of every person a student reaches (the
// demo students, a person found, a circle member, a 刚刚发生 author) on their page and, for a
// student, on their home is the length of their list of posts, the posts their page's feed shows are
// in that list, and every post row any list shows opens a page that tells the same comment count,
// vote, favourite, time and circle. Every count beside a list is that list's length: a page's circles, fans
// and follows, a circle's posts, essence and members.
#include "CampusRecordReads.h"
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

using campus_record_reads::data;
using campus_record_reads::eachObject;
using campus_record_reads::envelope;
using campus_record_reads::everyFeedEntry;
using campus_record_reads::firstOtherPerson;
using campus_record_reads::kHong;
using campus_record_reads::kIndex;
using campus_record_reads::kMing;
using campus_record_reads::personPage;
using campus_record_reads::text;
using testing_support::tourPeers;

qint64 number(const QJsonValue& value) { return value.toVariant().toLongLong(); }

// Every page of a list paged by the last row's time stamp ("more" older), as the ids of its rows in
// order (a post's, or under idKey).
QStringList everyPage(QNetworkAccessManager& manager, const QString& path, const QByteArray& student,
                      const QUrlQuery& fields, const char* list, const char* idKey = "idPost") {
    QStringList ids;
    QString stamp;
    for (int page = 0; page < 20; ++page) {
        QUrlQuery asked = fields;
        if (!stamp.isEmpty()) {
            asked.addQueryItem("pageType", "more");
            asked.addQueryItem("timestamp", stamp);
        }
        const QJsonArray rows = data(manager, path, student, asked).value(QLatin1String(list)).toArray();
        if (rows.isEmpty()) break;
        for (const QJsonValue& row : rows) ids << text(row.toObject().value(QLatin1String(idKey)));
        stamp = text(rows.last().toObject().value("timestamp"));
    }
    return ids;
}

// Every row of a list paged by the address of its next page ("nextPage", a path or a full address).
QList<QJsonObject> everyNamedPage(QNetworkAccessManager& manager, QString path, const QByteArray& reader,
                                  const QUrlQuery& fields, const char* list) {
    QList<QJsonObject> rows;
    for (int page = 0; page < 20 && !path.isEmpty(); ++page) {
        const QJsonObject answer = data(manager, path, reader, fields);
        for (const QJsonValue& row : answer.value(QLatin1String(list)).toArray()) rows << row.toObject();
        const QUrl next(text(answer.value("nextPage")));
        path = next.isEmpty() ? QString() : next.path() + (next.hasQuery() ? "?" + next.query() : QString());
    }
    return rows;
}

// The people a student reaches besides the other student: one a search in 找朋友 finds, a member of
// a circle, the author of a 刚刚发生 row.
struct Reached {
    const char* what;
    QString code;
};
QList<Reached> reachedPeople(QNetworkAccessManager& manager, const QByteArray& reader) {
    const QString circles = QStringLiteral("/sid/circleService/vid");
    return {
        {"小明", QString::fromLatin1(kMing)},
        {"小红", QString::fromLatin1(kHong)},
        {"a searched person",
         firstOtherPerson(data(manager, "/sid/findPersonService/vid/findPerson", reader, {{"key", "孙"}}),
                          "codeUser")},
        {"a circle member",
         firstOtherPerson(data(manager, circles + "/hostelCircleMemberList", reader, {{"idCircle", "31"}}),
                          "codeUser")},
        {"a 刚刚发生 author",
         firstOtherPerson(data(manager, "/sid/recommendPostService/vid/recommendPost", reader),
                          "codeCreator")},
    };
}

// Every person a student reaches has one set of posts: their post count on their page is the length
// of their posts list as another reads it, the posts of their page's feed are in that list and each
// opens its page. A demo student's own list (我的帖子) and their home's count are that list too; the
// page's circles, fans and follows are the lengths of their lists. The people the user centre did not
// know (circle members, 刚刚发生's authors) had feed posts on their page that no list had, and a count
// of 0, before; every page counted 1 to 4 circles while the list gave the tab's 45 to everyone.
TEST(CampusPostFacts, AStudentsPostCountIsTheLengthOfTheirPostsList) {
    if (!tourPeers()) {
        if (HasFailure()) return;  // the peers did not start: failed already
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    for (const Reached& person : reachedPeople(manager, kMing)) {
        SCOPED_TRACE(person.what);
        ASSERT_FALSE(person.code.isEmpty());
        const bool student = person.code == QLatin1String(kMing) || person.code == QLatin1String(kHong);
        const QByteArray other = person.code == QLatin1String(kHong) ? kMing : kHong;
        const QStringList seen = everyPage(manager, peers::UserCenterPeer::kUserPost, other,
                                           {{"codeUser", person.code}}, "postList");
        if (student) {
            const QByteArray self = person.code.toLatin1();
            const QStringList own = everyPage(manager, peers::UserCenterPeer::kPostList, self, {}, "list");
            EXPECT_GT(own.size(), 0);
            EXPECT_EQ(QSet<QString>(seen.begin(), seen.end()), QSet<QString>(own.begin(), own.end()));
            EXPECT_EQ(own.size(), seen.size());
            EXPECT_EQ(number(data(manager, kIndex, self, {}, "GET").value("postCount")), own.size());
        }
        const QJsonObject page = personPage(manager, other, person.code);
        EXPECT_EQ(number(page.value("numPost")), seen.size());
        const QList<QJsonObject> circles =
            everyNamedPage(manager, "/sid/circleService/vid/getCreateCircleList4New", other,
                           {{"codeUser", person.code}}, "list");
        EXPECT_EQ(number(page.value("numCircle")), circles.size()) << "circles on the page, in the list";
        const QUrlQuery ofPerson{{"codeUser", person.code}};
        EXPECT_EQ(
            number(page.value("numFuns")),
            everyPage(manager, peers::UserCenterPeer::kFanList, other, ofPerson, "list", "codeUser").size());
        EXPECT_EQ(
            number(page.value("numAttention")),
            everyPage(manager, peers::UserCenterPeer::kAttentionList, other, ofPerson, "list", "codeUser")
                .size());
        int feedPosts = 0;
        for (const QJsonObject& row : everyFeedEntry(manager, other, person.code)) {
            const int type = int(number(row.value("feedType")));
            if ((type != 105 && type != 106) || text(row.value("codeCreator")) != person.code) continue;
            ++feedPosts;
            EXPECT_TRUE(seen.contains(text(row.value("idPost"))))
                << text(row.value("idPost")).toStdString() << " is on the page, not in the list";
        }
        if (!student) {
            EXPECT_GT(feedPosts, 0) << "a page with no posts of its own shows nothing here";
        }
        for (const QString& id : seen)
            EXPECT_EQ(envelope(manager, peers::PostDetailPeer::kDetail, other, {{"idPost", id}})
                          .value("state")
                          .toInt(),
                      1)
                << id.toStdString() << " opens no page";
    }
}

// Every post row of every list a student reads opens a page, and the row tells what the page tells:
// its comment count, its vote, whether it is the reader's favourite and, for a post's own row, its
// time. The rows of a person page's posts and of a circle told other times than their pages before.
TEST(CampusPostFacts, EveryPostAListShowsOpensWithTheSameFacts) {
    if (!tourPeers()) {
        if (HasFailure()) return;  // the peers did not start: failed already
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    struct List {
        const char* what;
        QString path;
        QUrlQuery fields;
    };
    const QString circles = QStringLiteral("/sid/circleService/vid");
    const QString feed = QStringLiteral("/sid/feedService/vid/sevenFeedList");
    const List lists[] = {
        {"刚刚发生", "/sid/recommendPostService/vid/recommendPost", {}},
        {"a circle", circles + "/getCircleInfo4New", {{"idCircle", "31"}}},
        {"a circle's posts",
         circles + "/getCirclePostList4New",
         {{"idCircle", "31"}, {"type", "commentType"}}},
        {"a circle's essence", circles + "/getCirclePostList4New", {{"idCircle", "31"}, {"type", "best"}}},
        {"the feed", feed, {{"scope", "1"}}},
        {"与我相关", feed, {{"scope", "2"}}},
        {"我的帖子", peers::UserCenterPeer::kPostList, {}},
        {"我的收藏", peers::UserCenterPeer::kFavoriteList, {}},
        {"小明's page", peers::PeopleDetailPeer::kUserInfo, {{"codeUser", kMing}}},
        {"小红's page", peers::PeopleDetailPeer::kUserInfo, {{"codeUser", kHong}}},
        {"小明's posts", peers::UserCenterPeer::kUserPost, {{"codeUser", kMing}}},
        {"小红's posts", peers::UserCenterPeer::kUserPost, {{"codeUser", kHong}}},
        {"a schoolmate's page", peers::PeopleDetailPeer::kUserInfo, {{"codeUser", "20001"}}},
    };
    for (const char* reader : {kMing, kHong}) {
        SCOPED_TRACE(reader);
        // The pages and posts lists of the people the reader reaches.
        QList<List> all(std::begin(lists), std::end(lists));
        QList<QByteArray> names;
        for (const Reached& person : reachedPeople(manager, reader)) {
            names << QByteArray(person.what) + "'s page" << QByteArray(person.what) + "'s posts";
            all.append({nullptr, peers::PeopleDetailPeer::kUserInfo, {{"codeUser", person.code}}});
            all.append({nullptr, peers::UserCenterPeer::kUserPost, {{"codeUser", person.code}}});
        }
        for (qsizetype i = 0; i < names.size(); ++i) all[std::size(lists) + i].what = names.at(i).constData();
        QMap<QString, QJsonObject> pages;
        QStringList wrong;
        int rows = 0;
        for (const List& list : all) {
            eachObject(data(manager, list.path, reader, list.fields), [&](const QJsonObject& row) {
                const QString id = text(row.value("idPost"));
                if (id.isEmpty()) return;
                ++rows;
                if (!pages.contains(id))
                    pages.insert(id,
                                 envelope(manager, peers::PostDetailPeer::kDetail, reader, {{"idPost", id}}));
                const QJsonObject answer = pages.value(id);
                const QString where = QString::fromUtf8(list.what) + " " + id + ": ";
                if (answer.value("state").toInt() != 1) {
                    wrong << where + "opens no page";
                    return;
                }
                const QJsonObject page = answer.value("data").toObject();
                const auto same = [&](const char* rowKey, const QJsonValue& told) {
                    if (row.contains(QLatin1String(rowKey)) && text(row.value(rowKey)) != text(told))
                        wrong << where + rowKey + " " + text(row.value(rowKey)) + " on the row, " +
                                     text(told) + " on the page";
                };
                same("countComments", page.value("countComments"));
                same("isMyFavorite", page.value("isMyFavorite"));
                same("isTop", page.value("isTop"));
                same("isEssence", page.value("isEssence"));
                // The circle the row names is the page's, by the same name.
                same("idCircle", page.value("idCircle"));
                same("nameCircle", page.value("nameCircle"));
                // A post's own row (its making, a vote, a list of posts) carries its time.
                const int type = int(number(row.value("feedType")));
                if (!row.contains("feedType") || type == 105 || type == 106 || type == 107) {
                    same("timestamp", page.value("timestamp"));
                    // And the client it was sent from, whose mark the page draws.
                    same("source", page.value("source"));
                }
                QMap<QString, QString> votes;
                for (const QJsonValue& option : page.value("voteInfo").toObject().value("voteList").toArray())
                    votes.insert(text(option.toObject().value("idVoteItem")),
                                 text(option.toObject().value("voteNum")));
                for (const QJsonValue& option : row.value("voteList").toArray()) {
                    const QString item = text(option.toObject().value("idVoteItem"));
                    if (votes.value(item) != text(option.toObject().value("voteNum")))
                        wrong << where + "option " + item + " has " +
                                     text(option.toObject().value("voteNum")) + " votes on the row, " +
                                     votes.value(item) + " on the page";
                }
            });
        }
        EXPECT_GT(rows, 0);
        EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " differ, among them:\n"
                                     << wrong.mid(0, 15).join('\n').toStdString();
    }
}

// A circle's counts are the lengths of its lists, wherever a row of it tells them: its page, its
// lists' totals and its row in a search give as many posts, essence posts and members as its
// lists (every page of them) hold. The essence count said 10 while the essence list held 30 rows,
// and the posts list held one row more than its count, before.
TEST(CampusPostFacts, ACirclesCountsAreTheLengthsOfItsLists) {
    if (!tourPeers()) {
        if (HasFailure()) return;  // the peers did not start: failed already
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    const QString circles = QStringLiteral("/sid/circleService/vid");
    for (const char* circle : {"31", "32", "40", "44"}) {
        for (const char* reader : {kMing, kHong}) {
            SCOPED_TRACE(std::string(circle) + " as " + reader);
            const QUrlQuery ofCircle{{"idCircle", QString::fromLatin1(circle)}};
            const QJsonObject page = data(manager, circles + "/getCircleInfo4New", reader, ofCircle);
            const QJsonObject face = page.value("circle").toObject();
            QMap<QString, qint64> lengths;
            for (const char* order : {"commentType", "timeCreate", "best"}) {
                QUrlQuery fields = ofCircle;
                fields.addQueryItem("type", order);
                const QStringList rows =
                    everyPage(manager, circles + "/getCirclePostList4New", reader, fields, "list");
                EXPECT_EQ(QSet<QString>(rows.begin(), rows.end()).size(), rows.size())
                    << order << " repeats rows";
                lengths.insert(order, rows.size());
                EXPECT_EQ(number(data(manager, circles + "/getCirclePostList4New", reader, fields)
                                     .value("totalCount")),
                          rows.size())
                    << order;
            }
            EXPECT_EQ(lengths.value("commentType"), lengths.value("timeCreate"));
            // Only a circle's members read its members: 小明 is in each of these.
            const qint64 members =
                everyNamedPage(manager, circles + "/hostelCircleMemberList", kMing, ofCircle, "list").size();
            const QString name = text(face.value("nameCircle"));
            QJsonObject searched;
            for (const QJsonObject& row : everyNamedPage(manager, circles + "/getSearchCircleList", reader,
                                                         {{"nameCircle", name}}, "list"))
                if (text(row.value("idCircle")) == QLatin1String(circle)) searched = row;
            ASSERT_FALSE(searched.isEmpty()) << name.toStdString() << " is not found by its name";
            for (const QJsonObject& row : {face, searched}) {
                EXPECT_EQ(number(row.value("numPost")), lengths.value("commentType"));
                EXPECT_EQ(number(row.value("numEssence")), lengths.value("best"));
                EXPECT_EQ(number(row.value("numMember")), members);
            }
            EXPECT_EQ(number(page.value("totalCount")), lengths.value("commentType"));
        }
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
