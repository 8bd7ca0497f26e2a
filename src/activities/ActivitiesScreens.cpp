#include "activities/ActivitiesScreens.h"

#include "activities/GXActivityDetailsViewController.h"
#include "activities/GXActivityListController.h"
#include "activities/GXDirectDetailController.h"
#include "app/kit/GXScreenRegistry.h"

void registerActivitiesScreens() {
    GXScreenRegistry::registerScreen(GXActivityDetailsViewController::staticMetaObject.className(),
                                     GXScreenRegistry::propertyFactory<GXActivityDetailsViewController>());
    GXScreenRegistry::registerScreen(GXActivityListController::staticMetaObject.className(),
                                     GXScreenRegistry::propertyFactory<GXActivityListController>());
    GXScreenRegistry::registerScreen(GXDirectDetailController::staticMetaObject.className(),
                                     GXScreenRegistry::propertyFactory<GXDirectDetailController>());
}
