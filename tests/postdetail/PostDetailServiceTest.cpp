// The post detail's requests against a loopback server: the fields each sends in wire order, how
// accepted, refused and failed replies read, the join and report texts, and an owner that goes
// first.
#include "peers/HttpTestServer.h"
#include "postdetail/PostDetailService.h"
#include "services/GXServiceURLs.h"
#include "support/ScopedApplicationContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QObject>

#include <memory>
#include <optional>

namespace {
namespace CAMPUS_TEST_FILE {

using peers::HttpTestServer;
using Reply = HttpTestServer::Reply;
using testing_support::spinUntil;

namespace {

// Reduces an address to its path, dropping scheme, host, port and query, because the server's
// handlers are registered by path and its recorded requests are compared by path.
QString pathOf(const QString& url) { return QUrl(url).path(); }

using Fields = QList<QPair<QString, QString>>;

// Each test gets its own server, application context and owner. A test scripts an answer with
// reply(), starts one action through run(), which blocks until the completion arrives, and then
// reads what was sent from the server's last request.
class PostDetailServiceTest : public ::testing::Test {
protected:
    // The server has to be listening before its base address can go into the configuration. A
    // failed start returns from here at once, so the context stays empty and the test body is
    // skipped.
    void SetUp() override {
        ASSERT_TRUE(server.start());
        context.emplace(testing_support::ScopedApplicationContext::testConfiguration(server.baseUrl()));
    }
    // The owner goes before the context. Resetting an empty pointer does nothing, so a test may
    // already have destroyed the owner itself.
    void TearDown() override {
        owner.reset();
        context.reset();
    }
    // The answer is captured by copy, so the same one serves every POST to that path until another
    // is set. Tests that call this repeatedly for one path rely on the newer answer taking over.
    void reply(const QString& url, Reply answer) {
        server.handle("POST", pathOf(url), [answer](const HttpTestServer::Request&) { return answer; });
    }
    // Returns a list rather than a map, so a comparison also checks the order of the fields and
    // any repeated name.
    Fields lastFields() const {
        Fields fields;
        for (const auto& field : server.lastRequest().formFields) fields.append({field.first, field.second});
        return fields;
    }
    // Runs one action and waits for its completion.
    std::pair<PostDetailService::Outcome, ServiceFailure> run(
        const std::function<void(PostDetailService::OutcomeDone)>& call) {
        // An empty optional means "not completed yet", which a default-constructed outcome could
        // not be told apart from.
        std::optional<std::pair<PostDetailService::Outcome, ServiceFailure>> result;
        call([&](const PostDetailService::Outcome& outcome, const ServiceFailure& failure) {
            result.emplace(outcome, failure);
        });
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a
        // value. After a timeout the caller receives a default pair, and the test is already
        // marked as failed.
        EXPECT_TRUE(spinUntil([&] { return result.has_value(); }));
        return result.value_or(std::pair<PostDetailService::Outcome, ServiceFailure>{});
    }

