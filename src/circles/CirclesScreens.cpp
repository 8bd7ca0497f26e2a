#include "circles/CirclesScreens.h"

#include "circles/CirclesStandIns.h"
#include "circles/GXCircleApplyListViewController.h"
#include "circles/GXCircleCreateViewController.h"
#include "circles/GXCircleDetailsViewController.h"
#include "circles/GXCircleLevelIntroController.h"
#include "circles/GXCircleMemberListViewController.h"
#include "circles/GXCircleMemberManageController.h"
#include "circles/GXHotCircleController.h"
#include "router/GXScreenRegistry.h"

void registerCirclesScreens() {
    registerCirclesStandIns();
    GXScreenRegistry::registerScreens<GXCircleDetailsViewController, GXHotCircleController>();
    GXScreenRegistry::registerScreens<GXCircleMemberListViewController, GXCircleApplyListViewController,
                                      GXCircleMemberManageController, GXCircleCreateViewController,
                                      GXCircleLevelIntroController>();
}
