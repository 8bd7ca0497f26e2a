#include "takeaway/GoodsRecommendController.h"

#include "takeaway/GoodsRecommendSideController.h"

GoodsRecommendController::GoodsRecommendController(QObject* parent) : GXController(parent) {}

GoodsRecommendSideController* GoodsRecommendController::drawerController() const { return _drawer.data(); }

void GoodsRecommendController::setDrawerController(GoodsRecommendSideController* drawer) {
    if (drawer && !drawer->parent()) drawer->setParent(this);
    _drawer = drawer;
}
