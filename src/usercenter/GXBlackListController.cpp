#include "usercenter/GXBlackListController.h"

#include "kit/GXNavigationBar.h"

GXBlackListController::GXBlackListController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("黑名单"));
}

void GXBlackListController::viewDidLoad() {
    GXController::viewDidLoad();
    setTitle(QStringLiteral("黑名单"));
    if (navbar()) navbar()->setTitle(QStringLiteral("黑名单"));
    showBackToRootButton();
}
