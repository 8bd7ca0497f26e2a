/*
 * Constructs a screen whose drawer pointer is null until set.
 */
#include "takeaway/GoodsRecommendController.h"

#include "kit/SideDrawerController.h"

GoodsRecommendController::GoodsRecommendController(QObject* parent) : ZuzOraCommenController(parent) {}
