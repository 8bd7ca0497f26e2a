// Every list that names a person names them as their page does: the name, the head (the photo's
// full address), the sex and the department of each row are the ones the person's page gives, read
// as the same student, on every kind of list the students reach (the circles' lists, a post's
// comments and praises, fans and follows, 找朋友 and its searches, the chat's people, an activity's
// comments and performers, a live event's posts, the news' comments, the goods' comments, 与我相关),
// and still after 小红 changes her nickname, sex and department in 资料编辑 and chooses a new head.
#include "CampusRecordReads.h"
#include "TakeawayPlatform.h"

#include "demo/DemoAccounts.h"
#include "peers/ActivitiesPeer.h"
#include "peers/PeopleFindPeer.h"
#include "peers/PostDetailPeer.h"
#include "peers/UserCenterPeer.h"
#include "peers/UserHomePeer.h"
#include "support/TestSupport.h"
#include "support/TourFixture.h"

#include "OProductService.h"
#include "OShopIndexService.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QCryptographicHash>
#include <QHttpMultiPart>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>
#include <QUrlQuery>

#include <functional>
#include <string>

namespace {
namespace CAMPUS_TEST_FILE {

using campus_record_reads::envelope;
using campus_record_reads::kCircles;
using campus_record_reads::kHong;
using campus_record_reads::kMing;
using campus_record_reads::PersonPages;
using campus_record_reads::text;
using takeaway_platform::Platform;
using takeaway_platform::platformSession;
using testing_support::tourPeers;

// How a row names a person: the key of their code, of their name and the keys of their head (the
// client reads one of them, by the kind of row). Their sex ("codeSex") and department
// ("nameDepartment") are the row's, told of the author where a row has one ("codeCreator").
struct Naming {
    const char* code;
    const char* name;
    QList<const char*> heads;
};
const Naming kAuthor{"codeCreator", "nameCreator", {"iconCreator"}};
const Naming kPerson{"codeUser", "nameUser", {"iconUser", "imageUser", "photoUser", "userPhoto"}};
const Naming kReplied{"replyCodeUser", "replyNameUser", {}};

// The person a row names under naming; empty for none.
QString personOf(const QJsonObject& row, const Naming& naming) {
    const QString code = text(row.value(QLatin1String(naming.code)));
    return code == QLatin1String("0") ? QString() : code;
}

// The bytes at an address (a head's picture), hashed; empty when nothing is served there.
QByteArray pictureAt(QNetworkAccessManager& manager, const QString& url) {
    QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(url)));
    if (!testing_support::spinUntil([reply] { return reply->isFinished(); })) return {};
    const QByteArray body = reply->readAll();
    const bool served = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
    delete reply;
    return served && !body.isEmpty() ? QCryptographicHash::hash(body, QCryptographicHash::Sha1)
                                     : QByteArray();
}

// One kind of list that names people: how a student asks for it, and the key of its rows.
struct Kind {
    const char* what;
    QString path = {};  // a community list; or, with platform set, a Thrift call
    QUrlQuery fields = {};
    const char* rows;  // the key of its rows, at any depth of its data
    Naming naming;     // how its rows name their person
    QByteArray method = "POST";
    std::function<QJsonObject(const Platform&)> platform = {};  // the data of a Thrift call
    bool headByPicture = false;  // its head is another address of the same picture as the page's
    bool nameOnly = false;       // its rows show the person's name alone
    bool othersPaged = true;     // every person it names has a page (else those without are not compared)
    bool managersOnly = false;  // a circle's managers' list: 小明 (棋艺社's owner) reads it, 小红 is refused
};

// Goods or shop comments as rows naming their authors (the avatar's address on the file server as
// their head).
QJsonArray commentRows(const std::vector<::Product::TProductAssessing>& comments) {
    QJsonArray rows;
    for (const auto& comment : comments)
        rows.append(QJsonObject{
            {"codeUser", QString::number(comment.user.id)},
            {"nameUser", QString::fromStdString(comment.user.nickname)},
            {"codeSex", comment.user.gender},
            {"nameDepartment", QString::fromStdString(comment.user.departmentName)},
            {"iconUser",
             tourPeers()->http.url("/fs/user-avatar/" + QString::number(comment.user.avatar)).toString()}});
    return rows;
}

