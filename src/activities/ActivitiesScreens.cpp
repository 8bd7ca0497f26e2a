/*
 * Registers the four activity and live-event controllers with the screen registry in one call, so
 * another screen of this group belongs in the same template list.
 */
#include "activities/ActivitiesScreens.h"

#include "activities/GXActivityDetailsViewController.h"
#include "activities/GXActivityListController.h"
#include "activities/GXDirectDetailController.h"
#include "activities/GXDirectShakeController.h"
#include "router/GXScreenRegistry.h"

void registerActivitiesScreens() {
    GXScreenRegistry::registerScreens<GXActivityDetailsViewController, GXActivityListController,
                                      GXDirectDetailController, GXDirectShakeController>();
}
