#include "people/PeopleScreens.h"

#include "app/kit/GXScreenRegistry.h"
#include "people/FriendSearch3Controller.h"
#include "people/GXDarenController.h"
#include "people/GXUserDetailsViewController.h"

void registerPeopleScreens() {
    GXScreenRegistry::registerScreens<GXUserDetailsViewController, GXDarenController,
                                      FriendSearch3Controller>();
}