    // Declared first and therefore destroyed last, after the context that was configured with its
    // address.
    HttpTestServer server;
    std::optional<testing_support::ScopedApplicationContext> context;
    // Passed to the service calls as the object whose lifetime bounds the completion.
    std::unique_ptr<QObject> owner = std::make_unique<QObject>();
};

TEST_F(PostDetailServiceTest, ActionsSendTheirFieldsInWireOrder) {
    const QObject* o = owner.get();
    struct Case {
        const char* name;
        QString url;
        std::function<void(PostDetailService::OutcomeDone)> call;
        Fields fields;
    };
    // Favourite, pin and essence choose between two addresses by their flag and send the same
    // single field. Deleting keeps one address and tells the cases apart by "type": "1" for one's
    // own post, "0" for another's.
    const Case cases[] = {
        {"add favourite",
         GXServiceURLs::postFavoriting(),
         [o](auto d) { PostDetailService::favorite(o, "p1", true, d); },
         {{"idPost", "p1"}}},
        {"cancel favourite",
         GXServiceURLs::postUnFavoriting(),
         [o](auto d) { PostDetailService::favorite(o, "p1", false, d); },
         {{"idPost", "p1"}}},
        {"pin",
         GXServiceURLs::postTopping(),
         [o](auto d) { PostDetailService::top(o, "p1", true, d); },
         {{"idPost", "p1"}}},
        {"unpin",
         GXServiceURLs::postUnTopping(),
         [o](auto d) { PostDetailService::top(o, "p1", false, d); },
         {{"idPost", "p1"}}},
        {"essence",
         GXServiceURLs::postEssencing(),
         [o](auto d) { PostDetailService::essence(o, "p1", true, d); },
         {{"idPost", "p1"}}},
        {"unessence",
         GXServiceURLs::postUnEssencing(),
         [o](auto d) { PostDetailService::essence(o, "p1", false, d); },
         {{"idPost", "p1"}}},
        {"delete own",
         GXServiceURLs::postDeleting(),
         [o](auto d) { PostDetailService::deletePost(o, "p1", true, d); },
         {{"idPost", "p1"}, {"type", "1"}}},
        {"delete another's",
         GXServiceURLs::postDeleting(),
         [o](auto d) { PostDetailService::deletePost(o, "p1", false, d); },
         {{"idPost", "p1"}, {"type", "0"}}},
        {"vote in option order",
         GXServiceURLs::postVoting(),
         [o](auto d) {
             // The ids are joined with a comma in the order given, not sorted: {"12", "11"}
             // becomes "12,11".
             PostDetailService::vote(o, "p1", {"12", "11"}, d);
         },
         {{"idPost", "p1"}, {"idVoteItem", "12,11"}}},
        {"delete comment",
         GXServiceURLs::postCommentDeleting(),
         [o](auto d) { PostDetailService::deleteComment(o, "c9", d); },
         {{"idPostcomment", "c9"}}},
        {"join",
         GXServiceURLs::circleInOrOut(),
         [o](auto d) { PostDetailService::joinCircle(o, "77", d); },
         {{"action", "join"}, {"idCircle", "77"}}},
        {"report",
         GXServiceURLs::accuseAccusing(),
         [o](auto d) { PostActionService::accuse(o, 2, 3, "c9", d); },
         {{"item", "2"}, {"type", "3"}, {"id", "c9"}}},
        {"bind",
         GXServiceURLs::userCenterAddBound(),
         [o](auto d) {
             // The expiry travels as seconds since the epoch in decimal text, so 1700000000 comes
             // back unchanged. The two token fields the call has no argument for are still sent,
             // with empty values.
             PostActionService::addBound(o, "07", "acc", "tok", QDateTime::fromSecsSinceEpoch(1700000000), d);
         },
         {{"source", "07"},
          {"accountId", "acc"},
          {"accessToken", "tok"},
          {"reAccessToken", ""},
          {"tokenSecret", ""},
          {"expiresIn", "1700000000"}}},
    };
    // All rows share one server, so each sets its own answer first, and the checks on the last
    // request then concern that row's action alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reply(c.url, Reply::envelope(1, 1, "好"));
        auto [outcome, failure] = run(c.call);
        EXPECT_FALSE(failure);
        EXPECT_TRUE(outcome.accepted);
        EXPECT_EQ(outcome.message, "好");
        EXPECT_EQ(server.lastRequest().path, pathOf(c.url));
        // Whole lists are compared, so a missing, extra or reordered field fails the row.
        EXPECT_EQ(lastFields(), c.fields);
    }
}

// A failure comes in two kinds: the server answered and refused, which leaves an envelope with its
// message in the outcome, or no usable answer came, which counts as transport.
TEST_F(PostDetailServiceTest, RefusedAndFailedActionsKeepWhatTheReplySaid) {
    const QObject* o = owner.get();
    reply(GXServiceURLs::postTopping(), Reply::envelope(0, 1, "无权限"));
    auto [refused, refusal] = run([o](auto d) { PostDetailService::top(o, "p1", true, d); });
    EXPECT_TRUE(refusal);
    EXPECT_FALSE(refusal.isTransport());
    EXPECT_TRUE(refused.hasEnvelope);
    EXPECT_FALSE(refused.accepted);
    EXPECT_EQ(refused.message, "无权限");

    // An HTTP error status counts as transport, just like a broken connection, and leaves the
    // outcome without an envelope.
    reply(GXServiceURLs::postTopping(), Reply::withStatus(500));
    auto [failed, failure] = run([o](auto d) { PostDetailService::top(o, "p1", true, d); });
    EXPECT_TRUE(failure.isTransport());
    EXPECT_FALSE(failed.hasEnvelope);

    reply(GXServiceURLs::postTopping(), Reply::dropped());
    auto [dropped, dropFailure] = run([o](auto d) { PostDetailService::top(o, "p1", true, d); });
    EXPECT_TRUE(dropFailure.isTransport());
}

// The server's own message wins when there is one. Only an empty message makes the text depend on
// errorType.
TEST_F(PostDetailServiceTest, JoinRefusalsReadErrorTypeUnlessMsgGiven) {
    struct Case {
        int errorType;
        const char* msg;
        QString text;
    };
    // Type 4 appears twice to show the precedence: with an empty message it gives the fixed text
    // about the member limit, with "人满了" it gives exactly that. Type 9 stands for a value outside
    // 1 to 4 and falls back to the general text.
    const Case cases[] = {
        {1, "", "该圈子已被删除，无法加入"},
        {2, "", "只有学校认证用户才能加入"},
        {3, "", "只有圈主的互粉好友才能加入该圈子"},
        {4, "", "该圈子已超出人数限制，无法加入"},
        {9, "", "加入圈子失败"},
        {4, "人满了", "人满了"},
        {1, "已删除", "已删除"},
    };
    const QObject* o = owner.get();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.errorType);
        reply(GXServiceURLs::circleInOrOut(),
              Reply::envelope(0, 1, c.msg, QJsonObject{{"errorType", c.errorType}}));
        auto [outcome, failure] = run([o](auto d) { PostDetailService::joinCircle(o, "77", d); });
        EXPECT_TRUE(failure);
        EXPECT_EQ(PostDetailService::joinRefusalText(outcome), c.text);
    }
    // A default outcome, as left by a request that got no envelope, also gives the general text.
    EXPECT_EQ(PostDetailService::joinRefusalText({}), "加入圈子失败");
}

