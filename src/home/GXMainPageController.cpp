#include "home/GXMainPageController.h"

#include "app/kit/GXNavigationBar.h"

GXMainPageController::GXMainPageController(QObject* parent) : GXObjectJumpController(parent) {
    setStrPageName(QStringLiteral("广场"));
}

void GXMainPageController::viewDidLoad() {
    GXObjectJumpController::viewDidLoad();
    if (navbar()) navbar()->setTitle(QStringLiteral("广场"));
    // A tab root has nowhere to go back to.
    if (navbar()) navbar()->setLeftView(nullptr);
}

void GXMainPageController::reDownload() { ++_reloadCount; }
