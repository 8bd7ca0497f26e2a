#include "takeaway/GoodsRecommendSideController.h"

#include "takeaway/GoodsRecommendController.h"

GoodsRecommendSideController::GoodsRecommendSideController(QObject* parent) : GXController(parent) {}

GoodsRecommendController* GoodsRecommendSideController::mainController() const {
    return _mainController.data();
}

void GoodsRecommendSideController::setMainController(GoodsRecommendController* controller) {
    _mainController = controller;
}
