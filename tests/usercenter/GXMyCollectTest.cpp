// Favourites against the local user-centre peer: the three tabs and their totals, paging per kind,
// failures, the blank label following the totals, and the reload on every appearance.
#include "activityrows/CellForActivityList.h"
#include "kit/GXPullRefreshTableView.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/TableView.h"
#include "usercenter/GXMyCollectController.h"
#include "usercenter/SubjectCell.h"
#include "usercenter/UserCenterScreenTest.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {
namespace CAMPUS_TEST_FILE {

using peers::UserCenterPeer;
using Reply = peers::HttpTestServer::Reply;

namespace collect_tests {

class GXMyCollectTest : public usercenter_testing::UserCenterScreenTest {
protected:
    // n favourite posts (of kOther), activities and subjects of the current user.
    void fill(int posts, int activities, int subjects) {
        resetPeer();
        for (int i = 0; i < posts; ++i) {
            peer->addPost(
                {"p" + QString::number(i), kOther, "帖子" + QString::number(i), "正文", 1000 + i, 105, {}});
            peer->addFavoritePost(kMe, "p" + QString::number(i), 5000 + i);
        }
        for (int i = 0; i < activities; ++i)
            peer->addFavoriteActivity(
                kMe, {"a" + QString::number(i), "活动" + QString::number(i), 9000 + i, "1", {}});
        for (int i = 0; i < subjects; ++i)
            peer->addFavoriteSubject(
                kMe, {"s" + QString::number(i), "专题" + QString::number(i), "简介", i, 7000 + i});
    }
    GXMyCollectController* open() { return push(new GXMyCollectController()); }
    static QStringList tabTitles(GXMyCollectController* screen) {
        return {screen->btnPost()->title(), screen->btnActivity()->title(), screen->btnSubject()->title()};
    }
    static void loadToTheEnd(GXMyCollectController* screen) {
        for (int i = 0; i < 5 && screen->table()->loadMoreEnabled(); ++i) {
            screen->list()->loadOlder();
            settle();
        }
    }
};

TEST_F(GXMyCollectTest, TabsPageTheirKindAndCarryTheTotals) {
    fill(23, 21, 3);
    GXMyCollectController* screen = open();
    EXPECT_EQ(tabTitles(screen), QStringList({"帖子 23", "活动 21", "专题 3"}));
    EXPECT_TRUE(screen->btnPost()->isSelected());
    ASSERT_EQ(screen->arrPost().size(), 20);
    EXPECT_EQ(screen->arrPost().first()->post.postid, "p22");
    EXPECT_TRUE(screen->table()->loadMoreEnabled());
    loadToTheEnd(screen);
    EXPECT_EQ(screen->arrPost().size(), 23);
    EXPECT_FALSE(screen->table()->loadMoreEnabled());
    EXPECT_EQ(server.lastRequest().formField("timestamp"), "5003");

    // The activity tab asks for the totals again, then for its first page.
    server.clearRecord();
    screen->btnActivity()->sendActions(pf::Control::TouchUpInside);
    settle();
    EXPECT_EQ(server.requestCount(UserCenterPeer::kFavoriteActivityList), 1);
    EXPECT_EQ(server.lastRequest().formField("codeUser"), kMe);
    ASSERT_EQ(screen->arrActivity().size(), 20);
    EXPECT_EQ(screen->timestampMax(), "9020");
    EXPECT_EQ(screen->timestampMin(), "9001");
    loadToTheEnd(screen);
    ASSERT_EQ(screen->arrActivity().size(), 21);
    // The stamps span the whole list, so a pull-down asks above the newest row, never for rows
    // already shown.
    EXPECT_EQ(screen->timestampMax(), "9020");
    EXPECT_EQ(screen->timestampMin(), "9000");
    screen->list()->pullRefreshTableViewDidTriggerDownRefresh(screen->table());
    settle();
    EXPECT_EQ(screen->arrActivity().size(), 21);
    EXPECT_TRUE(qobject_cast<CellForActivityList*>(screen->table()->table()->cellForRow({0, 0})));
    EXPECT_DOUBLE_EQ(screen->heightForRow(screen->table()->table(), {0, 0}), 90);

    screen->btnSubject()->sendActions(pf::Control::TouchUpInside);
    settle();
    ASSERT_EQ(screen->arrSubject().size(), 3);
    EXPECT_EQ(server.lastRequest().formField("action"), "pre");
    EXPECT_FALSE(screen->table()->loadMoreEnabled());
    auto* cell = qobject_cast<SubjectCell*>(screen->table()->table()->cellForRow({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->labCmtNumber()->text(), "评论数: 2");
    EXPECT_TRUE(screen->labBlank()->isHidden());

    // Coming back reloads the shown tab from its first page, and the totals with it.
    peer->addFavoriteSubject(kMe, {"s9", "新专题", "简介", 0, 7100});
    nav->pushViewController(new GXController(), false);
    flush();
    nav->popViewController(false);
    settle();
    EXPECT_EQ(screen->arrSubject().size(), 4);
    EXPECT_EQ(screen->arrSubject().first()->subjectid, "s9");
    EXPECT_EQ(tabTitles(screen), QStringList({"帖子 23", "活动 21", "专题 4"}));
    EXPECT_EQ(GXActivity::counter(), 0);
}

TEST_F(GXMyCollectTest, FailuresAndTheBlankLabel) {
    fill(0, 2, 0);
    GXMyCollectController* screen = open();
    EXPECT_FALSE(screen->labBlank()->isHidden());
    EXPECT_EQ(screen->labBlank()->text(), "您还没有任何收藏");

    // The blank label follows the server's total, not the rows.
    peer->setFault(
        UserCenterPeer::kFavoriteList,
        Reply::ok(QJsonObject{{"numFavoritePost", 0},
                              {"list", QJsonArray{QJsonObject{{"feedType", 105}, {"idPost", "x"}}}}}));
    screen->btnPost()->sendActions(pf::Control::TouchUpInside);
    settle();
    EXPECT_EQ(screen->arrPost().size(), 1);
    EXPECT_FALSE(screen->labBlank()->isHidden());

    // Every kind's list says that the network failed.
    peer->setFault(UserCenterPeer::kFavoriteList, Reply::withStatus(500));
    screen->list()->pullRefreshTableViewDidTriggerDownRefresh(screen->table());
    settle();
    EXPECT_EQ(toasts(), QStringList{kNetworkFail});
    peer->setFault(UserCenterPeer::kFavoriteList, std::nullopt);
    screen->btnActivity()->sendActions(pf::Control::TouchUpInside);
    settle();
    ASSERT_EQ(screen->arrActivity().size(), 2);
    // The totals come from the post list alone: the last one said none.
    EXPECT_FALSE(screen->labBlank()->isHidden());
    peer->setFault(UserCenterPeer::kFavoriteActivityList, Reply::withStatus(500));
    screen->list()->pullRefreshTableViewDidTriggerDownRefresh(screen->table());
    settle();
    EXPECT_EQ(toasts(), QStringList{kNetworkFail});
    EXPECT_EQ(screen->arrActivity().size(), 2);
    EXPECT_EQ(GXActivity::counter(), 0);
}

}  // namespace collect_tests

}  // namespace CAMPUS_TEST_FILE
}  // namespace
