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

#include <QBuffer>
#include <QFile>
#include <QHttpMultiPart>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <functional>
#include <optional>
#include <tuple>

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

// Where the demo keeps the pictures people put up.
constexpr char kChosenPictures[] = "/fs/campus/";

// People's own facts. A head a person chose is a picture the record keeps under its prefix, named
// after them: the row's head key (of the row whose rowKey holds rowValue) names it after the
// action and not before.
Shows newHead(const QString& key, const QString& code, const QString& rowKey = {},
              const QString& rowValue = {}) {
    return [=](const QJsonValue& before, const QJsonValue& after) -> std::string {
        const auto head = [&](const QJsonValue& data) {
            const QJsonObject o = rowKey.isEmpty() ? data.toObject() : rowWith(data, rowKey, rowValue);
            return text(o.value(key));
        };
        const QString chosen = QString::fromLatin1(kChosenPictures) + code + "-";
        if (head(before).contains(chosen)) return "the chosen head was there before the action";
        if (!head(after).contains(chosen))
            return key.toStdString() + " is \"" + head(after).toStdString() + "\"";
        return {};
    };
}
// A text of the data (or of the row whose rowKey holds rowValue) ends with suffix.
Shows endsWith(const QString& key, const QString& suffix, const QString& rowKey = {},
               const QString& rowValue = {}) {
    return [=](const QJsonValue&, const QJsonValue& after) -> std::string {
        const QJsonObject o = rowKey.isEmpty() ? after.toObject() : rowWith(after, rowKey, rowValue);
        const QString is = text(o.value(key));
        return is.endsWith(suffix) ? std::string() : key.toStdString() + " is \"" + is.toStdString() + "\"";
    };
}
// The length of a list of the data moved by delta.
Shows counted(const QString& key, int delta) {
    return [=](const QJsonValue& before, const QJsonValue& after) -> std::string {
        const auto length = [&](const QJsonValue& data) {
            return int(data.toObject().value(key).toArray().size());
        };
        if (length(after) == length(before) + delta) return {};
        return key.toStdString() + " had " + std::to_string(length(before)) + " entries, has " +
               std::to_string(length(after));
    };
}

// A picture a demo student uploads to their home; its file id (empty when refused).
QString uploadPicture(QNetworkAccessManager& manager, peers::HttpTestServer& server,
                      const QByteArray& student, const QString& path) {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    auto* parts = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QVariant("form-data; name=\"photo\"; filename=\"head.png\""));
    part.setHeader(QNetworkRequest::ContentTypeHeader, QVariant("image/png"));
    part.setBody(png);
    parts->append(part);
    QNetworkRequest request(server.url(path));
    request.setRawHeader("Cookie", "idSession=" + QByteArray(peers::demo::kSessionPrefix) + student);
    QNetworkReply* reply = manager.post(request, parts);
    parts->setParent(reply);
    EXPECT_TRUE(testing_support::spinUntil([reply] { return reply->isFinished(); }));
    const QJsonObject json = QJsonDocument::fromJson(reply->readAll()).object().value("json").toObject();
    reply->deleteLater();
    return text(json.value("data").toArray().first().toObject().value("fileId"));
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

