#include "usercenter/UserCenterScreens.h"

#include "app/kit/GXScreenRegistry.h"
#include "usercenter/GXUserCenterRootViewController.h"

void registerUserCenterScreens() { GXScreenRegistry::registerScreens<GXUserCenterRootViewController>(); }
