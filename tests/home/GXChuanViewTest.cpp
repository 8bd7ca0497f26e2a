// The recommended posts against a local community server: the selection page's list (first page,
// paging, the end, the kept list and replies without a list) and the screen (newer posts on top,
// what its rows and cells open).
#include "HomeTestSupport.h"

#include "feeditems/GXCircle.h"
#include "feeditems/GXDynamicPost.h"
#include "home/GXCausalController.h"
#include "home/GXChuanView.h"
#include "kit/GXPullRefreshTableView.h"
#include "peers/CuratedPeer.h"
#include "platform/NavigationController.h"
#include "platform/Render.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"
#include "router/GXScreenRegistry.h"
#include "services/GXSessionState.h"
#include "users/GXUser.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {
namespace CAMPUS_TEST_FILE {

using Reply = peers::HttpTestServer::Reply;
using peers::CuratedPeer;

struct ChuanHost : GXChuanViewDelegate {
    QStringList posts;
    void didClickDynamic(const QString& postid) override { posts << postid; }
};

QStringList ids(const QList<std::shared_ptr<GXDynamicPost>>& posts) {
    QStringList list;
    for (const auto& post : posts) list << post->post.postid;
    return list;
}

class RecommendTest : public HomeServerTest {
protected:
    void SetUp() override {
        HomeServerTest::SetUp();
        // Installed before a view or page is created, as these start asking as soon as they load.
        // The stored list is removed as well, or a list kept by an earlier test would be shown
        // before the first reply.
        curated = std::make_unique<CuratedPeer>(server.baseUrl() + "/fs/culling");
        curated->install(server);
        pf::UserDefaults::standardUserDefaults().removeObjectForKey(GXChuanView::kStoreKey);
    }
    void TearDown() override {
        curated.reset();
        HomeServerTest::TearDown();
    }
    // Waits for the activity counter to return to 0. It is true at once when the counter already
    // stands there, so it waits only for requests that have raised it by then.
    static bool settled() {
        return testing_support::spinUntil([] { return GXActivity::counter() == 0; });
    }
    peers::FieldList lastRecommend() const {
        return server.requests(CuratedPeer::kRecommend).last().formFields;
    }
    // Posts lie a minute apart, counted from 1 at the newest: stamp(1) is kNewestPost itself and
    // stamp(20) is 19 minutes, or 1140000 ms, earlier. The LL suffix makes the product 64 bits
    // wide.
    static QString stamp(int post) {
        return QString::number(CuratedPeer::kNewestPost - (post - 1) * 60000LL);
    }
    void clearToasts() {
        for (GXTipView* tip : shown<GXTipView>()) {
            // deleteLater only queues the deletion, so the tip is first taken out of its
            // superview; otherwise it could still be found among the toasts shown for the next
            // case.
            tip->removeFromSuperview();
            tip->deleteLater();
        }
        flush();
    }

