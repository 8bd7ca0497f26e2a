// The demo peers keep one campus: an action of one demo student through the peers' endpoints shows
// in every list and count that tells it, read as that student and, where others see it, as the
// other student; and the campus outlives a restart of the peers with a state file. Each row of the
// table is a row of docs/peers.md; the rows marked "failed before" failed on the peers that kept
// each list in the module that served it.
#include "demo/CampusRecord.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoModule.h"
#include "peers/HttpTestServer.h"
#include "peers/ProsodyServer.h"
#include "peers/ThriftTestServer.h"
#include "support/TestSupport.h"
#include "support/TourFixture.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <functional>
#include <optional>

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::tourPeers;

constexpr char kMing[] = "10001";  // 小明
constexpr char kHong[] = "10002";  // 小红

// The community envelope of an answer from server to a request with a demo student's session.
QJsonObject envelopeOf(QNetworkAccessManager& manager, peers::HttpTestServer& server,
                       const QByteArray& method, const QString& path, const QByteArray& student,
                       const QUrlQuery& fields) {
    QNetworkRequest request(server.url(path));
    request.setRawHeader("Cookie", "idSession=" + QByteArray(peers::demo::kSessionPrefix) + student);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    QNetworkReply* reply = method == "GET"
                               ? manager.get(request)
                               : manager.post(request, fields.toString(QUrl::FullyEncoded).toUtf8());
    EXPECT_TRUE(testing_support::spinUntil([reply] { return reply->isFinished(); }));
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    return QJsonDocument::fromJson(body).object().value("json").toObject();
}

// Every object at any depth of value.
void eachObject(const QJsonValue& value, const std::function<void(const QJsonObject&)>& visit) {
    if (value.isArray()) {
        for (const QJsonValue& entry : value.toArray()) eachObject(entry, visit);
    } else if (value.isObject()) {
        visit(value.toObject());
        for (const QJsonValue& entry : value.toObject()) eachObject(entry, visit);
    }
}

QString text(const QJsonValue& value) { return value.toVariant().toString(); }

// The first object at any depth whose key holds the value; empty for none.
QJsonObject rowWith(const QJsonValue& data, const QString& key, const QString& value) {
    QJsonObject found;
    eachObject(data, [&](const QJsonObject& o) {
        if (found.isEmpty() && o.contains(key) && text(o.value(key)) == value) found = o;
    });
    return found;
}

int number(const QJsonValue& data, const QString& key) {
    return data.toObject().value(key).toVariant().toInt();
}

// What a read must show after the action, given its data before and after; empty when it does.
using Shows = std::function<std::string(const QJsonValue& before, const QJsonValue& after)>;

