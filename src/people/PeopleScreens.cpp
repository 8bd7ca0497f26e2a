#include "people/PeopleScreens.h"

#include "app/kit/GXScreenRegistry.h"
#include "people/FriendSearch3Controller.h"
#include "people/GXDarenController.h"
#include "people/GXUserDetailsViewController.h"

void registerPeopleScreens() {
    GXScreenRegistry::registerScreen(GXUserDetailsViewController::staticMetaObject.className(),
                                     GXScreenRegistry::propertyFactory<GXUserDetailsViewController>());
    GXScreenRegistry::registerScreen(GXDarenController::staticMetaObject.className(),
                                     GXScreenRegistry::propertyFactory<GXDarenController>());
    GXScreenRegistry::registerScreen(FriendSearch3Controller::staticMetaObject.className(),
                                     GXScreenRegistry::propertyFactory<FriendSearch3Controller>());
}