// The comments of a goods item: its top reviewers' and its latest.
std::function<QJsonObject(const Platform&)> goodsComments(int64_t productId) {
    return [productId](const Platform& platform) {
        ::Product::TProductAssessingQuery query;
        query.__set_productId(productId);
        query.__set_limit(50);
        ::Product::TProductAssessingPage page;
        EXPECT_EQ(platform.call<::Product::OProductServiceClient>(
                      "oProductService", [&](auto& client) { client.send_queryTProductAssessing(query); },
                      [&](auto& client) { client.recv_queryTProductAssessing(page); }),
                  std::string());
        QJsonArray rows = commentRows(page.darenItems);
        for (const QJsonValue& row : commentRows(page.commonItems)) rows.append(row);
        return QJsonObject{{"comments", rows}};
    };
}

// The comments of a shop's goods, as its page lists them.
std::function<QJsonObject(const Platform&)> shopComments(int64_t shopId) {
    return [shopId](const Platform& platform) {
        ::ShopIndex::TShopAssessingQuery query;
        query.__set_shopId(shopId);
        query.__set_limit(50);
        ::ShopIndex::TShopAssessingPage page;
        EXPECT_EQ(platform.call<::ShopIndex::OShopIndexServiceClient>(
                      "oShopIndexService", [&](auto& client) { client.send_queryShopAssessing(query); },
                      [&](auto& client) { client.recv_queryShopAssessing(page); }),
                  std::string());
        return QJsonObject{{"comments", commentRows(page.items)}};
    };
}

constexpr int64_t kGoods = 3010;  // 小红 comments on it

