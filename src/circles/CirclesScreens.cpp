#include "circles/CirclesScreens.h"

#include "circles/GXCircleDetailsViewController.h"
#include "circles/GXCircleListController.h"
#include "circles/GXHotCircleController.h"
#include "router/GXScreenRegistry.h"

void registerCirclesScreens() {
    GXScreenRegistry::registerScreens<GXCircleDetailsViewController, GXHotCircleController>();
    // The circle tab's screens: finding, listing and picking circles.
    GXScreenRegistry::registerScreens<GXCircleListController>();
}
