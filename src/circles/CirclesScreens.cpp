#include "circles/CirclesScreens.h"

#include "app/kit/GXScreenRegistry.h"
#include "circles/GXCircleDetailsViewController.h"
#include "circles/GXHotCircleController.h"

void registerCirclesScreens() {
    GXScreenRegistry::registerScreens<GXCircleDetailsViewController, GXHotCircleController>();
}
