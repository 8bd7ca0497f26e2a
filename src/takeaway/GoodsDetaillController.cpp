/*
 * Constructs a screen whose product id is 0 until set.
 */
#include "takeaway/GoodsDetaillController.h"

GoodsDetaillController::GoodsDetaillController(QObject* parent) : GXController(parent) {}