TEST_F(PostDetailServiceTest, ReportResultTexts) {
    struct Case {
        const char* name;
        Reply answer;
        QString text;
    };
    // An accepted report is told apart by its data, "1" or "2"; other data gives no text. A
    // refusal shows a fixed sentence and drops the server's "x", and a reply without an envelope
    // reads the same way. A dropped connection gives no text here.
    const Case cases[] = {
        {"reported", Reply::envelope(1, 1, {}, "1"), "举报成功，我们将对该信息进行核实后予以处理。"},
        {"already reported", Reply::envelope(1, 1, {}, "2"), "我们已收到您的举报，正在处理中。感谢支持！"},
        {"other data", Reply::envelope(1, 1, {}, "3"), QString()},
        {"refused", Reply::envelope(0, 1, "x"), "您的举报未能提交，请重试。"},
        {"no envelope", Reply::json(QJsonObject{{"a", 1}}), "您的举报未能提交，请重试。"},
        {"network", Reply::dropped(), QString()},
    };
    const QObject* o = owner.get();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reply(GXServiceURLs::accuseAccusing(), c.answer);
        auto [outcome, failure] = run([o](auto d) { PostActionService::accuse(o, 1, 1, "p1", d); });
        // QString compares null and empty as equal, so the rows expecting QString() check that
        // there is nothing to show, not that the string is null.
        EXPECT_EQ(PostActionService::accuseResultText(outcome, failure), c.text);
    }
}

