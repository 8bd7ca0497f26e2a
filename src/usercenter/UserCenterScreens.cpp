#include "usercenter/UserCenterScreens.h"

#include "router/GXScreenRegistry.h"
#include "usercenter/GXUserCenterPersonsViewController.h"
#include "usercenter/GXUserCenterRootViewController.h"

void registerUserCenterScreens() {
    GXScreenRegistry::registerScreens<GXUserCenterRootViewController, GXUserCenterPersonsViewController>();
}
