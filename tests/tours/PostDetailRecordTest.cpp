// A post's page tells what the campus record holds when it is read, not what it held when the page
// was first made: every post the lists of the demo peers show (and the demo's own posts) is read as
// either student, then voted on, commented on and made a favourite, and read again. Each time its
// participants are those who voted (its strip, every participant page and their count), each
// option's count is the voters who chose it, its comment count is the length of its thread (every
// comment the record holds on it among them), its favourite is the reader's, and every row of it in
// the lists tells the same counts and voters.
#include "demo/CampusRecord.h"
#include "demo/DemoPeople.h"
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
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <functional>
#include <string>

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::tourPeers;

constexpr char kMing[] = "10001";  // 小明
constexpr char kHong[] = "10002";  // 小红
const QString kCircles = QStringLiteral("/sid/circleService/vid");

QJsonObject envelope(QNetworkAccessManager& manager, const QString& path, const QByteArray& student,
                     const QUrlQuery& fields = {}, const QByteArray& method = "POST") {
    return QJsonDocument::fromJson(testing_support::askTourPeers(manager, method, path, student, fields))
        .object()
        .value("json")
        .toObject();
}

QString text(const QJsonValue& value) { return value.toVariant().toString(); }

void eachObject(const QJsonValue& value, const std::function<void(const QJsonObject&)>& visit) {
    if (value.isArray()) {
        for (const QJsonValue& entry : value.toArray()) eachObject(entry, visit);
    } else if (value.isObject()) {
        visit(value.toObject());
        for (const QJsonValue& entry : value.toObject()) eachObject(entry, visit);
    }
}

QSet<QString> codesIn(const QJsonArray& people) {
    QSet<QString> codes;
    for (const QJsonValue& person : people) codes << text(person.toObject().value("codeUser"));
    return codes;
}

QString listed(const QSet<QString>& codes) {
    QStringList sorted(codes.begin(), codes.end());
    sorted.sort();
    return "[" + sorted.join(',') + "]";
}

struct List {
    const char* what;
    QString path;
    QUrlQuery fields;
};

// The lists whose rows name posts, as a student reads them.
const QList<List>& postLists() {
    static const QList<List> lists{
        {"刚刚发生", "/sid/recommendPostService/vid/recommendPost", {}},
        {"棋艺社", kCircles + "/getCircleInfo4New", {{"idCircle", "31"}}},
        {"棋艺社's posts",
         kCircles + "/getCirclePostList4New",
         {{"idCircle", "31"}, {"type", "commentType"}}},
        {"摄影协会's posts",
         kCircles + "/getCirclePostList4New",
         {{"idCircle", "32"}, {"type", "commentType"}}},
        {"跑步小组's posts",
         kCircles + "/getCirclePostList4New",
         {{"idCircle", "33"}, {"type", "commentType"}}},
        {"读书会's posts",
         kCircles + "/getCirclePostList4New",
         {{"idCircle", "34"}, {"type", "commentType"}}},
        {"the feed", "/sid/feedService/vid/sevenFeedList", {{"scope", "1"}}},
        {"与我相关", "/sid/feedService/vid/sevenFeedList", {{"scope", "2"}}},
        {"我的帖子", peers::UserCenterPeer::kPostList, {}},
        {"我的收藏", peers::UserCenterPeer::kFavoriteList, {}},
        {"小明's page", peers::PeopleDetailPeer::kUserInfo, {{"codeUser", kMing}}},
        {"小红's page", peers::PeopleDetailPeer::kUserInfo, {{"codeUser", kHong}}},
        {"a schoolmate's page", peers::PeopleDetailPeer::kUserInfo, {{"codeUser", "20002"}}},
        {"a schoolmate's posts", peers::UserCenterPeer::kUserPost, {{"codeUser", "20005"}}},
    };
    return lists;
}

