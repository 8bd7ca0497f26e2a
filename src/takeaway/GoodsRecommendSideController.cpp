/*
 * Constructs a screen whose drawer and main controller pointers start null.
 */
#include "takeaway/GoodsRecommendSideController.h"

#include "kit/SideDrawerController.h"
#include "takeaway/GoodsRecommendController.h"

GoodsRecommendSideController::GoodsRecommendSideController(QObject* parent)
    : ZuzOraCommenController(parent) {}
