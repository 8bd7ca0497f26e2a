#include "circles/CirclesScreens.h"

#include "circles/GXCircleDetailsViewController.h"
#include "circles/GXHotCircleController.h"
#include "router/GXScreenRegistry.h"

void registerCirclesScreens() {
    GXScreenRegistry::registerScreens<GXCircleDetailsViewController, GXHotCircleController>();
}
