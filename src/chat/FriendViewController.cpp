#include "chat/FriendViewController.h"

#include "chat/GXChatInbox.h"
#include "kit/GXAppContext.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTabBarItem.h"
#include "platform/Clock.h"
#include "platform/NavigationController.h"
#include "router/GXScreenRegistry.h"

FriendViewController::FriendViewController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("消息"));
}

FriendViewController::~FriendViewController() = default;

void FriendViewController::viewDidLoad() {
    GXController::viewDidLoad();
    setTabRootTitle(QStringLiteral("消息"));
}

void FriendViewController::refreshBadge() {
    const GXAppContext* app = GXAppContext::shared();
    const bool dot = _unreadCount > 0 || _hasNewFeed || (app && app->isHasNewPostNotice());
    if (tabItem()) tabItem()->setBadgeString(dot ? QStringLiteral(" ") : QString());
}

void FriendViewController::setInbox(GXChatInbox* inbox) {
    if (_inbox) _inbox->disconnect(this);
    _inbox = inbox;
    if (!_inbox) return;
    connect(_inbox, &GXChatInbox::conversationsChanged, this, [this] {
        setUnreadCount(_inbox->unreadTotal());
        refreshBadge();
    });
}

void FriendViewController::refresh() {
    ++_reloadCount;
    if (_inbox) _inbox->downloadChatFriends();
}

void FriendViewController::clear() { pf::Clock::shared().cancelTarget(this); }

void FriendViewController::processNotification(const QString& userCode) {
    if (userCode.isEmpty() || (!_opened.isEmpty() && _opened.last() == userCode)) return;
    _opened.append(userCode);
}

void FriendViewController::showNotificationDetail() {
    GXAppContext* app = GXAppContext::shared();
    if (!app) return;
    const QVariantMap payload = app->launchDictionary();
    if (payload.isEmpty()) return;
    const QString type = payload.value(QStringLiteral("type")).toString();
    const QString url = payload.value(QStringLiteral("url")).toString();
    if (type == QLatin1String("201") || type == QLatin1String("209") || type == QLatin1String("210")) {
        GXScreenRegistry::pushScreen(app->currentNavController(), QStringLiteral("DynamicDetailController"),
                                     {{"initpostid", url}});
    } else if (type == QLatin1String("206")) {
        pf::Clock::shared().schedule(
            800, [this, url] { processNotification(url); }, this);
    } else if (type == QLatin1String("101")) {
        pf::Clock::shared().schedule(
            200, [this] { processNotification(QStringLiteral("100")); }, this);
    } else if (type == QLatin1String("215")) {
        GXScreenRegistry::performAction(QStringLiteral("GradeManager::enterGradeQueryWithNavController"),
                                        app->currentNavController(), payload);
    }
    app->setLaunchDictionary({});
}