QList<Kind> kinds() {
    const QString circle = QStringLiteral("31");  // 棋艺社: 小明 owns it, 小红 is a member
    const QString posts = kCircles + "/getCirclePostList4New";
    const QString userInfo = QStringLiteral("/sid/findPersonService/vid/userInfo");
    using peers::ActivitiesPeer;
    using peers::PeopleFindPeer;
    using peers::PostDetailPeer;
    using peers::UserCenterPeer;
    return {
        {"刚刚发生", "/sid/recommendPostService/vid/recommendPost", {}, "hotList", kAuthor},
        {"a circle's page", kCircles + "/getCircleInfo4New", {{"idCircle", circle}}, "post", kAuthor},
        {"a circle's posts", posts, {{"idCircle", circle}, {"type", "timeCreate"}}, "list", kAuthor},
        {"a circle's essence", posts, {{"idCircle", circle}, {"type", "best"}}, "list", kAuthor},
        {"a circle's members", kCircles + "/hostelCircleMemberList", {{"idCircle", circle}}, "list", kPerson},
        {"a circle's members on line",
         kCircles + "/hostelCircleOnlineMemberList",
         {{"idCircle", circle}},
         "list",
         kPerson},
        {"成员管理's search",
         kCircles + "/searchCircleMember",
         {{"idCircle", circle}, {"key", "小"}, {"scope", "0"}},
         "list",
         kPerson},
        {.what = "a circle's applications",
         .path = kCircles + "/getCircleMemberApply",
         .fields = {{"idCircle", circle}},
         .rows = "list",
         .naming = kPerson,
         .managersOnly = true},
        {.what = "a circle's muted",
         .path = kCircles + "/getCircleMemShutupList",
         .fields = {{"idCircle", circle}},
         .rows = "list",
         .naming = kPerson,
         .managersOnly = true},
        {.what = "a circle's black list",
         .path = kCircles + "/getCircleBlackList",
         .fields = {{"idCircle", circle}},
         .rows = "list",
         .naming = kPerson,
         .managersOnly = true},
        {"a post's comments", PostDetailPeer::kDetail, {{"idPost", "p0"}}, "commentsList", kPerson},
        {"a post's praises", PostDetailPeer::kDetail, {{"idPost", "p0"}}, "joinList", kPerson},
        {.what = "a post's comments, page by page",
         .path = QString::fromLatin1(PostDetailPeer::kMoreComments) + "?idPost=p0&modeView=0&page=0",
         .rows = "list",
         .naming = kPerson,
         .method = "GET"},
        {.what = "a post's praises, page by page",
         .path = QString::fromLatin1(PostDetailPeer::kMoreJoin) + "?idPost=p0&page=0",
         .rows = "list",
         .naming = kPerson,
         .method = "GET"},
        {"我的关注", UserCenterPeer::kMyAttentionList, {}, "list", kPerson},
        {"我的粉丝", UserCenterPeer::kFanList, {}, "list", kPerson},
        {"小红's follows", UserCenterPeer::kAttentionList, {{"codeUser", kHong}}, "list", kPerson},
        {"小明's fans", UserCenterPeer::kFanList, {{"codeUser", kMing}}, "list", kPerson},
        {"黑名单", UserCenterPeer::kUserBlackList, {}, "", kPerson, "GET"},
        {"the @ list's people", UserCenterPeer::kAttentionNameList, {}, "list", kPerson, "GET"},
        {"我的帖子", UserCenterPeer::kPostList, {}, "list", kAuthor},
        {"我的收藏", UserCenterPeer::kFavoriteList, {}, "list", kAuthor},
        {.what = "我的评论",
         .path = UserCenterPeer::kCommentList,
         .rows = "list",
         .naming = kPerson,
         .nameOnly = true},
        {.what = "小红's comments",
         .path = UserCenterPeer::kUserCommentList,
         .fields = {{"codeUser", kHong}},
         .rows = "list",
         .naming = kPerson,
         .nameOnly = true},
        {"找朋友's search", PeopleFindPeer::kFindPerson, {{"key", "孙"}}, "list", kPerson},
        {"同学", PeopleFindPeer::kSchoolfellow, {}, "list", kPerson},
        {"老乡", PeopleFindPeer::kTownsman, {}, "list", kPerson},
        {"可能认识", PeopleFindPeer::kMaybeKnow, {}, "list", kPerson},
        {"附近的人",
         PeopleFindPeer::kNearby,
         {{"latitude", "32.0584"}, {"longitude", "118.79647"}},
         "list",
         kPerson},
        {"达人", PeopleFindPeer::kHotPerson, {}, "list", kPerson},
        {"推荐关注", PeopleFindPeer::kRecommend, {}, "list", kPerson},
        {"在线的人", PeopleFindPeer::kRandomOnline, {}, "list", kPerson},
        {"chat friends", "/sid/imService/vid/chatFriends", {}, "list", kPerson},
        {.what = "the chat's friend news",
         .path = "/sid/feedService/vid/getNewFriendFeedRemind",
         .rows = "feed",
         .naming = kPerson,
         .nameOnly = true},
        {"小红 in the chat", userInfo, {{"codeUser", kHong}}, "", kPerson},
        {"小明 in the chat", userInfo, {{"codeUser", kMing}}, "", kPerson},
        {"the chat partner", userInfo, {{"codeUser", "20001"}}, "", kPerson},
        {"a room's member in the chat", userInfo, {{"codeUser", "20101"}}, "", kPerson},
        {"an activity's page", ActivitiesPeer::kDetail, {{"idActivity", "s1"}}, "comments", kPerson},
        {"an activity's comments", ActivitiesPeer::kComments, {{"idActivity", "s1"}}, "list", kPerson},
        {.what = "a live event's performers",
         .path = ActivitiesPeer::kLiveShake,
         .fields = {{"idLive", "5"}},
         .rows = "actorsList",
         .naming = kPerson,
         .nameOnly = true},
        {"a live event's posts",
         ActivitiesPeer::kCirclePosts,
         {{"idCircle", "32"}, {"type", "timeCreate"}},
         "list",
         kAuthor},
        {"the news' comments",
         "/sid/subjectService/vid/details",
         {{"idSubject", "1"}},
         "commentList",
         kPerson},
        {"the news' further comments",
         "/sid/subjectService/vid/moreComments",
         {{"idSubject", "1"}},
         "commentList",
         kPerson},
        // The feed's own seeded rows are the feed's tests'; the rows of what students did are these.
        {.what = "与我相关",
         .path = "/sid/feedService/vid/sevenFeedList",
         .fields = {{"scope", "2"}},
         .rows = "list",
         .naming = kAuthor,
         .othersPaged = false},
        // The data set's own shoppers have no page; the students and the demo people do.
        {.what = "a goods item's comments",
         .rows = "comments",
         .naming = kPerson,
         .platform = goodsComments(3001),
         .headByPicture = true,
         .othersPaged = false},
        {.what = "小红's goods item's comments",
         .rows = "comments",
         .naming = kPerson,
         .platform = goodsComments(kGoods),
         .headByPicture = true,
         .othersPaged = false},
        {.what = "a shop's comments",
         .rows = "comments",
         .naming = kPerson,
         .platform = shopComments(2001),
         .headByPicture = true,
         .othersPaged = false},
    };
}

