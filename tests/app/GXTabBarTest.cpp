// The tab shell: the four tabs after the hand-over, reselecting to refresh, badge dots and the
// bar's slide on push and pop.
#include "ShellTestSupport.h"

#include "app/GXTabBar.h"
#include "app/GXTabBarController.h"
#include "chat/FriendViewController.h"
#include "circles/GXCircleRoot2Controller.h"
#include "headlines/GXShortCutView.h"
#include "home/GXMainPageController.h"
#include "kit/GXTabBarItem.h"
#include "kit/UIColorHex.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "services/GXSessionRelogin.h"
#include "usercenter/GXUserCenterRootViewController.h"

namespace {
namespace CAMPUS_TEST_FILE {

// Keeps every animation request and plays it as the standard model does (final values at once).
class RecordingDriver final : public pf::Animation::Driver {
public:
    // Applies the final values before it returns, but reports completion only when the test clock
    // reaches the end of delay plus duration. A test can therefore check frames at once and must
    // advance the clock for whatever happens on completion.
    pf::Clock::TimerId play(pf::Animation::Request request) override {
        requests.append({request.duration, request.options});
        if (request.animations) request.animations();
        // The request is a local that ends with this call, while the completion runs later, so it
        // is moved out and captured by value.
        auto completion = std::move(request.completion);
        // The clock counts in milliseconds: an animation of 0.27 s without delay completes after
        // 270.
        return pf::Clock::shared().schedule(static_cast<qint64>((request.delay + request.duration) * 1000),
                                            [completion] {
                                                // An animation may come without a completion; one
                                                // that has it is told that it finished.
                                                if (completion) completion(true);
                                            });
    }
    // Tells whether any recorded request had this duration and exactly these options. Durations
    // are compared with a tolerance because they are floating-point numbers.
    bool played(double duration, pf::Animation::Options options) const {
        for (const Played& p : requests)
            if (qFuzzyCompare(p.duration, duration) && p.options == options) return true;
        return false;
    }
    struct Played {
        double duration;
        pf::Animation::Options options;
    };
    // Open to the tests, which clear it between steps so that played() answers for the latest push
    // or pop alone.
    QList<Played> requests;
};

// Starts each test with the shell already launched to its tabs, and keeps the bar at hand.
class GXTabBarTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        launchToTabs();
        bar = delegate->tabbar();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // bar without checking it again.
        ASSERT_TRUE(bar);
    }
    void TearDown() override {
        // The recording driver is a local of its test and is already destroyed here, so it is
        // taken out before the shell is torn down and might animate again.
        pf::Animation::setDriver(nullptr);
        ShellTest::TearDown();
    }
    static QColor titleColor(GXTabBarItem* item) { return item->labTitle()->textColor(); }

    GXTabBar* bar = nullptr;
};

// Checks the shell as the launch leaves it: the bar at the bottom of a 320 by 568 window, four
// controllers, the home tab selected, and the roots joined to their bar items.
TEST_F(GXTabBarTest, TheHandOverBuildsFourTabsWithTheHomeTabSelected) {
    EXPECT_EQ(delegate->window()->rootViewController(), delegate->tabBarCtrl());
    EXPECT_EQ(bar->frame(), QRectF(0, 568 - 50, 320, 50));
    EXPECT_EQ(bar->superview(), delegate->tabBarCtrl()->view());
    ASSERT_EQ(delegate->tabBarCtrl()->viewControllers().size(), 4);
    EXPECT_TRUE(delegate->mainPageController());
    EXPECT_TRUE(delegate->circleRootController());
    ASSERT_TRUE(delegate->friendController());
    EXPECT_EQ(delegate->friendController()->manageContext(), delegate->managedObjectContext());
    ASSERT_TRUE(delegate->userCenterRootController());
    EXPECT_FALSE(delegate->userCenterRootController()->shouldShowBack());
    EXPECT_EQ(delegate->tabBarCtrl()->selectedIndex(), 0);
    // The current navigation controller is the one of the selected tab, here the first.
    EXPECT_EQ(delegate->currentNavController(), delegate->tabBarCtrl()->viewControllers().value(0));
    QStringList titles;
    for (GXTabBarItem* item : bar->arrItems()) titles << item->labTitle()->text();
    EXPECT_EQ(titles, (QStringList{"广场", "身边事", "消息", "我"}));
    EXPECT_EQ(delegate->mainPageController()->tabItem(), bar->itemMain());
    EXPECT_EQ(delegate->userCenterRootController()->tabItem(), bar->itemMe());
}

