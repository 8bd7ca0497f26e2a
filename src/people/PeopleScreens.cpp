#include "people/PeopleScreens.h"

#include "people/GXUserDetailsViewController.h"
#include "router/GXScreenRegistry.h"
// Finding people.
#include "people/FriendSearch3Controller.h"
#include "people/FriendSearchController.h"
#include "people/GXDarenController.h"
#include "people/GXRecommendController.h"
#include "people/GXSelectChatterController.h"
#include "people/LaoxiangController.h"
#include "people/RandomOnlineController.h"

void registerPeopleScreens() {
    GXScreenRegistry::registerScreens<GXUserDetailsViewController>();
    // Finding people.
    GXScreenRegistry::registerScreens<GXDarenController, FriendSearch3Controller, GXRecommendController,
                                      GXSelectChatterController, LaoxiangController,
                                      RandomOnlineController>();
    GXScreenRegistry::registerScreens<FriendSearchController>();
}
