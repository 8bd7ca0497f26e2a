#include "circles/CirclesScreens.h"

#include "circles/GXCircleApplyJoinViewController.h"
#include "circles/GXCircleClassficationListController.h"
#include "circles/GXCircleClassifyController.h"
#include "circles/GXCircleDetailsViewController.h"
#include "circles/GXCircleFind3Controller.h"
#include "circles/GXCircleFindController.h"
#include "circles/GXCircleFindResultController.h"
#include "circles/GXCircleListController.h"
#include "circles/GXCircleMineViewController.h"
#include "circles/GXCircleRoot2Controller.h"
#include "circles/GXHotCircleController.h"
#include "router/GXScreenRegistry.h"

void registerCirclesScreens() {
    GXScreenRegistry::registerScreens<GXCircleDetailsViewController, GXHotCircleController>();
    // The circle tab's screens: finding, listing and picking circles.
    GXScreenRegistry::registerScreens<
        GXCircleListController, GXCircleFind3Controller, GXCircleFindResultController,
        GXCircleClassifyController, GXCircleClassficationListController, GXCircleApplyJoinViewController,
        GXCircleMineViewController, GXCircleFindController, GXCircleRoot2Controller>();
}
