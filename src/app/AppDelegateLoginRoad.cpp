// The shell's steps of a finished login: the login roads of the account folder call them through
// the application context in their own order.
#include "app/AppDelegate.h"

#include "app/GXSysNotice.h"
#include "app/GXTabBar.h"
#include "app/GXTabBarController.h"
#include "app/GXUpgrade.h"
#include "kit/ScreenMetrics.h"
#include "platform/Window.h"
#include "services/GXFileManager.h"

void AppDelegate::restartChatSession() {
    teardownStream();
    setupStream();
    connect();
}

void AppDelegate::showTabBarAtHome() {
    if (!_tabbar || !_window) return;
    const QRectF bounds = _window->bounds();
    _tabbar->setFrame(QRectF(0, bounds.height() - ScreenMetrics::kTabBarHeight, bounds.width(),
                             ScreenMetrics::kTabBarHeight));
    if (GXTabBarItem* home = _tabbar->itemMain()) _tabbar->didSelectedItem(home);
}

void AppDelegate::startNoticeAndVersionChecks() {
    GXSysNotice::start();
    GXUpgrade::check();
}

void AppDelegate::clearOfflineCache() {
    GXFileManager::clearOffline();
    GXFileManager::createAllPath();
}

void AppDelegate::dismissLoginPresentation(bool animated) {
    if (!_tabBarCtrl || !isInLogProcess()) return;
    _tabBarCtrl->dismissViewController(animated);
}
