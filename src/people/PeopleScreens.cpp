#include "people/PeopleScreens.h"

#include "people/GXUserDetailsViewController.h"
#include "router/GXScreenRegistry.h"
// Finding people.
#include "people/FriendSearch3Controller.h"
#include "people/FriendSearchController.h"
#include "people/GXDarenController.h"
#include "people/GXPeopleChat.h"
#include "people/GXProfileController.h"
#include "people/GXRecommendController.h"
#include "people/GXSelectChatterController.h"
#include "people/LaoxiangController.h"
#include "people/RandomOnlineController.h"

void registerPeopleScreens() {
    GXScreenRegistry::registerScreens<GXUserDetailsViewController>();
    // Another user's profile details, and starting a chat with a person from any list.
    GXScreenRegistry::registerScreens<GXProfileController>();
    GXPeopleChat::registerAction();
    // Finding people.
    GXScreenRegistry::registerScreens<GXDarenController, FriendSearch3Controller, GXRecommendController,
                                      GXSelectChatterController, LaoxiangController,
                                      RandomOnlineController>();
    GXScreenRegistry::registerScreens<FriendSearchController>();
    // The selection page hosts the popular users as one of its pages: showing it again reloads them.
    GXScreenRegistry::registerAction(QStringLiteral("GXDarenController::loadData"),
                                     [](pf::ViewController* from, const QVariantMap&) {
                                         auto* page = qobject_cast<GXDarenController*>(from);
                                         if (page && page->darenView()) page->darenView()->loadData();
                                     });
}
