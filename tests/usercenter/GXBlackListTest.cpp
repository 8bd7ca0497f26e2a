// The blacklist against the local user-centre peer: loading and its failures, taking a user off
// and putting him back after a confirmation, and the reload when the screen appears again.
#include "kit/GXActivity.h"
#include "kit/GXController.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXTipView.h"
#include "peers/HttpTestServer.h"
#include "peers/UserCenterPeer.h"
#include "platform/AlertView.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "platform/Window.h"
#include "services/GXSessionState.h"
#include "support/ScopedApplicationContext.h"
#include "support/TestSupport.h"
#include "usercenter/GXBlackListController.h"
#include "usercenter/UserCenterScreenTest.h"
#include "userrows/BlackListCell.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>
#include <optional>

namespace {
namespace CAMPUS_TEST_FILE {

using peers::HttpTestServer;
using peers::UserCenterPeer;
using Reply = HttpTestServer::Reply;
using testing_support::spinUntil;

namespace blacklist_tests {

// Plays the blacklist screen against a peer that holds five people, whose codes run from 30000 to
// 30004. Blocks and faults are set on the peer; the screen is then opened, and change() taps a
// row's button and answers the alert. The results are read in three places that have to agree: the
// peer's own blacklist, the button titles of the rows and the toasts. The expectations count on
// toasts() returning only what was shown since its previous call, so the order of the checks
// matters.
QString personCode(int i) { return QString::number(30000 + i); }

class GXBlackListTest : public usercenter_testing::UserCenterScreenTest {
protected:
    // Nobody is blocked here: each test picks its own people with setBlocked before it opens the
    // screen.
    void SetUp() override {
        UserCenterScreenTest::SetUp();
        for (int i = 0; i < 5; ++i)
            peer->addPerson({personCode(i),
                             "同学" + QString::number(i),
                             "外国语学院",
                             2,
                             "签名" + QString::number(i),
                             {}});
    }
    // The tests read the rows straight after this returns, so the peer's blocks and faults have to
    // be in place before the call.
    GXBlackListController* open() { return push(new GXBlackListController()); }
    // Gives one title per loaded row, in row order. A row whose cell is not a BlackListCell gives
    // "?", which fails the comparison in the test instead of dereferencing null.
    static QStringList buttonTitles(GXBlackListController* screen) {
        QStringList titles;
        auto* table = screen->list()->table();
        for (int row = 0; row < screen->list()->rows().size(); ++row) {
            auto* cell = qobject_cast<BlackListCell*>(table->cellForRow({0, row}));
            titles << (cell ? cell->btnDefriend()->title() : QStringLiteral("?"));
        }
        return titles;
    }
    // Taps the row's button and answers the confirmation with the button of the given index.
    void change(GXBlackListController* screen, int row, int button, const QString& title,
                const QString& message) {
        // ASSERT_TRUE needs change() to return void, and on failure it leaves only change(), not
        // the test that called it.
        auto* cell = qobject_cast<BlackListCell*>(screen->list()->table()->cellForRow({0, row}));
        ASSERT_TRUE(cell);
        cell->btnDefriend()->sendActions(pf::Control::TouchUpInside);
        // The alert is read with no wait after the tap, so the screen has to raise it within the
        // button's action.
        pf::AlertView* alert = screen->alert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), title);
        EXPECT_EQ(alert->message(), message);
        // Button 0 confirms and button 1 cancels. The settle that follows gives the request and
        // its answer time to finish, so callers can check the peer and the toasts at once.
        alert->tapButtonForTesting(button);
        settle();
    }
};

TEST_F(GXBlackListTest, ListStates) {
    // blocked is the number of people listed at the first load, which succeeds in each case; the
    // three "After" fields describe the state once the second load is over.
    struct Case {
        const char* name;
        int blocked;
        std::optional<Reply> fault;  // on the second load (a pull-down)
        int rowsAfter;
        QStringList toastsAfter;
        ServiceFailure::Layer layerAfter;  // the failure the list was handed, as the service answered
    };
    using Layer = ServiceFailure::Layer;
    // The HTTP error and the dropped connection show the network text, while the refusal and the
    // unreadable body show nothing. Those last two reach the list with the same layer, Envelope.
    // In none of the failures may the rows already shown disappear.
    const Case cases[] = {
        {"empty list", 0, std::nullopt, 0, {}, Layer::None},
        {"three users", 3, std::nullopt, 3, {}, Layer::None},
        {"server error keeps the rows", 2, Reply::withStatus(500), 2, {kNetworkFail}, Layer::HTTPStatus},
        {"refusal keeps the rows silently", 2, Reply::envelope(0, 1, "稍后再试"), 2, {}, Layer::Envelope},
        {"a reply that does not read keeps the rows silently",
         2,
         Reply::raw("<html>", "text/html"),
         2,
         {},
         Layer::Envelope},
        {"dropped connection", 1, Reply::dropped(), 1, {kNetworkFail}, Layer::Network},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets all five people, so blocks left by the previous case go too: after "three users", a
        // case with 2 blocked keeps 30000 and 30001 and frees 30002.
        for (int i = 0; i < 5; ++i) peer->setBlocked(kMe, personCode(i), i < c.blocked);
        // The fault of the previous case has to go before open(), or it would hit this case's
        // first load.
        peer->setBlackListFault(std::nullopt);
        GXBlackListController* screen = open();
        ASSERT_EQ(screen->list()->rows().size(), c.blocked);
        // The blank text shows only while the list has no rows; its words are set in either case.
        EXPECT_EQ(screen->list()->labBlank()->isHidden(), c.blocked > 0);
        EXPECT_EQ(screen->list()->labBlank()->text(), "白纸一张\n还没有被你加入黑名单的用户哦！");
        EXPECT_EQ(screen->list()->table()->numberOfRows(0), c.blocked);
        for (const QString& title : buttonTitles(screen)) EXPECT_EQ(title, "解除黑名单");
        if (c.blocked > 0) {
            EXPECT_EQ(screen->list()->rows().first().signature(), "签名0");
        }
        peer->setBlackListFault(c.fault);
        // The optional tells a callback that was not called from one called with a successful
        // answer, whose layer is None. The callback is set after the first load, so it reports the
        // refresh.
        std::optional<ServiceFailure> handed;
        screen->list()->setOnLoaded([&handed](const ServiceFailure& failure) { handed = failure; });
        screen->list()->refresh();
        settle();
        ASSERT_TRUE(handed);
        EXPECT_EQ(handed->layer(), c.layerAfter);
        EXPECT_EQ(screen->list()->rows().size(), c.rowsAfter);
        EXPECT_EQ(toasts(), c.toastsAfter);
        // Each load has to give back the activity it started, on the failing paths as well.
        EXPECT_EQ(GXActivity::counter(), 0);
    }
}

TEST_F(GXBlackListTest, TakeOffAndPutBackAfterAConfirmation) {
    for (int i = 0; i < 3; ++i) peer->setBlocked(kMe, personCode(i), true);
    GXBlackListController* screen = open();
    ASSERT_EQ(screen->list()->rows().size(), 3);

    // Cancelling sends nothing.
    change(screen, 1, 1, "解除黑名单", "确认将该用户从你的黑名单中移除？");
    // user() has to be empty again once the alert is answered, here after a cancel and below after
    // a finished request.
    EXPECT_FALSE(screen->user());
    EXPECT_EQ(peer->blacklistOf(kMe).size(), 3);
    EXPECT_TRUE(toasts().isEmpty());

    // Taken off: the row stays with its button turned, the peer's message is shown.
    change(screen, 1, 0, "解除黑名单", "确认将该用户从你的黑名单中移除？");
    // Only person 1 is gone and the others keep their order. The screen still has three rows, so
    // row 1 can be tapped again to put him back.
    EXPECT_EQ(peer->blacklistOf(kMe), QStringList({personCode(0), personCode(2)}));
    EXPECT_EQ(buttonTitles(screen), QStringList({"解除黑名单", "拉入黑名单", "解除黑名单"}));
    EXPECT_EQ(toasts(), QStringList{"已解除黑名单"});
    EXPECT_FALSE(screen->user());

    // Put back with the warning text.
    change(screen, 1, 0, "拉入黑名单",
           "你和TA将解除关注关系，并且TA将不能关注你，给你发评论、发私信、打招呼等");
    EXPECT_EQ(peer->blacklistOf(kMe).size(), 3);
    EXPECT_EQ(buttonTitles(screen).at(1), "解除黑名单");
    EXPECT_EQ(toasts(), QStringList{"已拉入黑名单"});

    // A refusal says its message; a failure the network text; the flag stays in both.
    peer->setBlackListFault(Reply::envelope(0, 1, "操作太频繁"));
    change(screen, 0, 0, "解除黑名单", "确认将该用户从你的黑名单中移除？");
    EXPECT_EQ(toasts(), QStringList{"操作太频繁"});
    peer->setBlackListFault(Reply::withStatus(502));
    // The title passed to change() is a check too: row 0 still offers the removal, so the refusal
    // before this did not turn its button.
    change(screen, 0, 0, "解除黑名单", "确认将该用户从你的黑名单中移除？");
    EXPECT_EQ(toasts(), QStringList{kNetworkFail});
    // A refusal with an empty message has no words of its own, so the network text is shown in its
    // place.
    peer->setBlackListFault(Reply::envelope(0, 1, ""));
    change(screen, 0, 0, "解除黑名单", "确认将该用户从你的黑名单中移除？");
    EXPECT_EQ(toasts(), QStringList{kNetworkFail});
    // After three failed attempts both sides are as before: the row is still flagged and the peer
    // still lists three people.
    EXPECT_TRUE(screen->list()->rows().first().isDefriended());
    EXPECT_EQ(peer->blacklistOf(kMe).size(), 3);
    EXPECT_EQ(GXActivity::counter(), 0);
}

TEST_F(GXBlackListTest, AppearingAgainDropsUsersTakenOff) {
    for (int i = 0; i < 2; ++i) peer->setBlocked(kMe, personCode(i), true);
    GXBlackListController* screen = open();
    change(screen, 0, 0, "解除黑名单", "确认将该用户从你的黑名单中移除？");
    // The removal alone does not shorten the list; the row goes with the reload further down.
    EXPECT_EQ(screen->list()->rows().size(), 2);
    // Takes the toast of the removal away so that it is not left for a later reading.
    toasts();
    // A user's page opened over the list, then back.
    nav->pushViewController(new GXController(), false);
    flush();
    // Popping the covering page makes the list appear again, which loads it anew. Of 30000 and
    // 30001 the peer now reports only the second.
    nav->popViewController(false);
    settle();
    ASSERT_EQ(screen->list()->rows().size(), 1);
    EXPECT_EQ(screen->list()->rows().first().code(), personCode(1));
}

}  // namespace blacklist_tests

}  // namespace CAMPUS_TEST_FILE
}  // namespace
