// The four-tab main screen: building the tabs, the bar's slide on push and pop, reselecting to
// refresh, and the post composer shortcuts.
#include "app/AppDelegate.h"

#include "app/GXTabBar.h"
#include "app/GXTabBarController.h"
#include "chat/FriendViewController.h"
#include "circles/GXCircleRoot2Controller.h"
#include "home/GXMainPageController.h"
#include "kit/ScreenMetrics.h"
#include "kit/UINavigationControllerBackSwipe.h"
#include "platform/NavigationController.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "router/GXScreenRegistry.h"
#include "services/GXSessionRelogin.h"
#include "usercenter/GXUserCenterRootViewController.h"

namespace {

// Sliding in goes with showing a tab's root, sliding out with showing a deeper screen;
// willShowViewController picks between the two.
constexpr double kBarSlideInSeconds = 0.3;
constexpr double kBarSlideOutSeconds = 0.27;
constexpr qint64 kDeviceReportAfterLoginMs = 20000;
constexpr qint64 kUserCentreAfterLoginMs = 1000;

// Each tab gets its own navigation stack with root at the bottom. Making the application delegate
// the stack's delegate is what lets willShowViewController and didShowViewController follow its
// pushes and pops, and so move the bar and update the badge.
pf::NavigationController* wrap(pf::ViewController* root, const QString& title, AppDelegate* delegate) {
    auto* nav = new pf::NavigationController(root);
    nav->setDelegate(delegate);
    nav->setNavigationBarHidden(true);
    nav->setTitle(title);
    UINavigationControllerBackSwipe::install(nav);
    return nav;
}

}  // namespace

// Can run again over tabs that already exist. The outgoing messages and user centre screens are
// found through the tab bar controller, so they have to be wound down before setViewControllers
// puts the new ones in their place. When no tabs exist yet both lookups give null and that step is
// skipped.
void AppDelegate::configTabViewControllers() {
    if (FriendViewController* friends = friendController()) {
        _refreshTable.removeObservers(friends);
        friends->clear();
    }
    if (GXUserCenterRootViewController* me = userCenterRootController()) me->clearRequest();

    auto* home = new GXMainPageController();
    home->setTabItem(_tabbar ? _tabbar->itemMain() : nullptr);
    auto* circles = new GXCircleRoot2Controller();
    circles->setTabItem(_tabbar ? _tabbar->itemCircle() : nullptr);
    auto* friends = new FriendViewController();
    friends->setManageContext(managedObjectContext());
    friends->setInbox(chatInbox());
    friends->setTabItem(_tabbar ? _tabbar->itemChat() : nullptr);
    publishChatServices();
    // The weak pointer turns null once the messages screen is destroyed, so a late notification
    // skips it.
    QPointer<FriendViewController> tab = friends;
    // The friends pointer passed as the last argument is the key under which the next rebuild
    // removes this observer again.
    _refreshTable.observe(
        [this, tab](bool, bool loggedIn) {
            // The shell's share of the work that follows a login; the messages tab does its own.
            if (loggedIn) {
                setShouldReconnect(true);
                after(kDeviceReportAfterLoginMs, [this] { postDeviceInfo(); });
                // The user centre is looked up when the delay ends, not captured now, so if the
                // tabs are rebuilt in the meantime the new screen is the one refreshed.
                after(kUserCentreAfterLoginMs, [this] {
                    if (GXUserCenterRootViewController* centre = userCenterRootController())
                        centre->refresh();
                });
                // The circle tab goes back to its first page.
                if (GXCircleRoot2Controller* circles = circleRootController()) circles->moveToIndex(0);
            }
            if (tab) tab->refreshTableChanged(loggedIn);
        },
        friends);
    auto* me = new GXUserCenterRootViewController();
    me->setShouldShowBack(false);
    me->setTabItem(_tabbar ? _tabbar->itemMe() : nullptr);

    // This order fixes the indexes 0 to 3 that the typed root getters below ask for. Moving an
    // entry makes the affected getters return null, because the class found there no longer
    // matches.
    _tabBarCtrl->setViewControllers({
        wrap(home, QStringLiteral("广场"), this),
        wrap(circles, QStringLiteral("身边事"), this),
        wrap(friends, QStringLiteral("消息"), this),
        wrap(me, QStringLiteral("我"), this),
    });
    // The custom bar stays above the new tabs.
    if (_tabbar && _tabbar->superview()) _tabbar->superview()->bringSubviewToFront(_tabbar);

    // The main item is pressed from code only when the bar sits in a view and a password entry is
    // stored.
    if (_tabbar && _tabbar->superview() &&
        pf::UserDefaults::standardUserDefaults().objectForKey("password").isValid()) {
        _tabbar->itemMain()->didButtonClicked();
    }
}

pf::NavigationController* AppDelegate::currentNavController() const {
    return _tabBarCtrl ? qobject_cast<pf::NavigationController*>(_tabBarCtrl->selectedViewController())
                       : nullptr;
}

