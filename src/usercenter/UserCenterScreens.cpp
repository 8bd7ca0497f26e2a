#include "usercenter/UserCenterScreens.h"

#include "router/GXScreenRegistry.h"
#include "usercenter/GXAcademyController.h"
#include "usercenter/GXBlackListController.h"
#include "usercenter/GXDynamicCmtMerged.h"
#include "usercenter/GXUserCenterEditViewController.h"
#include "usercenter/GXUserCenterPersonsViewController.h"
#include "usercenter/GXUserCenterRootViewController.h"

void registerUserCenterScreens() {
    GXScreenRegistry::registerScreens<GXUserCenterRootViewController, GXUserCenterPersonsViewController>();
    GXScreenRegistry::registerScreens<GXUserCenterEditViewController, GXBlackListController,
                                      GXAcademyController>();
    GXDynamicCmtMerged::registerArchivedClass();
}
