#include "circles/GXCircleRoot2Controller.h"

#include "kit/GXNavigationBar.h"

GXCircleRoot2Controller::GXCircleRoot2Controller(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("身边事"));
}

void GXCircleRoot2Controller::viewDidLoad() {
    GXController::viewDidLoad();
    setTabRootTitle(QStringLiteral("身边事"));
}

void GXCircleRoot2Controller::refreshCurrentList() { ++_reloadCount; }
