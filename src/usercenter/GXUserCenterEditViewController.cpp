#include "usercenter/GXUserCenterEditViewController.h"

#include "kit/GXNavigationBar.h"

GXUserCenterEditViewController::GXUserCenterEditViewController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("编辑资料"));
}

void GXUserCenterEditViewController::viewDidLoad() {
    GXController::viewDidLoad();
    setTitle(QStringLiteral("编辑资料"));
    if (navbar()) navbar()->setTitle(QStringLiteral("编辑资料"));
}
