/*
 * Brackets each appearance of a screen with a begin and an end page-view call; both read the page
 * name at that moment, so it has to stay the same while the screen is showing.
 */
#include "kit/YouMengController.h"

#include "platform/Analytics.h"

YouMengController::YouMengController(QObject* parent) : pf::ViewController(parent) {
    setHidesBottomBarWhenPushed(true);
}

bool YouMengController::shouldAutorotateToInterfaceOrientation(int orientation) const {
    return orientation == 1;
}

void YouMengController::viewWillAppear(bool animated) {
    pf::ViewController::viewWillAppear(animated);
    pf::Analytics::shared().beginLogPageView(_strPageName);
}

void YouMengController::viewWillDisappear(bool animated) {
    pf::ViewController::viewWillDisappear(animated);
    pf::Analytics::shared().endLogPageView(_strPageName);
}

#include "moc_YouMengController.cpp"
