#include "circles/CirclesScreens.h"

#include "circles/GXCircleDetailsViewController.h"
#include "circles/GXCircleListController.h"
#include "circles/GXHotCircleController.h"
#include "router/GXScreenRegistry.h"

void registerCirclesScreens() {
    GXScreenRegistry::registerScreens<GXCircleDetailsViewController, GXHotCircleController>();
    GXScreenRegistry::registerScreens<GXCircleListController>();
}
