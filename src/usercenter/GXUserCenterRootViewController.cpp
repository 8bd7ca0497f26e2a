#include "usercenter/GXUserCenterRootViewController.h"

#include "kit/GXAppContext.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTabBarItem.h"

GXUserCenterRootViewController::GXUserCenterRootViewController(QObject* parent) : GXController(parent) {}

void GXUserCenterRootViewController::viewDidLoad() {
    GXController::viewDidLoad();
    setTabRootTitle(QStringLiteral("我"), _shouldShowBack);
}

void GXUserCenterRootViewController::refreshBadge() {
    const GXAppContext* app = GXAppContext::shared();
    if (tabItem()) tabItem()->setBadgeString(app && app->hasNewFan() ? QStringLiteral(" ") : QString());
}

void GXUserCenterRootViewController::refresh() {
    if (GXAppContext* app = GXAppContext::shared()) app->acquireCurrentUser(true, true);
}
