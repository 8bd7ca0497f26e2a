#include "circles/GXCircleMemberManageController.h"

#include "kit/GXNavigationBar.h"

GXCircleMemberManageController::GXCircleMemberManageController(QObject* parent) : GXController(parent) {}

void GXCircleMemberManageController::viewDidLoad() {
    GXController::viewDidLoad();
    if (navbar()) navbar()->setTitle(QStringLiteral("成员管理"));
}