const QString kAvatarUpload = QStringLiteral("/file/sid/updateUserPhoto/flagTemp/0/");
const QString kPhotoUpload = QStringLiteral("/file/sid/user/flagTemp/0/");
const QString kPersonPage = QStringLiteral("/sid/userDetailService/vid/getUserInfo4New");
const QString kPersonDetails = QStringLiteral("/sid/userDetailService/vid/getUserDetail");
const QString kAccountInfo = QStringLiteral("/sid/userCenterService/vid/getAccountInfo");
const QString kBoundList = QStringLiteral("/sid/postService/vid/boundList");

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

    // 小红's pictures for her head, her photo wall and her background.
    const QString headFile = uploadPicture(manager, tourPeers()->http, kHong, kAvatarUpload);
    const QString photoFile = uploadPicture(manager, tourPeers()->http, kHong, kPhotoUpload);
    ASSERT_FALSE(headFile.isEmpty());
    ASSERT_FALSE(photoFile.isEmpty());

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

        // People's own facts.
        // Failed before: the home refused the head (the account roads' upload stand-in answered a
        // file id the home never had), and every row and page kept the demo's head.
        {"updateUserPhoto",
         post(kHong, "/sid/userCenterService/vid/updateUserPhoto", {{"fileId", headFile}}),
         {{"我的家", get(kHong, kIndex), newHead("photoUser", kHong)},
          {"her page as his", post(kMing, kPersonPage, {{"codeUser", kHong}}), newHead("photoUser", kHong)},
          {"her details as his", post(kMing, kPersonDetails, {{"codeUser", kHong}}),
           newHead("photoUser", kHong)},
          {"his fans", post(kMing, "/sid/userCenterService/vid/getFanList", {{"codeUser", kMing}}),
           newHead("iconUser", kHong, "codeUser", kHong)},
          {"his 我的关注", post(kMing, "/sid/userCenterService/vid/getMyAttentionList"),
           newHead("iconUser", kHong, "codeUser", kHong)},
          {"找朋友 as his", post(kMing, "/sid/findPersonService/vid/findPerson", {{"key", "小红"}}),
           newHead("iconUser", kHong, "codeUser", kHong)},
          {"his chat friends", post(kMing, "/sid/imService/vid/chatFriends"),
           newHead("iconUser", kHong, "codeUser", kHong)},
          {"a circle's members as his",
           post(kMing, QString::fromLatin1(kCircle) + "/searchCircleMember",
                {{"idCircle", "34"}, {"scope", "0"}, {"key", "小红"}}),
           newHead("imageUser", kHong, "codeUser", kHong)},
          {"her post in 刚刚发生 as his", post(kMing, kRecent),
           newHead("iconCreator", kHong, "idPost", "{post}")},
          {"her comment on the post's page", post(kMing, kDetail, {{"idPost", "recent-1"}}),
           newHead("iconUser", kHong, "commContent", QStringLiteral("@小明 一起去吧"))}}},
        // Failed before: the home refused the photo (the registration's upload stand-in answered
        // in its place), and her page showed the demo's six photos whatever her home held.
        {"newUpdatePhoto",
         post(kHong, "/sid/userCenterService/vid/newUpdatePhoto", {{"idNewPhoto", photoFile}}),
         {{"我的家", get(kHong, kIndex), counted("photoList", 1)},
          {"我的家's count", get(kHong, kIndex), moved("photoCount", 1)},
          {"her page as his", post(kMing, kPersonPage, {{"codeUser", kHong}}), counted("photoList", 1)}}},
        // Failed before: her page kept the demo's background (her home showed the new one).
        {"setBgImg",
         post(kHong, "/sid/userCenterService/vid/setBgImg", {{"idPhoto", "demo-10002-3"}}),
         {{"我的家", get(kHong, kIndex), endsWith("bgImg", "/fs/home/demo-photo-3.png")},
          {"her page as his", post(kMing, kPersonPage, {{"codeUser", kHong}}),
           endsWith("bgImg", "/fs/home/demo-photo-3.png")}}},
        {"addBound",
         post(kHong, "/sid/userCenterService/vid/addBound", {{"source", "01"}, {"accessToken", "t"}}),
         {{"账号设置", get(kHong, kAccountInfo), holds("sinaBound", "1")},
          {"the share's bound list", post(kHong, kBoundList), holds("sina", "1")},
          {"his bound list", post(kMing, kBoundList), holds("sina", "0")},
          {"his 账号设置", get(kMing, kAccountInfo), holds("sinaBound", "0")}}},
        {"removeBound",
         post(kHong, "/sid/userCenterService/vid/removeBound", {{"source", "01"}}),
         {{"账号设置", get(kHong, kAccountInfo), holds("sinaBound", "0")},
          {"the share's bound list", post(kHong, kBoundList), holds("sina", "0")}}},
        // Failed before: 资料编辑 kept its own e-mail.
        {"saveAccountInfo",
         post(kHong, "/sid/userCenterService/vid/saveAccountInfo", {{"mail", "hong@new.example"}}),
         {{"账号设置", get(kHong, kAccountInfo), holds("mail", "hong@new.example")},
          {"资料编辑", get(kHong, "/sid/userCenterService/vid/getUserInfo"),
           holds("mail", "hong@new.example")},
          {"his 账号设置", get(kMing, kAccountInfo), holds("mail", "10001@school.example")}}},
        {"saveNoticeSet",
         post(kHong, "/sid/userCenterService/vid/saveNoticeSet", {{"flagStranger", "0"}}),
         {{"her settings", get(kHong, "/sid/userCenterService/vid/getNoticeSetInfo"),
           holds("flagStranger", "0")},
          {"his settings", get(kMing, "/sid/userCenterService/vid/getNoticeSetInfo"),
           holds("flagStranger", "1")}}},
        {"saveNotifyrecSet",
         post(kHong, "/sid/userCenterService/vid/saveNotifyrecSet", {{"flagAt", "0"}}),
         {{"her reminders", get(kHong, "/sid/userCenterService/vid/getNotifyrecInfo"), holds("flagAt", "0")},
          {"his reminders", get(kMing, "/sid/userCenterService/vid/getNotifyrecInfo"),
           holds("flagAt", "1")}}},
        {"modifyAlias",
         post(kMing, "/sid/userDetailService/vid/modifyAlias",
              {{"codeUser", kHong}, {"aliasAttention", "同桌"}}),
         {{"her page as his", post(kMing, kPersonPage, {{"codeUser", kHong}}),
           holds("aliasAttention", QStringLiteral("同桌"))},
          {"her details as his", post(kMing, kPersonDetails, {{"codeUser", kHong}}),
           holds("aliasAttention", QStringLiteral("同桌"))},
          {"her page as hers", post(kHong, kPersonPage, {{"codeUser", kHong}}),
           holds("aliasAttention", "")}}},
        // Failed before: only 资料编辑 kept the fields; her page, her details and 我的家 kept the
        // demo's.
        {"saveUserInfo (profile)",
         post(kHong, "/sid/userCenterService/vid/saveUserInfo",
              {{"nameUser", "小红同学"}, {"codeDepartment", "03"}, {"mobile", "13900000002"}}),
         {{"资料编辑", get(kHong, "/sid/userCenterService/vid/getUserInfo"),
           holds("nameUser", QStringLiteral("小红同学"))},
          {"我的家", get(kHong, kIndex), holds("nameDepartment", QStringLiteral("机械工程学院"))},
          {"her page as his", post(kMing, kPersonPage, {{"codeUser", kHong}}),
           holds("nameUser", QStringLiteral("小红同学"))},
          {"her page's department as his", post(kMing, kPersonPage, {{"codeUser", kHong}}),
           holds("nameDepartment", QStringLiteral("机械工程学院"))},
          {"her details as his", post(kMing, kPersonDetails, {{"codeUser", kHong}}),
           holds("mobile", "13900000002")},
          {"his fans", post(kMing, "/sid/userCenterService/vid/getFanList", {{"codeUser", kMing}}),
           holds("nameUser", QStringLiteral("小红同学"), "codeUser", kHong)},
          {"his chat friends", post(kMing, "/sid/imService/vid/chatFriends"),
           holds("nameUser", QStringLiteral("小红同学"), "codeUser", kHong)},
          {"the chat's look-up as his",
           post(kMing, "/sid/findPersonService/vid/userInfo", {{"codeUser", kHong}}),
           holds("nameUser", QStringLiteral("小红同学"))}}},
        {"sayHello",
         post(kMing, "/sid/userDetailService/vid/sayHello", {{"codeUser", "20001"}}),
         {{"the page as the greeter", post(kMing, kPersonPage, {{"codeUser", "20001"}}),
           holds("canSayHello", "0")},
          {"the page as hers", post(kHong, kPersonPage, {{"codeUser", "20001"}}),
           holds("canSayHello", "1")}}},
        // Failed before: the conversation let go stayed in the chat friends.
        {"delChatFriend",
         post(kMing, "/sid/imService/vid/delChatFriend", {{"codeUser", kHong}}),
         {{"his chat friends", post(kMing, "/sid/imService/vid/chatFriends"), unlisted("codeUser", kHong)},
          {"her chat friends", post(kHong, "/sid/imService/vid/chatFriends"),
           holds("nameUser", "小明", "codeUser", kMing)}}},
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
        // What the demo starts with is there too, once: 小明's favourites were not seeded again.
        EXPECT_EQ(
            number(envelopeOf(manager, http, "POST", kFavorites, kMing, {}).value("data"), "numFavoritePost"),
            23);
    });
}

