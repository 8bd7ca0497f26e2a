// The shell's steps of a logout, called by the account folder's settings page, and the version
// offer of its version check.
#include "app/AppDelegate.h"

#include "app/GXTabBar.h"
#include "app/GXUpgrade.h"
#include "app/GXVersion.h"
#include "app/GXVersionView.h"
#include "chat/FriendViewController.h"
#include "kit/GXTabBarItem.h"
#include "platform/UserDefaults.h"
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

bool AppDelegate::offerVersion(const QVariant& data) {
    auto& store = pf::UserDefaults::standardUserDefaults();
    const auto version = data.isValid() ? GXVersion::gxVersionFromDictionary(data) : std::nullopt;
    store.setBool(false, QString::fromLatin1(GXUpgrade::kSkippedKey));
    if (!version || version->upgradeType() == GXVersion::None) {
        store.removeObjectForKey(QString::fromLatin1(GXUpgrade::kLastVersionKey));
        store.synchronize();
        return false;
    }
    store.setObject(version->archivedData(), QString::fromLatin1(GXUpgrade::kLastVersionKey));
    store.synchronize();
    auto* view = new GXVersionView();
    view->setGxversion(*version);
    view->setIsOptional(version->upgradeType() == GXVersion::Optional);
    view->show();
    return true;
}