// An index outside the list gives null, since value() falls back to a default pointer and the cast
// passes null on.
pf::NavigationController* AppDelegate::tabNavController(int index) const {
    return _tabBarCtrl ? qobject_cast<pf::NavigationController*>(_tabBarCtrl->viewControllers().value(index))
                       : nullptr;
}

// Finds the screen at the bottom of a tab's stack, however many are pushed above it. The result is
// null when the tab is missing or its root is of another class, so callers test it before use.
template <class T>
T* AppDelegate::tabRoot(int index) const {
    pf::NavigationController* nav = tabNavController(index);
    return nav ? qobject_cast<T*>(nav->viewControllers().value(0)) : nullptr;
}

GXMainPageController* AppDelegate::mainPageController() const { return tabRoot<GXMainPageController>(0); }

GXCircleRoot2Controller* AppDelegate::circleRootController() const {
    return tabRoot<GXCircleRoot2Controller>(1);
}

FriendViewController* AppDelegate::friendController() const { return tabRoot<FriendViewController>(2); }

GXUserCenterRootViewController* AppDelegate::userCenterRootController() const {
    return tabRoot<GXUserCenterRootViewController>(3);
}

// The relogin call runs for every index, even one the switch ignores. A tab whose root is missing
// is passed over.
void AppDelegate::refreshRootAtIndex(int index) {
    // The student asked for fresh data: a paused automatic login may run again.
    GXSessionRelogin::studentAskedForFreshData();
    switch (index) {
        case GXTabBar::Main:
            if (auto* root = mainPageController()) root->reDownload();
            break;
        case GXTabBar::Circle:
            if (auto* root = circleRootController()) root->refreshCurrentList();
            break;
        case GXTabBar::Chat:
            if (auto* root = friendController()) root->refresh();
            break;
        case GXTabBar::Me:
            if (auto* root = userCenterRootController()) root->refresh();
            break;
        default:
            break;
    }
}

void AppDelegate::didClickItemAtIndex(GXTabBar*, int index) {
    if (index < 0 || index > 4 || !_tabBarCtrl) return;
    // Until the tabs are installed the list is empty, so a tap changes nothing.
    if (index < _tabBarCtrl->viewControllers().size()) _tabBarCtrl->setSelectedIndex(index);
}

void AppDelegate::willShowViewController(pf::NavigationController* nav, pf::ViewController* vc,
                                         bool animated) {
    // A screen above a tab's root: the post/vote popup of the root goes.
    if (nav->viewControllers().size() > 1) {
        if (GXShortCutView* popup = GXShortCutView::existingShortCut()) popup->hide();
    }
    if (_tabbar && _window) {
        const QRectF bounds = _window->bounds();
        // The bar's place depends on which screen is about to appear, not on the stack's depth.
        // The root puts it at x 0, any other screen one window width to the left: in a window 320
        // wide that is x -320, just outside the left edge. Size and y are the same in both cases,
        // so the bar only moves sideways.
        const bool root = nav->viewControllers().value(0) == vc;
        const QRectF frame(root ? 0 : -bounds.width(), bounds.height() - ScreenMetrics::kTabBarHeight,
                           bounds.width(), ScreenMetrics::kTabBarHeight);
        QPointer<GXTabBar> bar = _tabbar;
        auto move = [bar, frame] {
            if (bar) bar->setFrame(frame);
        };
        if (animated) {
            pf::View::animate(root ? kBarSlideInSeconds : kBarSlideOutSeconds, 0,
                              root ? pf::Animation::CurveEaseOut : pf::Animation::CurveEaseInOut, move);
        } else {
            // The frame has to be set without animation too, or the bar would stay where the
            // previous screen left it.
            move();
        }
    }
}

// Reaching a tab's root updates the messages badge, except while the messages tab itself is
// selected.
void AppDelegate::didShowViewController(pf::NavigationController* nav, pf::ViewController*, bool) {
    if (nav->viewControllers().size() != 1 || !_tabBarCtrl) return;
    if (_tabBarCtrl->selectedIndex() == GXTabBar::Chat) return;
    if (FriendViewController* friends = friendController()) friends->refreshBadge();
}

void AppDelegate::refreshMessagesBadge() {
    if (FriendViewController* friends = friendController()) friends->refreshBadge();
}

void AppDelegate::shortCutViewDidClickPost(GXShortCutView*) { navigateToPost(); }

void AppDelegate::shortCutViewDidClickVote(GXShortCutView*) { navigateToVotePost(); }

void AppDelegate::navigateToPost() {
    GXScreenRegistry::pushScreen(currentNavController(), QStringLiteral("PostController"));
}

// Posts and votes share one screen, told apart by the isVotePost parameter. Like navigateToPost,
// this uses the stack of the tab selected at the time of the call.
void AppDelegate::navigateToVotePost() {
    GXScreenRegistry::pushScreen(currentNavController(), QStringLiteral("PostController"),
                                 {{"isVotePost", true}});
}