// A tap on another tab only switches; a tap on the tab already selected reloads its root and lets
// the automatic login try again.
TEST_F(GXTabBarTest, TappingSwitchesTabsAndTappingTheSelectedTabRefreshesItsRoot) {
    const QColor grey = UIColorHex::hexChangeFloat("929292");
    const QColor white = UIColorHex::hexChangeFloat("ffffff");
    bar->itemChat()->button()->sendActions(pf::Control::TouchUpInside);
    EXPECT_EQ(delegate->tabBarCtrl()->selectedIndex(), 2);
    EXPECT_EQ(titleColor(bar->itemMain()), grey);
    EXPECT_EQ(titleColor(bar->itemChat()), white);
    EXPECT_FALSE(bar->itemMain()->button()->isSelected());
    EXPECT_EQ(bar->viewSelected()->frame(), bar->itemChat()->frame());
    // The tap above switched to the messages tab, which must not count as a refresh.
    EXPECT_EQ(delegate->friendController()->reloadCount(), 0);

    struct Case {
        GXTabBarItem* item;
        std::function<int()> reloads;
    };
    // The order matters: the messages tab is selected when the loop starts, so the first tap of
    // each row is a real switch. With the messages row first, that tap would already be a refresh.
    const Case cases[] = {
        {bar->itemMain(), [&] { return delegate->mainPageController()->reloadCount(); }},
        {bar->itemCircle(), [&] { return delegate->circleRootController()->reloadCount(); }},
        {bar->itemChat(), [&] { return delegate->friendController()->reloadCount(); }},
    };
    for (const Case& c : cases) {
        const int index = bar->arrItems().indexOf(c.item);
        SCOPED_TRACE(index);
        clock.advance(GXSessionRelogin::kStudentRoundSpacingMs);    // the last tap's round is 10 s old
        // Paused on purpose, so that the decision checked after the second tap can only have
        // changed because of the taps.
        GXSessionRelogin::shared().roundEnded(false);               // the automatic login is paused
        c.item->button()->sendActions(pf::Control::TouchUpInside);  // select (no reload for others)
        EXPECT_TRUE(GXSessionRelogin::shared().isPaused()) << "switching tabs asks for nothing";
        // Read after the switch, so the difference of one belongs to the second tap alone.
        const int before = c.reloads();
        c.item->button()->sendActions(pf::Control::TouchUpInside);
        EXPECT_EQ(c.reloads(), before + 1);
        // The pause set above must be over: the next request that needs a login is allowed to lead
        // a round.
        EXPECT_EQ(GXSessionRelogin::shared().decide(GXSessionRelogin::shared().renewals()),
                  GXSessionRelogin::Decision::Lead)
            << "the student asked for fresh data: one login round may go";
        EXPECT_EQ(delegate->tabBarCtrl()->selectedIndex(), index);
        EXPECT_EQ(bar->lastSelected(), c.item);
    }
    // An index beyond the bar changes nothing.
    delegate->didClickItemAtIndex(bar, 5);
    // The last row left the messages tab selected at index 2, and 5 lies outside the valid indexes
    // 0 to 3.
    EXPECT_EQ(delegate->tabBarCtrl()->selectedIndex(), 2);
}

// Checks the dot first on the item itself, then through the roots that set it.
TEST_F(GXTabBarTest, BadgeDotsFollowTheBadgeText) {
    GXTabBarItem* item = bar->itemChat();
    // A single space is enough for a dot, while an empty and a null text both hide it. Shown and
    // hidden alternate, so each row has to change the state left by the one before.
    const struct {
        QString badge;
        bool dot;
    } cases[] = {{" ", true}, {"", false}, {"3", true}, {QString(), false}};
    for (const auto& c : cases) {
        item->setBadgeString(c.badge);
        EXPECT_EQ(!item->btnBadge()->isHidden(), c.dot) << qPrintable(c.badge);
    }
    item->layoutIfNeeded();
    // The dot is placed from the item's right edge: in an item 80 wide it starts at 55 and ends at
    // 65.
    EXPECT_EQ(item->btnBadge()->frame(), QRectF(item->frame().width() - 25, 5, 10, 10));

    // The roots decide: the messages dot follows the shell's post notice, the user centre's its
    // new follower flag.
    delegate->setHasNewPostNotice(true);
    // The refresh is what carries the shell's flag to the dot, so it is called after each change
    // of the flag.
    delegate->friendController()->refreshBadge();
    EXPECT_FALSE(bar->itemChat()->btnBadge()->isHidden());
    delegate->setHasNewPostNotice(false);
    delegate->friendController()->refreshBadge();
    EXPECT_TRUE(bar->itemChat()->btnBadge()->isHidden());
    delegate->setHasNewFan(true);
    delegate->userCenterRootController()->refreshBadge();
    EXPECT_FALSE(bar->itemMe()->btnBadge()->isHidden());
}