Shows listed(const QString& key, const QString& value) {
    return [key, value](const QJsonValue& before, const QJsonValue& after) -> std::string {
        if (!rowWith(before, key, value).isEmpty()) return "listed before the action already";
        if (rowWith(after, key, value).isEmpty()) return "not listed after the action";
        return {};
    };
}
Shows unlisted(const QString& key, const QString& value) {
    return [key, value](const QJsonValue& before, const QJsonValue& after) -> std::string {
        if (rowWith(before, key, value).isEmpty()) return "not listed before the action";
        if (!rowWith(after, key, value).isEmpty()) return "still listed after the action";
        return {};
    };
}
Shows absent(const QString& key, const QString& value) {
    return [key, value](const QJsonValue&, const QJsonValue& after) -> std::string {
        return rowWith(after, key, value).isEmpty() ? std::string() : "listed, but not theirs to see";
    };
}
// A number of the data (a key of the top, or of the row whose rowKey holds rowValue) moved by delta.
Shows moved(const QString& key, int delta, const QString& rowKey = {}, const QString& rowValue = {}) {
    return [=](const QJsonValue& before, const QJsonValue& after) -> std::string {
        const QJsonValue was = rowKey.isEmpty() ? before : QJsonValue(rowWith(before, rowKey, rowValue));
        const QJsonValue is = rowKey.isEmpty() ? after : QJsonValue(rowWith(after, rowKey, rowValue));
        if (number(is, key) == number(was, key) + delta) return {};
        return key.toStdString() + " was " + std::to_string(number(was, key)) + ", is " +
               std::to_string(number(is, key)) + ", not moved by " + std::to_string(delta);
    };
}
Shows holds(const QString& key, const QString& value, const QString& rowKey = {},
            const QString& rowValue = {}) {
    return [=](const QJsonValue&, const QJsonValue& after) -> std::string {
        const QJsonObject o = rowKey.isEmpty() ? after.toObject() : rowWith(after, rowKey, rowValue);
        const QString is = text(o.value(key));
        return is == value ? std::string() : key.toStdString() + " is \"" + is.toStdString() + "\"";
    };
}
// The votes of an option on the row of a post (list rows "voteList", the page's "voteInfo").
Shows votedOnce(const QString& postId, const QString& option) {
    return [=](const QJsonValue& before, const QJsonValue& after) -> std::string {
        const auto votes = [&](const QJsonValue& data) {
            const QJsonObject post = rowWith(data, "idPost", postId);
            return number(rowWith(post, "idVoteItem", option), "voteNum");
        };
        if (rowWith(after, "idPost", postId).isEmpty()) return "the post is not listed";
        if (votes(after) == votes(before) + 1) return {};
        return "the option has " + std::to_string(votes(after)) + " votes, had " +
               std::to_string(votes(before));
    };
}

// Whether a part of the data (a circle's "list" of posts, its pinned "stickPosts") has the post, as
// it should.
Shows among(const QString& part, const QString& postId, bool should) {
    return [=](const QJsonValue&, const QJsonValue& after) -> std::string {
        const bool is = !rowWith(after.toObject().value(part), "idPost", postId).isEmpty();
        if (is == should) return {};
        return (should ? "not among " : "still among ") + part.toStdString();
    };
}

struct Ask {
    QByteArray student;
    QByteArray method;
    QString path;
    QUrlQuery fields;
};

struct Read {
    const char* what;
    Ask ask;
    Shows shows;
};

struct Row {
    const char* endpoint;  // the doc's row
    Ask action;
    QList<Read> reads;
};

// Fields with "{post}" replaced by a post id.
QUrlQuery withPost(QUrlQuery fields, const QString& postId) {
    QUrlQuery out;
    for (const auto& [key, value] : fields.queryItems(QUrl::FullyDecoded))
        out.addQueryItem(key, QString(value).replace(QStringLiteral("{post}"), postId));
    return out;
}

constexpr char kCircle[] = "/sid/circleService/vid";
const QString kIndex = QStringLiteral("/sid/userCenterService/vid/index");
const QString kFavorites = QStringLiteral("/sid/userCenterService/vid/getFavoriteList");
const QString kMyComments = QStringLiteral("/sid/userCenterService/vid/getCommentList");
const QString kMyPosts = QStringLiteral("/sid/userCenterService/vid/getPostList");
const QString kDetail = QStringLiteral("/sid/postService/vid/postInfo");
const QString kFeed = QStringLiteral("/sid/feedService/vid/sevenFeedList");
const QString kRecent = QStringLiteral("/sid/recommendPostService/vid/recommendPost");
const QString kMyCircles = QString::fromLatin1(kCircle) + "/newIndex/";
const QString kCircleInfo = QString::fromLatin1(kCircle) + "/getCircleInfo4New";

Ask post(const char* student, const QString& path, const QUrlQuery& fields = {}) {
    return {student, "POST", path, fields};
}
Ask get(const char* student, const QString& path) { return {student, "GET", path, {}}; }

