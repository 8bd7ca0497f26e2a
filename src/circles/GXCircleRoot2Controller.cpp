#include "circles/GXCircleRoot2Controller.h"

#include "app/kit/GXNavigationBar.h"

GXCircleRoot2Controller::GXCircleRoot2Controller(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("身边事"));
}

void GXCircleRoot2Controller::viewDidLoad() {
    GXController::viewDidLoad();
    if (navbar()) navbar()->setTitle(QStringLiteral("身边事"));
    // A tab root has nowhere to go back to.
    if (navbar()) navbar()->setLeftView(nullptr);
}

void GXCircleRoot2Controller::refreshCurrentList() { ++_reloadCount; }
