// The posts' own facts agree between screens: a demo student's post count on their page and on their
// home is the length of their list of posts (as they read it and as others do), the posts their
// page's feed shows are in that list, and every post row any list shows opens a page that tells the
// same comment count, vote, favourite, time and circle.
#include "peers/PeopleDetailPeer.h"
#include "peers/PostDetailPeer.h"
#include "peers/UserCenterPeer.h"
#include "support/TestSupport.h"
#include "support/TourFixture.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QNetworkAccessManager>
#include <QSet>
#include <QUrlQuery>

#include <functional>
#include <string>

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::tourPeers;

constexpr char kMing[] = "10001";  // 小明
constexpr char kHong[] = "10002";  // 小红
const QString kIndex = QStringLiteral("/sid/userCenterService/vid/index");

QJsonObject envelope(QNetworkAccessManager& manager, const QString& path, const QByteArray& student,
                     const QUrlQuery& fields = {}, const QByteArray& method = "POST") {
    return QJsonDocument::fromJson(testing_support::askTourPeers(manager, method, path, student, fields))
        .object()
        .value("json")
        .toObject();
}

QJsonObject data(QNetworkAccessManager& manager, const QString& path, const QByteArray& student,
                 const QUrlQuery& fields = {}, const QByteArray& method = "POST") {
    return envelope(manager, path, student, fields, method).value("data").toObject();
}

QString text(const QJsonValue& value) { return value.toVariant().toString(); }
qint64 number(const QJsonValue& value) { return value.toVariant().toLongLong(); }

void eachObject(const QJsonValue& value, const std::function<void(const QJsonObject&)>& visit) {
    if (value.isArray()) {
        for (const QJsonValue& entry : value.toArray()) eachObject(entry, visit);
    } else if (value.isObject()) {
        visit(value.toObject());
        for (const QJsonValue& entry : value.toObject()) eachObject(entry, visit);
    }
}

// Every page of a list of posts paged by the last row's time stamp ("more" older), as the ids of
// its rows in order.
QStringList everyPage(QNetworkAccessManager& manager, const QString& path, const QByteArray& student,
                      const QUrlQuery& fields, const char* list) {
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
        for (const QJsonValue& row : rows) ids << text(row.toObject().value("idPost"));
        stamp = text(rows.last().toObject().value("timestamp"));
    }
    return ids;
}

// Each demo student's post count, on their page (as the other student reads it) and on their home,
// is the length of their posts list, as they read it (我的帖子) and as the other does (their page's
// posts); the posts of their page's feed are in it. 小红's page showed posts of hers that her list
// and her counts did not have before, and 小明's listed posts opened no page.
TEST(CampusPostFacts, AStudentsPostCountIsTheLengthOfTheirPostsList) {
    if (!tourPeers()) {
        if (HasFailure()) return;  // the peers did not start: failed already
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    for (const auto& [student, other] : {std::pair{kMing, kHong}, std::pair{kHong, kMing}}) {
        SCOPED_TRACE(student);
        const QStringList own = everyPage(manager, peers::UserCenterPeer::kPostList, student, {}, "list");
        const QStringList seen = everyPage(manager, peers::UserCenterPeer::kUserPost, other,
                                           {{"codeUser", QString::fromLatin1(student)}}, "postList");
        EXPECT_GT(own.size(), 0);
        EXPECT_EQ(QSet<QString>(seen.begin(), seen.end()), QSet<QString>(own.begin(), own.end()));
        EXPECT_EQ(seen.size(), own.size());
        EXPECT_EQ(number(data(manager, kIndex, student, {}, "GET").value("postCount")), own.size());
        const QJsonObject page = data(manager, peers::PeopleDetailPeer::kUserInfo, other,
                                      {{"codeUser", QString::fromLatin1(student)}});
        EXPECT_EQ(number(page.value("numPost")), own.size());
        for (const QJsonValue& value : page.value("feedList").toArray()) {
            const QJsonObject row = value.toObject();
            const int type = int(number(row.value("feedType")));
            if ((type != 105 && type != 106) || text(row.value("codeCreator")) != QLatin1String(student))
                continue;
            EXPECT_TRUE(own.contains(text(row.value("idPost"))))
                << text(row.value("idPost")).toStdString() << " is on the page, not in the list";
        }
        for (const QString& id : own)
            EXPECT_EQ(envelope(manager, peers::PostDetailPeer::kDetail, student, {{"idPost", id}})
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
        QMap<QString, QJsonObject> pages;
        QStringList wrong;
        int rows = 0;
        for (const List& list : lists) {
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
                if (!row.contains("feedType") || type == 105 || type == 106 || type == 107)
                    same("timestamp", page.value("timestamp"));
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

}  // namespace CAMPUS_TEST_FILE
}  // namespace
