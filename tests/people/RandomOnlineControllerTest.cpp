// The online users against the find-people peer: the first batch's filter, "换一批" from 12
// people on, the online dot, the empty row, failures and opening a person.
#include "PeopleFindFixture.h"

#include "kit/SearchResultEmptyCell.h"
#include "people/LaoxiangCell.h"
#include "people/LaoxiangPersonView.h"
#include "people/RandomOnlineController.h"
#include "platform/ActionSheet.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/TableView.h"
#include "userrows/GXUserCenterPersonModel.h"

namespace {
namespace CAMPUS_TEST_FILE {

using namespace people_testing;
using peers::PeopleFindPeer;
using Reply = peers::HttpTestServer::Reply;

class RandomOnlineTest : public PeopleFindTest {
protected:
    RandomOnlineController* open() { return push(new RandomOnlineController()); }
};

TEST_F(RandomOnlineTest, BatchesOfTwelveOfferAnotherBatchAndEveryoneShowsOnline) {
    RandomOnlineController* screen = open();
    const auto sent = requests(PeopleFindPeer::kRandomOnline);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].formField("action"), "0");
    ASSERT_EQ(screen->userList().size(), 12);
    EXPECT_FALSE(screen->switchButton()->isHidden());
    EXPECT_FALSE(screen->dataTable()->isHidden());
    EXPECT_EQ(screen->numberOfRows(screen->dataTable(), 0), 4);
    // The peer says "0" in "isOnline"; the batch is online all the same.
    auto* cell = qobject_cast<LaoxiangCell*>(screen->cellForRow(screen->dataTable(), {0, 0}));
    ASSERT_TRUE(cell);
    cell->setParent(screen->dataTable());  // left to the table, as the rows it asks for are
    for (auto* tile : cell->userViewArray()) {
        EXPECT_TRUE(tile->onlineView()->isSelected());
        EXPECT_TRUE(tile->maybeView()->isHidden());
        EXPECT_TRUE(tile->colorView()->isHidden());
    }
    // "换一批" asks again with the same filter.
    screen->switchButton()->sendActions(pf::Control::TouchUpInside);
    settle();
    EXPECT_EQ(requests(PeopleFindPeer::kRandomOnline).size(), 2);
}

TEST_F(RandomOnlineTest, ElevenPeopleHideAnotherBatchAndNoneShowTheEmptyRow) {
    // 17 people of whom 11 online (every third is offline).
    resetPeers(17);
    RandomOnlineController* screen = open();
    EXPECT_EQ(screen->userList().size(), 11);
    EXPECT_TRUE(screen->switchButton()->isHidden());

    resetPeers(0);
    RandomOnlineController* empty = open();
    EXPECT_TRUE(empty->userList().isEmpty());
    ASSERT_EQ(empty->numberOfRows(empty->dataTable(), 0), 1);
    EXPECT_EQ(empty->heightForRow(empty->dataTable(), {0, 0}), 236);
    auto* cell = qobject_cast<SearchResultEmptyCell*>(empty->cellForRow(empty->dataTable(), {0, 0}));
    ASSERT_TRUE(cell);
    if (!cell->parentWidget()) cell->setParent(empty->dataTable());
    EXPECT_EQ(cell->title(), "暂无搜索结果\n换个筛选条件试试呢");
}

TEST_F(RandomOnlineTest, TheFilterAsksForOneSexAndFailuresKeepTheBatch) {
    RandomOnlineController* screen = open();
    screen->filterButtonClick();
    ASSERT_TRUE(screen->filterSheet());
    screen->filterSheet()->tapButtonForTesting(1);
    settle();
    EXPECT_EQ(requests(PeopleFindPeer::kRandomOnline).last().formField("action"), "1");
    for (const auto& p : screen->userList()) EXPECT_NE(p->mdlGender, "2");
    const auto batch = screen->userList();
    toasts();
    struct Case {
        Reply reply;
        QStringList shown;
    };
    const Case cases[] = {{Reply::dropped(), {kNetworkFail}},
                          {Reply::envelope(0, 1, "太频繁了"), {"太频繁了"}},
                          {Reply::envelope(0, 1), {}}};
    for (const Case& c : cases) {
        find->setFault(PeopleFindPeer::kRandomOnline, c.reply);
        screen->loadUserList();
        settle();
        EXPECT_EQ(toasts(), c.shown);
        EXPECT_EQ(screen->userList(), batch);
        EXPECT_FALSE(screen->dataTable()->isHidden());
    }
}

TEST_F(RandomOnlineTest, ATileOpensItsPerson) {
    RandomOnlineController* screen = open();
    auto* cell = qobject_cast<LaoxiangCell*>(screen->cellForRow(screen->dataTable(), {0, 0}));
    ASSERT_TRUE(cell);
    cell->setParent(screen->dataTable());  // left to the table, as the rows it asks for are
    cell->tapAt(QPointF(20, 20));
    flush();
    EXPECT_EQ(nav->topViewController()->property("userCode").toString(), screen->userList()[0]->mdlCodeUser);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