// Checks the bar's end positions with and without animation, and the duration and curve of each
// slide.
TEST_F(GXTabBarTest, TheBarSlidesOutOnPushAndBackOnPop) {
    RecordingDriver driver;
    pf::Animation::setDriver(&driver);
    pf::NavigationController* nav = delegate->currentNavController();
    ASSERT_TRUE(nav);
    // The bar rests at 568 - 50 = 518. Hidden, it lies one full width to the left at the same
    // height.
    const QRectF shown(0, 518, 320, 50);
    const QRectF out(-320, 518, 320, 50);

    nav->pushViewController(new pf::ViewController, true);
    // The frame is final before the clock moves because the recording driver applies the
    // animations at once.
    EXPECT_EQ(bar->frame(), out);
    EXPECT_TRUE(driver.played(0.27, pf::Animation::CurveEaseInOut));
    // 400 ms is more than the slide's 270, so the push is complete before the pop begins.
    clock.advance(400);

    driver.requests.clear();
    delegate->setHasNewPostNotice(true);  // the messages dot is refreshed when a root shows again
    nav->popViewController(true);
    EXPECT_EQ(bar->frame(), shown);
    EXPECT_TRUE(driver.played(0.3, pf::Animation::CurveEaseOut));
    clock.advance(400);
    // Checked after the pop's 300 ms have passed, when the root is showing again.
    EXPECT_FALSE(bar->itemChat()->btnBadge()->isHidden());

    // Cleared once for both unanimated steps, so the two checks at the end cover the push and the
    // pop together.
    driver.requests.clear();
    nav->pushViewController(new pf::ViewController, false);
    EXPECT_EQ(bar->frame(), out);
    nav->popViewController(false);
    EXPECT_EQ(bar->frame(), shown);
    EXPECT_FALSE(driver.played(0.27, pf::Animation::CurveEaseInOut));
    EXPECT_FALSE(driver.played(0.3, pf::Animation::CurveEaseOut));
}

// The popup is one shared view, so the test also makes sure that it is hidden again after each
// use.
TEST_F(GXTabBarTest, ShortcutPopupGoesOnPushAndItsButtonsOpenTheComposer) {
    pf::NavigationController* nav = delegate->currentNavController();
    GXShortCutView& popup = GXShortCutView::sharedShortCut();
    // The cast turns the shell into the delegate interface, so that both sides of the comparison
    // have the same pointer type.
    EXPECT_EQ(popup.delegate(), static_cast<ShortCutdelegate*>(delegate));
    popup.showInView(nav->topViewController()->view());
    ASSERT_TRUE(popup.isShowing());
    nav->pushViewController(new pf::ViewController, false);
    // The popup counts as hidden at once, but leaves its parent view only after the clock has
    // moved on.
    EXPECT_FALSE(popup.isShowing());
    clock.advance(300);
    EXPECT_EQ(popup.superview(), nullptr);
    nav->popToRootViewController(false);

    // Each button hides the popup and pushes the composer (post, or vote post).
    for (bool vote : {false, true}) {
        SCOPED_TRACE(vote ? "vote" : "post");
        popup.showInView(nav->topViewController()->view());
        vote ? popup.clickVote() : popup.clickPost();
        EXPECT_FALSE(popup.isShowing());
        pf::ViewController* composer = nav->topViewController();
        EXPECT_EQ(QString(composer->metaObject()->className()), "PostController");
        // Both buttons open the same composer class; only this property tells a vote post from a
        // plain one.
        EXPECT_EQ(composer->property("isVotePost").toBool(), vote);
        nav->popToRootViewController(false);
        // Gives the popup time to finish hiding before the next round shows it again.
        clock.advance(400);
    }
}

TEST_F(GXTabBarTest, RebuildingTheTabsSelectsHomeOnlyWithAStoredPassword) {
    // Leaves the home tab first; otherwise "stays where it was" and "goes back to home" would look
    // the same after a rebuild.
    bar->itemMe()->button()->sendActions(pf::Control::TouchUpInside);
    // Kept only to compare addresses; it must not be used as an object after the rebuild, which
    // replaces the home page.
    GXMainPageController* oldHome = delegate->mainPageController();
    delegate->configTabViewControllers();
    flush();
    EXPECT_NE(delegate->mainPageController(), oldHome);
    // Without a stored password the rebuild keeps the user's tab selected.
    EXPECT_EQ(bar->lastSelected(), bar->itemMe());
    // The password being present is the only thing that changes between the two rebuilds, so the
    // move to the home tab comes from it.
    defaults().setObject("secret", "password");
    delegate->configTabViewControllers();
    EXPECT_EQ(bar->lastSelected(), bar->itemMain());
    EXPECT_EQ(delegate->tabBarCtrl()->selectedIndex(), 0);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
