// The shell's steps of a logout, called by the account folder's settings page, and the version
// offer of its version check.
#include "app/AppDelegate.h"

#include "app/GXTabBar.h"
#include "app/GXTabBarController.h"
#include "app/GXUpgrade.h"
#include "chat/FriendViewController.h"
#include "kit/GXActivity.h"
#include "kit/GXTabBarItem.h"
#include "session/GXUserCenterModel.h"
#include "usercenter/GXUserCenterRootViewController.h"

#include <utility>

void AppDelegate::clearFeedTeaser() {
    setFeedDesc(QString());
    if (FriendViewController* friends = friendController()) {
        friends->setDynamic({});
        friends->refreshBadge();
    }
}

void AppDelegate::clearConversationsForLogout() {
    if (FriendViewController* friends = friendController()) {
        friends->clearDatabase();
        friends->clearRequests();
    }
    if (GXUserCenterRootViewController* center = userCenterRootController()) center->clearRequest();
}

void AppDelegate::endUserSession() {
    // The current user goes first, then the chat session; the new tab roots come last and find
    // nobody logged in.
    setRefreshTable(false);
    if (_userRequest) {
        _userRequest.cancel();
        if (_userRequestShowsProgress) GXActivity::hide(true);
        _userRequestShowsProgress = false;
    }
    _userRequest.reset();
    // Nothing the old session waited for runs in the next one.
    _afterAutoLogin.clear();
    if (_autoLoginRetry) pf::Clock::shared().cancel(std::exchange(_autoLoginRetry, 0));
    _autoLoginBackoff.reset();
    if (_modelUser) {
        _modelUser->arrPhoto.clear();
        _modelUser->arrVisitor.clear();
    }
    _modelUser.reset();
    disconnect();
    teardownStream();
    setShouldReconnect(false);
    setHasNewFan(false);
    clearMyLatestNotice();
    if (GXUserCenterRootViewController* center = userCenterRootController()) center->refreshBadge();
    if (_tabbar && _tabbar->itemMain()) _tabbar->itemMain()->setBadgeString(QString());
    configTabViewControllers();
}

void AppDelegate::presentLoginChooser() {
    if (!_tabBarCtrl) return;
    if (_tabBarCtrl->presentedViewController()) {
        if (_tabBarCtrl->isTransitioning()) {
            // A login presentation on its way in or out: the chooser comes once it has settled.
            after(qint64(pf::ViewController::kModalTransitionDuration * 1000) + 1,
                  [this] { presentLoginChooser(); });
            return;
        }
        // A login of the session that ended is still up: it goes, and the chooser starts afresh.
        _tabBarCtrl->dismissViewController(false);
    }
    showLoginViewController(true);
}

bool AppDelegate::offerVersion(const QVariant& data) { return GXUpgrade::offerCheckedVersion(data); }
