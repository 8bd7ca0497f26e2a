// The post detail's requests against the local post-detail peer: refused and failed details,
// comment pages in each order, votes, the join matrix, comment deletion, moderation (with the
// moderators a ledger tells) and binds.
#include "emoji/PictureService.h"
#include "peers/HttpTestServer.h"
#include "peers/PostDetailPeer.h"
#include "postdetail/PostDetailService.h"
#include "support/ScopedApplicationContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include <memory>
#include <optional>

namespace {
namespace CAMPUS_TEST_FILE {

using peers::HttpTestServer;
using peers::PostDetailPeer;
using Reply = HttpTestServer::Reply;
using testing_support::spinUntil;

namespace {

// The signed-in user of most tests. Among the comments of p0 this user wrote only c7, and is not
// one of the circle's moderators.
constexpr char kMe[] = "10001";

class PostDetailPeerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        context.emplace(testing_support::ScopedApplicationContext::testConfiguration(server.baseUrl()));
        peer = std::make_unique<PostDetailPeer>();
        PostDetailPeer::Post post;
        post.fields = QJsonObject{{"codeCreator", "20002"}, {"contentPost", "正文"}};
        for (int i = 1; i <= 45; ++i) {
            // Every fifth comment is by 20002, the post's creator, which makes nine: 5, 10 and so
            // on up to 45. Comment 7 is by kMe. The others go to 20003 to 20006 by i % 4, so
            // comment 1 is by 20004. The page and deletion tests rely on these numbers.
            const QString code = i % 5 == 0 ? "20002" : (i == 7 ? kMe : "2000" + QString::number(3 + i % 4));
            post.comments.append(
                {QString("c%1").arg(i), code, "n", QString("第%1楼").arg(i), 1000 + i, {}, {}, {}});
        }
        post.circleId = "c1";
        // The order matters: the first moderator is the circle's owner and gets circleAuth 1, and
        // the ones after it get 2.
        post.moderators = {"20002", "10009"};
        post.voteType = 2;
        post.voteOptions = {{"v1", "一"}, {"v2", "二"}, {"v3", "三"}};
        for (int i = 0; i < 30; ++i)
            post.participants.append(QJsonObject{{"codeUser", QString::number(30000 + i)}});
        peer->addPost("p0", post);
        // p1 is a copy of p0 with its own circle, where joining ends in relation "2" instead of
        // "0", and with a vote that takes a single option. Its comments keep the same ids as those
        // of p0.
        PostDetailPeer::Post applied = post;
        applied.circleId = "c2";
        applied.rangeCircle = 2;
        applied.voteType = 1;
        peer->addPost("p1", applied);
        PostDetailPeer::Post removed;
        removed.refused = true;
        peer->addPost("gone", removed);
        // The peer asks for the caller through this lambda, so a test changes who is signed in
        // just by assigning to caller between two calls.
        peer->install(server, [this](const HttpTestServer::Request&) { return caller; });
    }
    void TearDown() override {
        // The owner passed to the service calls goes first, while the context is still there.
        owner.reset();
        context.reset();
    }