// People's own facts outlive a restart of the peers with a state file: the head she chose (its
// picture too), a bound account, a reminder switched off, a remark and a greeting.
TEST(CampusRecord, PeoplesOwnFactsOutliveARestart) {
    QTemporaryDir folder(testing_support::temporaryHome() + "/campus-people-XXXXXX");
    const QString state = folder.path() + "/peers/accounts.json";
    struct Forget {
        ~Forget() {
            peers::demo::forgetCreatedAccounts();
            peers::demo::useStateFile({});
            peers::demo::campusRecord().clear();
        }
    } forget;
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
        peers::demo::forgetCreatedAccounts();
        peers::demo::campusRecord().clear();
    };
    const auto data = [&](peers::HttpTestServer& http, const QByteArray& method, const QString& path,
                          const QByteArray& student, const QUrlQuery& fields = {}) {
        return envelopeOf(manager, http, method, path, student, fields).value("data").toObject();
    };
    QString head;
    run([&](peers::HttpTestServer& http) {
        const QString file = uploadPicture(manager, http, kHong, kAvatarUpload);
        for (const auto& [student, path, fields] :
             {std::tuple{kHong, QStringLiteral("/sid/userCenterService/vid/updateUserPhoto"),
                         QUrlQuery{{"fileId", file}}},
              std::tuple{kHong, QStringLiteral("/sid/userCenterService/vid/addBound"),
                         QUrlQuery{{"source", "01"}, {"accessToken", "t"}}},
              std::tuple{kHong, QStringLiteral("/sid/userCenterService/vid/saveNotifyrecSet"),
                         QUrlQuery{{"flagAt", "0"}}},
              std::tuple{kMing, QStringLiteral("/sid/userDetailService/vid/modifyAlias"),
                         QUrlQuery{{"codeUser", kHong}, {"aliasAttention", "同桌"}}},
              std::tuple{kMing, QStringLiteral("/sid/userDetailService/vid/sayHello"),
                         QUrlQuery{{"codeUser", "20001"}}}})
            EXPECT_EQ(envelopeOf(manager, http, "POST", path, student, fields).value("state").toInt(), 1)
                << path.toStdString();
        head = text(data(http, "GET", kIndex, kHong).value("photoUser"));
    });
    EXPECT_TRUE(head.contains(kChosenPictures)) << head.toStdString();
    const QString headPath = QUrl(head).path();
    // The state file holds them (the modules' own memory does not outlive a process).
    QFile file(state);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject campus = QJsonDocument::fromJson(file.readAll()).object().value("campus").toObject();
    const QJsonObject hong = campus.value("people").toObject().value(kHong).toObject();
    const QJsonObject ming = campus.value("people").toObject().value(kMing).toObject();
    const struct {
        const char* what;
        bool kept;
    } kept[] = {
        {"her head", !hong.value("head").toString().isEmpty() && hong.value("head").toString() == headPath},
        {"its picture", campus.value("pictures").toObject().contains(headPath.section('/', -1))},
        {"her bound account", campus.value("bound").toObject().value(kHong).toArray().contains("sina")},
        {"her reminder", hong.value("settings").toObject().value("flagAt").toString() == "0"},
        {"his remark", ming.value("aliases").toObject().value(kHong).toString() == QStringLiteral("同桌")},
        {"his greeting", ming.value("greeted").toArray().contains("20001")},
    };
    for (const auto& fact : kept) EXPECT_TRUE(fact.kept) << fact.what << " is not in the state file";
    run([&](peers::HttpTestServer& http) {
        EXPECT_EQ(QUrl(text(data(http, "GET", kIndex, kHong).value("photoUser"))).path(), headPath);
        EXPECT_EQ(QUrl(text(data(http, "POST", kPersonPage, kMing, {{"codeUser", kHong}}).value("photoUser")))
                      .path(),
                  headPath);
        QNetworkReply* picture = manager.get(QNetworkRequest(http.url(headPath)));
        EXPECT_TRUE(testing_support::spinUntil([picture] { return picture->isFinished(); }));
        EXPECT_EQ(picture->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        EXPECT_FALSE(QImage::fromData(picture->readAll()).isNull());
        picture->deleteLater();
        EXPECT_EQ(text(data(http, "GET", kAccountInfo, kHong).value("sinaBound")), "1");
        EXPECT_EQ(
            text(data(http, "GET", "/sid/userCenterService/vid/getNotifyrecInfo", kHong).value("flagAt")),
            "0");
        const QJsonObject page = data(http, "POST", kPersonPage, kMing, {{"codeUser", kHong}});
        EXPECT_EQ(text(page.value("aliasAttention")), QStringLiteral("同桌"));
        EXPECT_EQ(text(data(http, "POST", kPersonPage, kMing, {{"codeUser", "20001"}}).value("canSayHello")),
                  "0");
        EXPECT_NE(envelopeOf(manager, http, "POST", "/sid/userDetailService/vid/sayHello", kMing,
                             {{"codeUser", "20001"}})
                      .value("state")
                      .toInt(),
                  1)
            << "greeted twice";
    });
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