    std::unique_ptr<CuratedPeer> curated;
};

TEST_F(RecommendTest, TheListPagesOlderPostsUntilAShortPageAndKeepsItsFirstPage) {
    GXChuanView view(QRectF(0, 0, 320, 480));
    ChuanHost host;
    view.setDelegate(&host);
    // With no post held there is no timestamp to ask after, so the first request sends "0" with
    // the action "refresh".
    view.loadData();
    ASSERT_TRUE(settled());
    EXPECT_EQ(lastRecommend(), (peers::FieldList{{"timestamp", "0"}, {"action", "refresh"}}));
    ASSERT_EQ(view.arrPost().size(), 20);
    EXPECT_FALSE(view.arrPost().first()->isEssence);
    EXPECT_FALSE(view.arrPost().first()->isTop);
    EXPECT_TRUE(view.DataTable()->loadMoreEnabled());

    struct Step {
        int requestedFrom;  // the post whose timestamp is sent
        int shown;
        bool ended;
    };
    // Each step asks after the oldest post held. The first goes from 20 to 40 with a full page;
    // the second sends the time of post 40, gets 5 and stops at 45. That short page ends the list
    // and hides its footer.
    const Step steps[] = {{20, 40, false}, {40, 45, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.shown);
        view.downloadMore();
        ASSERT_TRUE(settled());
        EXPECT_EQ(lastRecommend(),
                  (peers::FieldList{{"timestamp", stamp(s.requestedFrom)}, {"action", "more"}}));
        EXPECT_EQ(view.arrPost().size(), s.shown);
        EXPECT_EQ(!view.list()->hasMore(), s.ended);
        EXPECT_EQ(view.DataTable()->loadMoreEnabled(), !s.ended);
        EXPECT_EQ(view.DataTable()->viewLoadMore()->isHidden(), s.ended);
    }
    // Paging is not kept: the stored list is the first page of the last refresh.
    const int before = server.requestCount(CuratedPeer::kRecommend);
    view.loadData();  // posts are shown: nothing is asked
    EXPECT_EQ(server.requestCount(CuratedPeer::kRecommend), before);

    // 12 instead of 20 tells the stored list from the fresh one. The second view shows the 20 kept
    // posts before any reply, which is why they are counted ahead of settled(); the refresh then
    // replaces them with 12, fewer than a page, so the list ends at once.
    curated->setRecommendCount(12);
    GXChuanView again(QRectF(0, 0, 320, 480));
    again.loadData();
    EXPECT_EQ(again.arrPost().size(), 20);  // the stored posts, at once
    ASSERT_TRUE(settled());
    EXPECT_EQ(ids(again.arrPost()).size(), 12);
    EXPECT_FALSE(again.list()->hasMore());
    EXPECT_TRUE(again.DataTable()->viewLoadMore()->isHidden());
    {
        const QImage shot = pf::Render::toImage(&again, 1);
        EXPECT_FALSE(pf::Render::isBlank(shot));
        home_test::keepShot(shot, "recommended");
    }
    // A tap on a row tells the host which post.
    view.list()->didSelectRow(view.list()->table(), {2, 0});
    // Rows count from 0 and post ids from 1, so the index 2 belongs to "p3".
    EXPECT_EQ(host.posts, QStringList{"p3"});
}

TEST_F(RecommendTest, OnlyAReceivedListReplacesThePostsShown) {
    GXChuanView view(QRectF(0, 0, 320, 480));
    view.loadData();
    ASSERT_TRUE(settled());
    ASSERT_EQ(view.arrPost().size(), 20);
    struct Case {
        const char* name;
        Reply reply;
        QStringList toasts;
    };
    // The first two are successful replies whose list is missing or null: they pass silently. A
    // refusal shows the server's own words and an HTTP failure the general network text. In each
    // case the 20 posts and load-more must survive.
    const Case cases[] = {
        {"no list", Reply::ok(QJsonObject{}), {}},
        {"null list", Reply::ok(QJsonObject{{"hotList", QJsonValue::Null}}), {}},
        {"refused", Reply::envelope(0, 0, "稍后再来"), {"稍后再来"}},
        {"server error", Reply::withStatus(502), {"网络异常, 请稍后再试"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Tips stay up after a case, so without this toasts() would also return those of the case
        // before.
        clearToasts();
        curated->setFault(CuratedPeer::kRecommend, c.reply);
        view.downloadLatest();
        ASSERT_TRUE(settled());
        EXPECT_EQ(view.arrPost().size(), 20);
        EXPECT_EQ(toasts(), c.toasts);
        EXPECT_TRUE(view.DataTable()->loadMoreEnabled());
    }
    // A list of something other than posts takes zero-high rows.
    curated->setFault(
        CuratedPeer::kRecommend,
        Reply::ok(QJsonObject{{"hotList", QJsonArray{QJsonObject{{"feedType", 106}, {"idVote", 3}}}}}));
    view.downloadLatest();
    ASSERT_TRUE(settled());
    // This reply does carry a list, so it replaces the 20 posts with its one entry. The entry
    // keeps its row, and with it the match between rows and list positions.
    ASSERT_EQ(view.arrPost().size(), 1);
    EXPECT_EQ(view.DataTable()->table()->rectForRow({0, 0}).height(), 0);
}

class GXCausalControllerTest : public RecommendTest {
protected:
    // Order matters: the peer and the recording screens have to stand before view() is called on
    // the last line, because that starts the first request. The tests therefore begin by waiting
    // for settled().
    void SetUp() override {
        RecommendTest::SetUp();
        for (const char* name :
             {"DynamicDetailController", "GXCircleDetailsViewController", "GXUserCenterRootViewController",
              "GXUserDetailsViewController", "ParticipantController"}) {
            const QString screen = name;
            GXScreenRegistry::registerScreen(screen, [this, screen](const QVariantMap& values) {
                opened.append({screen, values});
                return new pf::ViewController();
            });
        }
        nav = new pf::NavigationController(new pf::ViewController());
        window->setRootViewController(nav);
        page = new GXCausalController();
        nav->pushViewController(page, false);
        page->view();
    }
    void TearDown() override {
        // The window lets go of the navigation controller before it is deleted, so it is not left
        // with a dangling root. The registry is emptied after that because its factories point to
        // this fixture.
        window->setRootViewController(nullptr);
        delete nav;
        GXScreenRegistry::resetForTesting();
        RecommendTest::TearDown();
    }
    pf::NavigationController* nav = nullptr;
    GXCausalController* page = nullptr;
    QList<QPair<QString, QVariantMap>> opened;
};

TEST_F(GXCausalControllerTest, APullDownPutsNewerPostsOnTopWithoutEndingTheList) {
    ASSERT_TRUE(settled());
    EXPECT_EQ(page->navbar()->title(), "串门");
    EXPECT_EQ(lastRecommend(), (peers::FieldList{{"timestamp", "0"}, {"action", "refresh"}}));
    ASSERT_EQ(page->list()->rows().size(), 20);
    // A pull down sends the time of the top post, stamp(1), and puts what comes back above it,
    // newest first: n2, n1, p1. Only two posts came, yet hasMore stays true, as a short page ends
    // the list only when older posts were asked for.
    curated->addNewerPosts(2);
    page->list()->loadNewer();
    ASSERT_TRUE(settled());
    EXPECT_EQ(lastRecommend(), (peers::FieldList{{"timestamp", stamp(1)}, {"action", "refresh"}}));
    EXPECT_EQ(ids(page->list()->rows()).mid(0, 3), (QStringList{"n2", "n1", "p1"}));
    EXPECT_TRUE(page->list()->hasMore());
    // A reply without a list changes nothing.
    curated->setFault(CuratedPeer::kRecommend, Reply::ok(QJsonObject{}));
    page->list()->loadNewer();
    ASSERT_TRUE(settled());
    EXPECT_EQ(page->list()->rows().size(), 22);
    // The fault stays in force until it is taken back, so the paging below would otherwise get
    // replies without a list too. The two newer posts leave the oldest one unchanged: the next
    // request still sends stamp(20), and 22 rows grow by 20 and 5 to 47.
    curated->setFault(CuratedPeer::kRecommend, std::nullopt);
    page->list()->loadOlder();
    ASSERT_TRUE(settled());
    EXPECT_EQ(lastRecommend(), (peers::FieldList{{"timestamp", stamp(20)}, {"action", "more"}}));
    page->list()->loadOlder();
    ASSERT_TRUE(settled());
    EXPECT_EQ(page->list()->rows().size(), 47);
    EXPECT_FALSE(page->list()->hasMore());
    EXPECT_FALSE(page->list()->tableView()->loadMoreEnabled());
    EXPECT_TRUE(page->list()->tableView()->viewLoadMore()->isHidden())
        << "the list takes its footer away at the end";
}

TEST_F(GXCausalControllerTest, RowsAndCellsOpenTheirScreens) {
    ASSERT_TRUE(settled());
    // The session's user code decides between the two user cases: 10001 equals it and opens the
    // user centre, 10002 does not and opens the details. It is shared state, so the test clears it
    // at its end.
    GXSessionState::setUserCode("10001");
    GXUser me;
    me.setCode("10001");
    GXUser other;
    other.setCode("10002");
    GXCircle circle;
    circle.circleid = "c4";
    struct Case {
        const char* name;
        std::function<void()> act;
        QString screen;
        QVariantMap values;
    };
    const Case cases[] = {
        {"row",
         [&] {
             page->list()->didSelectRow(page->list()->table(), {1, 0});
         },
         "DynamicDetailController",
         {{"initpostid", "p2"}, {"postType", 3}}},
        {"own user",
         [&] { page->didClickUser(me); },
         "GXUserCenterRootViewController",
         {{"shouldShowBack", true}}},
        {"other user",
         [&] { page->didClickUser(other); },
         "GXUserDetailsViewController",
         {{"userCode", "10002"}}},
        {"circle",
         [&] { page->didClickCircle(circle); },
         "GXCircleDetailsViewController",
         {{"circleId", "c4"}}},
        {"more",
         [&] { page->didClickMore(QUrl("http://127.0.0.1/j"), "参与"); },
         "ParticipantController",
         {{"url", "http://127.0.0.1/j"}, {"title", "参与"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        c.act();
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened.first().first, c.screen);
        // The whole map is compared, so a value too many fails just as a missing one does. Going
        // back to the page afterwards gives each case the same stack to start from.
        EXPECT_EQ(opened.first().second, c.values);
        nav->popToViewController(page, false);
    }
    GXSessionState::clearUserCode();
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
