// The recommended follows after a login against the find-people peer: the cards and their places,
// following the checked users, the ways the page stays, and leaving it through the account
// folder's finishing action in its order.
#include "PeopleFindFixture.h"

#include "../account/AccountTestSupport.h"
#include "account/AccountScreens.h"
#include "people/GXFollowView.h"
#include "people/GXRecommendController.h"
#include "platform/Button.h"
#include "platform/Label.h"

namespace {
namespace CAMPUS_TEST_FILE {

using namespace people_testing;
using peers::PeopleFindPeer;
using Reply = peers::HttpTestServer::Reply;

// Seeds the peer with recommended users, pushes the page and records what it asks of the app
// shell. The tests toggle cards, press the follow button and then compare the request sent with
// the shell's log, where an empty log means the page has not finished the login.
class GXRecommendTest : public PeopleFindTest {
protected:
    void SetUp() override {
        PeopleFindTest::SetUp();
        registerAccountScreens();
        GXAppContext::setShared(&shell);
    }
    // The shell is a member of the fixture, so the shared pointer to it is cleared before the
    // fixture goes; otherwise it would dangle.
    void TearDown() override {
        GXAppContext::setShared(nullptr);
        PeopleFindTest::TearDown();
    }
    // The codes reach the peer before the push, since the cards are expected as soon as this
    // returns. The shell gets the same navigation stack the page was pushed on.
    GXRecommendController* open(int users) {
        QStringList codes;
        for (int i = 0; i < users; ++i) codes << personCode(i);
        find->setRecommended(codes);
        auto* screen = push(new GXRecommendController());
        shell.nav = nav.get();
        return screen;
    }
    RecordingShell shell;
};

TEST_F(GXRecommendTest, NineCardsFourToARowAllCheckedWithoutABackButton) {
    GXRecommendController* screen = open(9);
    EXPECT_EQ(screen->title(), "推荐关注");
    EXPECT_FALSE(screen->navbar()->leftView());
    ASSERT_EQ(screen->arrFollowView().size(), 9);
    const QRectF first = screen->arrFollowView()[0]->frame();
    EXPECT_DOUBLE_EQ(first.x(), 17);
    EXPECT_EQ(first.size(), QSizeF(64, 120));
    // The check box lies inside the card.
    EXPECT_TRUE(QRectF(QPointF(), first.size()).contains(screen->arrFollowView()[0]->btnFollow()->frame()));
    // Cards are 64 wide and start 74 apart, a gap of 10, so the fourth card begins at 3 * 74 + 17
    // = 239.
    EXPECT_DOUBLE_EQ(screen->arrFollowView()[3]->frame().x(), 3 * 74 + 17);
    // Row 1 lies 147 below row 0, row 2 only 129 below row 1.
    EXPECT_DOUBLE_EQ(screen->arrFollowView()[4]->frame().y() - first.y(), 147);
    // Card 8 is the first of row 2: 147 + 129 = 276 below row 0.
    EXPECT_DOUBLE_EQ(screen->arrFollowView()[8]->frame().y() - first.y(), 276);
    for (const auto& card : screen->arrFollowView()) EXPECT_TRUE(card->btnFollow()->isSelected());
    EXPECT_EQ(screen->arrFollowView()[2]->labName()->text(), "同学2");
}

TEST_F(GXRecommendTest, TheCheckedUsersAreFollowedAtOnceAndThePageFinishesTheLogin) {
    GXRecommendController* screen = open(4);
    // Cards start checked and check() toggles, so this takes user 1 out; the request then joins
    // codes 0, 2 and 3 with commas.
    screen->arrFollowView()[1]->check();
    EXPECT_FALSE(screen->arrFollowView()[1]->btnFollow()->isSelected());
    screen->btnFollow()->sendActions(pf::Control::TouchUpInside);
    settle();
    const auto sent = requests(PeopleFindPeer::kAttention);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].formFields,
              (peers::FieldList{{"codeUsers", personCode(0) + "," + personCode(2) + "," + personCode(3)},
                                {"action", "1"}}));
    EXPECT_EQ(find->followsOf(kMe), (QStringList{personCode(0), personCode(2), personCode(3)}));
    EXPECT_FALSE(screen->view()->isUserInteractionEnabled());
    // The whole list is compared, so both the steps and their order count.
    EXPECT_EQ(shell.log,
              (QStringList{"clearOffline", "chat", "refresh", "push", "home", "checks", "dismiss"}));
}

TEST_F(GXRecommendTest, NothingCheckedOrNobodyRecommendedLeavesWithoutARequest) {
    // With 0 users there are no cards to uncheck; with 3 the loop below unchecks them all. Both
    // must leave the page without a follow request.
    for (int users : {0, 3}) {
        SCOPED_TRACE(users);
        shell.log.clear();
        GXRecommendController* screen = open(users);
        for (const auto& card : screen->arrFollowView()) card->check();
        screen->btnFollow()->sendActions(pf::Control::TouchUpInside);
        settle();
        EXPECT_EQ(server.requestCount(PeopleFindPeer::kAttention), 0);
        EXPECT_TRUE(shell.log.contains("dismiss"));
    }
}

TEST_F(GXRecommendTest, ARefusedOrFailedFollowKeepsThePage) {
    GXRecommendController* screen = open(2);
    toasts();
    struct Case {
        Reply reply;
        QStringList shown;
    };
    // A refusal shows no toast here, while a dropped connection shows the network text. Both
    // rounds press the button of one page, so interaction has to be back on after the first.
    for (const Case& c : {Case{Reply::envelope(0, 1, "失败"), {}}, Case{Reply::dropped(), {kNetworkFail}}}) {
        find->setFault(PeopleFindPeer::kAttention, c.reply);
        screen->btnFollow()->sendActions(pf::Control::TouchUpInside);
        settle();
        EXPECT_EQ(toasts(), c.shown);
        EXPECT_TRUE(shell.log.isEmpty());
        EXPECT_TRUE(screen->view()->isUserInteractionEnabled());
    }
}

TEST_F(GXRecommendTest, ARefusedRecommendationShowsItsMessageAndNoCards) {
    // Set before the page opens, because the recommendation is asked for during opening. The three
    // codes that open() seeds must then yield no cards.
    find->setFault(PeopleFindPeer::kRecommend, Reply::envelope(0, 1, "暂无推荐"));
    GXRecommendController* screen = open(3);
    EXPECT_EQ(toasts(), QStringList{"暂无推荐"});
    EXPECT_TRUE(screen->arrFollowView().isEmpty());
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