// The data of a kind's answer as reader reads it.
QJsonValue dataOf(QNetworkAccessManager& manager, const Kind& kind, const char* reader) {
    if (kind.platform) {
        const Platform platform{tourPeers()->thrift, platformSession(tourPeers()->thrift, reader)};
        return kind.platform(platform);
    }
    const QJsonObject answer = envelope(manager, kind.path, reader, kind.fields, kind.method);
    if (kind.managersOnly && QByteArray(reader) != kMing) {
        // Not hers to read: refused, naming no one.
        EXPECT_EQ(text(answer.value("msg")), QStringLiteral("没有权限")) << kind.what;
        return {};
    }
    if (answer.value("state").toInt() != 1)
        ADD_FAILURE() << kind.what << ": " << text(answer.value("msg")).toStdString();
    return answer.value("data");
}

// Every object of the rows under rowsKey (a list of them or one; "": the data itself) and every
// object within them, and whether it is one of the rows. The rest of an answer (a page's header)
// is not a row of the list.
void eachObject(const QJsonValue& value, const QString& rowsKey, bool isRow, bool inRows,
                const std::function<void(const QJsonObject&, bool)>& visit) {
    if (value.isArray()) {
        for (const QJsonValue& entry : value.toArray()) eachObject(entry, rowsKey, isRow, inRows, visit);
        return;
    }
    if (!value.isObject()) return;
    const QJsonObject o = value.toObject();
    if (inRows) visit(o, isRow);
    for (auto it = o.begin(); it != o.end(); ++it) {
        const bool rows = it.key() == rowsKey;
        eachObject(it.value(), rowsKey, rows, inRows || rows, visit);
    }
}

// What differs between the people a kind's rows name and their pages, for a reader.
struct Differences {
    QStringList wrong;
    int rows = 0;          // the kind's rows that name a person
    QSet<QString> people;  // the people they name who have a page
};
Differences compare(QNetworkAccessManager& manager, PersonPages& pages, const Kind& kind,
                    const char* reader) {
    Differences out;
    const QJsonValue data = dataOf(manager, kind, reader);
    const auto check = [&](const QJsonObject& row, const Naming& naming, bool required,
                           const bool ownsFacts) {
        const QString code = personOf(row, naming);
        if (code.isEmpty()) return;
        const QString where = QString::fromUtf8(kind.what) + ", " + code + ": ";
        const QJsonObject& page = pages.of(code);
        if (page.isEmpty()) {
            if (required && kind.othersPaged) out.wrong << where + "no page";
            return;
        }
        if (required) {
            ++out.rows;
            out.people.insert(code);
        }
        const auto same = [&](const char* key, const QJsonValue& told, const char* what) {
            if (!row.contains(QLatin1String(key))) {
                if (required) out.wrong << where + "no " + what;
            } else if (text(row.value(QLatin1String(key))) != text(told)) {
                out.wrong << where + what + " \"" + text(row.value(QLatin1String(key))) +
                                 "\", the page's \"" + text(told) + "\"";
            }
        };
        same(naming.name, page.value("nameUser"), "name");
        if (kind.nameOnly) required = false;
        if (ownsFacts) {
            same("codeSex", page.value("codeSex"), "sex");
            same("nameDepartment", page.value("nameDepartment"), "department");
        }
        if (naming.heads.isEmpty()) return;
        int heads = 0;
        for (const char* key : naming.heads) {
            if (!row.contains(QLatin1String(key))) continue;
            ++heads;
            const QString head = text(row.value(QLatin1String(key)));
            const QString photo = text(page.value("photoUser"));
            const bool same = kind.headByPicture ? !pictureAt(manager, head).isEmpty() &&
                                                       pictureAt(manager, head) == pictureAt(manager, photo)
                                                 : head == photo;
            if (!same) out.wrong << where + key + " \"" + head + "\", the page's \"" + photo + "\"";
        }
        if (heads == 0 && required) out.wrong << where + "no head";
    };
    const QString rowsKey = QString::fromLatin1(kind.rows);
    eachObject(data, rowsKey, rowsKey.isEmpty(), rowsKey.isEmpty(), [&](const QJsonObject& row, bool isRow) {
        const bool authored = !personOf(row, kAuthor).isEmpty();
        for (const Naming* naming : {&kAuthor, &kPerson, &kReplied}) {
            const bool main = isRow && naming->code == kind.naming.code;
            check(row, *naming, main, naming == &kAuthor || (naming == &kPerson && !authored));
        }
    });
    return out;
}

