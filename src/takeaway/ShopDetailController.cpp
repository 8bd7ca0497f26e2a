/*
 * Builds the page empty: its fields keep their declared defaults.
 */
#include "takeaway/ShopDetailController.h"

ShopDetailController::ShopDetailController(QObject* parent) : GXController(parent) {}