// Every row of a post in the lists as reader reads them, by post id, each with the list it is in.
QMap<QString, QList<std::pair<QString, QJsonObject>>> postRows(QNetworkAccessManager& manager,
                                                               const QByteArray& reader) {
    QMap<QString, QList<std::pair<QString, QJsonObject>>> rows;
    for (const List& list : postLists())
        eachObject(envelope(manager, list.path, reader, list.fields).value("data"),
                   [&](const QJsonObject& row) {
                       if (const QString id = text(row.value("idPost")); !id.isEmpty())
                           rows[id].append({QString::fromUtf8(list.what), row});
                   });
    return rows;
}

// Every page of a list paged by the link its page gives under linkKey, from the first page's data
// (its entries under firstList; a further page's under "list").
QJsonArray everyLinkedPage(QNetworkAccessManager& manager, const QByteArray& reader, QJsonObject data,
                           const char* firstList, const char* linkKey) {
    QJsonArray all;
    for (int pages = 0; pages < 50; ++pages) {
        const char* list = pages == 0 ? firstList : "list";
        for (const QJsonValue& entry : data.value(QLatin1String(list)).toArray()) all.append(entry);
        // A path, or a full address on the peers.
        const QUrl next(text(data.value(QLatin1String(linkKey))));
        if (next.isEmpty()) break;
        const QString path =
            next.path() + (next.hasQuery() ? "?" + next.query(QUrl::FullyEncoded) : QString());
        data = envelope(manager, path, reader, {}, "GET").value("data").toObject();
    }
    return all;
}