// A head 小红 uploads from her home (a picture of one colour); its file id, empty when refused.
QString uploadHead(QNetworkAccessManager& manager) {
    QImage image(24, 24, QImage::Format_RGB32);
    image.fill(QColor(0x8e, 0x44, 0xad));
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
    QNetworkRequest request(tourPeers()->http.url(peers::UserHomePeer::kAvatarUpload));
    request.setRawHeader("Cookie", "idSession=" + QByteArray(peers::demo::kSessionPrefix) + kHong);
    QNetworkReply* reply = manager.post(request, parts);
    parts->setParent(reply);
    if (!testing_support::spinUntil([reply] { return reply->isFinished(); })) return {};
    const QJsonObject json = QJsonDocument::fromJson(reply->readAll()).object().value("json").toObject();
    delete reply;
    return text(json.value("data").toArray().first().toObject().value("fileId"));
}

// 小红's profile as 资料编辑 saves it; given back as it was when the object goes.
class ProfileChange {
public:
    explicit ProfileChange(QNetworkAccessManager& manager) : _manager(manager) {
        const QJsonObject own =
            envelope(manager, peers::UserCenterPeer::kGetUserInfo, kHong, {}, "GET").value("data").toObject();
        _was = {{"nameUser", text(own.value("nameUser"))},
                {"codeSex", text(own.value("codeSex"))},
                {"codeDepartment", text(own.value("codeDepartment"))}};
    }
    ~ProfileChange() { save(_was); }
    ProfileChange(const ProfileChange&) = delete;
    ProfileChange& operator=(const ProfileChange&) = delete;

    bool save(const QUrlQuery& fields) {
        return envelope(_manager, peers::UserCenterPeer::kSaveUserInfo, kHong, fields)
                   .value("state")
                   .toInt() == 1;
    }

private:
    QNetworkAccessManager& _manager;
    QUrlQuery _was;
};

