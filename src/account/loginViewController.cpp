#include "account/loginViewController.h"

#include "kit/GXNavigationBar.h"

loginViewController::loginViewController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("登录"));
}

void loginViewController::viewDidLoad() {
    GXController::viewDidLoad();
    if (navbar()) navbar()->setTitle(QStringLiteral("登录"));
}
