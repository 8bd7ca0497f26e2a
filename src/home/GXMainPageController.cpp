#include "home/GXMainPageController.h"

#include "kit/GXNavigationBar.h"

GXMainPageController::GXMainPageController(QObject* parent) : GXObjectJumpController(parent) {
    setStrPageName(QStringLiteral("广场"));
}

void GXMainPageController::viewDidLoad() {
    GXObjectJumpController::viewDidLoad();
    setTabRootTitle(QStringLiteral("广场"));
}

void GXMainPageController::reDownload() { ++_reloadCount; }