TEST_F(PostDetailServiceTest, DetailAndCommentPages) {
    // Answers according to the posted id, so one handler serves both the successful request and
    // the refused one for "gone".
    server.handle("POST", pathOf(GXServiceURLs::postDetail()), [](const HttpTestServer::Request& request) {
        if (request.formField("idPost") == "gone") return Reply::envelope(0, 1, "帖子不存在");
        return Reply::ok(QJsonObject{{"idPost", request.formField("idPost")}, {"moreComments", "/more?p=2"}});
    });
    // The detail reply names its next page as "/more?p=2"; the handler is registered under the
    // path without the query.
    server.handle("GET", "/more", [](const HttpTestServer::Request&) {
        return Reply::ok(
            QJsonObject{{"list", QJsonArray{QJsonObject{{"idComment", "c21"}}}}, {"moreComments", ""}});
    });
    std::optional<std::pair<PostDetailService::Detail, ServiceFailure>> got;
    PostDetailService::detail(
        owner.get(), "p1", PostDetailService::modeView(false, true), "feed", "",
        [&](auto detail, const ServiceFailure& failure) { got.emplace(detail, failure); });
    ASSERT_TRUE(spinUntil([&] { return got.has_value(); }));
    EXPECT_FALSE(got->second);
    ASSERT_TRUE(got->first);
    EXPECT_EQ(got->first->postid, "p1");
    // The source is sent because it was given, while the empty fifth argument adds no field.
    EXPECT_EQ(lastFields(), (Fields{{"idPost", "p1"}, {"source", "feed"}, {"modeView", "0"}}));

    std::optional<std::pair<GXCommentPage, ServiceFailure>> page;
    // The address of the next page comes from the detail just read, so this also checks that the
    // relative address was resolved against the server.
    PostDetailService::moreComments(owner.get(), got->first->urlMoreCmt, "p1",
                                    [&](auto p, const ServiceFailure& failure) { page.emplace(p, failure); });
    ASSERT_TRUE(spinUntil([&] { return page.has_value(); }));
    EXPECT_FALSE(page->second);
    EXPECT_EQ(server.lastRequest().method, "GET");
    ASSERT_EQ(page->first.comments.size(), 1);
    // The reply's comment carries only its own id; the parent is filled in from the post id passed
    // to the call.
    EXPECT_EQ(page->first.comments[0]->parentid, "p1");
    // An empty "moreComments" becomes a null address, which marks the last page.
    EXPECT_TRUE(page->first.urlMoreCmt.isNull());

    // Without this the next wait would end at once on the first request's result.
    got.reset();
    PostDetailService::detail(
        owner.get(), "gone", PostDetailService::modeView(true, true), "", "",
        [&](auto detail, const ServiceFailure& failure) { got.emplace(detail, failure); });
    ASSERT_TRUE(spinUntil([&] { return got.has_value(); }));
    EXPECT_EQ(got->second.layer(), ServiceFailure::Layer::Envelope);
    EXPECT_FALSE(got->first);
    // With an empty source the field is left out altogether rather than sent empty.
    EXPECT_EQ(lastFields(), (Fields{{"idPost", "gone"}, {"modeView", "2"}}));
}

// Everything logged while binding, refused and failed included, with every category switched on.
QStringList boundLog;
// Qt takes a plain function pointer as message handler, which cannot capture anything, so the
// lines go into a variable at namespace scope.
void keepBoundLog(QtMsgType, const QMessageLogContext&, const QString& message) { boundLog << message; }

TEST_F(PostDetailServiceTest, BindTokensNeverReachTheLog) {
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
    boundLog.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepBoundLog);
    const QObject* o = owner.get();
    // One refusal, one error status and one dropped connection, so that each failure path gets its
    // chance to log the request.
    for (Reply answer : {Reply::envelope(0, 1, "绑定失败"), Reply::withStatus(500), Reply::dropped()}) {
        reply(GXServiceURLs::userCenterAddBound(), answer);
        run([o](auto d) {
            PostActionService::addBound(o, "01", "acc", "secret-token-42", QDateTime::currentDateTimeUtc(),
                                        d);
        });
    }
    // The handler and the filter rules are global to the process and must be put back, or later
    // tests would log into this list.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    EXPECT_FALSE(boundLog.isEmpty());  // the failures were logged
    // This loop would pass on an empty list, which is why the list is first required to hold
    // something.
    for (const QString& line : boundLog) EXPECT_FALSE(line.contains("secret-token-42")) << line.toStdString();
}

// The first flag decides alone when set and gives "2". Otherwise the second gives "0" when true
// and "1" when false.
TEST_F(PostDetailServiceTest, ModeViewFromTheFlags) {
    EXPECT_EQ(PostDetailService::modeView(false, true), "0");
    EXPECT_EQ(PostDetailService::modeView(false, false), "1");
    EXPECT_EQ(PostDetailService::modeView(true, true), "2");
    EXPECT_EQ(PostDetailService::modeView(true, false), "2");
}

TEST_F(PostDetailServiceTest, OwnerGoneFirstGetsNoCompletion) {
    // The lambda is called on the spot to build an answer held back for 50 ms, long enough for the
    // owner to be destroyed first.
    reply(GXServiceURLs::postFavoriting(), [] {
        Reply r = Reply::envelope(1, 1);
        r.delayMs = 50;
        return r;
    }());
    bool ran = false;
    PostDetailService::favorite(owner.get(), "p1", true, [&](auto&&, auto&&) { ran = true; });
    owner.reset();
    // The condition is never met, so this runs the event loop for the full 200 ms, well past the
    // 50 ms delay. A completion that was still going to run would have done so by then.
    testing_support::spinUntil([] { return false; }, 200);
    EXPECT_FALSE(ran);
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