// Every kind of list names every person of its rows as their page does, for either student, and
// once more after 小红 changed her nickname, sex, department and head. A row of a person without a
// page, a head, name, sex or department missing or told otherwise is a fault; a kind whose rows
// name nobody is one too (it tests nothing). Failed before: the applications named their people
// 申请人甲/乙/丙, the praises, the black list, the @ list and the chat's people had no department, the
// chat's friend news named 李俊杰's code 小红; after her change, the fans, follows, 我的帖子, the
// chat's people and 与我相关 kept her old sex and department, and the news' and the goods' comments
// her old name, sex, department and head.
TEST(CampusPeopleFacts, EveryListNamesEachPersonAsTheirPageDoes) {
    if (!tourPeers()) {
        if (HasFailure()) return;  // the peers did not start: failed already
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    // 小明 puts a member of 棋艺社 on its black list and mutes another; 小红 comments on a post, an
    // activity and the news, so each list has a row. Undone at the end where it stays otherwise.
    const QUrlQuery blacked{{"idCircle", "31"}, {"codeUser", "20101"}, {"state", "1"}};
    ASSERT_EQ(envelope(manager, kCircles + "/postCircleMemberState", kMing, blacked).value("state").toInt(),
              1);
    struct Undo {
        QNetworkAccessManager& manager;
        ~Undo() {
            envelope(manager, kCircles + "/postCircleMemberState", kMing,
                     {{"idCircle", "31"}, {"codeUser", "20101"}, {"state", "0"}});
            envelope(manager, kCircles + "/postCircleMemShutup", kMing,
                     {{"idCircle", "31"}, {"codeUser", "20102"}, {"flagShutup", "0"}});
        }
    } undo{manager};
    ASSERT_EQ(envelope(manager, kCircles + "/postCircleMemShutup", kMing,
                       {{"idCircle", "31"}, {"codeUser", "20102"}, {"flagShutup", "1"}})
                  .value("state")
                  .toInt(),
              1);
    ASSERT_EQ(envelope(manager, "/sid/postService/vid/commentPost", kHong,
                       {{"idPost", "p0"}, {"comments", "小红的评论"}})
                  .value("state")
                  .toInt(),
              1);
    ASSERT_EQ(envelope(manager, "/sid/activityService/vid/postActivityComment", kHong,
                       {{"idActivity", "s1"}, {"comments", "小红说活动很好"}})
                  .value("state")
                  .toInt(),
              1);
    ASSERT_EQ(envelope(manager, "/sid/subjectService/vid/comment", kHong,
                       {{"idSubject", "1"}, {"comments", "小红读了新闻"}})
                  .value("state")
                  .toInt(),
              1);
    // 小红 keeps a post as a favourite and comments on a goods item.
    ASSERT_EQ(envelope(manager, peers::PostDetailPeer::kSetFavorite, kHong, {{"idPost", "p0"}})
                  .value("state")
                  .toInt(),
              1);
    struct UndoOwn {
        QNetworkAccessManager& manager;
        ~UndoOwn() { envelope(manager, peers::PostDetailPeer::kCancelFavorite, kHong, {{"idPost", "p0"}}); }
    } undoOwn{manager};
    const Platform hers{tourPeers()->thrift, platformSession(tourPeers()->thrift, kHong)};
    ::Product::TProductAssessing written;
    ASSERT_EQ(
        hers.call<::Product::OProductServiceClient>(
            "oProductService", [&](auto& client) { client.send_assessing(kGoods, 5, "小红：送得很快", {}); },
            [&](auto& client) { client.recv_assessing(written); }),
        std::string());
    ProfileChange profile(manager);
    for (const bool changed : {false, true}) {
        if (changed) {
            ASSERT_TRUE(profile.save({{"nameUser", "小红同学"}, {"codeSex", "1"}, {"codeDepartment", "05"}}));
            // A new head too (it stays hers for the rest of this process's peers).
            const QString head = uploadHead(manager);
            ASSERT_FALSE(head.isEmpty());
            ASSERT_EQ(envelope(manager, peers::UserHomePeer::kUpdateUserPhoto, kHong, {{"fileId", head}})
                          .value("state")
                          .toInt(),
                      1);
        }
        QMap<QString, int> named;  // the rows of each kind that name someone, for either reader
        for (const char* reader : {kMing, kHong}) {
            SCOPED_TRACE(std::string(reader) + (changed ? " after 小红's change" : ""));
            PersonPages pages(manager, reader);
            QStringList wrong;
            for (const Kind& kind : kinds()) {
                const Differences found = compare(manager, pages, kind, reader);
                named[QString::fromUtf8(kind.what)] += found.rows;
                wrong << found.wrong;
            }
            EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " differ:\n" << wrong.join('\n').toStdString();
        }
        for (auto it = named.begin(); it != named.end(); ++it)
            EXPECT_GT(it.value(), 0) << it.key().toStdString() << " names nobody with a page";
    }
}

// An account registered on the spot is named on every list as its page names it, like anyone of the
// campus: it registers with a department, completes its profile with a sex, chooses a head,
// comments on a post and the news, joins 棋艺社, follows 小明 and is followed by 小红; then it changes its
// nickname, sex and department in 资料编辑. Before, it had no page for anyone else ("用户不存在") and its
// rows gave the copy the user centre made at its registration.
TEST(CampusPeopleFacts, AnAccountRegisteredOnTheSpotIsNamedOnEveryListAsItsPageNamesIt) {
    // On peers of its own: the account made here is not the next test's.
    testing_support::TourPeersSetAside aside;
    if (!tourPeers()) {
        if (HasFailure()) return;  // the peers did not start: failed already
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    const QByteArray code = campus_record_reads::registerOnTheSpot(tourPeers()->http);
    ASSERT_FALSE(code.isEmpty());
    ASSERT_TRUE(campus_record_reads::chooseHead(manager, tourPeers()->http, code));
    const auto act = [&](const QByteArray& who, const QString& path, const QUrlQuery& fields) {
        const QJsonObject answer = envelope(manager, path, who, fields);
        EXPECT_EQ(answer.value("state").toInt(), 1)
            << path.toStdString() << ": " << text(answer.value("msg")).toStdString();
    };
    act(code, "/sid/postService/vid/commentPost", {{"idPost", "p0"}, {"comments", "新同学的评论"}});
    act(code, "/sid/activityService/vid/postActivityComment",
        {{"idActivity", "s1"}, {"comments", "新同学也想去"}});
    act(code, "/sid/subjectService/vid/comment", {{"idSubject", "1"}, {"comments", "新同学读了新闻"}});
    act(code, kCircles + "/postJoinCircle",
        {{"idCircle", "31"}, {"action", "join"}, {"message", "我想加入"}});
    act(code, peers::UserCenterPeer::kAddAttention, {{"codeUser", kMing}});
    act(kHong, peers::UserCenterPeer::kAddAttention, {{"codeUser", QString::fromLatin1(code)}});
    if (HasFailure()) return;
    // The lists that name it, for either reader, at least (a list whose first page ends before the
    // rows of its newest people, as 棋艺社's members do, is read through its search).
    const QStringList naming{"a post's comments", "the news' comments", "成员管理's search", "我的粉丝",
                             "小明's fans",       "我的关注",           "小红's follows"};
    for (const bool changed : {false, true}) {
        if (changed)
            act(code, peers::UserCenterPeer::kSaveUserInfo,
                {{"nameUser", "小新"}, {"codeSex", "2"}, {"codeDepartment", "05"}});
        QSet<QString> named;
        for (const char* reader : {kMing, kHong}) {
            SCOPED_TRACE(std::string(reader) + (changed ? " after its change" : ""));
            PersonPages pages(manager, reader);
            const QJsonObject page = pages.of(QString::fromLatin1(code));
            ASSERT_FALSE(page.isEmpty()) << "no page";
            EXPECT_EQ(text(page.value("nameUser")),
                      changed ? QStringLiteral("小新") : QStringLiteral("小新同学"));
            EXPECT_EQ(text(page.value("codeSex")), changed ? QStringLiteral("2") : QStringLiteral("1"));
            EXPECT_EQ(text(page.value("nameDepartment")),
                      changed ? QStringLiteral("数学学院") : QStringLiteral("机械工程学院"));
            QStringList wrong;
            for (const Kind& kind : kinds()) {
                const Differences found = compare(manager, pages, kind, reader);
                if (found.people.contains(QString::fromLatin1(code)))
                    named.insert(QString::fromUtf8(kind.what));
                for (const QString& difference : found.wrong)
                    if (difference.contains(QString::fromLatin1(code))) wrong << difference;
            }
            EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " differ:\n" << wrong.join('\n').toStdString();
        }
        for (const QString& kind : naming)
            EXPECT_TRUE(named.contains(kind)) << kind.toStdString() << " does not name it";
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