// What is wrong with the page of a post and its rows as reader reads them, against the record.
QStringList audit(QNetworkAccessManager& manager, const QByteArray& reader, const QString& id,
                  const QList<std::pair<QString, QJsonObject>>& rows) {
    const peers::demo::CampusRecord& record = peers::demo::campusRecord();
    QStringList wrong;
    const QString where = QString::fromLatin1(reader) + " " + id + ": ";
    const QJsonObject answer =
        envelope(manager, peers::PostDetailPeer::kDetail, reader, {{"idPost", id}, {"modeView", "1"}});
    if (answer.value("state").toInt() != 1) {
        if (!record.isRemoved(id)) wrong << where + "opens no page";
        return wrong;
    }
    const QJsonObject page = answer.value("data").toObject();
    const QMap<QString, QStringList> votes = record.votesOn(id);
    const QSet<QString> voters(votes.keyBegin(), votes.keyEnd());
    const bool vote = page.contains("voteInfo");
    if (vote) {
        // The strip shows voters only, as many as it has room for; the participant pages all of them.
        const QJsonArray strip = page.value("joinList").toArray();
        if (!voters.contains(codesIn(strip)) || strip.size() != std::min<qsizetype>(8, voters.size()))
            wrong << where + "the page's participants are " + listed(codesIn(strip)) + ", the voters " +
                         listed(voters);
        const QString first =
            QString::fromLatin1(peers::PostDetailPeer::kMoreJoin) + "?idPost=" + id + "&page=0";
        const QJsonObject joined = envelope(manager, first, reader, {}, "GET").value("data").toObject();
        const QSet<QString> all = codesIn(everyLinkedPage(manager, reader, joined, "list", "moreJoin"));
        if (all != voters)
            wrong << where + "the participant pages list " + listed(all) + ", the voters " + listed(voters);
        if (joined.value("count").toInt() != voters.size())
            wrong << where + "the participant count is " + text(joined.value("count")) + " for " +
                         QString::number(voters.size()) + " voters";
        const QJsonObject info = page.value("voteInfo").toObject();
        for (const QJsonValue& option : info.value("voteList").toArray()) {
            const QString item = text(option.toObject().value("idVoteItem"));
            const auto chose = std::count_if(votes.begin(), votes.end(), [&](const QStringList& choices) {
                return choices.contains(item);
            });
            if (option.toObject().value("voteNum").toInt() != chose)
                wrong << where + "option " + item + " counts " + text(option.toObject().value("voteNum")) +
                             ", chosen by " + QString::number(chose);
        }
        const QStringList mine = text(info.value("myVoteItem")).split(',', Qt::SkipEmptyParts);
        const QStringList recorded = votes.value(QString::fromLatin1(reader));
        if (QSet<QString>(mine.begin(), mine.end()) != QSet<QString>(recorded.begin(), recorded.end()))
            wrong << where + "the reader's choice is \"" + text(info.value("myVoteItem")) + "\"";
    }
    // The count is the thread's length, and the thread has every comment the record holds on it.
    const QJsonArray thread = everyLinkedPage(manager, reader, page, "commentsList", "moreComments");
    const int comments = page.value("countComments").toInt();
    if (comments != thread.size())
        wrong << where + "counts " + QString::number(comments) + " comments, its thread has " +
                     QString::number(thread.size());
    QSet<QString> threadIds;
    for (const QJsonValue& c : thread) threadIds << text(c.toObject().value("idComment"));
    for (const auto& c : record.commentsOn(QStringLiteral("1"), id))
        if (!threadIds.contains(c.id)) wrong << where + "the thread has not the record's comment " + c.id;
    // Its author as their profile tells them now.
    if (const auto author = peers::demo::demoPerson(text(page.value("codeCreator")))) {
        const QStringList told{text(page.value("nameCreator")), text(page.value("grade")),
                               text(page.value("nameDepartment")), text(page.value("codeSex"))};
        const QStringList now{author->name, author->gradeText(), author->department,
                              QString::number(author->sex)};
        if (told != now)
            wrong << where + "its author is " + told.join('/') + ", their profile " + now.join('/');
    }
    const bool favourite = record.isFavourite(QString::fromLatin1(reader), id);
    if (page.value("isMyFavorite").toInt() != (favourite ? 1 : 0))
        wrong << where + "isMyFavorite " + text(page.value("isMyFavorite"));
    // Every row of it tells the page's counts and voters.
    for (const auto& [list, row] : rows) {
        const QString at = where + list + "'s row: ";
        if (row.contains("countComments") && row.value("countComments").toInt() != comments)
            wrong << at + "countComments " + text(row.value("countComments")) + ", the page's " +
                         QString::number(comments);
        if (row.contains("isMyFavorite") && row.value("isMyFavorite").toInt() != (favourite ? 1 : 0))
            wrong << at + "isMyFavorite " + text(row.value("isMyFavorite"));
        if (!vote) continue;
        if (row.contains("joinNum") && row.value("joinNum").toInt() != voters.size())
            wrong << at + "joinNum " + text(row.value("joinNum")) + " for " + QString::number(voters.size()) +
                         " voters";
        if (row.contains("joinList") && codesIn(row.value("joinList").toArray()) != voters)
            wrong << at + "its participants are " + listed(codesIn(row.value("joinList").toArray())) +
                         ", the voters " + listed(voters);
        QMap<QString, int> counted;
        for (const QJsonValue& o : page.value("voteInfo").toObject().value("voteList").toArray())
            counted.insert(text(o.toObject().value("idVoteItem")), o.toObject().value("voteNum").toInt());
        for (const QJsonValue& o : row.value("voteList").toArray()) {
            const QString item = text(o.toObject().value("idVoteItem"));
            if (o.toObject().value("voteNum").toInt() != counted.value(item))
                wrong << at + "option " + item + " counts " + text(o.toObject().value("voteNum")) +
                             ", the page " + QString::number(counted.value(item));
        }
    }
    return wrong;
}

// Every post the lists show either student and the demo's own, with its rows as each reads them.
struct Posts {
    QStringList ids;
    QMap<QByteArray, QMap<QString, QList<std::pair<QString, QJsonObject>>>> rows;
};
Posts everyPost(QNetworkAccessManager& manager) {
    Posts posts;
    // The demo's own posts but p5, which the demo made removed.
    for (int i = 0; i <= 8; ++i)
        if (i != 5) posts.ids << QStringLiteral("p%1").arg(i);
    for (const QByteArray& reader : {QByteArray(kMing), QByteArray(kHong)}) {
        posts.rows.insert(reader, postRows(manager, reader));
        for (const QString& id : posts.rows.value(reader).keys())
            if (!posts.ids.contains(id)) posts.ids << id;
    }
    return posts;
}

QStringList auditAll(QNetworkAccessManager& manager, const Posts& posts) {
    QStringList wrong;
    for (const QString& id : posts.ids)
        for (const QByteArray& reader : {QByteArray(kMing), QByteArray(kHong)})
            wrong << audit(manager, reader, id, posts.rows.value(reader).value(id));
    return wrong;
}

