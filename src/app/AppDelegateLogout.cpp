// The shell's steps of a logout, called by the account folder's settings page, and the version
// offer of its version check.
#include "app/AppDelegate.h"

#include "app/GXTabBar.h"
#include "app/GXUpgrade.h"
#include "chat/FriendViewController.h"
#include "kit/GXTabBarItem.h"
#include "usercenter/GXUserCenterModel.h"
#include "usercenter/GXUserCenterRootViewController.h"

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
    disconnect();
    teardownStream();
    setRefreshTable(false);
    setHasNewFan(false);
    clearMyLatestNotice();
    setShouldReconnect(false);
    if (GXUserCenterRootViewController* center = userCenterRootController()) center->refreshBadge();
    if (_tabbar && _tabbar->itemMain()) _tabbar->itemMain()->setBadgeString(QString());
    if (_modelUser) {
        _modelUser->arrPhoto.clear();
        _modelUser->arrVisitor.clear();
    }
    _modelUser.reset();
    configTabViewControllers();
}

void AppDelegate::presentLoginChooser() { showLoginViewController(true); }

bool AppDelegate::offerVersion(const QVariant& data) { return GXUpgrade::offerCheckedVersion(data); }
