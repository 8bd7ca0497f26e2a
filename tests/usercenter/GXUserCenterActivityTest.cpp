// The activities a user joined against the local user-centre peer: the recommendation card, paging
// and its end, newer pages, failures, the activity page opened by name.
#include "activityrows/CellForActivityList.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/RefreshTableHeaderView.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "router/GXScreenRegistry.h"
#include "usercenter/GXUserCenterActivityViewController.h"
#include "usercenter/UserCenterScreenTest.h"

namespace {
namespace CAMPUS_TEST_FILE {

using peers::UserCenterPeer;
using Reply = peers::HttpTestServer::Reply;

namespace activity_tests {

class GXUserCenterActivityTest : public usercenter_testing::UserCenterScreenTest {
protected:
    void join(int first, int n) {
        for (int i = first; i < first + n; ++i)
            peer->addJoinedActivity(
                kMe, {"a" + QString::number(i), "活动" + QString::number(i), 1000 + i, "1", {}});
    }
    GXUserCenterActivityViewController* open() { return push(new GXUserCenterActivityViewController()); }
};

TEST_F(GXUserCenterActivityTest, NoActivitiesShowTheRecommendationCard) {
    QList<UserCenterPeer::Activity> recommended;
    for (int i = 0; i < 6; ++i)
        recommended.append({"r" + QString::number(i), "推荐" + QString::number(i), 1, QString::number(i % 3),
                            server.baseUrl() + "/poster/" + QString::number(i) + ".png"});
    peer->setRecommendedActivities(recommended);
    GXUserCenterActivityViewController* screen = open();
    auto* table = screen->table()->table();
    ASSERT_EQ(table->numberOfRows(0), 1);
    EXPECT_DOUBLE_EQ(screen->list()->heightForRow(table, {0, 0}), 357);
    CellActivityReommend* card = screen->cellRecommend();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->labRecmTitle()->text(), "您还没有参加过任何活动！");
    EXPECT_EQ(card->labRecmSubTitle()->text(), "推荐活动");
    QList<QPointF> places;
    for (int i = 0; i < 6; ++i) {
        pf::View* icon =
            card->vRecmContent()->viewWithTag(GXUserCenterActivityViewController::kRecommendTag + i);
        ASSERT_TRUE(icon);
        places << icon->frame().topLeft();
    }
    EXPECT_EQ(places, QList<QPointF>({{15, 0}, {75, 0}, {135, 0}, {195, 0}, {15, 60}, {75, 60}}));
    EXPECT_TRUE(screen->table()->viewPullDown()->isHidden());

    // Configuring again makes no new icons and asks for no poster twice.
    EXPECT_TRUE(testing_support::spinUntil([&] { return server.requestCount("/poster/5.png") == 1; }));
    const int icons = int(card->vRecmContent()->subviews().size());
    screen->configureRecommendCell();
    flush();
    EXPECT_EQ(int(card->vRecmContent()->subviews().size()), icons);
    EXPECT_EQ(server.requestCount("/poster/0.png"), 1);
    EXPECT_EQ(screen->recommendDownloads().size(), 6);

    // A pull-down over the card sends nothing.
    server.clearRecord();
    screen->list()->pullRefreshTableViewDidTriggerDownRefresh(screen->table());
    flush();
    EXPECT_EQ(server.requestCount(UserCenterPeer::kUserActivityList), 0);
    EXPECT_FALSE(screen->table()->isLoadingLatest());
}

TEST_F(GXUserCenterActivityTest, PagesNewerRowsAndFailures) {
    struct Case {
        const char* name;
        int joined;
        bool loadMore;
    };
    for (const Case& c : {Case{"exactly a page", 20, true}, Case{"one short", 19, false}}) {
        SCOPED_TRACE(c.name);
        resetPeer();
        join(0, c.joined);
        GXUserCenterActivityViewController* screen = open();
        EXPECT_EQ(screen->arrActivity().size(), c.joined);
        EXPECT_EQ(screen->table()->loadMoreEnabled(), c.loadMore);
        EXPECT_TRUE(qobject_cast<CellForActivityList*>(screen->table()->table()->cellForRow({0, 0})));
        EXPECT_EQ(server.lastRequest().formField("timestamp"), QString());
    }
    resetPeer();
    join(0, 25);
    GXUserCenterActivityViewController* screen = open();
    screen->reloadMore();
    settle();
    EXPECT_EQ(screen->arrActivity().size(), 25);
    EXPECT_FALSE(screen->table()->loadMoreEnabled());
    EXPECT_EQ(server.lastRequest().formField("pageType"), "more");

    // New activities go on top; a pull-down never ends the list.
    join(25, 3);
    screen->list()->pullRefreshTableViewDidTriggerDownRefresh(screen->table());
    settle();
    ASSERT_EQ(screen->arrActivity().size(), 28);
    EXPECT_EQ(screen->arrActivity().first().mdlId, "a27");
    EXPECT_EQ(server.lastRequest().formField("timestamp"), "1024");

    // Paging has ended: a failed newer page keeps the rows.
    peer->setFault(UserCenterPeer::kUserActivityList, Reply::withStatus(503));
    screen->list()->pullRefreshTableViewDidTriggerDownRefresh(screen->table());
    settle();
    EXPECT_EQ(toasts(), QStringList{"服务器连接失败"});
    EXPECT_EQ(screen->arrActivity().size(), 28);
    EXPECT_FALSE(screen->table()->isLoadingLatest());
    EXPECT_EQ(GXActivity::counter(), 0);

    // The first load again (as after a change on a detail screen) finds the end afresh: a full
    // page opens loading more again.
    peer->setFault(UserCenterPeer::kUserActivityList, std::nullopt);
    screen->loadDataFromServerWithAction(QString::fromLatin1(UserCenterService::kPageNewer));
    settle();
    EXPECT_TRUE(screen->list()->hasMore());
    EXPECT_TRUE(screen->table()->loadMoreEnabled());
}

// The activity page is the activities feature's: opened by its name with the tapped activity, it
// runs the registry's block after a change, and the list loads afresh.
TEST_F(GXUserCenterActivityTest, ARowOpensTheActivityPageByNameAndAChangeThereReloads) {
    GXScreenRegistry::resetForTesting();
    QList<QVariantMap> opened;
    GXScreenRegistry::registerScreen("GXActivityDetailsViewController", [&opened](const QVariantMap& values) {
        opened << values;
        return new GXController();
    });
    join(0, 3);
    GXUserCenterActivityViewController* screen = open();
    ASSERT_EQ(screen->arrActivity().size(), 3);
    screen->list()->didSelectRow(screen->table()->table(), {0, 1});
    flush();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].value("activityId").toString(), "a1");
    EXPECT_EQ(nav->viewControllers().size(), 3);
    const auto changed = opened[0].value("completionBlock").value<GXScreenBlock>();
    ASSERT_TRUE(changed);

    // Back on the list after a change: the rows are dropped and the first page asked for again.
    join(3, 1);
    server.clearRecord();
    nav->popViewController(false);
    changed();
    EXPECT_TRUE(screen->arrActivity().isEmpty());
    settle();
    EXPECT_EQ(server.requestCount(UserCenterPeer::kUserActivityList), 1);
    EXPECT_EQ(screen->arrActivity().size(), 4);

    // A block run after the list is gone reaches nothing.
    nav.reset();
    flush();
    changed();
    flush();
    GXScreenRegistry::resetForTesting();
}

}  // namespace activity_tests

}  // namespace CAMPUS_TEST_FILE
}  // namespace
