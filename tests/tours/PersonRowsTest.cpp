// Every row that names a person tells the same person as their page: the same photo, sex and
// department on a person page's post rows, 刚刚发生, a circle's posts, its member management and
// blacklist, a post's comments and the student's own posts and favourites. A goods comment is
// signed by the student who wrote it. The facts two screens both show agree: a post's time on its
// row and its page, a person's post count on their page and their own home, the seeded private
// chat from either side, the bound platforms in the composer and the account settings, the @ list,
// and the delivery schools of a shop within the one page the client asks for.
#include "CampusRecordReads.h"
#include "demo/DemoAccounts.h"
#include "peers/AccountSettingsPeer.h"
#include "peers/ActivitiesPeer.h"
#include "peers/HttpTestServer.h"
#include "peers/PeopleDetailPeer.h"
#include "peers/PostComposerPeer.h"
#include "peers/PostDetailPeer.h"
#include "peers/ThriftTestServer.h"
#include "peers/UserCenterPeer.h"
#include "support/TestSupport.h"
#include "support/TourFixture.h"

#include "ODomainService.h"
#include "OIdentityService.h"
#include "OProductService.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include <functional>
#include <memory>
#include <string>

namespace {
namespace CAMPUS_TEST_FILE {

using apache::thrift::protocol::TBinaryProtocol;
using apache::thrift::transport::TMemoryBuffer;
using campus_record_reads::data;
using campus_record_reads::kCircles;
using campus_record_reads::kFeed;
using campus_record_reads::personPage;
using campus_record_reads::PersonPages;
using testing_support::tourPeers;

// The community answer (the whole envelope) to a request with a demo student's session.
QJsonObject answer(QNetworkAccessManager& manager, const QString& path, const QByteArray& student,
                   const QUrlQuery& fields = {}, const QByteArray& method = "POST") {
    return campus_record_reads::envelope(manager, path, student, fields, method);
}

QString codeOf(const QJsonObject& row, const char* key = "codeUser") {
    return row.value(QLatin1String(key)).toVariant().toString();
}

// A Thrift call of the campus platform, encoded and decoded by the service's generated client,
// with the platform session token of a student (empty: none).
template <typename Client>
bool callPlatform(const QString& service, const std::string& token, const std::function<void(Client&)>& send,
                  const std::function<void(Client&)>& receive) {
    auto out = std::make_shared<TMemoryBuffer>();
    Client encoder(std::make_shared<TBinaryProtocol>(out));
    send(encoder);
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(tourPeers()->thrift.serviceUrl(service)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-thrift");
    request.setRawHeader("ZUL-ST", QByteArray::fromStdString(token));
    QNetworkReply* reply = manager.post(request, QByteArray::fromStdString(out->getBufferAsString()));
    if (!testing_support::spinUntil([reply] { return reply->isFinished(); })) {
        ADD_FAILURE() << "no answer from " << service.toStdString();
        return false;
    }
    QByteArray body = reply->readAll();
    delete reply;
    auto in = std::make_shared<TMemoryBuffer>(reinterpret_cast<uint8_t*>(body.data()), uint32_t(body.size()),
                                              TMemoryBuffer::COPY);
    Client decoder(std::make_shared<TBinaryProtocol>(in));
    try {
        receive(decoder);
    } catch (const std::exception& e) {
        ADD_FAILURE() << service.toStdString() << ": " << e.what();
        return false;
    }
    return true;
}

// The platform session of a demo student, as the client opens it with its community session.
std::string platformSession(const char* student) {
    std::string token;
    ::Identity::TCredential credential;
    credential.__set_type(8);
    credential.__set_name(std::string(peers::demo::kSessionPrefix) + student);
    callPlatform<::Identity::OIdentityServiceClient>(
        "oIdentityService", {}, [&](auto& client) { client.send_login(credential, 0); },
        [&](auto& client) { client.recv_login(token); });
    return token;
}

// Every kind of row that names a person: each of its rows of a person with a page carries that
// person's photo (under the key the client reads for the kind), sex and department as the page
// shows them. Every kind but the feed's (there already) failed before: no photo; the blacklist row
// also no sex and no department, 小明's own row in 成员管理 was "圈主" with another member's sex and
// department, the comments had no department, and an activity's comments named schoolmates
// "同学<n>".
TEST(PersonRows, EveryRowOfAPersonCarriesTheHeadOfTheirPage) {
    if (!tourPeers()) {
        if (HasFailure()) return;  // the peers did not start: failed already
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    PersonPages pages(manager, "10001");
    // 小明 (owner of 棋艺社, "31") puts a member on its blacklist; taken off again at the end.
    const QString blacked = QStringLiteral("20101");
    ASSERT_EQ(answer(manager, kCircles + "/postCircleMemberState", "10001",
                     QUrlQuery{{"idCircle", "31"}, {"codeUser", blacked}, {"state", "1"}})
                  .value("state")
                  .toInt(),
              1);
    struct Unblack {
        QNetworkAccessManager& manager;
        QString code;
        ~Unblack() {
            answer(manager, kCircles + "/postCircleMemberState", "10001",
                   QUrlQuery{{"idCircle", "31"}, {"codeUser", code}, {"state", "0"}});
        }
    } unblack{manager, blacked};

    struct Kind {
        const char* what;
        QString path;
        QByteArray student;
        QUrlQuery fields;
        const char* list;      // the rows' key in the answer's data
        const char* codeKey;   // whose row it is
        const char* photoKey;  // the key the client reads the row's photo from
    };
    const Kind kinds[] = {
        {"a person page's post rows", peers::PeopleDetailPeer::kUserInfo, "10001",
         QUrlQuery{{"codeUser", "10002"}}, "feedList", "codeCreator", "iconCreator"},
        {"刚刚发生", "/sid/recommendPostService/vid/recommendPost", "10001", QUrlQuery(), "hotList",
         "codeCreator", "iconCreator"},
        {"the feed", kFeed, "10001", QUrlQuery{{"scope", "1"}}, "list", "codeCreator", "iconCreator"},
        {"a circle's posts", kCircles + "/getCirclePostList4New", "10001",
         QUrlQuery{{"idCircle", "31"}, {"type", "commentType"}}, "list", "codeCreator", "iconCreator"},
        {"成员管理", kCircles + "/hostelCircleMemberList", "10001", QUrlQuery{{"idCircle", "31"}}, "list",
         "codeUser", "imageUser"},
        {"成员管理's search: the owner's row", kCircles + "/searchCircleMember", "10001",
         QUrlQuery{{"idCircle", "31"}, {"key", "小明"}, {"scope", "0"}}, "list", "codeUser", "imageUser"},
        {"黑名单", kCircles + "/getCircleBlackList", "10001", QUrlQuery{{"idCircle", "31"}}, "list",
         "codeUser", "imageUser"},
        {"a post's comments", peers::PostDetailPeer::kDetail, "10001", QUrlQuery{{"idPost", "p0"}},
         "commentsList", "codeUser", "iconUser"},
        {"an activity's comments", peers::ActivitiesPeer::kComments, "10001", QUrlQuery{{"idActivity", "s1"}},
         "list", "codeUser", "iconUser"},
        {"我的帖子", peers::UserCenterPeer::kPostList, "10001", {}, "list", "codeCreator", "iconCreator"},
        {"我的收藏", peers::UserCenterPeer::kFavoriteList, "10001", {}, "list", "codeCreator", "iconCreator"},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.what);
        const QJsonArray rows =
            data(manager, kind.path, kind.student, kind.fields).value(kind.list).toArray();
        int compared = 0;
        for (const QJsonValue& value : rows) {
            const QJsonObject row = value.toObject();
            const QString code = codeOf(row, kind.codeKey);
            const QJsonObject& page = pages.of(code);
            if (page.isEmpty()) continue;  // a person without a page
            SCOPED_TRACE(code.toStdString());
            ++compared;
            EXPECT_EQ(row.value(kind.photoKey).toString(), page.value("photoUser").toString());
            EXPECT_EQ(row.value("codeSex").toVariant().toInt(), page.value("codeSex").toVariant().toInt());
            EXPECT_EQ(row.value("nameDepartment").toString(), page.value("nameDepartment").toString());
            if (kind.codeKey != std::string("codeCreator")) {
                EXPECT_EQ(row.value("nameUser").toString(), page.value("nameUser").toString());
            }
        }
        EXPECT_GT(compared, 0) << "no row of a person with a page";
    }
}

// A goods comment written in 小红's platform session is signed 小红, with her department, sex and
// head (a copy of her photo on the file server), in the comments everyone reads. Before, every
// comment was signed by 小明.
TEST(PersonRows, AGoodsCommentIsSignedByTheStudentWhoWroteIt) {
    if (!tourPeers()) {
        if (HasFailure()) return;  // the peers did not start: failed already
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    const std::string token = platformSession("10002");
    ASSERT_FALSE(token.empty());
    constexpr int64_t kGoods = 3010;
    const std::string text = "小红写的评价：水很好喝";
    Product::TProductAssessing written;
    ASSERT_TRUE(callPlatform<Product::OProductServiceClient>(
        "oProductService", token, [&](auto& client) { client.send_assessing(kGoods, 5, text, {}); },
        [&](auto& client) { client.recv_assessing(written); }));
    Product::TProductAssessingPage comments;
    Product::TProductAssessingQuery query;
    query.__set_productId(kGoods);
    query.__set_limit(20);
    ASSERT_TRUE(callPlatform<Product::OProductServiceClient>(
        "oProductService", platformSession("10001"),
        [&](auto& client) { client.send_queryTProductAssessing(query); },
        [&](auto& client) { client.recv_queryTProductAssessing(comments); }));
    const Product::TProductAssessing* found = nullptr;
    for (const auto& comment : comments.commonItems)
        if (comment.comment == text) found = &comment;
    ASSERT_TRUE(found) << "the comment is not among the goods' comments";
    EXPECT_EQ(found->user.id, 10002);
    EXPECT_EQ(found->user.nickname, "小红");
    EXPECT_EQ(found->user.departmentName, "外国语学院");
    EXPECT_EQ(found->user.gender, 2);
    EXPECT_EQ(written.user.nickname, "小红");
    // Her head is served where the comment's avatar points.
    QNetworkAccessManager manager;
    QNetworkReply* head = manager.get(
        QNetworkRequest(tourPeers()->http.url("/fs/user-avatar/" + QString::number(found->user.avatar))));
    ASSERT_TRUE(testing_support::spinUntil([head] { return head->isFinished(); }));
    EXPECT_EQ(head->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    EXPECT_FALSE(head->readAll().isEmpty());
    delete head;
}

// A post's time is the same on each list's row and on its own page. The person page's rows
// failed before (2023-11-26 on the row, 2025-12-06 on the page, and its vote rows opened another
// person's vote), and so did the circle's (a minute apart) and the feed's vote rows.
TEST(PersonRows, APostsTimeIsTheSameOnItsRowAndItsPage) {
    if (!tourPeers()) {
        if (HasFailure()) return;  // the peers did not start: failed already
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    struct List {
        const char* what;
        QString path;
        QUrlQuery fields;
        const char* list;
    };
    const List lists[] = {
        {"小红's page", peers::PeopleDetailPeer::kUserInfo, QUrlQuery{{"codeUser", "10002"}}, "feedList"},
        {"刚刚发生", "/sid/recommendPostService/vid/recommendPost", {}, "hotList"},
        {"the feed", kFeed, QUrlQuery{{"scope", "1"}}, "list"},
        {"a circle's posts", kCircles + "/getCirclePostList4New",
         QUrlQuery{{"idCircle", "31"}, {"type", "commentType"}}, "list"},
        {"我的收藏", peers::UserCenterPeer::kFavoriteList, {}, "list"},
    };
    for (const List& list : lists) {
        SCOPED_TRACE(list.what);
        int compared = 0;
        for (const QJsonValue& value :
             data(manager, list.path, "10001", list.fields).value(list.list).toArray()) {
            const QJsonObject row = value.toObject();
            const QString post = row.value("idPost").toString();
            if (post.isEmpty() || compared == 10) continue;
            SCOPED_TRACE(post.toStdString());
            const QJsonObject page =
                data(manager, peers::PostDetailPeer::kDetail, "10001", QUrlQuery{{"idPost", post}});
            ASSERT_FALSE(page.isEmpty());
            EXPECT_EQ(row.value("timestamp").toVariant().toLongLong(),
                      page.value("timestamp").toVariant().toLongLong());
            ++compared;
        }
        EXPECT_GT(compared, 0) << "no post row";
    }
}

// A student's post count is one number on their page and on their own home. 小红's page said 12
// and her home 0 before.
TEST(PersonRows, AStudentsPostCountIsTheSameOnTheirPageAndTheirHome) {
    if (!tourPeers()) {
        if (HasFailure()) return;  // the peers did not start: failed already
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    for (const char* student : {"10001", "10002"}) {
        SCOPED_TRACE(student);
        const QJsonObject page = personPage(manager, "10002", QString::fromLatin1(student));
        const QJsonObject home = data(manager, "/sid/userCenterService/vid/index", student, {}, "GET");
        ASSERT_TRUE(home.contains("postCount"));
        EXPECT_EQ(page.value("numPost").toVariant().toInt(), home.value("postCount").toVariant().toInt());
    }
}

// The seeded private chat of the two students is one conversation, the same from both sides: who
// said what does not turn around with the reader. Before, each student was asked the question.
TEST(PersonRows, TheSeededChatIsTheSameConversationFromBothSides) {
    if (!tourPeers()) {
        if (HasFailure()) return;  // the peers did not start: failed already
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    const auto conversation = [&](const char* me, const char* other) {
        QStringList lines;
        for (const QJsonValue& value : data(manager, "/sid/imService/vid/chatRecords", me,
                                            QUrlQuery{{"codeUser", QString::fromLatin1(other)}})
                                           .value("list")
                                           .toArray()) {
            const QJsonObject entry = value.toObject();
            // Media addresses differ by nothing but are compared by kind.
            const bool text = entry.value("type").toString() == QLatin1String("1");
            lines << codeOf(entry, "codeSender") + ": " +
                         (text ? entry.value("content").toString() : entry.value("type").toString());
        }
        return lines;
    };
    const QStringList seenByXiaoming = conversation("10001", "10002");
    ASSERT_FALSE(seenByXiaoming.isEmpty());
    EXPECT_EQ(conversation("10002", "10001"), seenByXiaoming);
}

// The platforms a student binds are theirs: the composer's bound list and the account settings
// say the same, and the other student's stay as they were. Before, everyone had Sina bound in the
// composer and nothing in the settings.
TEST(PersonRows, BoundPlatformsAreEachStudentsOwnAndMatchTheirSettings) {
    if (!tourPeers()) {
        if (HasFailure()) return;  // the peers did not start: failed already
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    const QString addBound = peers::AccountSettingsPeer::kAddBound;
    const QString removeBound = peers::AccountSettingsPeer::kRemoveBound;
    ASSERT_EQ(
        answer(manager, addBound, "10002",
               QUrlQuery{
                   {"source", "01"}, {"accountId", "w-10002"}, {"accessToken", "t"}, {"expirationDate", "0"}})
            .value("state")
            .toInt(),
        1);
    struct Unbind {
        QNetworkAccessManager& manager;
        QString path;
        ~Unbind() { answer(manager, path, "10002", QUrlQuery{{"source", "01"}}); }
    } unbind{manager, removeBound};
    struct Platform {
        const char* bound;     // in the composer's list
        const char* settings;  // in the account settings
    };
    const Platform platforms[] = {{"sina", "sinaBound"}, {"tencent", "qqBound"}, {"renren", "renrenBound"}};
    for (const char* student : {"10001", "10002"}) {
        SCOPED_TRACE(student);
        const QJsonObject bound = data(manager, peers::PostComposerPeer::kBoundList, student, {}, "GET");
        const QJsonObject settings =
            data(manager, peers::AccountSettingsPeer::kAccountInfo, student, {}, "GET");
        ASSERT_FALSE(bound.isEmpty());
        ASSERT_FALSE(settings.isEmpty());
        for (const Platform& platform : platforms) {
            SCOPED_TRACE(platform.bound);
            EXPECT_EQ(bound.value(platform.bound).toVariant().toInt(),
                      settings.value(platform.settings).toVariant().toInt());
        }
        EXPECT_EQ(bound.value("sina").toVariant().toInt(), student == std::string("10002") ? 1 : 0);
        EXPECT_EQ(bound.value("dovaInfo").toObject().value("idsNo").toString(), QString::fromLatin1(student));
    }
}

// The @ list offers people the student meets elsewhere (the people they follow) and never the
// student themself. Before, it offered "Alice" and "同学1", found nowhere, and the student.
TEST(PersonRows, TheAtListOffersPeopleOfTheCampusAndNeverTheStudent) {
    if (!tourPeers()) {
        if (HasFailure()) return;  // the peers did not start: failed already
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    struct Student {
        const char* code;
        const char* name;
    };
    for (const Student& student : {Student{"10001", "小明"}, Student{"10002", "小红"}}) {
        SCOPED_TRACE(student.code);
        QStringList known;
        for (const QJsonValue& row :
             data(manager, peers::UserCenterPeer::kAttentionNameList, student.code, {}, "GET")
                 .value("list")
                 .toArray())
            known << row.toObject().value("nameUser").toString();
        const QJsonArray offered =
            data(manager, peers::PostComposerPeer::kAtFind, student.code, QUrlQuery{{"key", ""}})
                .value("list")
                .toArray();
        ASSERT_FALSE(offered.isEmpty());
        for (const QJsonValue& name : offered) {
            EXPECT_NE(name.toString(), QString::fromUtf8(student.name));
            EXPECT_TRUE(known.contains(name.toString()))
                << name.toString().toStdString() << " is found nowhere else";
        }
    }
}

// Every school the supermarket (shop 2004) delivers to is on the first page of schools the client
// asks for (fifteen), so each can be chosen. Before, it had sixteen.
TEST(PersonRows, EveryDeliverySchoolOfAShopIsOnTheFirstPageTheClientAsksFor) {
    if (!tourPeers()) {
        if (HasFailure()) return;  // the peers did not start: failed already
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    constexpr int kClientSchoolPage = 15;
    for (const int64_t shop : {2001, 2004}) {
        SCOPED_TRACE(shop);
        Domain::TSchoolQuery query;
        query.__set_shopId(shop);
        query.__set_offset(0);
        query.__set_limit(kClientSchoolPage);
        Domain::TSchoolPage page;
        ASSERT_TRUE(callPlatform<Domain::ODomainServiceClient>(
            "oDomainService", platformSession("10001"), [&](auto& client) { client.send_querySchool(query); },
            [&](auto& client) { client.recv_querySchool(page); }));
        EXPECT_FALSE(page.items.empty());
        EXPECT_EQ(int64_t(page.items.size()), page.total);
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