    // Turns the asynchronous call into a plain return value by spinning the event loop until the
    // callback has run. The optional records that the callback came, because a refused detail is
    // itself null and could not show it. If nothing arrives in time, the expectation fails and the
    // caller gets null with a default failure.
    PostDetailService::Detail detail(const QString& postid, const QString& mode,
                                     ServiceFailure* failure = nullptr) {
        std::optional<std::pair<PostDetailService::Detail, ServiceFailure>> got;
        PostDetailService::detail(owner.get(), postid, mode, {}, {},
                                  [&](auto d, const ServiceFailure& f) { got.emplace(d, f); });
        EXPECT_TRUE(spinUntil([&] { return got.has_value(); }));
        if (failure) *failure = got ? got->second : ServiceFailure();
        return got ? got->first : nullptr;
    }
    // The same waiting for calls that end in an outcome. The caller passes a lambda that starts
    // the call with the callback it is given. On a timeout a default pair is returned, so the
    // structured bindings in the tests still have something to bind.
    std::pair<PostDetailService::Outcome, ServiceFailure> run(
        const std::function<void(PostDetailService::OutcomeDone)>& call) {
        std::optional<std::pair<PostDetailService::Outcome, ServiceFailure>> result;
        call([&](const PostDetailService::Outcome& o, const ServiceFailure& f) { result.emplace(o, f); });
        EXPECT_TRUE(spinUntil([&] { return result.has_value(); }));
        return result.value_or(std::pair<PostDetailService::Outcome, ServiceFailure>{});
    }
    // Every comment of the post in one order, page after page; floors in the order received.
    QList<int> allFloors(const QString& mode, int* pages) {
        QList<int> floors;
        auto first = detail("p0", mode);
        // Returns before pages is written, so the caller has to give it a starting value.
        if (!first) return floors;
        for (const auto& c : first->arrComment) floors << c->floor;
        QString next = first->urlMoreCmt;
        *pages = 1;
        // The loop ends when the link is null, which is how the last page is told. The limit of 10
        // stops a link that keeps leading to another page from hanging the test; the longest list
        // here takes 3 pages.
        while (!next.isNull() && *pages < 10) {
            std::optional<GXCommentPage> page;
            PostDetailService::moreComments(owner.get(), next, "p0",
                                            [&](auto p, const ServiceFailure&) { page = p; });
            EXPECT_TRUE(spinUntil([&] { return page.has_value(); }));
            // A timeout has already been reported by the expectation above, and without a page
            // there is no next link to follow.
            if (!page) break;
            for (const auto& c : page->comments) {
                floors << c->floor;
                EXPECT_EQ(c->parentid, "p0");
            }
            next = page->urlMoreCmt;
            // The detail with its first comments counts as page 1, so each further page adds one.
            ++*pages;
        }
        return floors;
    }

