#include "takeaway/GoodsRecommendController.h"

#include "app/kit/SideDrawerController.h"

GoodsRecommendController::GoodsRecommendController(QObject* parent) : GXController(parent) {}
