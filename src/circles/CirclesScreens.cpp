#include "circles/CirclesScreens.h"

#include "app/kit/GXScreenRegistry.h"
#include "circles/GXCircleDetailsViewController.h"
#include "circles/GXHotCircleController.h"

void registerCirclesScreens() {
    GXScreenRegistry::registerScreen(GXCircleDetailsViewController::staticMetaObject.className(),
                                     GXScreenRegistry::propertyFactory<GXCircleDetailsViewController>());
    GXScreenRegistry::registerScreen(GXHotCircleController::staticMetaObject.className(),
                                     GXScreenRegistry::propertyFactory<GXHotCircleController>());
}
