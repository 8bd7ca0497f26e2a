#include "takeaway/GoodsRecommendSideController.h"

#include "app/kit/SideDrawerController.h"
#include "takeaway/GoodsRecommendController.h"

GoodsRecommendSideController::GoodsRecommendSideController(QObject* parent) : GXController(parent) {}