// Read once, then moved by both students, then read again: the pages made at the first read tell
// the moves. Failed before: a vote post's participants were those of its first read (the feed's
// vote posts, a person's), none (a post published while the peers ran) or people who never voted
// (the demo's own vote posts), whatever the votes; an author's page kept the year they had when it
// was first read.
TEST(PostDetailRecord, EveryPostsPageTellsTheRecordAfterMovesMadeSinceItsFirstRead) {
    testing_support::TourPeersSetAside aside;
    if (!tourPeers()) {
        if (HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    // 小红's vote post in 棋艺社, listed in 刚刚发生, the circle and her 我的帖子.
    ASSERT_EQ(envelope(manager, "/sid/postService/vid/createVotePost", kHong,
                       {{"idCircle", "31"},
                        {"title", "下午去哪儿"},
                        {"content", "投一票"},
                        {"voteType", "2"},
                        {"voteItem", "[\"图书馆\",\"操场\",\"食堂\"]"}})
                  .value("state")
                  .toInt(),
              1);

    const Posts first = everyPost(manager);
    ASSERT_GT(first.ids.size(), 20);
    const QStringList before = auditAll(manager, first);
    EXPECT_TRUE(before.isEmpty()) << before.size() << " differ on the first read, among them:\n"
                                  << before.mid(0, 15).join('\n').toStdString();

    // The moves: each student votes on every vote post they have not (小明 on every other one),
    // 小明 comments on the first posts and 小红 makes them her favourites.
    int votePosts = 0;
    int commented = 0;
    for (const QString& id : first.ids) {
        const QJsonObject page = envelope(manager, peers::PostDetailPeer::kDetail, kHong, {{"idPost", id}})
                                     .value("data")
                                     .toObject();
        if (page.isEmpty()) continue;
        const QJsonArray options = page.value("voteInfo").toObject().value("voteList").toArray();
        if (!options.isEmpty()) {
            const QString option = text(options.first().toObject().value("idVoteItem"));
            const QString last = text(options.last().toObject().value("idVoteItem"));
            const auto votes = peers::demo::campusRecord().votesOn(id);
            if (!votes.contains(kHong)) {
                EXPECT_EQ(envelope(manager, "/sid/postService/vid/vote", kHong,
                                   {{"idPost", id}, {"idVoteItem", option}})
                              .value("state")
                              .toInt(),
                          1)
                    << id.toStdString();
            }
            if (votePosts++ % 2 == 0 && !votes.contains(kMing)) {
                EXPECT_EQ(envelope(manager, "/sid/postService/vid/vote", kMing,
                                   {{"idPost", id}, {"idVoteItem", last}})
                              .value("state")
                              .toInt(),
                          1)
                    << id.toStdString();
            }
        }
        if (commented < 8) {
            ++commented;
            EXPECT_EQ(envelope(manager, "/sid/postService/vid/commentPost", kMing,
                               {{"idPost", id}, {"comments", QStringLiteral("第二次读之前的评论")}})
                          .value("state")
                          .toInt(),
                      1)
                << id.toStdString();
            EXPECT_EQ(envelope(manager, "/sid/postService/vid/setFavorite", kHong, {{"idPost", id}})
                          .value("state")
                          .toInt(),
                      1)
                << id.toStdString();
        }
    }
    EXPECT_GT(votePosts, 3) << "too few vote posts to tell";
    // 小红 gives herself a new name and year in 资料编辑: the pages of her posts tell them.
    EXPECT_EQ(envelope(manager, peers::UserCenterPeer::kSaveUserInfo, kHong,
                       {{"nameUser", QStringLiteral("红红同学")}, {"schoolYear", "2015"}})
                  .value("state")
                  .toInt(),
              1);

    const Posts second = everyPost(manager);
    const QStringList after = auditAll(manager, second);
    EXPECT_TRUE(after.isEmpty()) << after.size() << " differ after the moves, among them:\n"
                                 << after.mid(0, 20).join('\n').toStdString();
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
