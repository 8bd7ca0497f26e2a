// The circle page's posts in their three orders, offline, and its requests against a loopback
// peer: wire fields, refused and failed replies, join texts, and an owner gone before its reply.
#include "circles/CirclesService.h"
#include "circles/GXCirclePostLists.h"
#include "peers/HttpTestServer.h"
#include "services/GXServiceURLs.h"
#include "support/ScopedApplicationContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <memory>
#include <optional>

namespace {
namespace CAMPUS_TEST_FILE {

using peers::HttpTestServer;
using Order = GXCirclePostLists::Order;
using Reply = HttpTestServer::Reply;
using testing_support::spinUntil;

namespace {

// Builds n posts numbered from first. Each time field has its own base, so a value tells both
// field and post: post 0 has 1000, 2000 and 3000 with id 500, post 100 has 1100, 2100 and 3100
// with id 600.
QJsonArray postItems(int n, int first = 0) {
    QJsonArray items;
    for (int i = first; i < first + n; ++i)
        items.append(
            QJsonObject{{"typeDynamic", 107},
                        {"timestamp", 1000 + i},
                        {"timeLastspeak", 2000 + i},
                        {"timeEssence", 3000 + i},
                        {"post", QJsonObject{{"idPost", QString::number(500 + i)}, {"titlePost", "t"}}}});
    return items;
}

// Parses the posts through fromData() instead of filling a page by hand, so the list tests work on
// pages read from JSON data.
GXCirclePostPage pageOf(int n, const QJsonArray& sticks = {}, bool withSticks = false, int first = 0) {
    QJsonObject data{{"list", postItems(n, first)}};
    // Without the flag the key is left out altogether, which is different from sending an empty
    // array.
    if (withSticks) data.insert("stickPosts", sticks);
    return GXCirclePostPage::fromData(data.toVariantMap(), QStringLiteral("list"));
}

// Title and text are the same for every sticky post, so two with the same id can differ only in
// the essence mark.
QJsonObject stick(const char* id, bool essence) {
    return QJsonObject{
        {"idPost", id}, {"titlePost", "T"}, {"contentPost", "C"}, {"isEssence", essence ? 1 : 0}};
}

}  // namespace

// Each order pages by another time of the same post. Post 0 carries 1000, 2000 and 3000, so a
// mixed-up field shows at once in the number.
TEST(GXCirclePostListsTest, PagingFieldPerOrder) {
    const auto page = pageOf(1);
    // The list may be absent, so it is checked before its size, and the size before first().
    ASSERT_TRUE(page.posts);
    ASSERT_EQ(page.posts->size(), 1);
    const GXDynamicPost& post = *page.posts->first();
    EXPECT_EQ(GXCirclePostLists::pagingTime(Order::Reply, post).toLongLong(), 2000);
    EXPECT_EQ(GXCirclePostLists::pagingTime(Order::PostTime, post).toLongLong(), 1000);
    EXPECT_EQ(GXCirclePostLists::pagingTime(Order::Best, post).toLongLong(), 3000);
    // The keys for Best and PostTime are the same strings that PostsFieldsByOrderAndPage finds in
    // the type field of its requests.
    EXPECT_EQ(GXCirclePostLists::sortKey(Order::Reply), "commentType");
    EXPECT_EQ(GXCirclePostLists::sortKey(Order::PostTime), "timeCreate");
    EXPECT_EQ(GXCirclePostLists::sortKey(Order::Best), "best");
}

// The limit depends on the kind of page: a refresh ends paging below 5 posts, a next page below
// 10. So 5 posts leave it open on a refresh, while 9 close it on a next page.
TEST(GXCirclePostListsTest, EndMarksAtShortPagesAndRecomputedOnRefresh) {
    struct Row {
        int first;
        int next;  // -1: no next page
        bool endAfterFirst;
        bool endAfterNext;
    };
    const Row rows[] = {
        {4, -1, true, true}, {5, -1, false, false}, {5, 9, false, true}, {5, 10, false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.first << "+" << row.next);
        // The last argument is the end mark so far and the result is the new one, so the state is
        // handed from call to call.
        bool ended = GXCirclePostLists::endsPaging(true, pageOf(row.first), false);
        EXPECT_EQ(ended, row.endAfterFirst);
        // Rows with -1 skip this step, so their second expectation has to equal the first.
        if (row.next >= 0)
            ended = GXCirclePostLists::endsPaging(false, pageOf(row.next, {}, false, 100), ended);
        EXPECT_EQ(ended, row.endAfterNext);
    }
    // A short page once, then a full refresh: loading more is open again; a page without a list
    // changes nothing.
    EXPECT_FALSE(GXCirclePostLists::endsPaging(true, pageOf(8), true));
    // This page has no list at all, and the old mark comes back as it was, true even on a refresh
    // and false on a next page. An empty reply therefore neither closes nor reopens paging.
    EXPECT_TRUE(GXCirclePostLists::endsPaging(true, GXCirclePostPage{}, true));
    EXPECT_FALSE(GXCirclePostLists::endsPaging(false, GXCirclePostPage{}, false));
}

// applyPage() returns true when a refresh brings sticky posts that differ from the ones held. The
// lists object is shared by all steps, so each expectation depends on the calls before it.
TEST(GXCirclePostListsTest, StickyChangeEmptiesEveryListAndEssenceFilter) {
    GXCirclePostLists lists;
    const QJsonArray sticks{stick("1", false), stick("2", true), stick("3", false)};
    EXPECT_TRUE(lists.applyPage(Order::Reply, true, pageOf(6, sticks, true))) << "new sticky posts";
    // The sticky posts are shared between the orders: the Reply page has already stored them, so
    // the same three are no change when the other orders load.
    for (Order order : {Order::PostTime, Order::Best})
        EXPECT_FALSE(lists.applyPage(order, true, pageOf(6, sticks, true)));
    // Reply shows all three, while Best shows only sticky posts marked as essence, which here is
    // just "2".
    EXPECT_EQ(lists.visibleStickPosts(Order::Reply).size(), 3);
    ASSERT_EQ(lists.visibleStickPosts(Order::Best).size(), 1);
    EXPECT_EQ(lists.visibleStickPosts(Order::Best).first().postId, "2");

    // The same sticky posts keep the other orders' lists.
    EXPECT_FALSE(lists.applyPage(Order::Reply, true, pageOf(6, sticks, true)));

    // One changed sticky post empties the other orders (the page clears them); a next page takes
    // the sticky posts without emptying anything.
    const QJsonArray changed{stick("1", false), stick("2", false), stick("3", false)};
    // Ids and count are unchanged and only "2" has lost its essence mark, so comparing ids alone
    // would miss this. Best then has no sticky post left to show.
    EXPECT_TRUE(lists.applyPage(Order::Reply, true, pageOf(6, changed, true)));
    EXPECT_TRUE(lists.visibleStickPosts(Order::Best).isEmpty());
    // With false for the refresh argument the original sticky posts are stored again, though they
    // differ from the changed ones, and the result stays false. Post "2" is back under Best.
    EXPECT_FALSE(lists.applyPage(Order::Reply, false, pageOf(10, sticks, true, 100)));
    EXPECT_EQ(lists.visibleStickPosts(Order::Best).size(), 1);
}

// Gives each test its own loopback server, an application context pointing at it, and an owner
// object for the requests.
class CirclesServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The server has to run first, because the context is configured with its address. If the
        // start fails, the test body is skipped but TearDown() still runs, and its resets do no
        // harm on empty members.
        ASSERT_TRUE(server.start());
        context.emplace(testing_support::ScopedApplicationContext::testConfiguration(server.baseUrl()));
        owner = std::make_unique<QObject>();
    }
    void TearDown() override {
        // The owner goes first so that its open requests end, then the event loop runs once more
        // while the context still exists, and only then is the context taken down.
        owner.reset();
        testing_support::spin();
        context.reset();
    }
    // Replies are registered by path, so the host part of a service address has to be dropped.
    static QString pathOf(const QString& url) { return QUrl(url).path(); }