TEST(CampusRecord, AnActionShowsInEveryListThatTellsIt) {
    if (!tourPeers()) {
        if (HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    const auto ask = [&](const Ask& a, const QString& postId = {}) {
        return envelopeOf(manager, tourPeers()->http, a.method, a.path, a.student,
                          withPost(a.fields, postId));
    };

    // 小红's vote post in 棋艺社, for the vote's row; 小明's post naming 小红, for the mention's.
    ASSERT_EQ(ask(post(kHong, "/sid/postService/vid/createVotePost",
                       {{"idCircle", "31"},
                        {"title", "周末去哪儿"},
                        {"content", "投一票"},
                        {"voteType", "1"},
                        {"voteItem", "[\"图书馆\",\"操场\"]"}}))
                  .value("state")
                  .toInt(),
              1);
    const QString votePost =
        text(rowWith(ask(post(kHong, kMyPosts)).value("data"), "titlePost", QStringLiteral("周末去哪儿"))
                 .value("idPost"));
    ASSERT_FALSE(votePost.isEmpty());
    // 小明's comment on her vote post naming her and his favourite of it, for the rows that take the
    // comment back and remove the post.
    const QString namingHer = QStringLiteral("@小红 这一票我投图书馆");
    ASSERT_EQ(
        ask(post(kMing, "/sid/postService/vid/commentPost", {{"idPost", votePost}, {"comments", namingHer}}))
            .value("state")
            .toInt(),
        1);
    const QString hisComment =
        text(rowWith(ask(post(kMing, kMyComments)).value("data"), "content", namingHer).value("cmtid"));
    ASSERT_FALSE(hisComment.isEmpty());
    ASSERT_EQ(
        ask(post(kMing, "/sid/postService/vid/setFavorite", {{"idPost", votePost}})).value("state").toInt(),
        1);
    const Ask chessPosts = post(kMing, QString::fromLatin1(kCircle) + "/getCirclePostList4New",
                                {{"idCircle", "31"}, {"type", "commentType"}});
    const Ask chessPostsAsHers{kHong, chessPosts.method, chessPosts.path, chessPosts.fields};
    const Ask chessEssence = post(kHong, QString::fromLatin1(kCircle) + "/getCirclePostList4New",
                                  {{"idCircle", "31"}, {"type", "best"}});

    const Row rows[] = {
        // Failed before: the favourite stayed on the post; 我的收藏 and the home's count never moved.
        {"setFavorite",
         post(kHong, "/sid/postService/vid/setFavorite", {{"idPost", "p0"}}),
         {{"我的收藏", post(kHong, kFavorites), listed("idPost", "p0")},
          {"我的收藏's count", post(kHong, kFavorites), moved("numFavoritePost", 1)},
          {"我的家's count", get(kHong, kIndex), moved("favoriteCount", 1)},
          {"the post as hers", post(kHong, kDetail, {{"idPost", "p0"}}), holds("isMyFavorite", "1")},
          {"the post as his", post(kMing, kDetail, {{"idPost", "p0"}}), holds("isMyFavorite", "0")},
          {"his 我的收藏", post(kMing, kFavorites), absent("idPost", "p0")}}},
        // Failed before: a favourite taken back stayed in 我的收藏 and its counts.
        {"cancelFavorite",
         post(kMing, "/sid/postService/vid/cancelFavorite", {{"idPost", "up20002-10"}}),
         {{"我的收藏", post(kMing, kFavorites), unlisted("idPost", "up20002-10")},
          {"我的收藏's count", post(kMing, kFavorites), moved("numFavoritePost", -1)},
          {"我的家's count", get(kMing, kIndex), moved("favoriteCount", -1)}}},
        // Failed before: 我的评论, its count and the row's count never moved; the mention reached no one.
        {"commentPost",
         post(kHong, "/sid/postService/vid/commentPost",
              {{"idPost", "recent-1"}, {"comments", "@小明 一起去吧"}}),
         {{"我的评论", post(kHong, kMyComments), listed("content", QStringLiteral("@小明 一起去吧"))},
          {"我的家's count", get(kHong, kIndex), moved("commentCount", 1)},
          {"her comments on her page",
           post(kMing, "/sid/userDetailService/vid/getUserCommentList", {{"codeUser", kHong}}),
           listed("content", QStringLiteral("@小明 一起去吧"))},
          {"the post's page", post(kMing, kDetail, {{"idPost", "recent-1"}}), moved("countComments", 1)},
          {"刚刚发生's row", post(kMing, kRecent), moved("countComments", 1, "idPost", "recent-1")},
          {"his 与我相关", post(kMing, kFeed, {{"scope", "2"}}),
           listed("shareComments", QStringLiteral("@小明 一起去吧"))},
          {"her 与我相关", post(kHong, kFeed, {{"scope", "2"}}),
           absent("shareComments", QStringLiteral("@小明 一起去吧"))}}},
        // Failed before: 我的圈子 was one list for everyone; the member count never moved.
        {"postJoinCircle (join)",
         post(kHong, QString::fromLatin1(kCircle) + "/postJoinCircle",
              {{"action", "join"}, {"idCircle", "34"}}),
         {{"her 我的圈子", post(kHong, kMyCircles), listed("idCircle", "34")},
          {"the circle as his", post(kMing, kCircleInfo, {{"idCircle", "34"}}),
           moved("numMember", 1, "idCircle", "34")},
          {"the circle as hers", post(kHong, kCircleInfo, {{"idCircle", "34"}}),
           holds("memberState2", "2", "idCircle", "34")},
          {"his 我的圈子", post(kMing, kMyCircles), absent("idCircle", "34")},
          {"her 我管理的 (棋艺社 is his)", post(kHong, kMyCircles), absent("typeCircle", "1")}}},
        // Failed before: the circle stayed in 我的圈子 with its count.
        {"postJoinCircle (exit)",
         post(kMing, QString::fromLatin1(kCircle) + "/postJoinCircle",
              {{"action", "exit"}, {"idCircle", "43"}}),
         {{"his 我的圈子", post(kMing, kMyCircles), unlisted("idCircle", "43")},
          {"the circle as hers", post(kHong, kCircleInfo, {{"idCircle", "43"}}),
           moved("numMember", -1, "idCircle", "43")}}},
        // Failed before: 我的家 and his page kept their own signatures.
        {"saveUserInfo",
         post(kMing, "/sid/userCenterService/vid/saveUserInfo", {{"introduction", "今天也要好好学习"}}),
         {{"我的家", get(kMing, kIndex), holds("introduction", QStringLiteral("今天也要好好学习"))},
          {"资料编辑", get(kMing, "/sid/userCenterService/vid/getUserInfo"),
           holds("introduction", QStringLiteral("今天也要好好学习"))},
          {"his page as hers",
           post(kHong, "/sid/userDetailService/vid/getUserInfo4New", {{"codeUser", kMing}}),
           holds("introduce", QStringLiteral("今天也要好好学习"))},
          {"his details as hers",
           post(kHong, "/sid/userDetailService/vid/getUserDetail", {{"codeUser", kMing}}),
           holds("introduce", QStringLiteral("今天也要好好学习"))}}},
        // Failed before: the follows of 推荐关注 stayed in the people search; 我的关注 never moved.
        {"friendService/attention",
         post(kHong, "/sid/friendService/vid/attention", {{"action", "1"}, {"codeUsers", "40026"}}),
         {{"我的关注", post(kHong, "/sid/userCenterService/vid/getMyAttentionList"),
           listed("codeUser", "40026")},
          {"我的家's count", get(kHong, kIndex), moved("attentionCount", 1)},
          {"推荐关注", post(kHong, "/sid/friendService/vid/recommendPerson"),
           unlisted("codeUser", "40026")}}},
        // Failed before: the rows of the lists kept 0% whatever the post's page said.
        {"vote",
         post(kMing, "/sid/postService/vid/vote", {{"idPost", "{post}"}, {"idVoteItem", "1"}}),
         {{"the post's page", post(kMing, kDetail, {{"idPost", "{post}"}}), votedOnce("{post}", "1")},
          {"刚刚发生", post(kMing, kRecent), votedOnce("{post}", "1")},
          {"the circle's posts",
           post(kMing, QString::fromLatin1(kCircle) + "/getCirclePostList4New",
                {{"idCircle", "31"}, {"type", "commentType"}}),
           votedOnce("{post}", "1")},
          {"her 我的帖子", post(kHong, kMyPosts), votedOnce("{post}", "1")}}},
        // Failed before: 与我相关 was one list addressed to 小明 for everyone.
        {"topicPostWithCircle (a mention)",
         post(kMing, "/sid/postService/vid/topicPostWithCircle",
              {{"title", "图书馆见"}, {"content", "@小红 明早八点"}}),
         {{"her 与我相关", post(kHong, kFeed, {{"scope", "2"}}),
           listed("contentPost", QStringLiteral("@小红 明早八点"))},
          {"his 与我相关", post(kMing, kFeed, {{"scope", "2"}}),
           absent("contentPost", QStringLiteral("@小红 明早八点"))},
          {"his 我的帖子", post(kMing, kMyPosts), listed("contentPost", QStringLiteral("@小红 明早八点"))}}},
        {"postCircleMemShutup",
         post(kMing, QString::fromLatin1(kCircle) + "/postCircleMemShutup",
              {{"idCircle", "31"}, {"codeUser", "20106"}, {"flagShutup", "1"}}),
         {{"the muted list",
           post(kMing, QString::fromLatin1(kCircle) + "/getCircleMemShutupList", {{"idCircle", "31"}}),
           listed("codeUser", "20106")}}},
        {"postCircleMemberState (black list)",
         post(kMing, QString::fromLatin1(kCircle) + "/postCircleMemberState",
              {{"idCircle", "31"}, {"codeUser", "20107"}, {"state", "1"}}),
         {{"the black list",
           post(kMing, QString::fromLatin1(kCircle) + "/getCircleBlackList", {{"idCircle", "31"}}),
           listed("codeUser", "20107")},
          {"the circle as hers", post(kHong, kCircleInfo, {{"idCircle", "31"}}),
           moved("numMember", -1, "idCircle", "31")}}},
        {"postCircleMemberAgree",
         post(kMing, QString::fromLatin1(kCircle) + "/postCircleMemberAgree",
              {{"idCircle", "31"}, {"codeUsers", "20180"}}),
         {{"the applications",
           post(kMing, QString::fromLatin1(kCircle) + "/getCircleMemberApply", {{"idCircle", "31"}}),
           unlisted("codeUser", "20180")},
          {"the circle as hers", post(kHong, kCircleInfo, {{"idCircle", "31"}}),
           moved("numMember", 1, "idCircle", "31")}}},
        {"addAttention",
         post(kHong, "/sid/userCenterService/vid/addAttention", {{"codeUser", "20004"}}),
         {{"我的关注", post(kHong, "/sid/userCenterService/vid/getMyAttentionList"),
           listed("codeUser", "20004")},
          {"我的家's count", get(kHong, kIndex), moved("attentionCount", 1)},
          {"his fans as his", post(kMing, "/sid/userCenterService/vid/getFanList", {{"codeUser", "20004"}}),
           listed("codeUser", kHong)}}},
        {"pullBlackUser",
         post(kHong, "/sid/userDetailService/vid/pullBlackUser", {{"codeUser", "20005"}, {"state", "1"}}),
         {{"her black list", get(kHong, "/sid/userCenterService/vid/getUserBlackList"),
           listed("codeUser", "20005")},
          {"his page as hers",
           post(kHong, "/sid/userDetailService/vid/getUserInfo4New", {{"codeUser", "20005"}}),
           holds("isPullBlacked", "1")}}},

        // Moderation of posts and taking a comment back, on her vote post in 棋艺社 (his circle).
        // A comment taken back leaves the thread, the counts, 我的评论 and 与我相关 of the one it named.
        {"delComment",
         post(kMing, "/sid/postService/vid/delComment", {{"idPostcomment", hisComment}}),
         {{"the thread as hers", post(kHong, kDetail, {{"idPost", "{post}"}}),
           unlisted("idComment", hisComment)},
          {"the post's count", post(kHong, kDetail, {{"idPost", "{post}"}}), moved("countComments", -1)},
          {"刚刚发生's row", post(kHong, kRecent), moved("countComments", -1, "idPost", "{post}")},
          {"his 我的评论", post(kMing, kMyComments), unlisted("cmtid", hisComment)},
          {"我的家's count", get(kMing, kIndex), moved("commentCount", -1)},
          {"her 与我相关", post(kHong, kFeed, {{"scope", "2"}}), unlisted("shareComments", namingHer)}}},
        // Failed before: a post published in a circle had no moderators (the owner was refused), and
        // the rows kept their own marks whatever the page said.
        {"setTop",
         post(kMing, "/sid/postService/vid/setTop", {{"idPost", "{post}"}}),
         {{"the circle's row as his", chessPosts, holds("isTop", "1", "idPost", "{post}")},
          {"the circle's row as hers", chessPostsAsHers, holds("isTop", "1", "idPost", "{post}")},
          {"the post as hers", post(kHong, kDetail, {{"idPost", "{post}"}}), holds("isTop", "1")},
          {"her 我的帖子", post(kHong, kMyPosts), holds("isTop", "1", "idPost", "{post}")},
          {"the circle's pinned posts as hers", chessPostsAsHers, among("stickPosts", "{post}", true)}}},
        {"setEssence",
         post(kMing, "/sid/postService/vid/setEssence", {{"idPost", "{post}"}}),
         {{"the circle's row as his", chessPosts, holds("isEssence", "1", "idPost", "{post}")},
          {"the circle's row as hers", chessPostsAsHers, holds("isEssence", "1", "idPost", "{post}")},
          {"the post as hers", post(kHong, kDetail, {{"idPost", "{post}"}}), holds("isEssence", "1")},
          {"the circle's essence as hers", chessEssence, among("list", "{post}", true)},
          {"the essence count", chessEssence, moved("totalCount", 1)}}},
        {"cancelTop",
         post(kMing, "/sid/postService/vid/cancelTop", {{"idPost", "{post}"}}),
         {{"the circle's row as hers", chessPostsAsHers, holds("isTop", "0", "idPost", "{post}")},
          {"the post as his", post(kMing, kDetail, {{"idPost", "{post}"}}), holds("isTop", "0")},
          {"the circle's pinned posts as hers", chessPostsAsHers, among("stickPosts", "{post}", false)}}},
        {"cancelEssence",
         post(kMing, "/sid/postService/vid/cancelEssence", {{"idPost", "{post}"}}),
         {{"the circle's row as hers", chessPostsAsHers, holds("isEssence", "0", "idPost", "{post}")},
          {"the post as his", post(kMing, kDetail, {{"idPost", "{post}"}}), holds("isEssence", "0")},
          {"the circle's essence as hers", chessEssence, among("list", "{post}", false)},
          {"the essence count", chessEssence, moved("totalCount", -1)}}},
        // Failed before: the removed post stayed in every list and count but its page.
        {"deletePost",
         post(kHong, "/sid/postService/vid/deletePost", {{"idPost", "{post}"}, {"type", "1"}}),
         {{"the post's page", post(kMing, kDetail, {{"idPost", "{post}"}}), unlisted("idPost", "{post}")},
          {"刚刚发生", post(kMing, kRecent), unlisted("idPost", "{post}")},
          {"the circle's posts", chessPosts, unlisted("idPost", "{post}")},
          {"the circle's count", post(kMing, kCircleInfo, {{"idCircle", "31"}}),
           moved("numPost", -1, "idCircle", "31")},
          {"her 我的帖子", post(kHong, kMyPosts), unlisted("idPost", "{post}")},
          {"her 我的家's count", get(kHong, kIndex), moved("postCount", -1)},
          {"his 我的收藏", post(kMing, kFavorites), unlisted("idPost", "{post}")},
          {"his 我的收藏's count", post(kMing, kFavorites), moved("numFavoritePost", -1)},
          {"her posts as his", post(kMing, "/sid/userDetailService/vid/getUserPost", {{"codeUser", kHong}}),
           unlisted("idPost", "{post}")},
          {"her page's count",
           post(kMing, "/sid/userDetailService/vid/getUserInfo4New", {{"codeUser", kHong}}),
           moved("numPost", -1)}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.endpoint);
        QList<QJsonValue> before;
        for (const Read& read : row.reads) before.append(ask(read.ask, votePost).value("data"));
        const QJsonObject done = ask(row.action, votePost);
        EXPECT_EQ(done.value("state").toInt(), 1) << QJsonDocument(done).toJson().toStdString();
        for (qsizetype i = 0; i < row.reads.size(); ++i) {
            const Read& read = row.reads.at(i);
            SCOPED_TRACE(read.what);
            const QJsonValue after = ask(read.ask, votePost).value("data");
            // The reads name the post by its placeholder: the rows and pages name it by its id.
            const std::string wrong = [&] {
                const auto swap = [&](const QJsonValue& v) {
                    QByteArray json = QJsonDocument(QJsonObject{{"v", v}}).toJson();
                    json.replace(votePost.toUtf8(), "{post}");
                    return QJsonDocument::fromJson(json).object().value("v");
                };
                return read.shows(swap(before.at(i)), swap(after));
            }();
            EXPECT_EQ(wrong, std::string());
        }
    }
}

// The campus outlives a restart of the peers with a state file: a favourite, a signature, a
// circle joined, a follow and a published post are there after the peers start again from the
// file; the post in every list that shows it and on its page.
TEST(CampusRecord, OutlivesARestartOfThePeersWithAStateFile) {
    QTemporaryDir folder(testing_support::temporaryHome() + "/campus-record-XXXXXX");
    const QString state = folder.path() + "/peers/accounts.json";
    struct Forget {
        ~Forget() {
            peers::demo::forgetCreatedAccounts();
            peers::demo::useStateFile({});
            peers::demo::campusRecord().clear();
        }
    } forget;
    // The campus starts from the demo's seeds: the tours' peers of this process (a state file of
    // their own) may have left what their students did in the record.
    peers::demo::campusRecord().clear();
    QNetworkAccessManager manager;
    const auto run = [&](const std::function<void(peers::HttpTestServer&)>& work) {
        peers::HttpTestServer http;
        peers::ThriftTestServer thrift;
        peers::ProsodyServer chat;
        QTemporaryDir data(folder.path() + "/data-XXXXXX");
        peers::demo::useStateFile(state);
        peers::DemoPeers demo{http, thrift, chat, data.path(), false};
        peers::DemoModule::installAll(demo);
        ASSERT_TRUE(http.start());
        peers::DemoModule::serversStarted();
        work(http);
        http.stop();
        peers::demo::forgetChatServer(chat);
        // The process ends: what it held in memory goes.
        peers::demo::forgetCreatedAccounts();
        peers::demo::campusRecord().clear();
    };
    run([&](peers::HttpTestServer& http) {
        for (const auto& [path, fields] :
             {std::pair{QStringLiteral("/sid/postService/vid/setFavorite"), QUrlQuery{{"idPost", "p2"}}},
              std::pair{QStringLiteral("/sid/userCenterService/vid/saveUserInfo"),
                        QUrlQuery{{"introduction", "重启以后还在"}}},
              std::pair{QString::fromLatin1(kCircle) + "/postJoinCircle",
                        QUrlQuery{{"action", "join"}, {"idCircle", "34"}}},
              std::pair{QStringLiteral("/sid/userCenterService/vid/addAttention"),
                        QUrlQuery{{"codeUser", "20004"}}},
              std::pair{QStringLiteral("/sid/postService/vid/topicPostWithCircle"),
                        QUrlQuery{{"idCircle", "31"}, {"title", "重启以后的帖子"}, {"content", "还在吗"}}}})
            EXPECT_EQ(envelopeOf(manager, http, "POST", path, kHong, fields).value("state").toInt(), 1);
        // 棋艺社's owner pins one of its posts and removes another.
        EXPECT_EQ(envelopeOf(manager, http, "POST", kDetail.section('/', 0, -2) + "/setTop", kMing,
                             {{"idPost", "31-commentType-3"}})
                      .value("state")
                      .toInt(),
                  1);
        EXPECT_EQ(envelopeOf(manager, http, "POST", kDetail.section('/', 0, -2) + "/deletePost", kMing,
                             {{"idPost", "31-commentType-4"}, {"type", "0"}})
                      .value("state")
                      .toInt(),
                  1);
    });
    run([&](peers::HttpTestServer& http) {
        EXPECT_FALSE(
            rowWith(envelopeOf(manager, http, "POST", kFavorites, kHong, {}).value("data"), "idPost", "p2")
                .isEmpty());
        EXPECT_EQ(text(envelopeOf(manager, http, "GET", kIndex, kHong, {})
                           .value("data")
                           .toObject()
                           .value("introduction")),
                  QStringLiteral("重启以后还在"));
        EXPECT_FALSE(
            rowWith(envelopeOf(manager, http, "POST", kMyCircles, kHong, {}).value("data"), "idCircle", "34")
                .isEmpty());
        EXPECT_FALSE(
            rowWith(envelopeOf(manager, http, "POST",
                               QStringLiteral("/sid/userCenterService/vid/getMyAttentionList"), kHong, {})
                        .value("data"),
                    "codeUser", "20004")
                .isEmpty());
        // Her post, as 小明 sees it in 刚刚发生 and the circle and as she sees it in 我的帖子, opens.
        const QString title = QStringLiteral("重启以后的帖子");
        const QString postId = text(
            rowWith(envelopeOf(manager, http, "POST", kMyPosts, kHong, {}).value("data"), "titlePost", title)
                .value("idPost"));
        ASSERT_FALSE(postId.isEmpty()) << "not in her 我的帖子";
        EXPECT_FALSE(
            rowWith(envelopeOf(manager, http, "POST", kRecent, kMing, {}).value("data"), "idPost", postId)
                .isEmpty())
            << "not in 刚刚发生";
        EXPECT_FALSE(
            rowWith(envelopeOf(manager, http, "POST", QString::fromLatin1(kCircle) + "/getCirclePostList4New",
                               kMing, {{"idCircle", "31"}, {"type", "commentType"}})
                        .value("data"),
                    "idPost", postId)
                .isEmpty())
            << "not on the circle's page";
        EXPECT_EQ(text(envelopeOf(manager, http, "POST", kDetail, kMing, {{"idPost", postId}})
                           .value("data")
                           .toObject()
                           .value("titlePost")),
                  title);
        // The pinned post is pinned and the removed one gone, for her too.
        const QJsonValue chess =
            envelopeOf(manager, http, "POST", QString::fromLatin1(kCircle) + "/getCirclePostList4New", kHong,
                       {{"idCircle", "31"}, {"type", "commentType"}})
                .value("data");
        EXPECT_EQ(text(rowWith(chess, "idPost", "31-commentType-3").value("isTop")), "1");
        EXPECT_TRUE(rowWith(chess, "idPost", "31-commentType-4").isEmpty());
        EXPECT_NE(envelopeOf(manager, http, "POST", kDetail, kHong, {{"idPost", "31-commentType-4"}})
                      .value("state")
                      .toInt(),
                  1);
        // What the demo starts with is there too, once: 小明's favourites were not seeded again.
        EXPECT_EQ(
            number(envelopeOf(manager, http, "POST", kFavorites, kMing, {}).value("data"), "numFavoritePost"),
            23);
    });
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