    HttpTestServer server;
    std::optional<testing_support::ScopedApplicationContext> context;
    std::unique_ptr<PostDetailPeer> peer;
    std::unique_ptr<QObject> owner = std::make_unique<QObject>();
    QString caller = kMe;
};

TEST_F(PostDetailPeerTest, RefusedAndFailedDetails) {
    ServiceFailure failure;
    EXPECT_FALSE(detail("gone", "0", &failure));
    // A removed post and an unknown one are both answered with a refusal in the envelope, while
    // the 503 below fails in the transport. Callers can tell the two apart by the failure's layer.
    EXPECT_EQ(failure.layer(), ServiceFailure::Layer::Envelope);
    EXPECT_FALSE(detail("nobody", "0", &failure));
    EXPECT_EQ(failure.layer(), ServiceFailure::Layer::Envelope);
    peer->setDetailFault(Reply::withStatus(503));
    EXPECT_FALSE(detail("p0", "0", &failure));
    EXPECT_TRUE(failure.isTransport());
    // Clears the fault, so the same post loads again.
    peer->setDetailFault(std::nullopt);
    auto shown = detail("p0", "0", &failure);
    ASSERT_TRUE(shown);
    // The count covers the whole post and not just the comments on the first page.
    EXPECT_EQ(shown->countComments, 45);
    EXPECT_EQ(shown->isJoin, "1");
    // The detail carries the first 8 of the 30 participants; the rest are reached through
    // urlMoreJoin.
    EXPECT_EQ(shown->arrJoined.size(), 8);
    EXPECT_FALSE(shown->urlMoreJoin.isEmpty());
}

TEST_F(PostDetailPeerTest, CommentPagesInEachOrder) {
    struct Case {
        const char* mode;
        int count;
        int pages;
        bool ascending;
    };
    // Mode "0" gives the floors from the highest down and "1" from the lowest up, 45 of them on 3
    // pages. Mode "2" gives only the comments by the post's creator, 20002: the nine at every
    // fifth place, which fit on one page.
    const Case cases[] = {{"0", 45, 3, false}, {"1", 45, 3, true}, {"2", 9, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        int pages = 0;
        const QList<int> floors = allFloors(c.mode, &pages);
        EXPECT_EQ(floors.size(), c.count);
        EXPECT_EQ(pages, c.pages);
        EXPECT_EQ(QSet<int>(floors.begin(), floors.end()).size(), c.count);  // no page repeats
        // In descending order this only asks that a floor is not greater than the one before,
        // which two equal floors would pass. The set size above rules equal floors out.
        for (int i = 1; i < floors.size(); ++i) EXPECT_EQ(floors[i] > floors[i - 1], c.ascending) << i;
    }
}

TEST_F(PostDetailPeerTest, VotesSendIdsAndShowAsVoted) {
    // p1 takes a single option, so two ids are refused.
    auto [refused, refusal] = run([this](auto d) {
        PostDetailService::vote(owner.get(), "p1", {"v1", "v2"}, d);
    });
    EXPECT_TRUE(refusal);  // one option only in a single-choice vote
    auto [voted, failure] = run([this](auto d) {
        PostDetailService::vote(owner.get(), "p0", {"v3", "v1"}, d);
    });
    EXPECT_FALSE(failure);
    // The ids are stored in the order they were sent, v3 before v1, and come back in that order as
    // the voted options.
    EXPECT_EQ(peer->votesOf("p0", kMe), (QStringList{"v3", "v1"}));
    auto again = detail("p0", "0");
    ASSERT_TRUE(again);
    ASSERT_EQ(again->arrItemVoted.size(), 2);
    EXPECT_EQ(again->arrItemVoted[0].voteItemid(), "v3");
    ASSERT_EQ(again->arrVoteItem.size(), 3);
    // The options keep the order of the post, not that of the vote: v1 is first with one vote and
    // v2 second with none.
    EXPECT_EQ(again->arrVoteItem[0].count(), 1);
    EXPECT_EQ(again->arrVoteItem[1].count(), 0);
    auto [twice, twiceFailure] =
        run([this](auto d) { PostDetailService::vote(owner.get(), "p0", {"v2"}, d); });
    // The first vote stands, so a second one is refused even with an option not chosen before.
    EXPECT_EQ(twice.message, "您已经投过票了");
}

TEST_F(PostDetailPeerTest, JoiningMovesTheRelation) {
    auto [joined, failure] = run([this](auto d) { PostDetailService::joinCircle(owner.get(), "c1", d); });
    EXPECT_FALSE(failure);
    // The relation starts as "1", and joining c1 moves it to "0". Joining c2, whose post has
    // rangeCircle 2, gives "2" instead.
    EXPECT_EQ(detail("p0", "0")->isJoin, "0");
    run([this](auto d) { PostDetailService::joinCircle(owner.get(), "c2", d); });
    EXPECT_EQ(detail("p1", "0")->isJoin, "2");
    caller = "20002";
    // The owner has relation "4" with circleAuth 1, while the other moderator, 10009, has
    // circleAuth 2.
    EXPECT_EQ(detail("p0", "0")->isJoin, "4");
    EXPECT_EQ(detail("p0", "0")->circleAuth, 1);
    caller = "10009";
    EXPECT_EQ(detail("p0", "0")->circleAuth, 2);
}

TEST_F(PostDetailPeerTest, DeletingCommentsAndPosts) {
    // Comment c1 is by 20004, so kMe may not delete it, while c7 is the user's own.
    auto [other, otherFailure] =
        run([this](auto d) { PostDetailService::deleteComment(owner.get(), "c1", d); });
    EXPECT_TRUE(otherFailure);
    auto [mine, failure] = run([this](auto d) { PostDetailService::deleteComment(owner.get(), "c7", d); });
    EXPECT_FALSE(failure);
    // 45 less one: the refused deletion of c1 took nothing away.
    EXPECT_EQ(detail("p0", "0")->countComments, 44);

    // A moderator removes another's post with "type" 0; "type" 1 is only for one's own.
    caller = "10009";
    auto [asOwn, asOwnFailure] =
        run([this](auto d) { PostDetailService::deletePost(owner.get(), "p0", true, d); });
    EXPECT_TRUE(asOwnFailure);
    auto [removed, removedFailure] =
        run([this](auto d) { PostDetailService::deletePost(owner.get(), "p0", false, d); });
    EXPECT_FALSE(removedFailure);
    EXPECT_EQ(removed.message, "删除成功");
    EXPECT_FALSE(peer->exists("p0"));
}

TEST_F(PostDetailPeerTest, ModerationAndFavourites) {
    auto [refused, refusal] = run([this](auto d) { PostDetailService::top(owner.get(), "p0", true, d); });
    // kMe is not a moderator of the circle, so pinning is refused with a message. 20002 may pin
    // below.
    EXPECT_EQ(refused.message, "您没有权限");
    caller = "20002";
    auto [pinned, pinFailure] = run([this](auto d) { PostDetailService::top(owner.get(), "p0", true, d); });
    EXPECT_FALSE(pinFailure);
    EXPECT_EQ(pinned.message, "已置顶");
    EXPECT_TRUE(peer->isTop("p0"));
    auto [unpinned, unpinFailure] =
        run([this](auto d) { PostDetailService::top(owner.get(), "p0", false, d); });
    EXPECT_FALSE(unpinFailure);
    EXPECT_TRUE(unpinned.message.isEmpty());  // success with nothing to say
    run([this](auto d) { PostDetailService::essence(owner.get(), "p0", true, d); });
    // Checked in the peer's own record and again through the detail, so both the request and the
    // reading of the flag are covered.
    EXPECT_TRUE(peer->isEssence("p0"));
    EXPECT_TRUE(detail("p0", "0")->isEssence);

    // Marking a favourite needs no moderator's rights, so this goes back to the plain user.
    // Favourites are kept for each user, which is why isFavorite takes the user's code as well.
    caller = kMe;
    run([this](auto d) { PostDetailService::favorite(owner.get(), "p0", true, d); });
    EXPECT_TRUE(detail("p0", "0")->isMyFavorite);
    run([this](auto d) { PostDetailService::favorite(owner.get(), "p0", false, d); });
    EXPECT_FALSE(peer->isFavorite("p0", kMe));
}

// A ledger that knows the post's circle tells its moderators each time they are asked, in place of
// the post's own: the page's rights and the moderation follow an appointment, a removal and a new
// owner at once; a circle it does not know keeps the post's own moderators.
TEST_F(PostDetailPeerTest, ALedgerTellsTheModeratorsWhenAsked) {
    // The ledger's lambda holds a reference to this variable, so each case changes the answer by
    // assigning to it, without installing the ledger again.
    std::optional<QStringList> managers;
    PostDetailPeer::Ledger ledger;
    // The other callbacks give plain empty answers. The checks below turn only on moderators,
    // pinning and deletion.
    ledger.isFavorite = [](const QString&, const QString&) { return false; };
    ledger.setFavorite = [](const QString&, const QString&, bool) {};
    ledger.votes = [](const QString&) { return QMap<QString, QStringList>(); };
    ledger.vote = [](const QString&, const QString&, const QStringList&) { return true; };
    ledger.comments = [](const QString&) { return QList<PostDetailPeer::Comment>(); };
    ledger.removeComment = [](const QString&, const QString&) { return false; };
    // Answers for c1 only. Without a value, either for another circle or because the case sets
    // none, the peer falls back to the post's own moderators, 20002 and 10009.
    ledger.moderators = [&managers](const QString& circleId) {
        return circleId == QLatin1String("c1") ? managers : std::nullopt;
    };
    peer->useLedger(ledger);

    struct Case {
        const char* what;
        std::optional<QStringList> managers;  // the ledger's answer for the post's circle now
        const char* caller;
        int circleAuth;
        const char* isJoin;
        bool moderates;
    };
    // The place in the list decides the rights: first is the owner with circleAuth 1 and relation
    // "4", later places get 2 and "0", and a user not listed gets 0 and "1". With {"30001",
    // "20002"}, for example, 20002 is second and so gets 2. Having written the post does not help:
    // once removed from the list, 20002 may no longer pin it. In the last case 10009 has rights
    // again through the post's own list.
    const Case cases[] = {
        {"a vice-owner removed", QStringList{"20002"}, "10009", 0, "1", false},
        {"a member appointed", QStringList{"20002", kMe}, kMe, 2, "0", true},
        {"the owner", QStringList{"20002", kMe}, "20002", 1, "4", true},
        {"a new owner", QStringList{"30001", "20002"}, "30001", 1, "4", true},
        {"the old owner, now a vice-owner", QStringList{"30001", "20002"}, "20002", 2, "0", true},
        {"the old owner, removed", QStringList{"30001"}, "20002", 0, "1", false},
        {"a circle the ledger does not know", std::nullopt, "10009", 2, "0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        managers = c.managers;
        caller = c.caller;
        const auto shown = detail("p0", "0");
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->circleAuth, c.circleAuth);
        EXPECT_EQ(shown->isJoin, QString::fromLatin1(c.isJoin));
        auto [pinned, pinFailure] =
            run([this](auto d) { PostDetailService::top(owner.get(), "p0", true, d); });
        // The post stays pinned from one case to the next, and pinning it again still succeeds
        // with the same message.
        EXPECT_EQ(pinned.message, c.moderates ? QStringLiteral("已置顶") : QStringLiteral("您没有权限"));
        // A moderator's delete would succeed and take away the post that the later cases need, so
        // only callers without rights try it.
        if (c.moderates) continue;
        // Refused, a moderator's delete leaves the post.
        auto [removed, removedFailure] =
            run([this](auto d) { PostDetailService::deletePost(owner.get(), "p0", false, d); });
        EXPECT_EQ(removed.message, QStringLiteral("您没有权限"));
        EXPECT_TRUE(peer->exists("p0"));
    }
}

TEST_F(PostDetailPeerTest, BindsKeepTheirSources) {
    for (const char* source : {"03", "07", "01"}) {
        auto [outcome, failure] = run([this, source](auto d) {
            PostActionService::addBound(owner.get(), source, "acc", "secret-token",
                                        QDateTime::currentDateTimeUtc(), d);
        });
        EXPECT_FALSE(failure);
    }
    // The peer lists the sources in the order of the calls, with the leading zeros kept.
    EXPECT_EQ(peer->boundSources(), (QStringList{"03", "07", "01"}));
}

TEST_F(PostDetailPeerTest, PictureListsComeFromThePostersWithCompletedAddresses) {
    // The addresses are stored with a marker in front, and the peer puts the link base in its
    // place when it answers. The expected values below therefore start with the server's address.
    const QString base = PostDetailPeer::kLinkBaseMarker;
    PostDetailPeer::Post pictures;
    pictures.fields = QJsonObject{{"codeCreator", "20002"}};
    // The second poster has no small address, so its thumbnail falls back to the middle one,
    // b.png.
    pictures.posters = QJsonArray{
        QJsonObject{{"posterMidURI", base + "/fs/a.png"}, {"posterSmallURI", base + "/fs/a_s.png"}},
        QJsonObject{{"posterMidURI", base + "/fs/b.png"}}};
    peer->addPost("pics", pictures);
    peer->setLinkBase([this] { return server.baseUrl(); });
    // Waits for the picture list as detail() does for a post. An empty list is a valid answer, so
    // the optional is what shows that the callback came.
    const auto list = [this](const QString& module, const QString& id) {
        std::optional<std::pair<OImage::List, ServiceFailure>> got;
        PictureService::imageList(owner.get(), module, id,
                                  [&](OImage::List l, const ServiceFailure& f) { got.emplace(l, f); });
        EXPECT_TRUE(spinUntil([&] { return got.has_value(); }));
        return got.value_or(std::pair<OImage::List, ServiceFailure>{});
    };
    const auto [images, failure] = list("post", "pics");
    EXPECT_FALSE(failure);
    ASSERT_EQ(images.size(), 2);
    EXPECT_EQ(images[0]->strurl, server.baseUrl() + "/fs/a.png");
    EXPECT_EQ(images[0]->strurlThumb, server.baseUrl() + "/fs/a_s.png");
    EXPECT_EQ(images[1]->strurlThumb, server.baseUrl() + "/fs/b.png");
    const auto request = server.requests(PostDetailPeer::kImageList).value(0);
    // The module and the id travel as form fields of the request, and the peer needs both to find
    // the pictures.
    EXPECT_EQ(request.formField("module"), "post");
    EXPECT_EQ(request.formField("id"), "pics");
    // The post's detail gives the same completed address as the picture list.
    EXPECT_EQ(detail("pics", "0")->arrPoster.value(0)->urlMed.toString(), server.baseUrl() + "/fs/a.png");

    // A removed post is refused with a message, whereas a module other than "post" simply gives an
    // empty list.
    const auto [none, refused] = list("post", "gone");
    EXPECT_EQ(refused.layer(), ServiceFailure::Layer::Envelope);
    EXPECT_EQ(refused.message(), "帖子不存在");
    EXPECT_TRUE(list("activity", "a1").first.isEmpty());
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