    HttpTestServer server;
    std::optional<testing_support::ScopedApplicationContext> context;
    // Held by pointer so that a test can destroy it in the middle of a request.
    std::unique_ptr<QObject> owner;
};

// Sends the same request against five replies and checks which layer the failure is put down to.
// Only the refusal that carries a message yields a text for the user; the other failures give an
// empty one.
TEST_F(CirclesServiceTest, DetailFieldsRefusedAndFailed) {
    const QString path = pathOf(GXServiceURLs::circleDetail());
    struct Row {
        const char* name;
        Reply reply;
        ServiceFailure::Layer layer;
        const char* refusal;
    };
    // numPost is sent as the string "12" on purpose, since the parsed detail must hold the number
    // 12.
    const QJsonObject data{
        {"circle", QJsonObject{{"nameCircle", "Chess"}, {"numPost", "12"}, {"memberState2", 1}}},
        {"post", postItems(3)},
        {"stickPosts", QJsonArray{stick("9", true)}}};
    // The HTML page arrives with a normal status and so fails at the envelope, while status 500
    // fails one layer earlier and a cut connection before there is any status.
    const Row rows[] = {
        {"accepted", Reply::ok(data), ServiceFailure::Layer::None, ""},
        {"refused with msg", Reply::envelope(0, 1, QStringLiteral("圈子不存在")),
         ServiceFailure::Layer::Envelope, "圈子不存在"},
        {"no envelope", Reply::raw("<html>", "text/html"), ServiceFailure::Layer::Envelope, ""},
        {"HTTP 500", Reply::withStatus(500), ServiceFailure::Layer::HTTPStatus, ""},
        {"dropped", Reply::dropped(), ServiceFailure::Layer::Network, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        server.reply("POST", path, row.reply);
        // Clears the requests of the row before, so that last() below can't return an older one.
        server.clearRecord();
        std::optional<CirclesService::Detail> got;
        ServiceFailure failure;
        bool ran = false;
        CirclesService::circleDetail(owner.get(), "31", "push", QString(),
                                     [&](CirclesService::Detail detail, const ServiceFailure& f) {
                                         ran = true;
                                         got = detail;
                                         failure = f;
                                     });
        ASSERT_TRUE(spinUntil([&] { return ran; }));
        EXPECT_EQ(failure.layer(), row.layer);
        EXPECT_EQ(CirclesService::refusalText(failure), QString::fromUtf8(row.refusal));
        // A dropped connection may be retried once by the network layer.
        ASSERT_FALSE(server.requests().isEmpty());
        const auto fields = server.requests().last().formFields;
        QStringList names;
        for (const auto& f : fields) names << f.first;
        // The whole list of names is compared, so a field that is added, missing or moved fails
        // here.
        EXPECT_EQ(names, QStringList({"idCircle", "source", "sortType"}));
        EXPECT_EQ(server.requests().last().formField("sortType"), "2");
        // The replies in the other rows hold no detail to compare, so the content is checked for
        // the accepted one only.
        if (row.layer == ServiceFailure::Layer::None) {
            GXCircleDetailModel model;
            model.fillFromDetailDict(got->circle);
            EXPECT_EQ(model.mdlName, "Chess");
            EXPECT_EQ(got->numPost, 12);
            ASSERT_TRUE(got->page.posts);
            EXPECT_EQ(got->page.posts->size(), 3);
            ASSERT_TRUE(got->page.stickPosts);
            EXPECT_EQ(got->page.stickPosts->size(), 1);
        }
    }
}

// Sends a first page and a next page side by side and compares what arrives. The null QVariant
// marks the first page.
TEST_F(CirclesServiceTest, PostsFieldsByOrderAndPage) {
    const QString path = pathOf(GXServiceURLs::circlePosts());
    server.reply("POST", path, Reply::ok(QJsonObject{{"list", postItems(2)}, {"totalCount", 40}}));
    int ran = 0;
    std::optional<GXCirclePostPage> got;
    CirclesService::posts(owner.get(), "31", Order::Best, QVariant(),
                          [&](GXCirclePostPage page, const ServiceFailure& f) {
                              ++ran;
                              EXPECT_FALSE(f);
                              got = page;
                          });
    CirclesService::posts(owner.get(), "31", Order::PostTime, QVariant(qlonglong(1002)),
                          [&](GXCirclePostPage, const ServiceFailure&) { ++ran; });
    // Both callbacks must have run, because the record of two requests is read right after.
    ASSERT_TRUE(spinUntil([&] { return ran == 2; }));
    ASSERT_TRUE(got && got->posts);
    EXPECT_EQ(got->posts->size(), 2);
    EXPECT_EQ(got->totalCount, 40);
    ASSERT_EQ(server.requests().size(), 2);
    QStringList seen;
    // Folds each request into one line, ending with its number of fields. That number tells a
    // timestamp left out from one sent empty: the first page has 2 fields, the page after 1002 has
    // 3.
    for (const auto& r : server.requests())
        seen << r.formField("idCircle") + "|" + r.formField("type") + "|" + r.formField("timestamp") + "|" +
                    QString::number(r.formFields.size());
    // The two requests may arrive in either order, so the lines are sorted before they are
    // compared.
    seen.sort();
    EXPECT_EQ(seen, QStringList({"31|best||2", "31|timeCreate|1002|3"}));
}

// Unlike the detail request, a refused join is not a failure here: it comes back as a result with
// accepted false and a text to show. Only the dropped connection sets the failure, and then the
// text is empty.
TEST_F(CirclesServiceTest, JoinReplyTextsAndFailure) {
    const QString path = pathOf(GXServiceURLs::circleInOrOut());
    struct Row {
        const char* name;
        Reply reply;
        bool failed;
        bool accepted;
        const char* text;
    };
    // The text is chosen in steps. A message from the reply comes first, even with errorType 4
    // beside it; without one, errorType 4 gives the text for a full circle; an empty body falls
    // back to the general one.
    const Row rows[] = {
        {"accepted", Reply::envelope(1, 1), false, true, "加入圈子成功"},
        {"full", Reply::envelope(0, 1, QString(), QJsonObject{{"errorType", 4}}), false, false,
         "该圈子已超出人数限制，无法加入"},
        {"msg wins", Reply::envelope(0, 1, QStringLiteral("不行"), QJsonObject{{"errorType", 4}}), false,
         false, "不行"},
        {"empty body", Reply::raw("", "application/json"), false, false, "加入圈子失败"},
        {"dropped", Reply::dropped(), true, false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        server.reply("POST", path, row.reply);
        server.clearRecord();
        bool ran = false;
        CirclesService::JoinResult result;
        ServiceFailure failure;
        CirclesService::join(owner.get(), "31", [&](CirclesService::JoinResult r, const ServiceFailure& f) {
            ran = true;
            result = r;
            failure = f;
        });
        ASSERT_TRUE(spinUntil([&] { return ran; }));
        EXPECT_EQ(bool(failure), row.failed);
        EXPECT_EQ(result.accepted, row.accepted);
        EXPECT_EQ(result.text, QString::fromUtf8(row.text));
        ASSERT_FALSE(server.requests().isEmpty());
        EXPECT_EQ(server.requests().last().formField("action"), "join");
        EXPECT_EQ(server.requests().last().formField("idCircle"), "31");
    }
}

// Destroys the owner while its request is open. This must both cancel the request and keep the
// callback from running.
TEST_F(CirclesServiceTest, OwnerGoneMidRequestGetsNoCallback) {
    // The long delay keeps the reply back, so the owner is gone well before an answer could
    // arrive.
    server.reply("POST", pathOf(GXServiceURLs::circleDetail()), Reply::ok(QJsonObject{}).delay(3000));
    bool ran = false;
    CirclesService::circleDetail(owner.get(), "31", QString(), QString(),
                                 [&](CirclesService::Detail, const ServiceFailure&) { ran = true; });
    // Waits until the server has the request. Without this the owner could vanish before anything
    // was sent, and no cancelling would be tested.
    ASSERT_TRUE(spinUntil([&] { return server.requestCount() == 1; }));
    owner.reset();
    EXPECT_TRUE(spinUntil([&] { return server.droppedRequests().size() == 1; })) << "cancelled on the wire";
    // Gives a callback that is already queued the chance to run, so that the check below means
    // something.
    testing_support::spin();
    EXPECT_FALSE(ran);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
