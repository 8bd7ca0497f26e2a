#include "people/PeopleScreens.h"

#include "people/FriendSearch3Controller.h"
#include "people/GXDarenController.h"
#include "people/GXPeopleChat.h"
#include "people/GXProfileController.h"
#include "people/GXRecommendController.h"
#include "people/GXSelectChatterController.h"
#include "people/GXUserDetailsViewController.h"
#include "router/GXScreenRegistry.h"

void registerPeopleScreens() {
    GXScreenRegistry::registerScreens<GXUserDetailsViewController, GXDarenController,
                                      FriendSearch3Controller>();
    GXScreenRegistry::registerScreens<GXRecommendController>();
    GXScreenRegistry::registerScreens<GXSelectChatterController>();
    // Another user's profile details, and starting a chat with a person from any list.
    GXScreenRegistry::registerScreens<GXProfileController>();
    GXPeopleChat::registerAction();
}
